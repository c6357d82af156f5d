#pragma once
// UIAutoTapping: the tapping hand of the wheel HUD, shown while auto-tapping runs. Its frames
// change every 0.2 s of game time; each time they come round to the first one the tap
// particles play.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Sprite.h"

namespace Platform {
class CanvasGroup;
class Image;
class ParticleSystem;
class RectTransform;
} // namespace Platform

class UIAutoTapping : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIAutoTapping)

    static constexpr float FrameInterval = 0.2f;

    UIAutoTapping() = default;
    UIAutoTapping(const UIAutoTapping& other);

    // --- Set by the builder.
    std::vector<Platform::Sprite> Sprites;
    Platform::Ref<Platform::Image> HandDisplayerImage;
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Ref<Platform::ParticleSystem> tappingParticleSystem;

    // --- State.
    bool IsVisible = false;
    bool IsActive = false;
    int CurrentImageIndex() const { return _currentImageIndex; }

    void SetVisibility(bool visible);
    void SetActiveState(bool active);
    // Plays the tap particles, or stops and clears them.
    void PlayTappingParticleSystem(bool play);

    // The hand over parent's area: its frames (a pressed and a lifted hand) and the tap burst.
    static UIAutoTapping* Create(Platform::RectTransform& parent);

    void OnFrame() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    float _lastImageChangeTime = 0.f;
    int _currentImageIndex = 0;
};
