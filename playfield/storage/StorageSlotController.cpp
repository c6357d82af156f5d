/*
 * Runs one purchasable cell as a state machine on _slotState, which is written only in
 * ChangeSlotState and shown by ApplyStateVisuals. A press goes from OnClick to Purchase, which
 * pays by advertisement, gold or money and on success moves the cell to Acquired and tells the
 * listeners. OnFrame dims the price or badge by readiness and remembers what it showed in
 * _displayAvailable. _purchaseSerial ties an advertisement's answer to the request it belongs to.
 * InitializeSlotState must come before SetPrice, which reads the flags it sets.
 */
#include "playfield/storage/StorageSlotController.h"

#include "core/constants/TransactionSources.h"
#include "core/ui/kit/UiTheme.h"
#include "core/wallet/PlayerWallet.h"
#include "playfield/sockets/SlotServices.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
// A locked cell is darker than a bought one.
constexpr Platform::Color LockedColor = UiTheme::Panel;
constexpr Platform::Color AcquiredColor = UiTheme::PanelLight;

// Switches the group's whole object on or off; its input flags are left to OnFrame.
void ShowGroup(const Platform::Ref<Platform::CanvasGroup>& group, bool shown) {
    if (Platform::CanvasGroup* g = group.Get()) g->Object().SetActive(shown);
}

// Replaces the colour with white as well as setting the alpha, so it suits the price label but not
// the coloured badge.
void SetAlpha(Platform::Graphic* graphic, float alpha) {
    if (graphic != nullptr) graphic->SetColor(Platform::Color::White().WithAlpha(alpha));
}
} // namespace

// The flags and BuyPrice also start at their defaults, so a copy needs InitializeSlotState and
// SetPrice before it can be sold.
StorageSlotController::StorageSlotController(const StorageSlotController& other)
    : BoardSlotControllerBase(other), backgroundImage(other.backgroundImage), currencyBuyGroup(other.currencyBuyGroup),
      currencyBuyAmountText(other.currencyBuyAmountText), rewardedBuyGroup(other.rewardedBuyGroup),
      rewardedIconImage(other.rewardedIconImage), acquiredGroup(other.acquiredGroup) {}

// Lists the same six refs as the copy constructor; one left out would make the copy draw on the
// source cell's parts.
void StorageSlotController::OnCloned(const Platform::CloneContext& context) {
    context.Remap(backgroundImage);
    context.Remap(currencyBuyGroup);
    context.Remap(currencyBuyAmountText);
    context.Remap(rewardedBuyGroup);
    context.Remap(rewardedIconImage);
    context.Remap(acquiredGroup);
}

StorageSlotController* StorageSlotController::Create(Platform::RectTransform& parent,
                                                     const Platform::SceneObject* pieceTemplate,
                                                     const std::string& name, Platform::Vector2 size) {
    using namespace Platform;
    RectTransform& rect = UiTheme::MakeRect(parent, name);
    UiTheme::AnchorCenter(rect, size);
    auto* cell = rect.Object().AddComponent<StorageSlotController>();
    cell->draggableNumberTemplate = pieceTemplate;
    // The background catches the pointer: presses on any part of the cell find it.
    Image* background = UiTheme::MakePanel(rect, "Background", LockedColor, UiTheme::RadiusMedium);
    background->RaycastTarget = true;
    cell->backgroundImage = Ref<Image>(background);

    RectTransform& acquired = UiTheme::MakeRect(rect, "AcquiredGroup");
    UiTheme::Stretch(acquired);
    cell->acquiredGroup = Ref<CanvasGroup>(acquired.Object().AddComponent<CanvasGroup>());

    // The price on a pill across the cell's middle.
    RectTransform& currency = UiTheme::MakeRect(rect, "CurrencyBuyGroup");
    UiTheme::Stretch(currency);
    cell->currencyBuyGroup = Ref<CanvasGroup>(currency.Object().AddComponent<CanvasGroup>());
    RectTransform& pill = UiTheme::MakeRect(currency, "PricePill");
    // Scales with the cell: a cell of 200 by 200 gets a pill of 172 by 72.
    UiTheme::AnchorCenter(pill, {size.x * 0.86f, size.y * 0.36f});
    UiTheme::MakePanel(pill, "Background", UiTheme::PanelDark, UiTheme::RadiusPill)->RaycastTarget = false;
    RectTransform& priceRect = UiTheme::MakeRect(pill, "Price");
    UiTheme::Stretch(priceRect, 6.f);
    Text* price = UiTheme::MakeLineLabel(priceRect, "PriceText", "", UiTheme::FontSmall, UiTheme::TextLight);
    price->SetRichText(true);
    cell->currencyBuyAmountText = Ref<Text>(price);

    // The advertisement icon: a play badge.
    RectTransform& rewarded = UiTheme::MakeRect(rect, "RewardedBuyGroup");
    UiTheme::Stretch(rewarded);
    cell->rewardedBuyGroup = Ref<CanvasGroup>(rewarded.Object().AddComponent<CanvasGroup>());
    RectTransform& badge = UiTheme::MakeRect(rewarded, "RewardedIcon");
    UiTheme::AnchorCenter(badge, {size.x * 0.6f, size.y * 0.42f});
    Image* icon = UiTheme::MakePanel(badge, "Image", UiTheme::ButtonRewarded, UiTheme::RadiusMedium);
    // Lets a press on the badge fall through to the background, as on the price pill.
    icon->RaycastTarget = false;
    cell->rewardedIconImage = Ref<Image>(icon);
    RectTransform& adLabel = UiTheme::MakeRect(badge, "Label");
    UiTheme::Stretch(adLabel, 4.f);
    UiTheme::MakeLineLabel(adLabel, "Text", "AD", UiTheme::FontBody, UiTheme::TextLight);

    // The state is still None here, so all three groups are switched off and the cell has the
    // locked colour until it is initialised.
    cell->ApplyStateVisuals();
    return cell;
}

