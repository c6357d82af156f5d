#pragma once
// PowerUpInfoWidget: the boost card that flies in from below when a boost starts, shows the
// boost's picture for a moment and flies out upwards, fading (game time).
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/SequenceHandle.h"
#include "platform/ui/Sprite.h"

namespace Platform {
class CanvasGroup;
class Image;
class RectTransform;
} // namespace Platform

class PowerUpInfoWidget : public Platform::Component {
public:
    PLATFORM_CLONEABLE(PowerUpInfoWidget)

    static constexpr float StartScale = 0.7f;
    static constexpr float TravelY = 300.f;       // below at the start, above at the end
    static constexpr float FlyDuration = 0.3f;
    static constexpr float HoldDuration = 0.2f;
    static constexpr float PeakAlpha = 1.2f;

    // Builds a card centred on parent (a rounded panel behind a boost picture) with the given
    // pictures, one per boost button index. The owner calls Initialize.
    static PowerUpInfoWidget* Create(Platform::RectTransform& parent, std::vector<Platform::Sprite> sprites,
                                     const std::string& name = "PowerUpInfoWidget");

    PowerUpInfoWidget() = default;
    // A copy takes the settings only (no running card).
    PowerUpInfoWidget(const PowerUpInfoWidget& other);

    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Ref<Platform::Image> powerUpImage;
    std::vector<Platform::Sprite> powerUpSprites;
    // What flies and scales: the card holding the image (Create's look); the image itself
    // when unset.
    Platform::Ref<Platform::RectTransform> cardTransform;

    // Closes the card.
    void Initialize();
    bool IsInitialized() const { return _isInitialized; }
    bool IsVisible() const { return _isVisible; }
    // Plays the card with the picture at index (clamped to the list; an empty list keeps the
    // image's sprite). A running card is cut short and replaced.
    void Show(int boostButtonIndex);
    // Alpha 0, not visible.
    void Close();

    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

private:
    bool _isInitialized = false;
    bool _isVisible = false;
    Platform::SequenceHandle _sequence;
};
