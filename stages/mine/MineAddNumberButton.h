#pragma once
// MineAddNumberButton: the mine board's standard buy button. Sale count under
// "MineAddNumberButtonLevelData" (never reset by an event's finish, so the price keeps rising
// from one event to the next); price = MineAddNumberButtonPriceMultiplier at the sale count,
// continued past the table's end, without a per-map multiplier; paid from the mine wallet
// ("MineAddNumberButton"), or by a rewarded advertisement ("MineAddNumber_Standard") when
// EnabledRewardedForStandardAddNumberButton is on and the mine money is short.
#include <functional>

#include "playfield/boardpanel/AddNumberButtonBase.h"

namespace Platform {
class RectTransform;
}

class PlayerWallet;

class MineAddNumberButton : public AddNumberButtonBase {
public:
    PLATFORM_CLONEABLE(MineAddNumberButton)

    static constexpr const char* SaleCountDataKey = "MineAddNumberButtonLevelData";
    static constexpr const char* TapOrigin = "MineAddNumber_Standard";
    static constexpr const char* TransactionSource = "MineAddNumberButton";

    // The mine wallet (set by the mine board; none: nothing can be paid).
    std::function<PlayerWallet*()> walletSource;

    // The price for a sale count: the table entry, continued past the end, saturated.
    static int PriceFor(int saleCount);

    // The default look, stretched over parent (a "+" button with the price below). Not
    // initialised.
    static MineAddNumberButton* Create(Platform::RectTransform& parent);

protected:
    void OnPrepareData(std::string& saleCountKey) override { saleCountKey = SaleCountDataKey; }
    std::string GetPriceText(int price) override;
    int CalculatePrice() override;
    void PurchaseRequested(int price, bool rewarded) override;
    bool IsRewardedFallbackEnabled() const override;
};
