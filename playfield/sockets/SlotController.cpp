#include "playfield/sockets/SlotController.h"

#include "core/constants/TagsAndLayers.h"
#include "core/constants/TransactionSources.h"
#include "core/wallet/PlayerWallet.h"
#include "playfield/sockets/SlotServices.h"
#include "platform/log/Log.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"

SlotController* SlotController::AddTo(Platform::SceneObject& place, const Platform::SceneObject* bumperTemplate) {
    using namespace Platform;
    if (const int layer = TagsAndLayers::SlotLayerIndex(); layer >= 0) place.SetLayer(layer);
    auto* collider = place.AddComponent<SphereCollider>();
    collider->SetRadius(0.6f);
    collider->SetIsTrigger(true);

    auto* slot = place.AddComponent<SlotController>();
    slot->bumperTemplate = bumperTemplate;

    SceneObject* empty = SceneObject::Create("EmptySlot", &place);
    auto grey = Material::Create(ShaderKind::Lit, Color(0.55f, 0.55f, 0.6f, 1.f), "EmptySlot");
    slot->emptyVisualMeshRenderer =
        Ref<MeshRenderer>(empty->AddComponent<MeshRenderer>(MeshFactory::Cylinder(0.45f, 0.1f, 24, Axis::Z), grey));

    SceneObject* drop = SceneObject::Create("DropFeedback", &place);
    slot->dragDropSpriteRenderer = Ref<SpriteRenderer>(drop->AddComponent<SpriteRenderer>());
    drop->SetActive(false);
    SceneObject* swap = SceneObject::Create("SwapFeedback", &place);
    slot->swapSpriteRenderer = Ref<SpriteRenderer>(swap->AddComponent<SpriteRenderer>());
    swap->SetActive(false);

    SceneObject* buy = SceneObject::Create("Buy", &place);
    slot->buyGeneralContainer = Ref<SceneObject>(buy);
    SceneObject* currency = SceneObject::Create("CurrencyBuy", buy);
    slot->currencyBuyContainer = Ref<SceneObject>(currency);
    slot->currencyPriceText = Ref<TextLabel3D>(currency->AddComponent<TextLabel3D>());
    SceneObject* rewarded = SceneObject::Create("RewardedBuy", buy);
    slot->rewardedBuyContainer = Ref<SceneObject>(rewarded);
    rewarded->AddComponent<TextLabel3D>()->SetText("AD");
    buy->SetActive(false);
    return slot;
}

bool SlotController::PurchaseRequested() {
    SlotServices* services = SlotServices::Instance;
    bool bought = false;
    if (IsBuyableWithRewarded) {
        if (services != nullptr) {
            Platform::Ref<SlotController> self(this);
            services->ShowRewarded(PurchaseOrigin, [self](bool rewardEarned) {
                if (!rewardEarned) return;
                if (SlotController* slot = self.Get()) slot->ChangeSlotState(SlotState::Acquired, false);
            });
        } else {
            Platform::Log::Error("SlotController: no advertisement service; the socket stays closed");
        }
    } else if (IsBuyableWithGold) {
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
