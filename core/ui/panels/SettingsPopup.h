#pragma once
// SettingsPopup: the settings popup of the gameplay screen: a close button, a privacy-policy
// button (opens the marketing library's privacy policy address), and the sound and
// vibration toggles, which write GameManager::IsSoundEnabled / IsVibrationEnabled. The
// show hook sets the toggles from the stored switches.
#include "core/ui/panels/UIPanel.h"

namespace Platform {
class Button;
class Toggle;
} // namespace Platform

class SettingsPopup : public UIPanel {
public:
    PLATFORM_CLONEABLE(SettingsPopup)

    Platform::Ref<Platform::Button> closeButton;
    Platform::Ref<Platform::Button> privacyPolicyButton;
    Platform::Ref<Platform::Toggle> soundToggle;
    Platform::Ref<Platform::Toggle> vibrationToggle;

    void OnDestroy() override;

protected:
    void OnInitialize() override;
    void OnShowPanel() override;
};
