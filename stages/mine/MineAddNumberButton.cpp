#include "stages/mine/MineAddNumberButton.h"

#include <algorithm>
#include <memory>

#include "core/config/GameConfigs.h"
#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "core/utilities/GenericUtilities.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/log/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "playfield/boardpanel/BoardPanelServices.h"

int MineAddNumberButton::PriceFor(int saleCount) {
    return GenericUtilities::PriceFromTable(GameConfigs::Current().MineAddNumberButtonPriceMultiplier,
                                            std::max(saleCount, 0), "MineAddNumberButtonPriceMultiplier");
}

int MineAddNumberButton::CalculatePrice() { return PriceFor(AddNumberLevel()); }

std::string MineAddNumberButton::GetPriceText(int price) {
    if (PlayerWallet* wallet = walletSource ? walletSource() : nullptr)
        return wallet->CreateTextWithIcon(price, PlayerWallet::IconPlacement::After);
    return GenericUtilities::KiloFormatNumber(static_cast<int32_t>(price), 0) + " <sprite=1>";
}

bool MineAddNumberButton::IsRewardedFallbackEnabled() const {
    return GameConfigs::Current().EnabledRewardedForStandardAddNumberButton;
}

void MineAddNumberButton::PurchaseRequested(int price, bool rewarded) {
    BoardPanelServices& services = BoardPanelServices::Current();
    if (rewarded) {
        std::weak_ptr<void> life = LifeToken();
        services.ShowRewarded(TapOrigin, [this, life](bool rewardEarned) {
            if (rewardEarned && !life.expired() && !IsDestroyed()) SetPurchaseSuccesful();
        });
    } else if (PlayerWallet* wallet = walletSource ? walletSource() : nullptr) {
        if (wallet->TryPurchase(price, TransactionSource)) SetPurchaseSuccesful();
    } else {
        Platform::Log::Error("MineAddNumberButton: no mine wallet; the purchase is refused");
    }
    services.ButtonTapped(TapOrigin);
}

MineAddNumberButton* MineAddNumberButton::Create(Platform::RectTransform& parent) {
    Platform::RectTransform& root = UiTheme::MakeRect(parent, "MineAddNumberButton");
    UiTheme::Stretch(root);
    auto* group = root.Object().AddComponent<Platform::CanvasGroup>();
    auto* button = root.Object().AddComponent<MineAddNumberButton>();
    button->canvasGroup = group;

    GenericButton* face = UiTheme::MakeButton(root, "Button", "", UiTheme::Premium);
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
    Platform::Text* price = UiTheme::MakeLineLabel(priceArea, "Price", "0 <sprite=1>", UiTheme::FontBody);
    price->SetRichText(true);
    button->priceText = price;

    Platform::Image* badge = UiTheme::MakePanel(priceArea, "RewardedIcon", UiTheme::ButtonRewarded, UiTheme::RadiusSmall);
    Platform::RectTransform& badgeRect = Platform::RectTransform::Of(badge->Object());
    UiTheme::AnchorCenter(badgeRect, {UiTheme::IconSize * 1.4f, UiTheme::IconSize * 0.8f});
    UiTheme::MakeLabel(badgeRect, "Label", "AD", UiTheme::FontSmall);
    badge->Object().SetActive(false);
    button->rewardedImage = &badge->Object();
    return button;
}
