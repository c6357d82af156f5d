/*
 * Slides a strip of boost buttons in and out of view and turns taps on them into boost starts.
 * Initialize pairs each button with its boost and subscribes to the controller and the boosts;
 * from then on stage changes decide which buttons show, and a button's click comes back through
 * OnBoostButtonClicked. The toggle and a press outside the panel both end in PlayShowHideTweener,
 * which owns the open flag and the one running tween. OnCreate needs the scene references in
 * place, and Initialize must run while the container stands closed, because both slide positions
 * derive from where it is then.
 */
#include "offers/sidepanel/ExtrasSidePanel.h"

#include <string>

#include "core/game/GameManager.h"
#include "core/game/GameplayLinks.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/GameplayServices.h"
#include "core/ui/hud/PowerUpInfoWidget.h"
#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "core/ui/panels/GameScreens.h"
#include "core/ui/panels/GameplayPanel.h"
#include "economy/boosts/BoostManager.h"
#include "marketing/Analytics/AnalyticsManager.h"
#include "marketing/MarketingManager.h"
#include "offers/popups/AutoTapPopupOffer.h"
#include "offers/popups/DoubleMoneyPopupOffer.h"
#include "offers/popups/DoubleSpeedPopupOffer.h"
#include "offers/popups/SpecialBumperPopupOffer.h"
#include "offers/sidepanel/SideRewardedButton.h"
#include "platform/input/Input.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "playfield/board/UITrashCan.h"

using namespace Platform;

namespace {

constexpr float ToggleWidth = 84.f;
constexpr float ToggleHeight = 150.f;
constexpr float PanelHeight = 4.f * 150.f + 3.f * UiTheme::Spacing + 2.f * UiTheme::Spacing;
// The panel's centre above the screen's bottom edge, as a share of the screen's height: the
// playfield's middle, clear of the board below and the top bar's buttons above.
constexpr float PanelCentreShare = 0.56f;

// Climbs from the hit object through its parents until it meets root. A hit on the toggle's arrow
// label passes the arrow, the toggle and the container before it reaches the panel's root and
// counts as inside; a null hit is outside.
bool Inside(const SceneObject* hit, const SceneObject& root) {
    for (const SceneObject* at = hit; at != nullptr; at = at->Parent())
        if (at == &root) return true;
    return false;
}

} // namespace

// The button table, subscriptions, tween and slide positions stay at their defaults, so a copy has
// to go through Initialize itself. The references still name the source's objects until OnCloned
// has remapped them.
ExtrasSidePanel::ExtrasSidePanel(const ExtrasSidePanel& other)
    : Component(other), canvasGroup(other.canvasGroup), speedRewardedButton(other.speedRewardedButton),
      moneyRewardedButton(other.moneyRewardedButton), startCountRewardedButton(other.startCountRewardedButton),
      bumperRewardedButton(other.bumperRewardedButton), autoTapRewardedButton(other.autoTapRewardedButton),
      openArrow(other.openArrow), closeArrow(other.closeArrow), toggleButton(other.toggleButton),
      panelContainerRect(other.panelContainerRect), panelHideDuration(other.panelHideDuration),
      panelShowDuration(other.panelShowDuration), pointerOverInterface(other.pointerOverInterface) {}

ExtrasSidePanel::~ExtrasSidePanel() { UnsubscribeAll(); }

void ExtrasSidePanel::OnCreate() {
    if (Button* toggle = toggleButton.Get()) {
        // Handlers already on the toggle are dropped first, so one click cannot reach a second
        // handler and reverse the slide.
        toggle->OnClick.Clear();
        toggle->OnClick.Subscribe(this, &ExtrasSidePanel::ToggleContainerPanelVisibility);
        _toggleBound = true;
    }
    SetActiveState(false);
}

// Only the canvas group changes here. The scene object's own active flag belongs to the stage
// handlers, so the panel can be active for a stage and still be invisible and untappable.
void ExtrasSidePanel::SetActiveState(bool isActive) {
    IsActive = isActive;
    if (CanvasGroup* group = canvasGroup.Get()) {
        group->Alpha = isActive ? 1.f : 0.f;
        group->Interactable = isActive;
        group->BlocksRaycasts = isActive;
    }
}

