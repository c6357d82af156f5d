#pragma once
// FinishSuccessPanel: the screen after a won map. It shows the map's gold reward (unless
// that map's reward was given already); the continue tap sends the gold particles flying
// to the gold counter at once, and two seconds of unscaled time later credits the gold
// (source "FinishSuccessPanel") and leaves the map with the money carried over. The tap
// disables the button, so a showing pays once. The sun behind the title turns slowly.
#include <functional>

#include "core/ui/panels/UIPanel.h"
#include "platform/tween/SequenceHandle.h"

namespace Platform {
class Button;
class RectTransform;
class Text;
} // namespace Platform

class CurrencyHudWidget;
class IAPCurrencyManager;

class FinishSuccessPanel : public UIPanel {
public:
    PLATFORM_CLONEABLE(FinishSuccessPanel)

    static constexpr float LeaveDelay = 2.f;            // unscaled seconds after the tap
    static constexpr float SunDegreesPerSecond = -15.f;  // game time
    static constexpr const char* RewardSource = "FinishSuccessPanel";

    Platform::Ref<Platform::Button> continueButton;
    Platform::Ref<Platform::RectTransform> chineseSun;
    Platform::Ref<Platform::Text> rewardAmountText;
    Platform::Ref<CurrencyHudWidget> iapCurrencyHudWidget;
    // The gold wallet's manager (it exists once the game has loaded); none: no reward.
    std::function<IAPCurrencyManager*()> iapCurrencyManagerSource;

    void ContinueButton_OnClick();
    bool IsLeaving() const { return _leaving; }

    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

protected:
    void OnShowPanel() override;

private:
    void PayAndLeave(int reward);
    IAPCurrencyManager* GoldManager() const;

    bool _leaving = false;
    bool _subscribed = false;
    Platform::SequenceHandle _leaveCall;
};
