/*
 * Sells wheels: it shows the current price, decides whether the button can be pressed, and on a
 * click charges the wallet and raises OnClick for whoever places the wheel. UpdatePrice stores the
 * amount in Price, and the label, the affordability check and the purchase all use that stored
 * value, so it has to be refreshed whenever the level or the free state changes. The level is kept
 * in the settings store, not in the widget. Create only builds the tree; the manager link has to
 * be set before Initialize.
 */
#include "stages/wheel/ui/AddWheelButton.h"

#include "core/config/GameConfigs.h"
#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "core/utilities/GenericUtilities.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/math/Mathf.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "playfield/boardpanel/BoardPanelServices.h"
#include "stages/wheel/WheelBoardSlotManager.h"
#include "stages/wheel/WheelSystemManager.h"

using namespace Platform;
using Kaltro::Tallix::WheelSystem::WheelBoardSlotManager;
using Kaltro::Tallix::WheelSystem::WheelSystemManager;

// Only the links are copied. Price, the flags and the OnClick listeners start fresh, so a clone
// needs its own Initialize before its button reacts.
AddWheelButton::AddWheelButton(const AddWheelButton& other)
    : Component(other), canvasGroup(other.canvasGroup), addWheelButton(other.addWheelButton),
      addWheelPriceLabel(other.addWheelPriceLabel), wheelIconImage(other.wheelIconImage),
      disabledImage(other.disabledImage), wheelSystemManager(other.wheelSystemManager) {}

void AddWheelButton::OnCloned(const CloneContext& context) {
    context.Remap(canvasGroup);
    context.Remap(addWheelButton);
    context.Remap(addWheelPriceLabel);
    context.Remap(wheelIconImage);
    context.Remap(disabledImage);
    context.Remap(wheelSystemManager);
}

// Kept under one settings key, so every instance shares the level and it outlasts the widget; a
// player with no entry starts at 0.
int AddWheelButton::AddWheelLevel() { return SettingsStore::GetInt(LevelKey, 0); }
void AddWheelButton::SetAddWheelLevel(int level) { SettingsStore::SetInt(LevelKey, level); }

// Returns a widget that is not yet live: the price label is empty and no click is bound until
// Initialize.
AddWheelButton* AddWheelButton::Create(RectTransform& parent) {
    RectTransform& root = UiTheme::MakeRect(parent, "AddWheelButton");
    UiTheme::Stretch(root);
    auto* group = root.Object().AddComponent<CanvasGroup>();
    auto* widget = root.Object().AddComponent<AddWheelButton>();
    widget->canvasGroup = group;

    GenericButton* button = UiTheme::MakeButton(root, "Button", "", UiTheme::ButtonPrimary);
    UiTheme::Stretch(RectTransform::Of(button->Object()));
    widget->addWheelButton = Ref<Button>(button);
    RectTransform& face = RectTransform::Of(button->Object());

    // The wheel on the upper part, "+" over it, the price along the bottom.
    RectTransform& iconArea = UiTheme::MakeRect(face, "Icon");
    iconArea.SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    iconArea.SetPivot({0.5f, 1.f});
    iconArea.SetSizeDelta({UiTheme::IconSize, UiTheme::IconSize});
    iconArea.SetAnchoredPosition({0.f, -UiTheme::Spacing});
    Image* ring = UiTheme::MakeImage(iconArea, "Wheel", Sprites::Ring(128, 18.f), Color::White());
    UiTheme::Stretch(RectTransform::Of(ring->Object()));
    widget->wheelIconImage = ring;
    UiTheme::MakeLabel(iconArea, "Plus", "+", UiTheme::FontLarge);

    RectTransform& priceArea = UiTheme::MakeRect(face, "Price");
    UiTheme::AnchorBottom(priceArea, UiTheme::FontBody * 1.3f, UiTheme::Spacing * 0.5f, UiTheme::Spacing);
    widget->addWheelPriceLabel = UiTheme::MakeLineLabel(priceArea, "PriceLabel", "", UiTheme::FontBody);

    Image* cover = UiTheme::MakePanel(root, "Disabled", UiTheme::DisabledOverlay, UiTheme::RadiusMedium);
    // The cover lies over the whole button, so it must not catch touches itself; the CanvasGroup
    // and the button decide whether a tap counts.
    cover->RaycastTarget = false;
    widget->disabledImage = cover;
    return widget;
}

// Each call subscribes the click handler, so SetIsPriceFree clears the button's listeners before
// it calls this again.
void AddWheelButton::Initialize() {
    // 1.
    if (Button* button = addWheelButton.Get()) button->OnClick.Subscribe(this, [this] { ClickAddWheelButton(); });
    UpdatePrice();
    if (Image* icon = wheelIconImage.Get())
        if (const WheelSystemManager* manager = wheelSystemManager.Get()) icon->SetColor(manager->GetMainColorForWheelLevel(1));
    // Hidden until ButtonInteractable first finds the button unavailable.
    if (Image* cover = disabledImage.Get()) cover->Object().SetActive(false);
    IsInitialized = true;
}

