#pragma once
// FinishFailPanel: the screen after a lost bonus level: retry (GameManager::RetryGameplay)
// when EnableRetryForBonusLevelFailure is set, else continue (FullyFinishGameplay without
// money transfer). Exactly one of the two buttons is visible.
#include "core/ui/panels/UIPanel.h"

namespace Platform {
class Button;
}

class FinishFailPanel : public UIPanel {
public:
    PLATFORM_CLONEABLE(FinishFailPanel)

    Platform::Ref<Platform::Button> retryButton;
    Platform::Ref<Platform::Button> continueButton;

    void RetryButton_OnClick();
    void ContinueButton_OnClick();

    void OnStart() override;
    void OnDestroy() override;

protected:
    void OnShowPanel() override;
    void OnHidePanel() override;

private:
    bool _subscribed = false;
};
