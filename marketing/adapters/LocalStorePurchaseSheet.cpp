/*
 * Builds a modal card once per scene and reuses it for both the offer and the approval question.
 * Both public show methods go through Show, which builds the objects if needed, fills in the texts
 * and activates the buttons that belong to the mode. A button's click leads to Answer, which
 * checks the choice against the mode, hides the sheet and then raises OnChoice. The numeric order
 * of Choice ties the parts together: it indexes the looks, the positions and the buttons, and its
 * first four values are the offer's.
 */
#include "marketing/adapters/LocalStorePurchaseSheet.h"

#include "marketing/adapters/OverlayUi.h"

#include "platform/math/Color.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

using namespace Platform;

namespace KaltroGames::Marketing::InAppPurchase {

namespace {

// Canvas units of a 1080 x 1920 portrait screen, matched by width like the game's screens.
constexpr Vector2 ReferenceResolution{1080.f, 1920.f};
// The heights below are tuned to each other. The two button rows reach 56 + 130 + 40 + 130 = 356
// units up from the bottom, which is 584 below the top of the 940 card; the message band ends at
// 565, leaving 19 units between them.
constexpr Vector2 CardSize{880.f, 940.f};
constexpr float CardRadius = 56.f;
constexpr float Padding = 56.f;
constexpr Vector2 ButtonSize{360.f, 130.f};
constexpr float ButtonGap = 40.f;
constexpr float ButtonRadius = 40.f;

const Color Backdrop{0.f, 0.f, 0.f, 0.78f};
const Color Shadow{0.f, 0.f, 0.f, 0.35f};
const Color Card{1.f, 1.f, 1.f, 1.f};
const Color Badge{0.92f, 0.93f, 0.95f, 1.f};
const Color TitleColor{0.12f, 0.13f, 0.16f, 1.f};
const Color MessageColor{0.36f, 0.38f, 0.42f, 1.f};
const Color PriceColor{0.10f, 0.45f, 0.85f, 1.f};
const Color White{1.f, 1.f, 1.f, 1.f};
const Color BuyColor{0.18f, 0.68f, 0.32f, 1.f};
const Color PendingColor{0.93f, 0.62f, 0.12f, 1.f};
const Color FailColor{0.86f, 0.26f, 0.24f, 1.f};
const Color CancelColor{0.55f, 0.57f, 0.61f, 1.f};

struct ButtonLook {
    const char* Label;
    Color Fill;
};

using UI = Marketing::OverlayUi;

// The rows follow the numeric order of Choice and the index is not checked, so a new choice needs
// a row here, a position in EnsureBuilt and a larger ChoiceCount.
const ButtonLook& LookOf(LocalStorePurchaseSheet::Choice choice) {
    static const ButtonLook looks[] = {
        {"Buy", BuyColor},     {"Pending", PendingColor}, {"Fail", FailColor},
        {"Cancel", CancelColor}, {"Approve", BuyColor},    {"Decline", FailColor},
    };
    return looks[static_cast<int>(choice)];
}

// A band across the card, top at `top` units below the card's top edge.
void PlaceBand(RectTransform& rect, float top, float height) {
    // The anchors span the parent's full width, so the negative size delta is an inset: 880 - 2 *
    // 56 leaves a band 768 wide. The pivot on the top edge makes the offset measure from top to
    // top.
    rect.SetAnchors({0.f, 1.f}, {1.f, 1.f});
    rect.SetPivot({0.5f, 1.f});
    rect.SetSizeDelta({-2.f * Padding, height});
    rect.SetAnchoredPosition({0.f, -top});
}

} // namespace

// The click handlers capture this, so the buttons must not outlive the sheet.
LocalStorePurchaseSheet::~LocalStorePurchaseSheet() { DestroyObjects(); }

void LocalStorePurchaseSheet::DestroyObjects() { UI::Destroy(_buttons, _root, this); }

void LocalStorePurchaseSheet::EnsureBuilt() {
    // The reference tests false once a scene change has destroyed the canvas; everything below is
    // then built again and the old references are replaced.
    if (_root) return;
    SceneObject* object = UI::MakeCanvas("LocalStorePurchaseSheet", ReferenceResolution, CanvasSortOrder);
    RectTransform& screen = RectTransform::Of(*object);
    _root = object;

    // The backdrop takes every tap that misses the card: nothing under the sheet reacts.
    RectTransform& backdrop = UI::MakeRect(screen, "Backdrop");
    backdrop.StretchToParent();
    UI::MakePanel(backdrop, Backdrop, 0.f, true);

    RectTransform& shadow = UI::MakeRect(screen, "CardShadow");
    // Same size as the card but 14 units lower, so only a strip shows along the bottom edge.
    UI::Place(shadow, {0.5f, 0.5f}, CardSize, {0.f, -14.f});
    UI::MakePanel(shadow, Shadow, CardRadius, false);
    RectTransform& card = UI::MakeRect(screen, "Card");
    UI::Place(card, {0.5f, 0.5f}, CardSize, {0.f, 0.f});
    UI::MakePanel(card, Card, CardRadius, true);

    RectTransform& badge = UI::MakeRect(card, "Badge");
    // Anchored to the card's top-left corner and inset by the padding. The panel's radius of 32 is
    // half the height of 64, which makes the ends round.
    UI::Place(badge, {0.f, 1.f}, {250.f, 64.f}, {Padding, -Padding});
    UI::MakePanel(badge, Badge, 32.f, false);
    RectTransform& badgeLabel = UI::MakeRect(badge, "Label");
    badgeLabel.StretchToParent();
    UI::MakeLabel(badgeLabel, 30.f, MessageColor, true, false)->SetText(std::string(BadgeText));

    RectTransform& title = UI::MakeRect(card, "Title");
    // The bands run down the card without overlapping: the badge ends at 120, then title 140 to
    // 270, description 280 to 390, price 400 to 500 and message 505 to 565.
    PlaceBand(title, 140.f, 130.f);
    _title = UI::MakeLabel(title, 64.f, TitleColor, true, true);
    RectTransform& description = UI::MakeRect(card, "Description");
    PlaceBand(description, 280.f, 110.f);
    _description = UI::MakeLabel(description, 38.f, MessageColor, false, true);
    RectTransform& price = UI::MakeRect(card, "Price");
    PlaceBand(price, 400.f, 100.f);
    _price = UI::MakeLabel(price, 72.f, PriceColor, true, false);
    RectTransform& message = UI::MakeRect(card, "Message");
    PlaceBand(message, 505.f, 60.f);
    _message = UI::MakeLabel(message, 32.f, MessageColor, false, true);

    // Two rows of two: Buy | Pending over Fail | Cancel; Approve | Decline share the top row.
    const float halfStep = (ButtonSize.x + ButtonGap) * 0.5f;
    // Offsets are from the middle of the card's bottom edge, in Choice order. A half step is (360
    // + 40) / 2 = 200, and the upper row starts at 56 + 130 + 40 = 226. Approve and Decline can
    // reuse the places of Buy and Pending because Show never activates both sets together.
    const Vector2 positions[ChoiceCount] = {
        {-halfStep, Padding + ButtonSize.y + ButtonGap}, // Buy
        {halfStep, Padding + ButtonSize.y + ButtonGap},  // Pending
        {-halfStep, Padding},                            // Fail
        {halfStep, Padding},                             // Cancel
        {-halfStep, Padding + ButtonSize.y + ButtonGap}, // Approve
        {halfStep, Padding + ButtonSize.y + ButtonGap},  // Decline
    };
    for (std::size_t i = 0; i < ChoiceCount; ++i) {
        const Choice choice = static_cast<Choice>(i);
        const ButtonLook& look = LookOf(choice);
        RectTransform& rect = UI::MakeRect(card, std::string(look.Label) + "Button");
        rect.SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
        rect.SetPivot({0.5f, 0.f});
        rect.SetSizeDelta(ButtonSize);
        rect.SetAnchoredPosition(positions[i]);
        Image* fill = UI::MakePanel(rect, look.Fill, ButtonRadius, true);
        auto* button = rect.Object().AddComponent<Button>();
        button->TargetGraphic = Ref<Graphic>(fill);
        RectTransform& label = UI::MakeRect(rect, "Label");
        label.StretchToParent();
        label.SetOffsetMin({16.f, 8.f});
        label.SetOffsetMax({-16.f, -8.f});
        UI::MakeLabel(label, 48.f, White, true, false)->SetText(look.Label);
        // The choice is captured by value, since the loop variable is gone by the time of a click.
        button->OnClick.Subscribe(this, [this, choice] { Answer(choice); });
        _buttons[i] = button;
    }
    // Stays inactive until Show has set the texts and picked the buttons.
    object->SetActive(false);
}

void LocalStorePurchaseSheet::Show(Mode mode, std::string_view title, std::string_view description,
                                   std::string_view priceText, std::string_view message) {
    EnsureBuilt();
    _mode = mode;
    if (Text* t = _title.Get()) t->SetText(std::string(title));
    if (Text* t = _description.Get()) t->SetText(std::string(description));
    if (Text* t = _price.Get()) t->SetText(std::string(priceText));
    if (Text* t = _message.Get()) t->SetText(std::string(message));
    const bool offer = mode == Mode::Offer;
    for (std::size_t i = 0; i < ChoiceCount; ++i) {
        // Values 0 to 3 belong to the offer, 4 and 5 to the approval. In approval mode Fail (2)
        // gives true against false and is switched off, while Approve (4) gives false against
        // false and is switched on.
        const bool offerButton = i <= static_cast<std::size_t>(Choice::Cancel);
        if (Button* button = _buttons[i].Get()) button->Object().SetActive(offerButton == offer);
    }
    if (SceneObject* root = _root.Get()) root->SetActive(true);
}

void LocalStorePurchaseSheet::ShowOffer(std::string_view title, std::string_view description,
                                        std::string_view priceText) {
    Show(Mode::Offer, title, description, priceText, "This is a test purchase: no money is charged.");
}

void LocalStorePurchaseSheet::ShowWaitingForApproval(std::string_view title, std::string_view priceText) {
    Show(Mode::WaitingApproval, title, "This purchase is waiting for approval.", priceText,
         "Approve completes it; Decline drops it.");
}

void LocalStorePurchaseSheet::Hide() {
    // OnChoice is not raised here, so a caller that hides the sheet itself gets no answer from it.
    _mode = Mode::Hidden;
    if (SceneObject* root = _root.Get()) root->SetActive(false);
}

bool LocalStorePurchaseSheet::IsShown() const {
    const SceneObject* root = _root.Get();
    // The mode alone is not enough: a scene change can destroy the canvas while the mode still
    // says the sheet is up.
    return _mode != Mode::Hidden && root != nullptr && root->ActiveSelf();
}

std::string LocalStorePurchaseSheet::TitleText() const { return _title ? _title->GetText() : std::string(); }
std::string LocalStorePurchaseSheet::PriceText() const { return _price ? _price->GetText() : std::string(); }
std::string LocalStorePurchaseSheet::DescriptionText() const {
    return _description ? _description->GetText() : std::string();
}

Button* LocalStorePurchaseSheet::ButtonFor(Choice choice) const {
    const auto index = static_cast<std::size_t>(choice);
    // A negative value turns into a huge index in the cast, so this one test covers both ends of
    // the range.
    return index < ChoiceCount ? _buttons[index].Get() : nullptr;
}

void LocalStorePurchaseSheet::Choose(Choice choice) {
    Button* button = ButtonFor(choice);
    // Goes through the button rather than straight to Answer, so a choice made from code takes the
    // same path as a tap.
    if (button != nullptr && IsShown() && button->Object().ActiveInHierarchy()) button->Press();
}

bool LocalStorePurchaseSheet::ButtonScreenPoint(Choice choice, Vector2& point) const {
    Button* button = ButtonFor(choice);
    if (button == nullptr || !IsShown() || !button->Object().ActiveInHierarchy()) return false;
    return UI::ScreenPoint(*button, point);
}

void LocalStorePurchaseSheet::Answer(Choice choice) {
    // Answer hides the sheet before it reports, so a second press on the same showing ends here.
    if (_mode == Mode::Hidden) return;
    const bool offerChoice = static_cast<int>(choice) <= static_cast<int>(Choice::Cancel);
    if (offerChoice != (_mode == Mode::Offer)) return; // a button of the other mode
    // Hidden before the event is raised, because a listener may show the sheet again at once; in
    // the other order, Hide would close that new question.
    Hide();
    OnChoice.Raise(choice);
}

} // namespace KaltroGames::Marketing::InAppPurchase
