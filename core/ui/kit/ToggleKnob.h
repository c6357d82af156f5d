#pragma once
// ToggleKnob: the sliding knob of a switch-style toggle. It sits on the toggle's track and
// follows its value: at the left end while off, at the right end while on, tinted with
// offColor or onColor. A change slides it over (a share of the remaining way per second of
// unscaled time, so it also moves while the game is paused behind a popup); enabling it, or
// Snap, puts it in place at once. Its rectangle is anchored at the track's centre.
#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Image;
class RectTransform;
class Toggle;
} // namespace Platform

class ToggleKnob : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ToggleKnob)

    // Share of the remaining way closed per second (capped at all of it).
    static constexpr float SlideSpeed = 18.f;

    // Builds a round knob on the toggle's track (a child of the toggle's object), inset from
    // the track's ends by inset canvas units, placed for the toggle's current value.
    static ToggleKnob* Create(Platform::Toggle& toggle, float inset);

    ToggleKnob() = default;
    ToggleKnob(const ToggleKnob& other);

    Platform::Ref<Platform::Toggle> toggle;
    Platform::Ref<Platform::Image> knobImage;
    // Centre x of the knob at the off end; the on end is its mirror image.
    float offPositionX = 0.f;
    Platform::Color onColor = Platform::Color::White();
    Platform::Color offColor = Platform::Color::White();

    // 0 at the off end, 1 at the on end.
    float Position() const { return _position; }
    // Where the value says the knob belongs (0 or 1; 0 without a toggle).
    float TargetPosition() const;
    // The knob at its place for the current value, at once.
    void Snap();

    void OnEnable() override;
    void OnFrame() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    void Apply();

    float _position = 0.f;
};
