#pragma once
// MineAddNumberRewardedButton: the mine board's random button: one addition piece near the
// mine's highest level for a rewarded advertisement ("MineAddNumber_RandomRewarded"); it never
// sells for a currency. The offer is refreshed every MineRandomAddNumberButtonRefreshDuration
// seconds of game time while an advertisement is ready.
#include <string_view>

#include "playfield/boardpanel/AddNumberRewardedButtonBase.h"

namespace Platform {
class RectTransform;
}

class MineAddNumberRewardedButton : public AddNumberRewardedButtonBase {
public:
    PLATFORM_CLONEABLE(MineAddNumberRewardedButton)

    static constexpr const char* TapOrigin = "MineAddNumber_RandomRewarded";

    std::string_view PurchaseTransactionID() const override { return "MineEventAddNumberRewardedButton"; }
    float RefreshDuration() const override;
    bool IsRewarded() const override { return true; }

    // The default look, stretched over parent (the offered label over an advertisement mark,
    // a countdown ring). Not initialised.
    static MineAddNumberRewardedButton* Create(Platform::RectTransform& parent);

protected:
    void OnInitialize() override {}
    void OnActiveStateChanged(bool) override {}
    void PurchaseRequested(bool rewarded, int price) override;
};
