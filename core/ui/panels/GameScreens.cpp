/*
 * Creates the UI canvas and its screens from nested rectangles, then links the finished parts by
 * plain pointers. Build drives the work: it makes the canvas and safe area, runs the helpers that
 * return the panels or parts they made, and hands those to a UI manager that is switched on last.
 * Creation order matters twice: later siblings are drawn over earlier ones, and a helper that
 * needs another's parts, as the gameplay screen needs the HUD's buttons, has to run after it.
 * Shared row constants let the HUD and the gameplay screen, which have different parents, fill one
 * info row.
 */
#include "core/ui/panels/GameScreens.h"

#include "core/game/GameManager.h"
#include "core/ui/hud/CurrencyHudWidget.h"
#include "core/ui/hud/FadingNotificationWidget.h"
#include "core/ui/hud/LevelMoneyLimitWidget.h"
#include "core/ui/hud/MessageNotificationWidget.h"
#include "core/ui/hud/PowerUpInfoWidget.h"
#include "core/ui/hud/PreviousEarningsWidget.h"
#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/ImageToggle.h"
#include "core/ui/kit/ToggleKnob.h"
#include "core/ui/kit/UITransitioner.h"
#include "core/ui/kit/UiTheme.h"
#include "core/ui/panels/AdBreakWidget.h"
#include "core/ui/panels/BannerAreaFitter.h"
#include "core/ui/panels/BonusLevelPanel.h"
#include "core/ui/panels/FinishFailPanel.h"
#include "core/ui/panels/FinishSuccessPanel.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/LoadingPanel.h"
#include "core/ui/panels/NextMapCurrencyButton.h"
#include "core/ui/panels/SettingsPopup.h"
#include "core/ui/panels/UIManager.h"
#include "economy/income/PreviousEarningsManager.h"
#include "offers/adbreak/AdInformerController.h"
#include "platform/math/Rect.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "playfield/board/DragInputPanel.h"
#include "playfield/board/UITrashCan.h"
#include "playfield/boardpanel/BoardPanel.h"
#include "playfield/storage/StoragePanel.h"
#include "playfield/storage/StorageScreenLinks.h"

using namespace Platform;

