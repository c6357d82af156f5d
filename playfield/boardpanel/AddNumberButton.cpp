#include "playfield/boardpanel/AddNumberButton.h"

#include <algorithm>
#include <memory>

#include "core/config/GameConfigs.h"
#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "core/utilities/GenericUtilities.h"
#include "core/wallet/PlayerWallet.h"
#include "playfield/boardpanel/BoardPanelServices.h"
#include "platform/log/Log.h"
#include "platform/numbers/NumberConvert.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

int AddNumberButton::PriceFor(int saleCount, float moneyMultiplier) {
    const GameConfigs* configs = GameConfigs::Instance;
    if (configs == nullptr) {
        Platform::Log::Error("AddNumberButton: no configuration; the price is 0");
        return 0;
    }
    const int entry = GenericUtilities::PriceFromTable(configs->AddNumberButtonPriceMultiplier, std::max(saleCount, 0),
                                                       "AddNumberButtonPriceMultiplier");
    if (entry == GenericUtilities::UnbuyablePrice) return entry;
    const float price = static_cast<float>(entry) * moneyMultiplier;
    const int32_t rounded = Platform::NumberConvert::RoundToInt32Saturating(static_cast<double>(price));
    return rounded < 0 ? 0 : rounded;
}

int AddNumberButton::CalculatePrice() {
    return PriceFor(AddNumberLevel(), BoardPanelServices::Current().SoftCurrencyMultiplierForLevel());
}

std::string AddNumberButton::GetPriceText(int price) {
    if (PlayerWallet* wallet = BoardPanelServices::Current().MoneyWallet())
        return wallet->CreateTextWithIcon(price, PlayerWallet::IconPlacement::After);
    return GenericUtilities::KiloFormatNumber(static_cast<int32_t>(price), 0) + " <sprite=0>";
}

bool AddNumberButton::IsRewardedFallbackEnabled() const {
    return GameConfigs::Instance != nullptr && GameConfigs::Instance->EnabledRewardedForStandardAddNumberButton;
}

void AddNumberButton::PurchaseRequested(int price, bool rewarded) {
    BoardPanelServices& services = BoardPanelServices::Current();
    if (rewarded) {
        std::weak_ptr<void> life = LifeToken();
        services.ShowRewarded(TapOrigin, [this, life](bool rewardEarned) {
            if (rewardEarned && !life.expired() && !IsDestroyed()) SetPurchaseSuccesful();
        });
    } else if (PlayerWallet* wallet = services.MoneyWallet()) {
        if (wallet->TryPurchase(price, TransactionSource)) SetPurchaseSuccesful();
    } else {
        Platform::Log::Error("AddNumberButton: no money wallet; the purchase is refused");
    }
    services.ButtonTapped(TapOrigin);
}

AddNumberButton* AddNumberButton::Create(Platform::RectTransform& parent) {
    Platform::RectTransform& root = UiTheme::MakeRect(parent, "AddNumberButton");
    UiTheme::Stretch(root);
    auto* group = root.Object().AddComponent<Platform::CanvasGroup>();
    auto* button = root.Object().AddComponent<AddNumberButton>();
    button->canvasGroup = group;

    GenericButton* face = UiTheme::MakeButton(root, "Button", "", UiTheme::ButtonPrimary);
    Platform::RectTransform& faceRect = Platform::RectTransform::Of(face->Object());
    UiTheme::Stretch(faceRect);
    button->addNumberButton = face;

    Platform::RectTransform& plusArea = UiTheme::MakeRect(faceRect, "PlusArea");
    plusArea.SetAnchors({0.f, 0.42f}, {1.f, 1.f});
    plusArea.SetOffsetMin({0.f, 0.f});
    plusArea.SetOffsetMax({0.f, 0.f});
    UiTheme::MakeLabel(plusArea, "Plus", "+", UiTheme::FontHuge);

    Platform::RectTransform& priceArea = UiTheme::MakeRect(faceRect, "PriceArea");
    priceArea.SetAnchors({0.f, 0.f}, {1.f, 0.42f});
    priceArea.SetOffsetMin({UiTheme::Spacing, UiTheme::Spacing});
    priceArea.SetOffsetMax({-UiTheme::Spacing, 0.f});
    Platform::Text* price = UiTheme::MakeLineLabel(priceArea, "Price", "0 <sprite=0>", UiTheme::FontBody);
    price->SetRichText(true);
    button->priceText = price;

    // The advertisement icon in the price's place while the tap is paid by watching.
    Platform::Image* badge = UiTheme::MakePanel(priceArea, "RewardedIcon", UiTheme::ButtonRewarded, UiTheme::RadiusSmall);
    Platform::RectTransform& badgeRect = Platform::RectTransform::Of(badge->Object());
    UiTheme::AnchorCenter(badgeRect, {UiTheme::IconSize * 1.4f, UiTheme::IconSize * 0.8f});
    UiTheme::MakeLabel(badgeRect, "Label", "AD", UiTheme::FontSmall);
    badge->Object().SetActive(false);
    button->rewardedImage = &badge->Object();
    return button;
}