void StorageSlotController::InitializeSlotState(SlotState state, bool isFree, bool isRewarded, bool isGold) {
    // The flags go first, because the visuals drawn on the state change choose the buy group from
    // them.
    IsFree = isFree;
    IsBuyableWithRewarded = isRewarded;
    IsBuyableWithGold = isGold;
    // Silent, so an Acquired cell may return to Buyable here and listeners do not take the set-up
    // for a purchase.
    ChangeSlotState(state, true);
    // The buy group may change with the flags even when the state does not.
    ApplyStateVisuals();
}

void StorageSlotController::ChangeSlotState(SlotState state, bool silent) {
    // Leaves before the cancel below, so setting Buyable again does not void an advertisement on
    // its way.
    if (state == _slotState) return;
    // A bought cell cannot be lost by play.
    if (_slotState == SlotState::Acquired && !silent) return;
    _slotState = state;
    // A cell that is no longer for sale must not be granted by a late answer. After a rewarded
    // grant this also moves the serial on, so a second call of the same callback is ignored.
    if (state != SlotState::Buyable) CancelPendingPurchase();
    ApplyStateVisuals();
    // Raised last, so listeners find the new state and its groups in place.
    if (!silent) OnSlotStateChanged.Raise(this, state);
}

// Shows at most one group: a cell that is neither Acquired nor Buyable shows none. With both flags
// set, the advertisement wins over gold, as it does in Purchase.
void StorageSlotController::ApplyStateVisuals() {
    const bool acquired = _slotState == SlotState::Acquired;
    const bool buyable = _slotState == SlotState::Buyable;
    ShowGroup(acquiredGroup, acquired);
    ShowGroup(rewardedBuyGroup, buyable && IsBuyableWithRewarded);
    ShowGroup(currencyBuyGroup, buyable && !IsBuyableWithRewarded);
    if (Platform::Image* background = backgroundImage.Get()) background->SetColor(acquired ? AcquiredColor : LockedColor);
    // Forgets what was shown, so the next OnFrame sets alpha and input again for a group that may
    // just have appeared.
    _displayAvailable = -1;
}

void StorageSlotController::SetPrice(int price) {
    if (IsBuyableWithRewarded) return;
    BuyPrice = price;
    SlotServices* services = SlotServices::Instance;
    // The gold flag must already be right, since it picks the wallet whose icon stands beside the
    // amount. Without a wallet the label shows the bare number.
    PlayerWallet* wallet = services == nullptr ? nullptr : IsBuyableWithGold ? services->GoldWallet() : services->MoneyWallet();
    if (Platform::Text* label = currencyBuyAmountText.Get()) {
        if (wallet != nullptr)
            label->SetText(wallet->CreateTextWithIcon(price, PlayerWallet::IconPlacement::After));
        else
            label->SetText(std::to_string(price));
    }
}

// If a request took serial 5, this makes it 6; the answer then compares 5 with 6 and returns.
// Clearing the flag lets the next press ask for a new advertisement.
void StorageSlotController::CancelPendingPurchase() {
    ++_purchaseSerial;
    _rewardedPending = false;
}

// Without services an advertisement or money cell is unavailable, while a gold cell still answers
// true.
bool StorageSlotController::IsPurchaseAvailable() const {
    SlotServices* services = SlotServices::Instance;
    if (IsBuyableWithRewarded) return services != nullptr && services->IsRewardedAdsReady();
    if (IsBuyableWithGold) return true;
    PlayerWallet* money = services != nullptr ? services->MoneyWallet() : nullptr;
    return money != nullptr && money->IsFundsEnough(BuyPrice);
}

