#include "playfield/boardpanel/AddNumberButtonBase.h"

#include "core/utilities/GenericUtilities.h"
#include "core/wallet/PlayerWallet.h"
#include "playfield/boardpanel/BoardPanelServices.h"
#include "platform/numbers/NumberConvert.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

int AddNumberButtonBase::AddNumberLevel() const {
    if (_saleCountKey.empty()) return 0;
    return GenericUtilities::GetStoredIntInRange(_saleCountKey, 0, 0, GenericUtilities::MaxStoredLevel);
}

int AddNumberButtonBase::GetContinousData(std::span<const int> table, int index) {
    return GenericUtilities::GetContinousData(table, index < 0 ? 0 : index);
}

void AddNumberButtonBase::Initialize() {
    OnPrepareData(_saleCountKey);
    Bind();
    UpdatePrice();
    IsInitialized = true;
    OnInitialize();
}

void AddNumberButtonBase::Bind() {
    // Shown on every map, unloaded only between maps: a second Initialize on the same map must
    // not bind the tap twice (one tap would pay twice).
    if (_bound) return;
    if (Platform::Button* b = addNumberButton.Get()) {
        b->OnClick.Subscribe(this, [this] { OnButtonClicked(); });
        _bound = true;
    }
}

void AddNumberButtonBase::Unbind() {
    if (Platform::Button* b = addNumberButton.Get()) b->OnClick.Unsubscribe(this);
    _bound = false;
}

void AddNumberButtonBase::UpdatePrice() {
    Price = CalculatePrice();
    if (Platform::Text* t = priceText.Get()) t->SetText(GetPriceText(Price));
}

void AddNumberButtonBase::ButtonInteractable(bool hasRoom, const PlayerWallet* wallet) {
    const bool affordable = hasRoom && wallet != nullptr && wallet->IsFundsEnough(Price);
    const bool rewarded = IsRewardedFallbackEnabled() && hasRoom && !affordable &&
                          BoardPanelServices::Current().IsRewardedAdsReady();
    IsRewarded = rewarded;
    const bool interactable = affordable || rewarded;
    // Called every frame: only changes touch the interface.
    if (Platform::Text* t = priceText.Get(); t != nullptr && t->Object().ActiveSelf() == rewarded)
        t->Object().SetActive(!rewarded);
    if (Platform::SceneObject* icon = rewardedImage.Get(); icon != nullptr && icon->ActiveSelf() != rewarded)
        icon->SetActive(rewarded);
    if (Platform::CanvasGroup* g = canvasGroup.Get()) g->Interactable = interactable;
    if (Platform::Button* b = addNumberButton.Get(); b != nullptr && b->Interactable() != interactable)
        b->SetInteractable(interactable);
}

void AddNumberButtonBase::OnButtonClicked() {
    PurchaseRequested(Price, IsRewarded);
    BoardPanelServices& services = BoardPanelServices::Current();
    services.DoHaptic(Platform::HapticPreset::MediumImpact);
    services.PlayButtonSound();
}

void AddNumberButtonBase::SetPurchaseSuccesful() {
    if (!_saleCountKey.empty())
        Platform::SettingsStore::SetInt(_saleCountKey, Platform::NumberConvert::SaturatingAdd(AddNumberLevel(), 1));
    UpdatePrice();
    OnClickAddButton.Raise();
}

void AddNumberButtonBase::SetActiveState(bool isActive) {
    IsActive = isActive;
    OnActiveStateChanged(isActive);
}

void AddNumberButtonBase::UnloadLevel() {
    if (_saleCountKey.empty()) OnPrepareData(_saleCountKey);
    if (!_saleCountKey.empty()) Platform::SettingsStore::SetInt(_saleCountKey, 0);
    Unbind();
}

void AddNumberButtonBase::OnDestroy() {
    Unbind();
    OnClickAddButton.Clear();
}
