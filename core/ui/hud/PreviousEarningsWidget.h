#pragma once
// PreviousEarningsWidget: the marker of what the previous map still earns, with its own
// floating texts rising from just above it.
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Canvas;
class RectTransform;
} // namespace Platform

class FadingNotificationWidget;

class PreviousEarningsWidget : public Platform::Component {
public:
    PLATFORM_CLONEABLE(PreviousEarningsWidget)

    // Screen units above the fading widget where its texts start.
    static constexpr float TextStartOffset = 26.5f;

    // Builds the marker centred on parent (re-anchor it) with its own fading widget on it.
    // The owner calls Initialize.
    static PreviousEarningsWidget* Create(Platform::RectTransform& parent,
                                          const std::string& name = "PreviousEarningsWidget");

    PreviousEarningsWidget() = default;
    PreviousEarningsWidget(const PreviousEarningsWidget& other);

    Platform::Ref<FadingNotificationWidget> fadingNotificationWidget;

    // Canvas from the parents, initialises the fading widget, inactive.
    void Initialize();
    bool IsInitialized() const { return _isInitialized; }
    bool IsActive() const { return _isActive; }
    void SetActiveState(bool active);
    // Floats text upwards from TextStartOffset screen units above the fading widget.
    void ShowNotification(std::string text);

    void OnCloned(const Platform::CloneContext& context) override;

private:
    bool _isInitialized = false;
    bool _isActive = false;
    Platform::Ref<Platform::Canvas> _canvas;
};