void ExtrasSidePanel::Initialize(GameplayController& gameplayController) {
    // A second call would subscribe every handler again and take the slide positions anew, perhaps
    // from an open container.
    if (IsInitialized) return;
    _gameplayController = &gameplayController;
    // Without services or boosts the panel still initialises: the bound table stays null and every
    // button present is disabled below.
    BoostManager* boosts = gameplayController.services != nullptr ? gameplayController.services->Boosts() : nullptr;
    // 1.
    _subscribedController = &gameplayController;
    gameplayController.OnStageChangeStart.Subscribe(this, &ExtrasSidePanel::GameplayController_OnStageChangeStart);
    gameplayController.OnStageChangeEnd.Subscribe(this, &ExtrasSidePanel::GameplayController_OnStageChangeEnd);
    if (boosts != nullptr)
        boosts->OnBoostEffectStateChanged.Subscribe(this, &ExtrasSidePanel::BoostManager_OnBoostEffectStateChanged);
    // 2.
    _allSideRewardedButtons = {speedRewardedButton, moneyRewardedButton, startCountRewardedButton, bumperRewardedButton,
                               autoTapRewardedButton};
    // 3. Table order is the boosts' button order.
    BoostBase* bound[5] = {};
    if (boosts != nullptr)
        bound[0] = boosts->SpeedBoost(), bound[1] = boosts->MoneyBoost(), bound[2] = boosts->StartCountBoost(),
        bound[3] = boosts->SpecialBumperBoost(), bound[4] = boosts->AutoTapBoost();
    // The two tables are matched by index alone, so their orders must change together: index 3 is
    // bumperRewardedButton in one and SpecialBumperBoost in the other. A missing button is skipped
    // without shifting the rest.
    for (int i = 0; i < 5; ++i) {
        SideRewardedButton* button = _allSideRewardedButtons[i].Get();
        if (button == nullptr) continue;
        if (bound[i] != nullptr) {
            button->Initialize(bound[i]);
        } else {
            // No boost to sell: the button never shows.
            button->SetEnabledState(false);
        }
        button->OnButtonClicked.Subscribe(this, &ExtrasSidePanel::OnBoostButtonClicked);
    }
    // 4.
    ApplyStageEnd(GameplayStage::None, GameplayLinks::CurrentStage(gameplayController));
    // 5.
    if (RectTransform* container = panelContainerRect.Get()) {
        // The container's present place is taken as closed, and open lies OpenOffset to its left:
        // a closed x of 0 gives an open x of -325. Height and depth stay the same.
        const Vector3 p = container->GetTransform().LocalPosition();
        _panelContainerClosedPosition = p;
        _panelContainerOpenPosition = Vector3(p.x - OpenOffset, p.y, p.z);
    }
    UpdateArrowIndicator();
    // 6.
    IsInitialized = true;
}

void ExtrasSidePanel::Prepare() { ApplyStageEnd(GameplayStage::None, GameplayStage::Numbo); }

// Maps the offer's class to a boost; dynamic_cast also accepts classes derived from the four named
// here. Null stands for an offer of another kind as well as for missing services or boosts, so
// callers must check the result.
BoostBase* ExtrasSidePanel::BoostForOffer(PopupOfferBase* offer) const {
    if (offer == nullptr || _gameplayController == nullptr || _gameplayController->services == nullptr) return nullptr;
    BoostManager* boosts = _gameplayController->services->Boosts();
    if (boosts == nullptr) return nullptr;
    if (dynamic_cast<DoubleSpeedPopupOffer*>(offer) != nullptr) return boosts->SpeedBoost();
    if (dynamic_cast<DoubleMoneyPopupOffer*>(offer) != nullptr) return boosts->MoneyBoost();
    if (dynamic_cast<SpecialBumperPopupOffer*>(offer) != nullptr) return boosts->SpecialBumperBoost();
    if (dynamic_cast<AutoTapPopupOffer*>(offer) != nullptr) return boosts->AutoTapBoost();
    return nullptr;
}

void ExtrasSidePanel::TryRewardFromPopup(PopupOfferBase* popupOffer) {
    // A boost no longer Ready (a gift box started it) writes the boost's own error line.
    if (BoostBase* boost = BoostForOffer(popupOffer)) boost->StartBoostAsClaimed();
}

