#pragma once
// AddNumberButton: the main board's add-number button. Sale count under
// "AddNumberButtonLevelData"; price = AddNumberButtonPriceMultiplier at the sale count (table
// continued past its end) x the map's money multiplier, rounded half to even and saturated;
// paid from the money wallet, or by a rewarded advertisement when
// EnabledRewardedForStandardAddNumberButton is on and the money is short.
#include "playfield/boardpanel/AddNumberButtonBase.h"

namespace Platform {
class RectTransform;
}

class AddNumberButton : public AddNumberButtonBase {
public:
    static constexpr const char* SaleCountDataKey = "AddNumberButtonLevelData";
    static constexpr const char* TapOrigin = "AddNumber_Standard";
    static constexpr const char* TransactionSource = "AddNumberButton";

    // The price for a sale count and money multiplier (entry x multiplier in single
    // precision, rounded half to even, saturated to 0 .. 2147483647).
    static int PriceFor(int saleCount, float moneyMultiplier);

    // The default look, stretched over parent: a rounded green button with a "+" label and the
    // price text with the money icon below it (the advertisement icon in its place while the
    // tap is rewarded). Not initialised (the board panel does it when the board shows).
    static AddNumberButton* Create(Platform::RectTransform& parent);

protected:
    void OnPrepareData(std::string& saleCountKey) override { saleCountKey = SaleCountDataKey; }
    std::string GetPriceText(int price) override;
    int CalculatePrice() override;
    void PurchaseRequested(int price, bool rewarded) override;
    bool IsRewardedFallbackEnabled() const override;
};
