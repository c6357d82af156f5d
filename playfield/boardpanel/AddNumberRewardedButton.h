#pragma once
// AddNumberRewardedButton: the main board's random-number button. Refreshed every
// RandomAddNumberButtonRefreshDuration seconds; paid with gold (source
// "AddNumberRewardedButton") or, when IsAddNewBumperButtonRewarded is on or through the
// pay-or-watch button's rewarded part, by a rewarded advertisement.
#include "playfield/boardpanel/AddNumberRewardedButtonBase.h"

namespace Platform {
class RectTransform;
}

class AddNumberRewardedButton : public AddNumberRewardedButtonBase {
public:
    static constexpr const char* TransactionId = "AddNumberRewardedButton";
    static constexpr const char* TapOrigin = "AddNumber_RandomRewarded";

    std::string_view PurchaseTransactionID() const override { return TransactionId; }
    float RefreshDuration() const override;
    bool IsRewarded() const override;

    // The default look, stretched over parent: a rounded panel with the offered piece's label,
    // a radial countdown ring around it, and below them a pay-or-watch button (gold price on
    // the right, advertisement face on the left). Invisible and not initialised.
    static AddNumberRewardedButton* Create(Platform::RectTransform& parent);

protected:
    void OnInitialize() override {}
    void OnActiveStateChanged(bool) override {}
    void PurchaseRequested(bool rewarded, int price) override;
};
