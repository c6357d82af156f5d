/*
 * Builds a socket's child objects in code and settles how a purchase is paid. Dressing creates the
 * parts and stores references to them on the socket; state, wallets and price come later through
 * the base class's Initialize and SetPrice. A wallet payment changes the state before
 * PurchaseRequested returns, while a rewarded one changes it from the advertisement's callback.
 */
#include "playfield/sockets/SlotController.h"

#include "core/constants/TagsAndLayers.h"
#include "core/constants/TransactionSources.h"
#include "core/wallet/PlayerWallet.h"
#include "playfield/bumpers/FieldLabelStyle.h"
#include "playfield/sockets/SlotServices.h"
#include "platform/log/Log.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"

SlotController* SlotController::AddTo(Platform::SceneObject& place, const Platform::SceneObject* bumperTemplate) {
    auto* slot = place.AddComponent<SlotController>();
    DressSocket(place, *slot, bumperTemplate);
    return slot;
}

void SlotController::DressSocket(Platform::SceneObject& place, SlotControllerBase& socket,
                                 const Platform::SceneObject* bumperTemplate) {
    using namespace Platform;
    // A negative index means the layer was not found, and the place then keeps the layer it has.
    if (const int layer = TagsAndLayers::SlotLayerIndex(); layer >= 0) place.SetLayer(layer);
    auto* collider = place.AddComponent<SphereCollider>();
    collider->SetRadius(TapRadius);
    collider->SetIsTrigger(true);

    SlotControllerBase* slot = &socket;
    // Kept as a plain pointer and read at each spawn, so the template has to outlive the socket.
    slot->bumperTemplate = bumperTemplate;

    // An owned socket without a bumper: a light rim around a dark hole, a little wider than a
    // bumper, so that it reads as a free place and not as a piece.
    SceneObject* empty = SceneObject::Create("EmptySlot", &place);
    const std::shared_ptr<Mesh> rimMesh = MeshFactory::Cylinder(RimRadius, 0.1f, 32, Axis::Z);
    const std::shared_ptr<Mesh> holeMesh = MeshFactory::Cylinder(HoleRadius, 0.1f, 32, Axis::Z);
    auto rim = Material::Create(ShaderKind::Lit, Color(0.8f, 0.82f, 0.88f, 1.f), "EmptySlotRim");
    auto hole = Material::Create(ShaderKind::Lit, Color(0.22f, 0.24f, 0.3f, 1.f), "EmptySlotHole");
    slot->emptyVisualMeshRenderer = Ref<MeshRenderer>(empty->AddComponent<MeshRenderer>(rimMesh, rim));
    // The hole is a child of the rim's object, so hiding or scaling the empty visual through its
    // renderer affects both discs.
    SceneObject* holeObject = SceneObject::Create("Hole", empty);
    // Both cylinders have the same depth, so without this shift their front faces would lie in one
    // plane.
    holeObject->GetTransform().SetLocalPosition({0.f, 0.f, -0.04f}); // in front of the rim
    holeObject->AddComponent<MeshRenderer>(holeMesh, hole);

    SceneObject* drop = SceneObject::Create("DropFeedback", &place);
    slot->dragDropSpriteRenderer = Ref<SpriteRenderer>(drop->AddComponent<SpriteRenderer>());
    // Feedback objects start hidden; OnLateFrame switches them on while a piece hovers.
    drop->SetActive(false);
    SceneObject* swap = SceneObject::Create("SwapFeedback", &place);
    slot->swapSpriteRenderer = Ref<SpriteRenderer>(swap->AddComponent<SpriteRenderer>());
    swap->SetActive(false);

    SceneObject* buy = SceneObject::Create("Buy", &place);
    slot->buyGeneralContainer = Ref<SceneObject>(buy);
    SceneObject* currency = SceneObject::Create("CurrencyBuy", buy);
    slot->currencyBuyContainer = Ref<SceneObject>(currency);
    auto* price = currency->AddComponent<TextLabel3D>();
    price->ApplyStyle(FieldLabelStyle::SocketPrice());
    slot->currencyPriceText = Ref<TextLabel3D>(price);
    SceneObject* rewarded = SceneObject::Create("RewardedBuy", buy);
    slot->rewardedBuyContainer = Ref<SceneObject>(rewarded);
    auto* advertisement = rewarded->AddComponent<TextLabel3D>();
    advertisement->ApplyStyle(FieldLabelStyle::SocketAdvertisement());
    advertisement->SetText("AD");
    // Switching off this parent hides the price and the advertisement mark together, until
    // ShowPurchaseDisplay turns it on.
    buy->SetActive(false);
}

// The result is true only when a wallet has paid during the call. HandlePurchaseTap uses it to
// decide on the click tween, so an advertisement request or a trip to the shop gets none.
bool SlotController::PurchaseRequested() {
    SlotServices* services = SlotServices::Instance;
    bool bought = false;
    if (IsBuyableWithRewarded) {
        if (services != nullptr) {
            // The callback holds a Ref instead of this, so a socket destroyed before the reward
            // arrives is simply skipped.
            Platform::Ref<SlotController> self(this);
            services->ShowRewarded(PurchaseOrigin, [self](bool rewardEarned) {
                if (!rewardEarned) return;
                // Not silent, so listeners are told and the acquired animation plays. If the
                // socket has been acquired in the meantime, ChangeSlotState ignores the call.
                if (SlotController* slot = self.Get()) slot->ChangeSlotState(SlotState::Acquired, false);
            });
        } else {
            Platform::Log::Error("SlotController: no advertisement service; the socket stays closed");
        }
    } else if (IsBuyableWithGold) {
        // The state changes only after TryPurchase succeeds. A missing gold wallet takes the same
        // way out as a failed payment, namely the shop.
        if (IAPWallet != nullptr && IAPWallet->TryPurchase(BuyPrice, TransactionSources::SlotPurchase)) {
            ChangeSlotState(SlotState::Acquired, false);
            bought = true;
        } else if (services != nullptr) {
            services->RequestShopClick();
        }
    } else if (Wallet != nullptr && Wallet->TryPurchase(BuyPrice, TransactionSources::SlotPurchase)) {
        ChangeSlotState(SlotState::Acquired, false);
        bought = true;
    }
    if (services != nullptr) services->ButtonTapped(PurchaseOrigin);
    return bought;
}