namespace {

// The HUD's rows from the top of the safe area, in canvas units: the top bar (settings,
// money, gold), then the info row (level, money limit, previous-map earnings). The playfield
// is framed below the info row and above the board (GameScreens::HudTopHeight).
constexpr float TopBarInset = 20.f;
constexpr float TopRowHeight = 110.f;
// The assert below holds with a spacing of 16: this row starts at 20 + 110 + 16 = 146, ends at
// 210, and a further 16 makes the 226 of HudTopHeight.
constexpr float InfoRowTop = TopBarInset + TopRowHeight + UiTheme::Spacing;
constexpr float InfoRowHeight = 64.f;
constexpr float LevelWidth = 180.f;
constexpr float LimitWidth = 440.f;
constexpr float ToggleKnobInset = 12.f;
// Ties these private heights to the public constant used for framing the playfield. The exact
// float comparison works because the values are small whole numbers. Changing a height, the inset
// or the spacing without the header's constant stops the build.
static_assert(InfoRowTop + InfoRowHeight + UiTheme::Spacing == GameScreens::HudTopHeight,
              "the playfield is framed right below the info row");
// Between a card's side edges and its title.
constexpr float CardTitleMargin = 72.f;

// A full-screen child with its own canvas group (the panels fade through it).
RectTransform& MakeLayer(RectTransform& parent, std::string name) {
    RectTransform& rect = UiTheme::MakeRect(parent, std::move(name));
    UiTheme::Stretch(rect);
    // BuildMineFade and the particle layers fetch this group with GetComponent and use it without
    // a null check, so a layer has to come with one.
    rect.Object().AddComponent<CanvasGroup>();
    return rect;
}

// A dimmed full-screen backdrop that catches the pointer (popups and finish screens).
void MakeBackdrop(RectTransform& parent, const Color& color = UiTheme::Overlay) {
    // Call this before making the card, because later siblings are drawn on top. As a full-size
    // raycast target it keeps taps beside the card from reaching the screens underneath.
    Image* dim = UiTheme::MakePanel(parent, "Backdrop", color, 0.f);
    dim->RaycastTarget = true;
}

// A card of the given size at the parent's centre (moved by offset), with a soft shadow.
RectTransform& MakeCard(RectTransform& parent, std::string name, const Vector2& size, const Vector2& offset = {}) {
    // The shadow is a sibling made first, so it lies behind the card. The name is copied here and
    // moved only when the card is made; in the reverse order the shadow would be named from a
    // moved-from string.
    RectTransform& shadowRect = UiTheme::MakeRect(parent, name + "Shadow");
    UiTheme::AnchorCenter(shadowRect, size, {offset.x, offset.y - 12.f});
    UiTheme::MakePanel(shadowRect, "Shadow", Color(0.f, 0.f, 0.f, 0.35f), UiTheme::RadiusLarge)->RaycastTarget = false;
    RectTransform& card = UiTheme::MakeRect(parent, std::move(name));
    UiTheme::AnchorCenter(card, size, offset);
    UiTheme::MakePanel(card, "Background", UiTheme::PanelDark, UiTheme::RadiusLarge)->RaycastTarget = true;
    return card;
}

// Here top comes before height, while AnchorTop takes height first, so mind the order when
// editing. The settings title, with top 36 and height 100, occupies 36 to 136 below the card's
// edge, clear of the first row at 170.
Text* MakeTitle(RectTransform& card, std::string text, float top, float height, float size,
                const Color& color = UiTheme::TextLight, float sideMargin = UiTheme::Padding) {
    RectTransform& rect = UiTheme::MakeRect(card, "Title");
    UiTheme::AnchorTop(rect, height, top, sideMargin);
    return UiTheme::MakeLineLabel(rect, "Label", std::move(text), size, color);
}

// --- Loading ------------------------------------------------------------------------------------

LoadingPanel* BuildLoading(RectTransform& screen, float duration) {
    RectTransform& root = MakeLayer(screen, "LoadingPanel");
    auto* panel = root.Object().AddComponent<LoadingPanel>();
    panel->loadingDuration = duration;
    UiTheme::MakePanel(root, "Background", UiTheme::Background, 0.f)->RaycastTarget = true;

    // A few soft balls behind the title for the game's feel.
    const struct { Vector2 Anchor; float Size; Color Tint; } balls[] = {
        {{0.18f, 0.72f}, 180.f, UiTheme::Accent}, {{0.82f, 0.64f}, 140.f, UiTheme::Money},
        {{0.30f, 0.38f}, 110.f, UiTheme::Gold},   {{0.75f, 0.30f}, 200.f, UiTheme::Premium},
    };
    int index = 0;
    for (const auto& ball : balls) {
        RectTransform& rect = UiTheme::MakeRect(root, "Ball" + std::to_string(index++));
        UiTheme::AnchorAt(rect, ball.Anchor, {ball.Size, ball.Size});
        Color tint = ball.Tint;
        tint.a = 0.35f;
        auto* image = rect.Object().AddComponent<Image>();
        image->SetSprite(Sprites::Circle(256));
        image->SetColor(tint);
        image->RaycastTarget = false;
    }

    RectTransform& titleRect = UiTheme::MakeRect(root, "Title");
    UiTheme::AnchorAt(titleRect, {0.5f, 0.58f}, {960.f, 260.f});
    UiTheme::MakeLabel(titleRect, "Label", "NUMBER\nDROP", UiTheme::FontHuge, UiTheme::TextLight);
    RectTransform& subRect = UiTheme::MakeRect(root, "Subtitle");
    UiTheme::AnchorAt(subRect, {0.5f, 0.58f}, {900.f, 70.f}, {0.f, -190.f});
    UiTheme::MakeLabel(subRect, "Label", "Drop, bounce, multiply!", UiTheme::FontBody, UiTheme::Gold);

    RectTransform& bar = UiTheme::MakeRect(root, "ProgressBar");
    UiTheme::AnchorAt(bar, {0.5f, 0.22f}, {720.f, 56.f});
    panel->progressFill = UiTheme::MakeProgressBar(bar, 28.f, 8.f);
    RectTransform& loadingRect = UiTheme::MakeRect(root, "LoadingText");
    UiTheme::AnchorAt(loadingRect, {0.5f, 0.22f}, {600.f, 60.f}, {0.f, -80.f});
    UiTheme::MakeLabel(loadingRect, "Label", "Loading...", UiTheme::FontSmall, UiTheme::TextMuted);
    return panel;
}

// --- Settings -------------------------------------------------------------------------------------

ImageToggle* MakeToggleRow(RectTransform& card, const std::string& name, const std::string& label, float top) {
    // Rows are 110 high and placed by their distance from the card's top: Sound covers 170 to 280
    // and Vibration 300 to 410, a gap of 20. A further row has to be checked against the buttons
    // anchored at the card's bottom.
    RectTransform& row = UiTheme::MakeRect(card, name + "Row");
    UiTheme::AnchorTop(row, 110.f, top, 48.f);
    UiTheme::MakePanel(row, "Background", UiTheme::Panel, UiTheme::RadiusMedium)->RaycastTarget = false;
    RectTransform& labelRect = UiTheme::MakeRect(row, "Label");
    UiTheme::Stretch(labelRect);
    labelRect.SetOffsetMin({32.f, 0.f});
    UiTheme::MakeLabel(labelRect, "Text", label, UiTheme::FontBody, UiTheme::TextLight, HorizontalAlignment::Left);
    ImageToggle* toggle = UiTheme::MakeToggle(row, name + "Toggle");
    UiTheme::AnchorAt(RectTransform::Of(toggle->Object()), {1.f, 0.5f}, UiTheme::ToggleSize, {-24.f, 0.f});
    // A knob that slides to the right end while on: the pill alone does not say which way it is.
    ToggleKnob::Create(*toggle, ToggleKnobInset);
    return toggle;
}

// Returns the popup still visible and not yet initialised: Build stores it in the gameplay panel,
// whose OnInitialize initialises and hides it. The OK button is not stored in the popup, so its
// handler is attached right here.
SettingsPopup* BuildSettings(RectTransform& screen) {
    RectTransform& root = MakeLayer(screen, "SettingsPopup");
    auto* popup = root.Object().AddComponent<SettingsPopup>();
    MakeBackdrop(root);
    RectTransform& card = MakeCard(root, "Card", {880.f, 760.f});
    MakeTitle(card, "SETTINGS", 36.f, 100.f, UiTheme::FontLarge);
    popup->soundToggle = MakeToggleRow(card, "Sound", "Sound", 170.f);
    popup->vibrationToggle = MakeToggleRow(card, "Vibration", "Vibration", 300.f);
    GenericButton* privacy = UiTheme::MakeButton(card, "PrivacyPolicyButton", "Privacy Policy", UiTheme::ButtonSecondary,
                                                 UiTheme::FontBody);
    UiTheme::AnchorAt(RectTransform::Of(privacy->Object()), {0.5f, 0.f}, {520.f, 120.f}, {0.f, 160.f});
    popup->privacyPolicyButton = privacy;
    GenericButton* close = UiTheme::MakeButton(card, "CloseButton", "X", UiTheme::ButtonDanger, UiTheme::FontButton);
    UiTheme::AnchorAt(RectTransform::Of(close->Object()), {1.f, 1.f}, {100.f, 100.f}, {20.f, 20.f});
    popup->closeButton = close;
    GenericButton* done = UiTheme::MakeButton(card, "DoneButton", "OK", UiTheme::ButtonPrimary);
    UiTheme::AnchorAt(RectTransform::Of(done->Object()), {0.5f, 0.f}, {320.f, 110.f}, {0.f, 30.f});
    // "OK" closes the popup like the cross does.
    done->OnClick.Subscribe(popup, [popup] { popup->HidePanel(); });
    return popup;
}

// --- The gameplay screen --------------------------------------------------------------------------

struct Hud {
    // These are borrowed pointers into the tree BuildHud makes; the struct owns nothing.
    // BuildGameplay takes the two buttons, and Build gives the root, level text, counters and
    // particle group to the UI manager.
    RectTransform* Root = nullptr;
    Text* LevelText = nullptr;
    CurrencyHudWidget* Money = nullptr;
    CurrencyHudWidget* Mine = nullptr;
    CurrencyHudWidget* Gold = nullptr;
    GenericButton* Settings = nullptr;
    GenericButton* Storage = nullptr;
    CanvasGroup* Particles = nullptr;
};

// A gear of the given outer diameter: four crossed bars make its eight teeth, a disc its
// body and a disc of the background colour its hole.
void MakeGear(RectTransform& parent, float diameter, const Color& color, const Color& background) {
    RectTransform& gear = UiTheme::MakeRect(parent, "Gear");
    UiTheme::AnchorCenter(gear, {diameter, diameter});
    constexpr int BarCount = 4;
    for (int i = 0; i < BarCount; ++i) {
        RectTransform& tooth = UiTheme::MakeRect(gear, "Teeth" + std::to_string(i));
        UiTheme::AnchorCenter(tooth, {diameter, diameter * 0.24f});
        // The step is 180 / 4 = 45 degrees, giving 0, 45, 90 and 135. Half a turn is enough
        // because a bar passes through the centre and shows a tooth at both ends.
        tooth.SetLocalRotation(180.f / BarCount * static_cast<float>(i));
        UiTheme::MakePanel(tooth, "Image", color, diameter * 0.05f)->RaycastTarget = false;
    }
    // Drawn after the bars to cover the place where they cross, leaving their ends to stick out by
    // 12% of the diameter on either side.
    Image* body = UiTheme::MakeImage(gear, "Body", Sprites::Circle(128), color);
    UiTheme::AnchorCenter(body->GetRectTransform(), {diameter * 0.76f, diameter * 0.76f});
    // The hole is painted, not cut out, so background has to equal the colour the gear lies on;
    // the settings button passes its own PanelDark.
    Image* hole = UiTheme::MakeImage(gear, "Hole", Sprites::Circle(128), background);
    UiTheme::AnchorCenter(hole->GetRectTransform(), {diameter * 0.32f, diameter * 0.32f});
}

Hud BuildHud(RectTransform& safeArea) {
    Hud hud;
    RectTransform& root = UiTheme::MakeRect(safeArea, "CommonHud");
    UiTheme::Stretch(root);
    hud.Root = &root;
    RectTransform& bar = UiTheme::MakeRect(root, "TopBar");
    UiTheme::AnchorTop(bar, TopRowHeight, TopBarInset, UiTheme::Margin);

    // The caption is empty because the gear drawn inside serves as the button's face. The gear's
    // teeth are not raycast targets, so they do not take the tap from the button.
    hud.Settings = UiTheme::MakeButton(bar, "SettingsButton", "", UiTheme::PanelDark);
    UiTheme::AnchorAt(RectTransform::Of(hud.Settings->Object()), {0.f, 0.5f}, UiTheme::IconButtonSize);
    MakeGear(RectTransform::Of(hud.Settings->Object()), 76.f, UiTheme::TextLight, UiTheme::PanelDark);
    // The storage button right of the settings button, clear of the money counter (shown by
    // the gameplay screen when the storage is on).
    hud.Storage = StoragePanel::CreateButton(bar);
    UiTheme::AnchorAt(RectTransform::Of(hud.Storage->Object()), {0.f, 0.5f}, UiTheme::IconButtonSize,
                      {UiTheme::IconButtonSize.x + UiTheme::Spacing, 0.f});
    hud.Storage->Object().SetActive(false);

    // The money counter in the middle of the top bar (the mine counter in its place during
    // the mine stage), the gold counter on the right.
    hud.Money = CurrencyHudWidget::Create(bar, CurrencyHudWidget::CurrencyKind::Money, "MoneyCounter");
    UiTheme::AnchorAt(RectTransform::Of(hud.Money->Object()), {0.5f, 0.5f}, {400.f, 104.f}, {-20.f, 0.f});
    hud.Mine = CurrencyHudWidget::Create(bar, CurrencyHudWidget::CurrencyKind::MineMoney, "MineCounter");
    // Same anchor, size and offset as the money counter. Change both together, or the display
    // jumps when one replaces the other.
    UiTheme::AnchorAt(RectTransform::Of(hud.Mine->Object()), {0.5f, 0.5f}, {400.f, 104.f}, {-20.f, 0.f});
    if (CanvasGroup* group = hud.Mine->selfCanvasGroup.Get()) group->Alpha = 0.f;
    hud.Gold = CurrencyHudWidget::Create(bar, CurrencyHudWidget::CurrencyKind::Gold, "GoldCounter");
    UiTheme::AnchorAt(RectTransform::Of(hud.Gold->Object()), {1.f, 0.5f}, {250.f, 96.f});

    // The level at the left end of the info row, below the settings button.
    RectTransform& levelRect = UiTheme::MakeRect(root, "Level");
    // Offsets from a top anchor are negative: the badge is placed 146 units down, level with the
    // two widgets BuildGameplay adds to this row.
    UiTheme::AnchorAt(levelRect, {0.f, 1.f}, {LevelWidth, InfoRowHeight}, {UiTheme::Margin, -InfoRowTop});
    UiTheme::MakePanel(levelRect, "Background", UiTheme::Accent, UiTheme::RadiusPill)->RaycastTarget = false;
    RectTransform& levelTextRect = UiTheme::MakeRect(levelRect, "Text");
    UiTheme::Stretch(levelTextRect, 8.f);
    hud.LevelText = UiTheme::MakeLineLabel(levelTextRect, "LevelText", "Level 1", UiTheme::FontSmall);

    RectTransform& particles = MakeLayer(root, "ParticlesGameplay");
    CanvasGroup* group = particles.Object().GetComponent<CanvasGroup>();
    // The layer fills the screen on top of the HUD; if it blocked raycasts, the buttons under it
    // could not be tapped.
    group->BlocksRaycasts = false;
    group->Interactable = false;
    hud.Particles = group;
    return hud;
}

GameplayPanel* BuildGameplay(RectTransform& safeArea, RectTransform& screen, const GameScreens::Services& services,
                             Hud& hud) {
    // In Build's call safeArea is the holder reserved under the HUD, while screen is the whole
    // canvas, which only the trash can needs.
    RectTransform& root = MakeLayer(safeArea, "GameplayPanel");
    auto* panel = root.Object().AddComponent<GameplayPanel>();
    // May be null; the panel then falls back on a neutral set of links of its own. The value is
    // replaced further down if a storage popup is made.
    panel->screenLinks = services.ScreenLinks;
    // This is a function the panel calls in OnInitialize, so the controller need not exist while
    // the screens are being built.
    panel->upgradesControllerSource = services.Upgrades;
    panel->previousEarningsManager = services.PreviousEarnings;

    // The merge board in the lower part of the screen, under the playfield.
    RectTransform& boardArea = UiTheme::MakeRect(root, "BoardArea");
    // Anchors with zero offsets make the area follow its parent: full width and the bottom 34%,
    // about 653 of 1920 units.
    boardArea.SetAnchors({0.f, 0.f}, {1.f, GameScreens::BoardAreaHeightShare});
    boardArea.SetOffsetMin({0.f, 0.f});
    boardArea.SetOffsetMax({0.f, 0.f});
    UiTheme::MakePanel(boardArea, "Background", UiTheme::PanelDark, UiTheme::RadiusLarge)->RaycastTarget = false;
    // Read after the anchors and offsets, which determine it. The board's rectangle is computed
    // from this one reading, less the padding on four sides.
    const Vector2 areaSize = boardArea.Size();
    const float inset = UiTheme::Padding;
    BoardPanel* board = BoardPanel::Create(boardArea, Platform::Rect(inset, inset, areaSize.x - 2.f * inset,
                                                                     areaSize.y - 2.f * inset));
    panel->boardPanel = board;

    // The info row under the top bar, right of the level: the money limit on one line, then
    // the previous-map earnings marker up to the right margin. The next-map price stands in
    // the playfield's lower right corner, beside the map's frame (the camera leaves room there).
    const float infoLeft = UiTheme::Margin + LevelWidth + UiTheme::Spacing;
    // Its left edge is the margin, the badge's 180 and a spacing of 16. BuildHud uses the same
    // constants for the badge, so the two do not overlap although their parents differ.
    LevelMoneyLimitWidget* limit = LevelMoneyLimitWidget::Create(root);
    UiTheme::AnchorAt(RectTransform::Of(limit->Object()), {0.f, 1.f}, {LimitWidth, InfoRowHeight},
                      {infoLeft, -InfoRowTop});
    panel->levelMoneyLimitWidget = limit;
    const float earningsLeft = infoLeft + LimitWidth + UiTheme::Spacing;
    // Takes the width that is left. With a margin M the widget starts at M + 652, so on a 1080
    // wide canvas it gets 428 - 2M. Widening the badge or the limit eats into this.
    const float earningsWidth = UiTheme::ReferenceResolution.x - UiTheme::Margin - earningsLeft;
    PreviousEarningsWidget* earnings = PreviousEarningsWidget::Create(root);
    UiTheme::AnchorAt(RectTransform::Of(earnings->Object()), {0.f, 1.f}, {earningsWidth, InfoRowHeight},
                      {earningsLeft, -InfoRowTop});
    panel->previousEarningsWidget = earnings;

    NextMapCurrencyButton* next = NextMapCurrencyButton::Create(root);
    RectTransform& nextRect = RectTransform::Of(next->Object());
    // Both anchors are one point, so the button keeps a fixed size instead of stretching. It sits
    // on the right edge and follows the board's upper edge.
    nextRect.SetAnchors({1.f, GameScreens::BoardAreaHeightShare}, {1.f, GameScreens::BoardAreaHeightShare});
    nextRect.SetPivot({1.f, 0.f}); // its lower right corner on the board's top edge
    nextRect.SetSizeDelta(GameScreens::NextMapButtonSize);
    nextRect.SetAnchoredPosition({-UiTheme::Spacing, UiTheme::Spacing});
    panel->nextMapCurrencyButton = next;

    BonusLevelPanel* bonus = BonusLevelPanel::Create(root);
    panel->bonusLevelPanel = bonus;

    PowerUpInfoWidget* info = PowerUpInfoWidget::Create(root, {});
    panel->powerUpInfoWidget = info;

    FadingNotificationWidget* fading = FadingNotificationWidget::Create(root);
    panel->fadingNotificationWidget = fading;

    // The storage popup over the board; while open it holds the board's grid of cells.
    if (CanvasGroup* grid = board->numberBoardsCanvasGroup.Get()) {
        // Needs the cell grid and its size, so the board has to exist first. Without a grid group
        // no popup is made, storagePanel stays empty and a tap on the storage button opens
        // nothing.
        StoragePanel* storage = StoragePanel::Create(root, &grid->Object(), RectTransform::Of(grid->Object()).Size());
        panel->storagePanel = storage;
        // Replaces the links assigned at the start of this function, so it has to stay after that
        // assignment.
        panel->screenLinks = StorageScreenLinks::Install(services.ScreenLinks, storage);
    }

    // The trash can and the drag layer come last: the dragged piece is drawn over everything.
    UITrashCan* trash = UITrashCan::Create(root, screen);
    panel->uiTrashCan = trash;
    DragInputPanel* drag = DragInputPanel::Create(root, trash);
    panel->dragInputPanel = drag;

    // Both buttons live in the HUD, outside this panel's tree. The panel attaches its click
    // handlers in OnStart and switches the storage button on and off itself.
    panel->settingsButton = hud.Settings;
    panel->storageButton = hud.Storage;
    return panel;
}

// --- Finish screens -------------------------------------------------------------------------------

FinishSuccessPanel* BuildFinishSuccess(RectTransform& screen, CanvasGroup*& particleParent) {
    RectTransform& root = MakeLayer(screen, "FinishSuccessPanel");
    auto* panel = root.Object().AddComponent<FinishSuccessPanel>();
    MakeBackdrop(root);
    RectTransform& sunRect = UiTheme::MakeRect(root, "Sun");
    // The centre lies 330 above the middle, behind the upper part of the card, whose top edge is
    // at 60 + 410 = 470, so the rays come out round it.
    UiTheme::AnchorAt(sunRect, {0.5f, 0.5f}, {1600.f, 1600.f}, {0.f, 330.f});
    // A burst of thin rays round a soft glow, turned slowly while shown.
    constexpr int RayCount = 8;
    for (int i = 0; i < RayCount; ++i) {
        RectTransform& ray = UiTheme::MakeRect(sunRect, "Ray" + std::to_string(i));
        // One bar makes two opposite rays, 1400 long. On a 1080 x 1920 area the farthest corner is
        // 540 across and 1290 down from the sun's centre, about 1398 away, so the rays just reach
        // it.
        UiTheme::AnchorCenter(ray, {2800.f, 70.f});
        // Steps of 180 / 8 = 22.5 degrees, from 0 to 157.5, give sixteen evenly spaced rays.
        ray.SetLocalRotation(180.f / RayCount * static_cast<float>(i));
        UiTheme::MakePanel(ray, "Image", Color(1.f, 0.79f, 0.24f, 0.13f), 0.f)->RaycastTarget = false;
    }
    RectTransform& glow = UiTheme::MakeRect(sunRect, "Glow");
    UiTheme::AnchorCenter(glow, {520.f, 520.f});
    auto* glowImage = glow.Object().AddComponent<Image>();
    glowImage->SetSprite(Sprites::Circle(256));
    glowImage->SetColor(Color(1.f, 0.85f, 0.35f, 0.22f));
    glowImage->RaycastTarget = false;
    // The panel gets the common parent of rays and glow, so turning this one rectangle turns the
    // whole burst.
    panel->chineseSun = &sunRect;

    RectTransform& card = MakeCard(root, "Card", {880.f, 820.f}, {0.f, 60.f});
    // Clear of the card's rounded edges: the title shrinks within these margins.
    MakeTitle(card, "LEVEL COMPLETE!", 50.f, 120.f, UiTheme::FontTitle, UiTheme::Gold, CardTitleMargin);
    RectTransform& subtitle = UiTheme::MakeRect(card, "Subtitle");
    UiTheme::AnchorTop(subtitle, 60.f, 190.f, UiTheme::Padding);
    UiTheme::MakeLabel(subtitle, "Label", "Your reward", UiTheme::FontBody, UiTheme::TextMuted);
    RectTransform& rewardBox = UiTheme::MakeRect(card, "Reward");
    UiTheme::AnchorAt(rewardBox, {0.5f, 0.5f}, {520.f, 150.f}, {0.f, 10.f});
    UiTheme::MakePanel(rewardBox, "Background", UiTheme::Panel, UiTheme::RadiusPill)->RaycastTarget = false;
    Text* reward = UiTheme::MakeLabel(rewardBox, "RewardText", "", UiTheme::FontTitle, UiTheme::Gold);
    reward->SetRichText(true);
    panel->rewardAmountText = reward;
    GenericButton* next = UiTheme::MakeButton(card, "ContinueButton", "CONTINUE", UiTheme::ButtonPrimary);
    UiTheme::AnchorAt(RectTransform::Of(next->Object()), {0.5f, 0.f}, UiTheme::ButtonSize, {0.f, 70.f});
    panel->continueButton = next;

    RectTransform& particles = MakeLayer(root, "ParticlesFinishSuccess");
    particleParent = particles.Object().GetComponent<CanvasGroup>();
    particleParent->BlocksRaycasts = false;
    particleParent->Interactable = false;
    return panel;
}

FinishFailPanel* BuildFinishFail(RectTransform& screen) {
    RectTransform& root = MakeLayer(screen, "FinishFailPanel");
    auto* panel = root.Object().AddComponent<FinishFailPanel>();
    MakeBackdrop(root);
    RectTransform& card = MakeCard(root, "Card", {880.f, 640.f});
    MakeTitle(card, "OUT OF LUCK!", 50.f, 120.f, UiTheme::FontTitle, UiTheme::Danger);
    RectTransform& subtitle = UiTheme::MakeRect(card, "Subtitle");
    UiTheme::AnchorTop(subtitle, 120.f, 190.f, UiTheme::Padding * 2.f);
    Text* text = UiTheme::MakeLabel(subtitle, "Label", "The bonus ball fell short this time.", UiTheme::FontBody,
                                    UiTheme::TextMuted);
    text->SetWordWrap(true);
    GenericButton* retry = UiTheme::MakeButton(card, "RetryButton", "RETRY", UiTheme::ButtonSecondary);
    UiTheme::AnchorAt(RectTransform::Of(retry->Object()), {0.5f, 0.f}, UiTheme::ButtonSize, {0.f, 70.f});
    panel->retryButton = retry;
    GenericButton* next = UiTheme::MakeButton(card, "ContinueButton", "CONTINUE", UiTheme::ButtonPrimary);
    // Takes exactly the same place as the retry button. It is made later and so lies on top while
    // both are active; a change of position belongs in both calls.
    UiTheme::AnchorAt(RectTransform::Of(next->Object()), {0.5f, 0.f}, UiTheme::ButtonSize, {0.f, 70.f});
    panel->continueButton = next;
    return panel;
}

// Made directly under the screen, not the safe area, so the dark sheet also covers the banner's
// strip. The gameplay panel fades it in, changes the stage behind it and fades it out again.
UITransitioner* BuildMineFade(RectTransform& screen) {
    RectTransform& root = MakeLayer(screen, "MineStageFade");
    UiTheme::MakePanel(root, "Image", Color(0.05f, 0.04f, 0.1f, 1.f), 0.f)->RaycastTarget = true;
    CanvasGroup* group = root.Object().GetComponent<CanvasGroup>();
    // Starts invisible and inert, so it neither darkens the screen nor swallows taps before the
    // first fade.
    group->Alpha = 0.f;
    group->BlocksRaycasts = false;
    group->Interactable = false;
    auto* fade = root.Object().AddComponent<UITransitioner>();
    fade->CanvasGroup = group;
    fade->TransitionSpeed = 2.f;
    return fade;
}

} // namespace

