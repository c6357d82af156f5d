#pragma once
// SlotControllerBase: one socket of a playfield: its ownership state and price, the single
// bumper standing in it, its part in drag and drop (source and target) and its purchase
// display. Subclasses decide how a socket is bought.
#include <functional>
#include <memory>
#include <vector>

#include "playfield/bumpers/BumperController.h"
#include "playfield/bumpers/BumperMaterialSet.h"
#include "playfield/bumpers/BumperRotationData.h"
#include "playfield/sockets/IDraggableItem.h"
#include "playfield/sockets/SlotState.h"
#include "platform/events/Event.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/IPointerTapHandler.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/text/TextLabel3D.h"
#include "platform/tween/SequenceHandle.h"
#include "platform/tween/TweenHandle.h"

class PlayerWallet;

class SlotControllerBase : public Platform::Component, public IDraggableItem, public Platform::IPointerTapHandler {
public:
    static constexpr float FeedbackFrameSeconds = 0.02f;
    static constexpr float SwapSpriteDegreesPerSecond = -270.f;

    // Set in the scene.
    std::vector<std::shared_ptr<Platform::Texture>> emptySlotSprites;
    std::vector<std::shared_ptr<Platform::Texture>> fullSlotSprites;
    Platform::Ref<Platform::MeshRenderer> emptyVisualMeshRenderer;
    const Platform::SceneObject* bumperTemplate = nullptr; // a BumperController template
    Platform::Ref<Platform::SpriteRenderer> dragDropSpriteRenderer;
    Platform::Ref<Platform::SpriteRenderer> swapSpriteRenderer;
    Platform::Ref<Platform::ParticleSystem> destroyParticleSystem;
    Platform::Ref<Platform::ParticleSystem> acquiredParticleSystem;
    Platform::Ref<Platform::SceneObject> buyGeneralContainer;
    Platform::Ref<Platform::SceneObject> currencyBuyContainer;
    Platform::Ref<Platform::TextLabel3D> currencyPriceText;
    Platform::Ref<Platform::SceneObject> rewardedBuyContainer;

    bool IsInitialized = false;
    Platform::Ref<BumperController> ActiveBumperController;
    PlayerWallet* Wallet = nullptr;    // the socket's currency (money on the playfield)
    PlayerWallet* IAPWallet = nullptr; // gold
    bool IsFree = false;
    int BuyPrice = 0;
    bool IsBuyableWithRewarded = false;
    bool IsBuyableWithGold = false;
    int SlotIndex = 0;
    // A standing brick lies over it (set by the brick's manager): it starts Hidden unless saved
    // as owned, and its brick uncovers it when it bursts.
    bool IsCoveredByBrick = false;

    Platform::Event<BumperController*> OnSaveBumperData;
    Platform::Event<BumperController*> OnDestroyBumperData;
    Platform::Event<SlotControllerBase*, SlotState> OnSlotStateChanged;

    SlotControllerBase() = default;
    SlotControllerBase(const SlotControllerBase& other);

    void Initialize(int slotIndex, SlotState state, PlayerWallet* wallet, bool isFree, bool isRewarded, bool isGold,
                    const BumperMaterialSet& materialSet);
    SlotState GetSlotState() const { return _slotState; }
    // Nothing when already in newState or Acquired (Acquired is final).
    void ChangeSlotState(SlotState newState, bool silent);

    const BumperRotationData& MyBumperRotationData() const { return _rotationData; }
    void SetMyBumperRotationData(const BumperRotationData& data);

    BumperController* SpawnBumperController(MathOperationType operation, int level,
                                            const std::function<void(BumperController&)>& action = {});
    BumperController* SpawnBumperController(MathOperationType operation, int level, const BumperBase& reference);
    void MergeBumperController(MathOperationType operation, int level);
    void DestroyActiveBumperController(bool playDestroyParticle);
    void SetPrice(int price);
    // Whether the purchase display is live (rewarded ready, gold always, money affordable).
    bool IsPurchaseAvailable() const;
    // A tap released over the socket: buys it when Buyable and the pointer is not over the UI.
    bool HandlePurchaseTap();

    // A press on the socket's collider released over it again buys the socket (HandlePurchaseTap).
    void OnTapUp(const Platform::PointerTap& tap) override;

    // The drop rule for draggedItem without performing it.
    DragResult CalculateDragResult(IDraggableItem* draggedItem);
    DragResult LastFeedbackResult() const { return _feedbackResult; }

    // IDraggableItem.
    bool IsDraggable() override;
    std::string GetInfoText() override;
    bool CanAttach() const override { return _canAttach; }
    void SetCanAttach(bool canAttach) override { _canAttach = canAttach; }
    BumperBase* GetBumperItem() override;
    bool IsEmpty() override;
    MathOperationType GetMathOperationType() override;
    int GetLevel() override;
    bool GetIsNegative() override;
    bool CanBeRecycable() override;
    bool CanBeDraggedToBoard() override;
    bool CanBeMerged() override;
    bool CanBeDragged() override;
    void OnMovedToTrash() override;
    void OnClick() override;
    void OnDragStart() override;
    void OnDragPossibleDrop(IDraggableItem* draggedItem) override;
    void OnDragEnd(IDraggableItem* droppedItem) override;
    void OnSwap(BumperBase* refBumper) override;
    void OnDroppedOver(IDraggableItem* draggedItem, DragResult& result) override;

    virtual bool PurchaseRequested() = 0;

    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

protected:
    BumperController* CreateBumperController(MathOperationType operation, int level);
    void PlayAcquiredSequence();
    void ShowPurchaseDisplay();
    void HidePurchaseDisplay();
    void PlayClickTween();

    SlotState _slotState = SlotState::None;
    bool _canAttach = true;
    BumperRotationData _rotationData;
    BumperMaterialSet _materialSet;
    float _frameTimer = 0.f;
    int _frameIndex = -1;
    DragResult _feedbackResult = DragResult::None;
    int _purchaseDisplayState = -1; // -1 not shown yet, 0 dimmed, 1 available
    Platform::SequenceHandle _clickSequence;
    Platform::SequenceHandle _acquiredSequence;
    Platform::TweenHandle _revealTween;
    Platform::Vector3 _emptyMeshScale = Platform::Vector3::One();
    Platform::Vector3 _slotScale = Platform::Vector3::One();
};
