#pragma once
// PreviousEarningsWidget: the marker of what the previous map still earns, with its own
// floating texts rising from just above it. The marker shows the money icon and the amount
// of the last payout; until the first payout it has nothing to show and stays hidden (the
// widget itself is still active, so its texts float as soon as money comes).
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Canvas;
class RectTransform;
class SceneObject;
class Text;
} // namespace Platform

class FadingNotificationWidget;

class PreviousEarningsWidget : public Platform::Component {
public:
    PLATFORM_CLONEABLE(PreviousEarningsWidget)

    // Screen units above the fading widget where its texts start.
    static constexpr float TextStartOffset = 26.5f;

    // Builds the marker centred on parent (re-anchor it): a pill with the amount label, hidden,
    // and its own fading widget on its centre. The owner calls Initialize.
    static PreviousEarningsWidget* Create(Platform::RectTransform& parent,
                                          const std::string& name = "PreviousEarningsWidget");

    PreviousEarningsWidget() = default;
    PreviousEarningsWidget(const PreviousEarningsWidget& other);

    Platform::Ref<FadingNotificationWidget> fadingNotificationWidget;
    // The marker's pill (shown once it has an amount) and its label.
    Platform::Ref<Platform::SceneObject> marker;
    Platform::Ref<Platform::Text> amountText;

    // Canvas from the parents, initialises the fading widget, inactive.
    void Initialize();
    bool IsInitialized() const { return _isInitialized; }
    bool IsActive() const { return _isActive; }
    void SetActiveState(bool active);
    // Floats text upwards from TextStartOffset screen units above the fading widget; the
    // marker then shows the money icon and that text.
    void ShowNotification(std::string text);
    // The marker's content: the money icon followed by text; an empty text hides the marker.
    void SetAmountText(std::string_view text);
    bool HasAmount() const { return _hasAmount; }
    // What the marker shows for a payout text.
    static std::string MarkerText(std::string_view text);

    void OnCloned(const Platform::CloneContext& context) override;

private:
    bool _isInitialized = false;
    bool _isActive = false;
    bool _hasAmount = false;
    std::string _shownAmount;
    Platform::Ref<Platform::Canvas> _canvas;
};
