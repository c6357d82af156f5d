/*
 * Prices the main board's add-number button and decides how a tap is paid, on top of the shared
 * flow in AddNumberButtonBase. The base asks for CalculatePrice and GetPriceText when it updates
 * the label, and calls PurchaseRequested on a tap, which hands payment back to the base.
 */
#include "playfield/boardpanel/AddNumberButton.h"

#include <algorithm>

#include "core/config/GameConfigs.h"
#include "core/ui/kit/UiTheme.h"
#include "core/utilities/GenericUtilities.h"
#include "core/wallet/PlayerWallet.h"
#include "playfield/boardpanel/BoardPanelServices.h"
#include "platform/log/Log.h"
#include "platform/numbers/NumberConvert.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

int AddNumberButton::PriceFor(int saleCount, float moneyMultiplier) {
    const GameConfigs* configs = GameConfigs::Instance;
    if (configs == nullptr) {
        Platform::Log::Error("AddNumberButton: no configuration; the price is 0");
        return 0;
    }
    const int entry = GenericUtilities::PriceFromTable(configs->AddNumberButtonPriceMultiplier, std::max(saleCount, 0),
                                                       "AddNumberButtonPriceMultiplier");
    // The unbuyable mark is returned untouched; multiplied, it could no longer be told from a real
    // price.
    if (entry == GenericUtilities::UnbuyablePrice) return entry;
    const float price = static_cast<float>(entry) * moneyMultiplier;
    // Halves go to the even neighbour: 15 x 1.5 = 22.5 gives 22, while 25 x 1.5 = 37.5 gives 38. A
    // negative product becomes 0.
    const int32_t rounded = Platform::NumberConvert::RoundToInt32Saturating(static_cast<double>(price));
    return rounded < 0 ? 0 : rounded;
}

int AddNumberButton::CalculatePrice() {
    return PriceFor(AddNumberLevel(), BoardPanelServices::Current().SoftCurrencyMultiplierForLevel());
}

std::string AddNumberButton::GetPriceText(int price) {
    if (PlayerWallet* wallet = BoardPanelServices::Current().MoneyWallet())
        return wallet->CreateTextWithIcon(price, PlayerWallet::IconPlacement::After);
    // Without a wallet the icon tag is appended here, so the label still shows a price with a
    // sprite.
    return GenericUtilities::KiloFormatNumber(static_cast<int32_t>(price), 0) + " <sprite=0>";
}

bool AddNumberButton::IsRewardedFallbackEnabled() const {
    return GameConfigs::Instance != nullptr && GameConfigs::Instance->EnabledRewardedForStandardAddNumberButton;
}

void AddNumberButton::PurchaseRequested(int price, bool rewarded) {
    // A rewarded tap needs no wallet, so none is looked up and a missing one cannot block the
    // advertisement.
    PayFromWalletOrAdvertisement(price, rewarded, rewarded ? nullptr : BoardPanelServices::Current().MoneyWallet(),
                                 TapOrigin, TransactionSource, "AddNumberButton: no money wallet; the purchase is refused");
}

AddNumberButton* AddNumberButton::Create(Platform::RectTransform& parent) {
    Platform::RectTransform& root = UiTheme::MakeRect(parent, "AddNumberButton");
    UiTheme::Stretch(root);
    auto* group = root.Object().AddComponent<Platform::CanvasGroup>();
    auto* button = root.Object().AddComponent<AddNumberButton>();
    button->canvasGroup = group;
    // The sample price stands only until the first UpdatePrice replaces it.
    BuildDefaultLook(*button, root, UiTheme::ButtonPrimary, "0 <sprite=0>");
    return button;
}