// --- Stages -------------------------------------------------------------------------------------------

void ExtrasSidePanel::GameplayController_OnStageChangeStart(GameplayStage, GameplayStage) {
    // Each button is hidden as well as the whole object, because ApplyStageEnd turns the object on
    // again for every stage but sets the buttons only for Wheel and Numbo. After any other stage
    // they therefore stay hidden.
    for (const auto& ref : _allSideRewardedButtons)
        if (SideRewardedButton* button = ref.Get()) button->SetVisibility(false);
    Object().SetActive(false);
}

void ExtrasSidePanel::GameplayController_OnStageChangeEnd(GameplayStage previous, GameplayStage next) {
    ApplyStageEnd(previous, next);
}

void ExtrasSidePanel::ApplyStageEnd(GameplayStage, GameplayStage next) {
    for (const auto& ref : _allSideRewardedButtons) {
        SideRewardedButton* button = ref.Get();
        // A button that got no boost in Initialize is left alone, which keeps it disabled.
        if (button == nullptr || button->Boost == nullptr) continue;
        // Any stage other than these two, None included, leaves the button's visibility as it was.
        if (next == GameplayStage::Wheel)
            button->SetVisibility(button->Boost->ShowAtWheel());
        else if (next == GameplayStage::Numbo)
            button->SetVisibility(button->Boost->ShowAtNumbo());
    }
    Object().SetActive(true);
}

// --- Boosts -------------------------------------------------------------------------------------------

void ExtrasSidePanel::BoostManager_OnBoostEffectStateChanged(BoostBase* boost, bool effectOn) {
    // The event also reports an effect's end; only a beginning is passed on to the widget.
    if (!effectOn || boost == nullptr) return;
    OnShowPowerUpWidget.Raise(boost->ButtonIndex());
}

void ExtrasSidePanel::OnBoostButtonClicked(BoostBase* boost, bool rewarded) {
    if (boost == nullptr) return;
    // The key is copied before the boost is started, so the analytics call further down does not
    // depend on what the start does to the boost.
    const std::string key(boost->Key());
    if (rewarded)
        boost->TryStartWithRewarded(Category, Source);
    else
        boost->TryStartWithGold();
    // The tap is sent whether or not the boost started, since neither start call's outcome is
    // looked at.
    if (auto* analytics = KaltroGames::Marketing::MarketingManager::Analytics()) analytics->ButtonTapped(key);
}

// --- Slide --------------------------------------------------------------------------------------------

bool ExtrasSidePanel::IsSliding() const { return _panelShowHideTweener.IsActive() && _panelShowHideTweener.IsPlaying(); }

void ExtrasSidePanel::ToggleContainerPanelVisibility() {
    // Requests during a slide are dropped, not queued. This covers presses outside the panel too,
    // which do not pass through the disabled toggle.
    if (IsSliding()) return;
    PlayShowHideTweener(!IsPanelOpen, false);
}

// Unlike the toggle handler, a direct call replaces a slide that is under way. IsPanelOpen changes
// at once, while the arrows and the toggle's interactable state follow in finish, when the
// container has arrived.
void ExtrasSidePanel::PlayShowHideTweener(bool isOpen, bool instant) {
    if (_panelShowHideTweener.IsActive()) _panelShowHideTweener.Kill(false);
    _panelShowHideTweener = {};
    RectTransform* container = panelContainerRect.Get();
    IsPanelOpen = isOpen;
    if (Button* toggle = toggleButton.Get()) toggle->SetInteractable(false);
    const Vector3 target = isOpen ? _panelContainerOpenPosition : _panelContainerClosedPosition;
    // A weak token does not keep the panel alive; it lets finish see that the panel is gone before
    // it touches any member.
    std::weak_ptr<void> life = LifeToken();
    auto finish = [this, life, target] {
        if (life.expired()) return;
        if (Button* toggle = toggleButton.Get()) toggle->SetInteractable(true);
        // The target is written outright, so the container rests exactly on its open or closed
        // position however the tween ended its last step.
        if (RectTransform* rect = panelContainerRect.Get()) rect->GetTransform().SetLocalPosition(target);
        UpdateArrowIndicator();
    };
    // With nothing to move, finish runs directly; otherwise the toggle would stay disabled.
    if (container == nullptr) {
        finish();
        return;
    }
    TweenHandle tween = Tweens::LocalMove(container->GetTransform(), target, isOpen ? panelShowDuration : panelHideDuration);
    tween.OnComplete(finish).SetLink(&Object());
    // The handle is stored before a possible Complete, so IsSliding and a later kill refer to this
    // tween even in the instant case.
    _panelShowHideTweener = tween;
    if (instant) tween.Complete();
}