bool StorageSlotController::IsDraggable() { return _slotState == SlotState::Acquired && IsFull(); }

void StorageSlotController::OnDroppedOver(IDraggableItem* draggedItem, DragResult& result) {
    // Refused before the base class sees the piece, so nothing is placed or merged on an unbought
    // cell.
    if (_slotState != SlotState::Acquired) {
        result = DragResult::None;
        return;
    }
    BoardSlotControllerBase::OnDroppedOver(draggedItem, result);
}

void StorageSlotController::OnClick() {
    BoardSlotControllerBase::OnClick();
    // The state is read after the base click has run, so a change made by a click listener counts.
    if (IsInitialized && _slotState == SlotState::Buyable) Purchase();
}

void StorageSlotController::Purchase() {
    SlotServices* services = SlotServices::Instance;
    if (services == nullptr) {
        Platform::Log::Error("StorageSlotController: no purchase services; cell " + std::to_string(SlotIndex) +
                             " stays closed");
        return;
    }
    if (IsBuyableWithRewarded) {
        // One advertisement per purchase: a press while one is on its way asks for nothing.
        if (_rewardedPending) return;
        // Flag and serial are set before the request, so an answer given at once, inside
        // ShowRewarded, already finds them in place.
        _rewardedPending = true;
        const uint32_t serial = ++_purchaseSerial;
        // The callback holds a Ref instead of this, because the cell may be destroyed while the
        // advertisement plays.
        Platform::Ref<StorageSlotController> self(this);
        services->ShowRewarded(PurchaseOrigin, [self, serial](bool rewardEarned) {
            StorageSlotController* cell = self.Get();
            // The cell is gone, or its map was unloaded since the request: nothing to grant.
            if (cell == nullptr || cell->_purchaseSerial != serial) return;
            // Cleared whether or not the reward was earned, so a cell whose advertisement was
            // broken off can be pressed again.
            cell->_rewardedPending = false;
            if (rewardEarned) cell->ChangeSlotState(SlotState::Acquired, false);
        });
    } else if (IsBuyableWithGold) {
        PlayerWallet* gold = services->GoldWallet();
        // The state changes only after the payment went through. A missing wallet is treated like
        // too little gold and leads to the shop.
        if (gold != nullptr && gold->TryPurchase(BuyPrice, PurchaseOrigin))
            ChangeSlotState(SlotState::Acquired, false);
        else
            services->RequestShopClick();
    } else {
        PlayerWallet* money = services->MoneyWallet();
        // A refused money purchase changes nothing and opens no shop.
        if (money != nullptr && money->TryPurchase(BuyPrice, TransactionSources::StorageSlotPurchase))
            ChangeSlotState(SlotState::Acquired, false);
    }
    // Also reported when the payment was refused, but not for a press that returned early, without
    // services or with an advertisement pending.
    services->ButtonTapped(PurchaseOrigin);
}

void StorageSlotController::OnFrame() {
    // Gold cells are left out because their availability is constant.
    if (!IsInitialized || _slotState == SlotState::Acquired || IsBuyableWithGold) return;
    const bool available = IsPurchaseAvailable();
    // Writes only on a change: when the money drops below the price, 1 becomes 0 and the label
    // goes to half alpha once, not on each frame.
    if (_displayAvailable == (available ? 1 : 0)) return;
    _displayAvailable = available ? 1 : 0;
    const float alpha = available ? 1.f : UnavailableAlpha;
    // Must choose by the same flag as ApplyStateVisuals, or the input flags would go to the hidden
    // group.
    const Platform::Ref<Platform::CanvasGroup>& group = IsBuyableWithRewarded ? rewardedBuyGroup : currencyBuyGroup;
    if (IsBuyableWithRewarded) {
        // The badge keeps its colour; only its alpha follows the readiness.
        if (Platform::Image* icon = rewardedIconImage.Get()) icon->SetColor(UiTheme::ButtonRewarded.WithAlpha(alpha));
    } else {
        SetAlpha(currencyBuyAmountText.Get(), alpha);
    }
    if (Platform::CanvasGroup* g = group.Get()) {
        g->Interactable = available;
        g->BlocksRaycasts = available;
    }
}

void StorageSlotController::OnDestroy() {
    BoardSlotControllerBase::OnDestroy();
    OnSlotStateChanged.Clear();
    // Moves the serial on, so an answer still under way no longer matches; it raises no event.
    CancelPendingPurchase();
}