// Returns borrowed pointers to the main parts. Missing services are passed on as null or empty, so
// the panels have to cope with that. The address of gameManager is handed to the UI manager, so
// pass an object that lasts, not a temporary one.
GameScreens::Built GameScreens::Build(GameManager& gameManager, const Services& services) {
    Built built;
    SceneObject* canvasObject = SceneObject::Create("UICanvas");
    RectTransform& screen = RectTransform::Of(*canvasObject);
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->RenderMode = CanvasRenderMode::ScreenSpaceOverlay;
    canvas->ScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->ReferenceResolution = UiTheme::ReferenceResolution;
    canvas->MatchWidthOrHeight = UiTheme::MatchWidthOrHeight;
    canvas->SortOrder = 10;
    built.Canvas = canvas;

    RectTransform& safeArea = UiTheme::MakeRect(screen, "SafeArea");
    UiTheme::Stretch(safeArea);
    // The safe area less the advertisement banner's strip while it shows.
    safeArea.Object().AddComponent<BannerAreaFitter>();
    built.SafeArea = &safeArea;

    // Back to front: the gameplay screen, the shared HUD, the finish screens, the popups, the
    // mine stage's fade, the loading screen, and the toast and ad-break notice on top.
    // The gameplay screen lies under the shared HUD: its holder is made first.
    RectTransform& gameplayHolder = UiTheme::MakeRect(safeArea, "GameplayHolder");
    UiTheme::Stretch(gameplayHolder);
    // Built before the gameplay screen, which takes two of its buttons; the holder made above
    // keeps the drawing order the other way round.
    Hud hud = BuildHud(safeArea);
    GameplayPanel* gameplay = BuildGameplay(gameplayHolder, screen, services, hud);
    built.Gameplay = gameplay;
    SettingsPopup* settings = BuildSettings(safeArea);
    gameplay->settingsPopup = settings;

    CanvasGroup* finishParticles = nullptr;
    FinishSuccessPanel* success = BuildFinishSuccess(safeArea, finishParticles);
    // The success screen is given the HUD's gold counter rather than one of its own, and the UI
    // manager gets the same one.
    success->iapCurrencyHudWidget = hud.Gold;
    success->iapCurrencyManagerSource = services.GoldManager;
    built.FinishSuccess = success;
    FinishFailPanel* fail = BuildFinishFail(safeArea);
    built.FinishFail = fail;
    // Assigned after BuildGameplay has returned, which is early enough because the panel
    // subscribes to the fade in OnStart.
    gameplay->mineLiveEventUITransitioner = BuildMineFade(screen);

    LoadingPanel* loading = BuildLoading(screen, services.LoadingDuration);
    built.Loading = loading;

    MessageNotificationWidget* toast = MessageNotificationWidget::Create(safeArea);
    AdBreakWidget* adBreak = AdBreakWidget::Create(safeArea);
    UiTheme::AnchorAt(RectTransform::Of(adBreak->Object()), {0.5f, 1.f}, {380.f, 150.f}, {0.f, -300.f});

    // The UI manager is set up on creation: its object is activated once its references are set.
    SceneObject* managerObject = SceneObject::Create("UIManager");
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<UIManager>();
    manager->gameManager = &gameManager;
    manager->loadingPanel = loading;
    manager->gameplayPanel = gameplay;
    manager->finishSuccessPanel = success;
    manager->finishFailPanel = fail;
    manager->commonHudParent = &hud.Root->Object();
    manager->levelText = hud.LevelText;
    manager->currencyHudWidget = hud.Money;
    manager->mineCurrencyHudWidget = hud.Mine;
    manager->iapCurrencyHudWidget = hud.Gold;
    manager->messageNotificationWidget = toast;
    manager->interstitialBreakWidget = adBreak;
    manager->particleContainerStateGameplayReference = hud.Particles;
    manager->particleContainerStateFinishSuccessReference = finishParticles;
    if (CanvasGroup* container = hud.Gold->particleContainer.Get()) manager->iapParticleHolder = &RectTransform::Of(container->Object());
    manager->adInformerController = services.AdInformer;
    manager->iapCurrencyManagerSource = services.GoldManager;
    // The manager's set-up starts here, so a new reference has to be assigned above this line.
    managerObject->SetActive(true);
    built.Manager = manager;
    return built;
}
