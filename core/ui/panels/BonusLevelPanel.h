#pragma once
// BonusLevelPanel: the bonus level's hint overlay inside the gameplay screen (not a panel).
// While active it shows a hint label; the first press of the pointer hides the label, the
// overlay itself stays.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class CanvasGroup;
class RectTransform;
class Text;
} // namespace Platform

class BonusLevelPanel : public Platform::Component {
public:
    PLATFORM_CLONEABLE(BonusLevelPanel)

    Platform::Ref<Platform::Text> hintText;

    // Builds the default look (a hint strip) under parent, inactive.
    static BonusLevelPanel* Create(Platform::RectTransform& parent);

    bool IsInitialized() const { return _isInitialized; }
    void MarkInitialized() { _isInitialized = true; }
    bool IsActive() const { return _isActive; }
    // Alpha, interactable and pointer blocking as the state; the hint label enabled as it.
    void SetActiveState(bool active);

    void OnFrame() override;

private:
    Platform::CanvasGroup* Group();
    void SetHintStripActive(Platform::Text& hint, bool active);

    Platform::Ref<Platform::CanvasGroup> _canvasGroup;
    bool _isInitialized = false;
    bool _isActive = false;
};