// A multiplier of 1.5 and an entry of 15 give 22.5, which becomes 22; an entry of 17 gives 25.5,
// which becomes 26. An empty table makes the wheel cost 0.
int32_t AddWheelButton::PriceFor(float multiplier, std::span<const int> table, int level) {
    if (table.empty()) return 0;
    const float entry = static_cast<float>(GenericUtilities::GetContinousData(table, level));
    // Float product, halves to the even whole number, saturated (no undefined conversion).
    return Mathf::RoundToInt(multiplier * entry);
}

// Free wheels and absent configs both give 0, and the free check comes first so that it needs no
// configs.
int32_t AddWheelButton::CalculatePrice() const {
    if (IsPriceFree) return 0;
    const GameConfigs* configs = GameConfigs::Instance;
    if (configs == nullptr) return 0;
    return PriceFor(BoardPanelServices::Current().SoftCurrencyMultiplierForLevel(),
                    configs->AddWheelButtonPriceMultiplier, AddWheelLevel());
}

void AddWheelButton::UpdatePrice() {
    Price = CalculatePrice();
    Text* label = addWheelPriceLabel.Get();
    if (label == nullptr) return;
    // Without a wallet the plain number is shown, so the label still follows Price.
    if (PlayerWallet* wallet = BoardPanelServices::Current().MoneyWallet())
        label->SetText(wallet->CreateTextWithIcon(Price, PlayerWallet::IconPlacement::After));
    else
        label->SetText(GenericUtilities::KiloFormatNumber(Price));
}

void AddWheelButton::SetActiveState(bool active) {
    if (IsActive == active) return;
    IsActive = active;
}

// The caller reports whether a slot is empty; the funds are checked here against the stored Price.
// No wallet means not interactable, even at price 0.
void AddWheelButton::ButtonInteractable(bool emptySlot) {
    const PlayerWallet* wallet = BoardPanelServices::Current().MoneyWallet();
    const bool interactable = emptySlot && wallet != nullptr && wallet->IsFundsEnough(Price);
    CanvasGroup* group = canvasGroup.Get();
    if (group != nullptr) group->Interactable = interactable;
    if (Button* button = addWheelButton.Get(); button != nullptr && button->Interactable() != interactable)
        button->SetInteractable(interactable);
    // The cover follows the group's state, and counts as interactable when there is no group. Both
    // the button and the cover are written only when they differ from the wanted state.
    const bool groupInteractable = group == nullptr || group->Interactable;
    if (Image* cover = disabledImage.Get(); cover != nullptr && cover->Object().ActiveSelf() == groupInteractable)
        cover->Object().SetActive(!groupInteractable);
}

void AddWheelButton::SetIsPriceFree(bool free) {
    IsPriceFree = free;
    if (free) {
        UpdatePrice();
        return;
    }
    // Every listener of the click goes, then Initialize binds the one it needs again.
    if (Button* button = addWheelButton.Get()) button->OnClick.Clear();
    Initialize();
}

// An unset manager or board counts as full, so nothing can be bought before the links are in
// place.
bool AddWheelButton::BoardHasRoom() const {
    const WheelSystemManager* manager = wheelSystemManager.Get();
    const WheelBoardSlotManager* board = manager != nullptr ? manager->wheelBoardSlotManager.Get() : nullptr;
    return board != nullptr && board->EmptyBoardSlotCount() > 0;
}

void AddWheelButton::ClickAddWheelButton() {
    BoardPanelServices& services = BoardPanelServices::Current();
    // The interactable state may be a frame old: a full board is never charged for a wheel it
    // could not take.
    if (BoardHasRoom()) {
        PlayerWallet* wallet = services.MoneyWallet();
        // TryPurchase comes last, so it is asked only when there is room and a wallet, and the
        // wheel is granted only if it succeeds.
        if (wallet != nullptr && wallet->TryPurchase(Price, TransactionSource)) PurchaseSuccesful();
    }
    // Tap report, haptic and sound follow every click, including one that bought nothing.
    services.ButtonTapped(TapOrigin);
    services.DoHaptic(HapticPreset::MediumImpact);
    services.PlayButtonSound();
}

// The order matters: the level rises first, the next price is computed from it, and only then do
// listeners run, so they already see the new Price. A free wheel leaves the level alone and does
// not make later ones dearer.
void AddWheelButton::PurchaseSuccesful() {
    if (!IsPriceFree) SetAddWheelLevel(AddWheelLevel() + 1);
    UpdatePrice();
    OnClick.Raise();
}

void AddWheelButton::OnDestroy() {
    // The handler captures this widget, so it must leave the button before the widget goes, as the
    // button may outlive it.
    if (Button* button = addWheelButton.Get()) button->OnClick.Unsubscribe(this);
    OnClick.Clear();
}
