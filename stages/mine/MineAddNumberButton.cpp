/*
 * Prices the mine board's buy button from its sale count and passes a purchase on to the shared
 * payment step, with the mine wallet or with an advertisement. The wallet is looked up through
 * walletSource at the time of use, so the button holds no wallet pointer of its own.
 */
#include "stages/mine/MineAddNumberButton.h"

#include <algorithm>

#include "core/config/GameConfigs.h"
#include "core/ui/kit/UiTheme.h"
#include "core/utilities/GenericUtilities.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "playfield/boardpanel/BoardPanelServices.h"

// A negative count is read as 0, so -2 costs the same as the first sale.
int MineAddNumberButton::PriceFor(int saleCount) {
    return GenericUtilities::PriceFromTable(GameConfigs::Current().MineAddNumberButtonPriceMultiplier,
                                            std::max(saleCount, 0), "MineAddNumberButtonPriceMultiplier");
}

int MineAddNumberButton::CalculatePrice() { return PriceFor(AddNumberLevel()); }

std::string MineAddNumberButton::GetPriceText(int price) {
    // An unset source and a source that returns null both fall through to the plain text below.
    if (PlayerWallet* wallet = walletSource ? walletSource() : nullptr)
        return wallet->CreateTextWithIcon(price, PlayerWallet::IconPlacement::After);
    return GenericUtilities::KiloFormatNumber(static_cast<int32_t>(price), 0) + " <sprite=1>";
}

bool MineAddNumberButton::IsRewardedFallbackEnabled() const {
    return GameConfigs::Current().EnabledRewardedForStandardAddNumberButton;
}

void MineAddNumberButton::PurchaseRequested(int price, bool rewarded) {
    // For a rewarded purchase the source is not asked and the wallet stays null.
    PlayerWallet* wallet = !rewarded && walletSource ? walletSource() : nullptr;
    PayFromWalletOrAdvertisement(price, rewarded, wallet, TapOrigin, TransactionSource,
                                 "MineAddNumberButton: no mine wallet; the purchase is refused");
}

MineAddNumberButton* MineAddNumberButton::Create(Platform::RectTransform& parent) {
    Platform::RectTransform& root = UiTheme::MakeRect(parent, "MineAddNumberButton");
    UiTheme::Stretch(root);
    auto* group = root.Object().AddComponent<Platform::CanvasGroup>();
    auto* button = root.Object().AddComponent<MineAddNumberButton>();
    button->canvasGroup = group;
    BuildDefaultLook(*button, root, UiTheme::Premium, "0 <sprite=1>");
    return button;
}
