/*
 * Builds a two-look price button and keeps it in step with the wallet by polling. Create lays out
 * the widgets and wires the references, Initialize supplies the game manager and binds the tap,
 * and from then on OnFrame calls UpdateButtonInfo. That method compares the fresh price, level and
 * affordability with the stored ones and touches the widgets only where something differs. The
 * stored affordability also decides whether a tap is passed on.
 */
#include "core/ui/panels/NextMapCurrencyButton.h"

#include <string>

#include "core/game/GameManager.h"
#include "core/ui/kit/GenericExtendedButton.h"
#include "core/ui/kit/UiTheme.h"
#include "core/utilities/GenericUtilities.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

using namespace Platform;

namespace {

// A look of the button: the title over the price label.
RectTransform& MakeLook(RectTransform& parent, const std::string& name, const Color& titleColor,
                        const Color& priceColor, Text*& price) {
    // The look fills its parent, so two looks made under one button lie on top of each other and
    // one must be switched off. The price label goes back through the reference parameter, because
    // the caller has to list it for later updates.
    RectTransform& look = UiTheme::MakeRect(parent, name);
    UiTheme::Stretch(look);
    RectTransform& titleRect = UiTheme::MakeRect(look, "Title");
    UiTheme::AnchorTop(titleRect, 50.f, 12.f, 16.f);
    UiTheme::MakeLineLabel(titleRect, "Label", "NEXT MAP", UiTheme::FontTiny, titleColor);
    RectTransform& priceRect = UiTheme::MakeRect(look, "Price");
    UiTheme::AnchorBottom(priceRect, 70.f, 14.f, 16.f);
    price = UiTheme::MakeLineLabel(priceRect, "PriceText", "", UiTheme::FontBody, priceColor);
    price->SetRichText(true);
    return look;
}

// A padlock over the upper left corner: a shackle ring over a body.
void MakePadlock(RectTransform& parent) {
    RectTransform& lock = UiTheme::MakeRect(parent, "Padlock");
    UiTheme::AnchorAt(lock, {0.f, 1.f}, {44.f, 52.f}, {-28.f, 30.f});
    Image* shackle = UiTheme::MakeImage(lock, "Shackle", Sprites::Ring(64, 9.f), UiTheme::TextMuted);
    UiTheme::AnchorAt(shackle->GetRectTransform(), {0.5f, 1.f}, {30.f, 34.f});
    RectTransform& body = UiTheme::MakeRect(lock, "Body");
    UiTheme::AnchorAt(body, {0.5f, 0.f}, {44.f, 32.f});
    UiTheme::MakePanel(body, "Image", UiTheme::TextMuted, 6.f)->RaycastTarget = false;
}

} // namespace

// Copies the widget references only. The manager, the bound and initialised flags and the stored
// price keep their defaults, so a clone does nothing per frame until its own Initialize is called.
NextMapCurrencyButton::NextMapCurrencyButton(const NextMapCurrencyButton& other)
    : Component(other), button(other.button), lockedStateContainer(other.lockedStateContainer),
      activeStateContainer(other.activeStateContainer), priceTexts(other.priceTexts), background(other.background) {}

// The copied references come from the source button; remapping points them at the clone's own
// widgets, so the two do not change each other's looks.
void NextMapCurrencyButton::OnCloned(const CloneContext& context) {
    context.Remap(button);
    context.Remap(lockedStateContainer);
    context.Remap(activeStateContainer);
    for (auto& text : priceTexts) context.Remap(text);
    context.Remap(background);
}

// Returns the button uninitialised: both looks exist, the price labels are empty, and the first
// UpdateButtonInfo picks the look to show.
NextMapCurrencyButton* NextMapCurrencyButton::Create(RectTransform& parent) {
    GenericExtendedButton* made = UiTheme::MakeExtendedButton(parent, "NextMapCurrencyButton", "", UiTheme::ButtonPrimary);
    RectTransform& rect = RectTransform::Of(made->Object());
    auto* component = made->Object().AddComponent<NextMapCurrencyButton>();
    component->button = made;
    component->background = made->GetComponent<Image>();
    Text* activePrice = nullptr;
    Text* lockedPrice = nullptr;
    component->activeStateContainer = &MakeLook(rect, "ActiveState", UiTheme::TextDark, UiTheme::TextLight, activePrice);
    RectTransform& locked = MakeLook(rect, "LockedState", UiTheme::TextDark, UiTheme::TextLight, lockedPrice);
    MakePadlock(locked);
    component->lockedStateContainer = &locked;
    component->priceTexts = {activePrice, lockedPrice};
    return component;
}

int NextMapCurrencyButton::GetContinousData(std::span<const int> array, int index) {
    return GenericUtilities::GetContinousData(array, index);
}

void NextMapCurrencyButton::Initialize(::GameManager* gameManager) {
    _gameManager = gameManager;
    // The flag is set only when a button is found, so a repeated call never subscribes twice, yet
    // a call made without a button can be followed by one that binds.
    if (!_bound)
        if (Button* b = button.Get()) {
            _bound = true;
            b->OnClick.Subscribe(this, [this] { ButtonClicked(); });
        }
    _isInitialized = true;
    UpdateButtonInfo();
}

// Without a manager the price is the unbuyable one, and without a wallet nothing counts as
// affordable, so both cases end in the locked look.
void NextMapCurrencyButton::UpdateButtonInfo() {
    ::GameManager* manager = _gameManager;
    PlayerWallet* wallet = manager != nullptr ? manager->PlayerWallet.get() : nullptr;
    const int level = ::GameManager::LinearLevelIndex();
    const int price = manager != nullptr ? manager->GetNextMapPrice() : GenericUtilities::UnbuyablePrice;
    const bool affordable = wallet != nullptr && wallet->IsFundsEnough(price);
    // The labels carry the map's money symbol, so a new map rebuilds them as a new price does.
    if (_textBuilds == 0 || price != _price || level != _level) {
        const std::string text = wallet != nullptr ? wallet->CreateTextWithIcon(price, PlayerWallet::IconPlacement::After)
                                                   : std::to_string(price);
        for (const auto& ref : priceTexts)
            if (Text* label = ref.Get()) label->SetText(text);
        // The count doubles as the first-run mark: at zero the labels are built even if price and
        // level equal their initial 0.
        ++_textBuilds;
    }
    _level = level;
    _price = price;
    // If the price stays at 100 while the money grows from 90 to 120, the labels are kept and only
    // the looks switch. The first pass must get through regardless, since _affordable starts as
    // false and would match a locked result before any look was applied.
    if (_looksSet && affordable == _affordable) return;
    _looksSet = true;
    _affordable = affordable;
    if (RectTransform* lockedLook = lockedStateContainer.Get()) lockedLook->Object().SetActive(!affordable);
    if (RectTransform* activeLook = activeStateContainer.Get()) activeLook->Object().SetActive(affordable);
    if (Button* b = button.Get()) b->SetInteractable(affordable);
    if (Image* image = background.Get()) image->SetColor(affordable ? UiTheme::ButtonPrimary : UiTheme::Disabled);
}

void NextMapCurrencyButton::ButtonClicked() {
    // Not interactable without the money; a tap that slips through is refused too.
    if (_isInitialized && _affordable) OnClick.Raise();
}

// Polling covers price, level and wallet changes without a subscription to any of them.
void NextMapCurrencyButton::OnFrame() {
    if (_isInitialized) UpdateButtonInfo();
}

void NextMapCurrencyButton::OnDestroy() {
    if (Button* b = button.Get()) b->OnClick.Unsubscribe(this);
}
