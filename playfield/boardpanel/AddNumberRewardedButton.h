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

    // The default look, stretched over parent (sized from the parent's height now): a rounded
    // panel with the offered piece as a square tile on the left (its label, and a countdown
    // bar along the tile's bottom) and the pay-or-watch button beside it (advertisement part
    // on the left, gold part on the right). Invisible and not initialised.
    static constexpr float CooldownBarHeight = 12.f;
    static AddNumberRewardedButton* Create(Platform::RectTransform& parent);

protected:
    void OnInitialize() override {}
    void OnActiveStateChanged(bool) override {}
    void PurchaseRequested(bool rewarded, int price) override;
};
