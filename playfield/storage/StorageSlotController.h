#pragma once
// StorageSlotController: one cell of the storage. It is a merge-board cell (pieces are dropped
// on it, lifted from it and merged on it) with a price: until it is bought it shows either its
// price in money or gold, or the advertisement icon, refuses drops and lifts, and a press buys
// it. A bought cell never becomes for sale again through play; only the storage's
// re-derivation at a map start may return it to Buyable.
//
// Purchases go through SlotServices (advertisements, shop, analytics, wallets). A rewarded
// purchase waits for the advertisement: while it is pending a second press asks for no second
// advertisement, and a completion that arrives after the cell was destroyed or its map was
// unloaded (CancelPendingPurchase) grants and touches nothing.
#include <cstdint>
#include <string>

#include "playfield/board/BoardSlotControllerBase.h"
#include "playfield/sockets/SlotState.h"
#include "platform/events/Event.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"

namespace Platform {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
} // namespace Platform

class StorageSlotController : public BoardSlotControllerBase {
public:
    PLATFORM_CLONEABLE(StorageSlotController)

    static constexpr const char* PurchaseOrigin = "StorageSlotUnlock";
    static constexpr float UnavailableAlpha = 0.5f;

    // --- Set by the builder: the groups shown by state and their parts.
    Platform::Ref<Platform::Image> backgroundImage;
    Platform::Ref<Platform::CanvasGroup> currencyBuyGroup;   // money or gold price
    Platform::Ref<Platform::Text> currencyBuyAmountText;
    Platform::Ref<Platform::CanvasGroup> rewardedBuyGroup;   // advertisement icon
    Platform::Ref<Platform::Image> rewardedIconImage;
    Platform::Ref<Platform::CanvasGroup> acquiredGroup;

    // --- State.
    bool IsFree = false;
    int BuyPrice = 0;
    bool IsBuyableWithRewarded = false;
    bool IsBuyableWithGold = false;

    Platform::Event<StorageSlotController*, SlotState> OnSlotStateChanged;

    StorageSlotController() = default;
    // A copy takes the scene settings only (no state, piece or listeners).
    StorageSlotController(const StorageSlotController& other);

    // A cell of the given size under parent, centred, with the storage look. Not initialised.
    static StorageSlotController* Create(Platform::RectTransform& parent, const Platform::SceneObject* pieceTemplate,
                                         const std::string& name, Platform::Vector2 size);

    SlotState GetSlotState() const { return _slotState; }
    bool IsRewardedPurchasePending() const { return _rewardedPending; }

    // Nothing when unchanged, or when the cell is Acquired and the change is not silent.
    // Otherwise sets the state and its groups; unless silent raises OnSlotStateChanged.
    void ChangeSlotState(SlotState state, bool silent);
    // The three flags, then the state silently.
    void InitializeSlotState(SlotState state, bool isFree, bool isRewarded, bool isGold);
    // Not for an advertisement cell: BuyPrice and the label (the amount and the money's or the
    // gold's icon after it).
    void SetPrice(int price);
    // A rewarded purchase still waiting for its advertisement will grant nothing.
    void CancelPendingPurchase();
    // Whether a purchase can go ahead now: an advertisement is ready, the money covers the
    // price, or (gold) always, since a refused gold purchase opens the shop.
    bool IsPurchaseAvailable() const;

    // IDraggableItem: only a bought cell lifts or takes pieces.
    bool IsDraggable() override;
    void OnDroppedOver(IDraggableItem* draggedItem, DragResult& result) override;
    // The cell's OnClicked, then the purchase when the cell is for sale.
    void OnClick() override;
    // The storage never throws pieces away.
    void OnMovedToTrash() override {}

    void OnInitialized() override {}
    void OnDraggableNumberCreated(DraggableNumber&) override {}

    void OnFrame() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    void Purchase();
    void ApplyStateVisuals();

    SlotState _slotState = SlotState::None;
    bool _rewardedPending = false;
    uint32_t _purchaseSerial = 0;
    int _displayAvailable = -1; // -1 unknown, 0 dimmed, 1 full
};
