/*
 * Builds and drives the knob of a switch. Create makes the knob as a child of the toggle's
 * rectangle, computes its off position once and places it. From then on OnFrame polls the toggle
 * and moves _position towards 0 or 1, while Apply turns that one number into both the x position
 * and the tint.
 */
#include "core/ui/kit/ToggleKnob.h"

#include <algorithm>
#include <cmath>

#include "core/ui/kit/UiTheme.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Toggle.h"

using namespace Platform;

ToggleKnob::ToggleKnob(const ToggleKnob& other)
    : Component(other), toggle(other.toggle), knobImage(other.knobImage), offPositionX(other.offPositionX),
      onColor(other.onColor), offColor(other.offColor), _position(other._position) {}

ToggleKnob* ToggleKnob::Create(Toggle& toggle, float inset) {
    RectTransform& track = RectTransform::Of(toggle.Object());
    const Vector2 size = track.Size();
    const float diameter = std::max(size.y - 2.f * inset, 1.f);
    RectTransform& rect = UiTheme::MakeRect(track, "Knob");
    UiTheme::AnchorCenter(rect, {diameter, diameter});
    auto* image = rect.Object().AddComponent<Image>();
    image->SetSprite(Sprites::Circle(128));
    image->RaycastTarget = false;
    auto* knob = rect.Object().AddComponent<ToggleKnob>();
    knob->toggle = &toggle;
    knob->knobImage = image;
    // The knob's centre stops half a diameter plus the inset short of the track's left end. On a
    // 160 x 90 track with inset 8 the diameter is 74, so this is -(80 - 8 - 37) = -35 and the on
    // end is 35. The cap at 0 keeps the ends from swapping on a track too short to slide along.
    knob->offPositionX = std::min(-(size.x * 0.5f - inset - diameter * 0.5f), 0.f);
    knob->onColor = UiTheme::TextLight;
    knob->offColor = UiTheme::TextMuted;
    // Snap reads the toggle, the image, the offset and the colours, so it runs after they are all
    // set.
    knob->Snap();
    return knob;
}

float ToggleKnob::TargetPosition() const {
    const Toggle* t = toggle.Get();
    return t != nullptr && t->IsOn() ? 1.f : 0.f;
}

void ToggleKnob::Snap() {
    _position = TargetPosition();
    Apply();
}

void ToggleKnob::Apply() {
    RectTransform& rect = RectTransform::Of(Object());
    // Position 0 gives offPositionX, 0.5 gives the centre and 1 gives -offPositionX.
    const float x = offPositionX * (1.f - 2.f * _position);
    rect.SetAnchoredPosition({x, rect.AnchoredPosition().y});
    if (Image* image = knobImage.Get()) image->SetColor(_position >= 0.5f ? onColor : offColor);
}

void ToggleKnob::OnEnable() { Snap(); }

void ToggleKnob::OnFrame() {
    const float target = TargetPosition();
    if (_position == target) return;
    const float delta = Time::UnscaledDelta();
    if (!(delta > 0.f)) return;
    // At 1/60 s the knob covers 0.3 of the remaining way. From 1/18 s on, the clamp makes it land
    // on the target instead of overshooting.
    const float step = std::clamp(SlideSpeed * delta, 0.f, 1.f);
    _position += (target - _position) * step;
    // The last sliver closes at once, so the knob comes to rest exactly at its end.
    if (std::fabs(target - _position) < 0.01f) _position = target;
    Apply();
}

// The copy constructor copies both references as they are, so a clone has to pass them through the
// context to follow its own toggle and image.
void ToggleKnob::OnCloned(const CloneContext& context) {
    context.Remap(toggle);
    context.Remap(knobImage);
}