void ExtrasSidePanel::UpdateArrowIndicator() {
    // openArrow is the arrow shown while the panel is open, not the one that invites opening. In
    // the look made by Build it reads ">", the direction the panel will slide when it closes.
    if (SceneObject* open = openArrow.Get()) open->SetActive(IsPanelOpen);
    if (SceneObject* closed = closeArrow.Get()) closed->SetActive(!IsPanelOpen);
}

// --- Frame --------------------------------------------------------------------------------------------

void ExtrasSidePanel::OnFrame() {
    // Presses count only while the panel is open, so the toggle call at the end of this step can
    // only close it.
    if (!IsInitialized || !IsActive || !IsPanelOpen) return;
    if (!Input::GetPointerDown()) return;
    SceneObject* hit = nullptr;
    const bool over = pointerOverInterface ? pointerOverInterface(hit) : GameManager::IsPointerOverUIObject(hit);
    // A press on the panel, its toggle included, is left to the buttons; closing here as well
    // would interfere with the toggle's own click. A press over other interface objects, or over
    // none, goes on to close the panel.
    if (over && hit != nullptr && Inside(hit, Object())) return;
    ToggleContainerPanelVisibility();
}

// --- Life ---------------------------------------------------------------------------------------------

void ExtrasSidePanel::UnsubscribeAll() {
    if (GameplayController* controller = _subscribedController.Get()) {
        controller->OnStageChangeStart.Unsubscribe(this);
        controller->OnStageChangeEnd.Unsubscribe(this);
        if (controller->services != nullptr)
            if (BoostManager* boosts = controller->services->Boosts()) boosts->OnBoostEffectStateChanged.Unsubscribe(this);
    }
    _subscribedController.Reset();
    for (const auto& ref : _allSideRewardedButtons)
        if (SideRewardedButton* button = ref.Get()) button->OnButtonClicked.Unsubscribe(this);
    // Only a panel whose OnCreate bound the toggle removes itself from it.
    if (_toggleBound)
        if (Button* toggle = toggleButton.Get()) toggle->OnClick.Unsubscribe(this);
    _toggleBound = false;
}

// Points each scene reference at the clone's counterpart, so a new reference member needs a line
// here as well as in the copy constructor. Without it the clone would go on driving the source's
// objects.
void ExtrasSidePanel::OnCloned(const CloneContext& context) {
    context.Remap(canvasGroup);
    context.Remap(speedRewardedButton);
    context.Remap(moneyRewardedButton);
    context.Remap(startCountRewardedButton);
    context.Remap(bumperRewardedButton);
    context.Remap(autoTapRewardedButton);
    context.Remap(openArrow);
    context.Remap(closeArrow);
    context.Remap(toggleButton);
    context.Remap(panelContainerRect);
}

void ExtrasSidePanel::OnDestroy() {
    // The slide is stopped before anything else is released, so no tween goes on moving the
    // container for a panel being destroyed.
    if (_panelShowHideTweener.IsActive()) _panelShowHideTweener.Kill(false);
    UnsubscribeAll();
    OnShowPowerUpWidget.Clear();
}

// --- Default look -------------------------------------------------------------------------------------

