/*
 * Runs the sale cycle that kinds of add-number button share: show a price, take a tap, get it
 * paid, count the sale and announce it. Initialize obtains the settings key, binds the tap and
 * sets the price; ButtonInteractable then decides whether the next tap is paid by wallet or
 * advertisement. A tap goes through PurchaseRequested, and a successful payment ends in
 * SetPurchaseSuccesful. The stored sale count links these steps, since a kind can derive its price
 * from it, and UnloadLevel resets it.
 */
#include "playfield/boardpanel/AddNumberButtonBase.h"

#include <memory>

#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "core/utilities/GenericUtilities.h"
#include "core/wallet/PlayerWallet.h"
#include "playfield/boardpanel/BoardPanelServices.h"
#include "platform/log/Log.h"
#include "platform/numbers/NumberConvert.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

int AddNumberButtonBase::AddNumberLevel() const {
    // Before the key is known the count reads as 0, so a price can be computed without touching
    // the settings.
    if (_saleCountKey.empty()) return 0;
    return GenericUtilities::GetStoredIntInRange(_saleCountKey, 0, 0, GenericUtilities::MaxStoredLevel);
}

int AddNumberButtonBase::GetContinousData(std::span<const int> table, int index) {
    return GenericUtilities::GetContinousData(table, index < 0 ? 0 : index);
}

// The key comes first because the price may depend on the count stored under it. OnInitialize runs
// last and finds the price and IsInitialized already set.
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
        // Set only when a button was there, so a later Initialize can still bind one that was
        // missing.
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
    // With Price 50 and a wallet holding 30, the tap becomes rewarded if the kind allows it and an
    // advertisement is ready. With no room both results are false: the button is off and the price
    // stays visible.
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
    // Uses the price and the way of paying last worked out, so the tap matches what the button
    // showed.
    PurchaseRequested(Price, IsRewarded);
    BoardPanelServices& services = BoardPanelServices::Current();
    services.DoHaptic(Platform::HapticPreset::MediumImpact);
    services.PlayButtonSound();
}

void AddNumberButtonBase::PayFromWalletOrAdvertisement(int price, bool rewarded, PlayerWallet* wallet,
                                                       const char* tapOrigin, const char* transactionSource,
                                                       const char* missingWalletLine) {
    BoardPanelServices& services = BoardPanelServices::Current();
    if (rewarded) {
        // The advertisement may finish after this component is gone. The token is tested before
        // IsDestroyed, because that call already needs a living object.
        std::weak_ptr<void> life = LifeToken();
        services.ShowRewarded(tapOrigin, [this, life](bool rewardEarned) {
            if (rewardEarned && !life.expired() && !IsDestroyed()) SetPurchaseSuccesful();
        });
    } else if (wallet != nullptr) {
        // A refused purchase leaves count and price unchanged, and OnClickAddButton is not raised.
        if (wallet->TryPurchase(price, transactionSource)) SetPurchaseSuccesful();
    } else {
        Platform::Log::Error(missingWalletLine);
    }
    services.ButtonTapped(tapOrigin);
}

// Only builds objects and fills the button's references; the tap is bound later by Initialize.
void AddNumberButtonBase::BuildDefaultLook(AddNumberButtonBase& button, Platform::RectTransform& root,
                                           const Platform::Color& faceColor, const char* priceSample) {
    GenericButton* face = UiTheme::MakeButton(root, "Button", "", faceColor);
    Platform::RectTransform& faceRect = Platform::RectTransform::Of(face->Object());
    UiTheme::Stretch(faceRect);
    button.addNumberButton = face;

    Platform::RectTransform& plusArea = UiTheme::MakeRect(faceRect, "PlusArea");
    // Both areas meet at 0.42 of the height: on a face 200 units high the price gets the lower 84
    // and the plus sign the upper 116.
    plusArea.SetAnchors({0.f, 0.42f}, {1.f, 1.f});
    plusArea.SetOffsetMin({0.f, 0.f});
    plusArea.SetOffsetMax({0.f, 0.f});
    UiTheme::MakeLabel(plusArea, "Plus", "+", UiTheme::FontHuge);

    Platform::RectTransform& priceArea = UiTheme::MakeRect(faceRect, "PriceArea");
    priceArea.SetAnchors({0.f, 0.f}, {1.f, 0.42f});
    priceArea.SetOffsetMin({UiTheme::Spacing, UiTheme::Spacing});
    priceArea.SetOffsetMax({-UiTheme::Spacing, 0.f});
    Platform::Text* price = UiTheme::MakeLineLabel(priceArea, "Price", priceSample, UiTheme::FontBody);
    // Needed for the price text's sprite tag to show as an icon instead of plain characters.
    price->SetRichText(true);
    button.priceText = price;

    // The advertisement icon in the price's place while the tap is paid by watching.
    Platform::Image* badge = UiTheme::MakePanel(priceArea, "RewardedIcon", UiTheme::ButtonRewarded, UiTheme::RadiusSmall);
    Platform::RectTransform& badgeRect = Platform::RectTransform::Of(badge->Object());
    UiTheme::AnchorCenter(badgeRect, {UiTheme::IconSize * 1.4f, UiTheme::IconSize * 0.8f});
    UiTheme::MakeLabel(badgeRect, "Label", "AD", UiTheme::FontSmall);
    badge->Object().SetActive(false);
    button.rewardedImage = &badge->Object();
}

// The order matters: the count is stored first so that UpdatePrice can read it, and listeners are
// told last, when Price is already that of the next piece. After a fourth sale the count goes from
// 3 to 4 and the price is taken at 4.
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
    // If Initialize has not run, the key is fetched here, so a count stored earlier is still
    // reset.
    if (_saleCountKey.empty()) OnPrepareData(_saleCountKey);
    if (!_saleCountKey.empty()) Platform::SettingsStore::SetInt(_saleCountKey, 0);
    Unbind();
}

void AddNumberButtonBase::OnDestroy() {
    // The subscription captures this object, so it must be gone before the object is.
    Unbind();
    OnClickAddButton.Clear();
}