ExtrasSidePanel* ExtrasSidePanel::Build(RectTransform& parent, float centreShare) {
    RectTransform& root = UiTheme::MakeRect(parent, "ExtrasSidePanel");
    // The toggle's tab stands at the right edge; the buttons wait beyond it, off the screen.
    UiTheme::AnchorAt(root, {1.f, centreShare}, {ToggleWidth + OpenOffset, PanelHeight}, {OpenOffset, 0.f});
    auto* group = root.Object().AddComponent<CanvasGroup>();

    // The toggle and the button list both hang under this container, so moving it alone slides
    // them together while the root stays put.
    RectTransform& container = UiTheme::MakeRect(root, "Container");
    UiTheme::Stretch(container);

    GenericButton* toggle = UiTheme::MakeButton(container, "Toggle", "", UiTheme::ButtonSecondary);
    UiTheme::AnchorAt(RectTransform::Of(toggle->Object()), {0.f, 0.5f}, {ToggleWidth, ToggleHeight});
    RectTransform& openRect = UiTheme::MakeRect(RectTransform::Of(toggle->Object()), "OpenArrow");
    UiTheme::Stretch(openRect);
    UiTheme::MakeLabel(openRect, "Label", ">", UiTheme::FontLarge);
    RectTransform& closedRect = UiTheme::MakeRect(RectTransform::Of(toggle->Object()), "CloseArrow");
    UiTheme::Stretch(closedRect);
    UiTheme::MakeLabel(closedRect, "Label", "<", UiTheme::FontLarge);

    RectTransform& list = UiTheme::MakeRect(container, "Buttons");
    UiTheme::Stretch(list);
    // The list starts right of the toggle, leaving it 409 - 84 = 325 units, the distance of the
    // slide.
    list.SetOffsetMin({ToggleWidth, 0.f});
    // The background takes pointer hits, so a press in a gap between buttons lands inside the
    // panel and does not close it in OnFrame.
    UiTheme::MakePanel(list, "Background", UiTheme::Panel, UiTheme::RadiusLarge)->RaycastTarget = true;
    RectTransform& column = UiTheme::MakeRect(list, "Column");
    UiTheme::Stretch(column, UiTheme::Spacing);
    auto* layout = column.Object().AddComponent<VerticalLayoutGroup>();
    layout->Spacing = UiTheme::Spacing;
    layout->ChildAlignment = TextAnchor::MiddleCenter;
    layout->ChildControlWidth = true;
    layout->ChildControlHeight = true;
    layout->ChildForceExpandWidth = true;
    layout->ChildForceExpandHeight = false;

    // Components are created inactive-safe: the panel's creation hook binds the toggle.
    root.Object().SetActive(false);
    auto* panel = root.Object().AddComponent<ExtrasSidePanel>();
    panel->canvasGroup = group;
    panel->panelContainerRect = &container;
    panel->toggleButton = Ref<Button>(toggle);
    panel->openArrow = &openRect.Object();
    panel->closeArrow = &closedRect.Object();
    panel->speedRewardedButton = SideRewardedButton::Create(column, "SpeedButton", "SPEED x2");
    panel->moneyRewardedButton = SideRewardedButton::Create(column, "MoneyButton", "MONEY x2");
    panel->startCountRewardedButton = SideRewardedButton::Create(column, "StartCountButton", "START +");
    panel->bumperRewardedButton = SideRewardedButton::Create(column, "BumperButton", "SUPER BUMPER");
    panel->autoTapRewardedButton = SideRewardedButton::Create(column, "AutoTapButton", "AUTO TAP");
    panel->UpdateArrowIndicator();
    // Activation comes after the references are set because OnCreate reads toggleButton and
    // canvasGroup once: a toggle assigned later would never be bound, and the group would not be
    // hidden.
    root.Object().SetActive(true);
    return panel;
}

ExtrasSidePanel* ExtrasSidePanel::Create(GameplayPanel& gameplay) {
    ExtrasSidePanel* panel = Build(RectTransform::Of(gameplay.Object()), PanelCentreShare);
    RectTransform& root = RectTransform::Of(panel->Object());

    // The HUD's power-up card when a boost's effect begins.
    const Ref<GameplayPanel> gameplayRef(&gameplay);
    panel->OnShowPowerUpWidget.Subscribe(panel, [gameplayRef](int index) {
        GameplayPanel* screen = gameplayRef.Get();
        if (PowerUpInfoWidget* info = screen != nullptr ? screen->powerUpInfoWidget.Get() : nullptr) info->Show(index);
    });

    // With the HUD, under every popup.
    gameplay.PutWithHud(root.Object());
    return panel;
}
