/*
 * Moves a content rectangle under a view by drag, spring and inertia, with all edges measured in
 * the view's local space. UpdateBounds measures both rectangles, CalculateOffset finds the shift
 * that closes a gap at an edge, and SetContentAnchoredPosition writes a new position and measures
 * again. The drag handlers place the content straight from the pointer; OnLateFrame moves it after
 * release, samples the drag speed and reports changes last. The bounds are cached members, so each
 * path refreshes them before it relies on them.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
namespace {

float Axis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
void SetAxis(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

// Turns the distance past an edge into a shown stretch that flattens out towards viewSize. With a
// view of 100, a pull of 100 shows about 35.5 and a pull of 1000 about 84.6.
float RubberDelta(float overStretching, float viewSize) {
    // Written as a negated test so that a NaN size is caught together with zero and negative ones.
    if (!(viewSize > 0.f)) return 0.f;
    const float sign = overStretching < 0.f ? -1.f : 1.f;
    return (1.f - 1.f / (std::fabs(overStretching) * 0.55f / viewSize + 1.f)) * viewSize * sign;
}

// A critically damped spring towards target (the usual smooth-damp step).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step reached or passed the target from either side; the value then snaps to it
    // and the velocity becomes zero, so the spring does not swing back and forth.
    if ((target - current > 0.f) == (output > target)) {
        output = target;
        velocity = dt > 0.f ? (output - target) / dt : 0.f;
    }
    return output;
}

} // namespace

RectTransform& ScrollRect::ViewRect() const {
    if (RectTransform* v = Viewport.Get()) return *v;
    return RectTransform::Of(Object());
}

void ScrollRect::OnCreate() { RectTransform::Of(Object()); }

void ScrollRect::OnEnable() {
    if (ClipContent) {
        SceneObject& view = ViewRect().Object();
        if (view.GetComponent<RectMask>() == nullptr) view.AddComponent<RectMask>();
    }
    // Forgets the last sample, so the first NotifyIfMoved after enabling only records the position
    // and raises nothing.
    _hasPrev = false;
}

void ScrollRect::OnDisable() {
    // A drag cut short here stays ended: OnDrag ignores the pointer until another OnBeginDrag.
    _dragging = false;
    _velocity = Vector2::Zero();
}

void ScrollRect::OnCloned(const CloneContext& context) {
    context.Remap(Content);
    context.Remap(Viewport);
}

void ScrollRect::UpdateBounds() {
    RectTransform& view = ViewRect();
    _viewBounds = view.Rect();
    RectTransform* content = Content.Get();
    if (content == nullptr) {
        // Without content the bounds equal the view's, so no edge shows a gap and the scroll range
        // is zero.
        _contentBounds = _viewBounds;
        return;
    }
    // The corners go through world space into the view's space, so scale and rotation of the
    // content count; the loop takes the box around them.
    Vector3 corners[4];
    content->GetWorldCorners(corners);
    const Transform& vt = view.GetTransform();
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const Vector3& c : corners) {
        const Vector3 p = vt.InverseTransformPoint(c);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // Content smaller than the view counts as the view's size, grown around its pivot.
    Vector2 size(x1 - x0, y1 - y0);
    Vector2 centre((x0 + x1) * 0.5f, (y0 + y1) * 0.5f);
    const Vector2 pivot = content->Pivot();
    const Vector2 excess = _viewBounds.Size() - size;
    // The pivot decides which side stays put. With pivot.y 1, content 60 high in a view of 100 has
    // an excess of 40: the centre drops by 20, the height becomes 100 and the top edge does not
    // move.
    if (excess.x > 0.f) {
        centre.x -= excess.x * (pivot.x - 0.5f);
        size.x = _viewBounds.width;
    }
    if (excess.y > 0.f) {
        centre.y -= excess.y * (pivot.y - 0.5f);
        size.y = _viewBounds.height;
    }
    _contentBounds = Rect(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y);
}

Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset;
    if (Movement == MovementType::Unrestricted) return offset;
    Vector2 min = _contentBounds.Min(), max = _contentBounds.Max();
    if (Horizontal) {
        min.x += delta.x;
        max.x += delta.x;
        const float maxOffset = _viewBounds.XMax() - max.x;
        const float minOffset = _viewBounds.XMin() - min.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (Vertical) {
        min.y += delta.y;
        max.y += delta.y;
        const float maxOffset = _viewBounds.YMax() - max.y;
        const float minOffset = _viewBounds.YMin() - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = Content.Get();
    if (content == nullptr) return;
    const Vector2 current = content->AnchoredPosition();
    // An axis that is switched off keeps its present coordinate, whatever the caller computed.
    if (!Horizontal) position.x = current.x;
    if (!Vertical) position.y = current.y;
    if (position != current) {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

// Drops leftover glide before a drag begins, so it does not blend into the speed sampled during
// the drag.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { _velocity = Vector2::Zero(); }

// Records where pointer and content start; OnDrag measures from these two points for the whole
// drag.
void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled() || Content.Get() == nullptr) return;
    UpdateBounds();
    _pointerStartLocal = Vector2::Zero();
    RectTransform::ScreenPointToLocalPointInRectangle(ViewRect(), e.Position, nullptr, _pointerStartLocal);
    _contentStartPosition = Content->AnchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!_dragging || !IsActiveAndEnabled() || Content.Get() == nullptr) return;
    Vector2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(ViewRect(), e.Position, nullptr, local)) return;
    UpdateBounds();
    // Computed from the start of the drag rather than from the last event, so rounding and edge
    // resistance do not add up from event to event.
    Vector2 position = _contentStartPosition + (local - _pointerStartLocal);
    // The bounds describe the content where it is now, so the offset is asked for the step from
    // there, not for the whole drag.
    const Vector2 offset = CalculateOffset(position - Content->AnchoredPosition());
    position += offset;
    // Adding the offset has put the content exactly on the edge, where Clamped leaves it. Elastic
    // gives part of the pull back: 20 past the left edge of a view 100 wide has offset -20, and
    // the content rests about 9.9 past the edge.
    if (Movement == MovementType::Elastic) {
        if (offset.x != 0.f) position.x -= RubberDelta(offset.x, _viewBounds.width);
        if (offset.y != 0.f) position.y -= RubberDelta(offset.y, _viewBounds.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

// The order matters: measure, move by spring or glide, sample the drag speed against
// _prevPosition, and only then let NotifyIfMoved overwrite _prevPosition.
void ScrollRect::OnLateFrame() {
    RectTransform* content = Content.Get();
    if (content == nullptr) return;
    UpdateBounds();
    const float dt = Time::UnscaledDelta();
    const Vector2 offset = CalculateOffset(Vector2::Zero());
    if (!_dragging && dt > 0.f && (offset != Vector2::Zero() || _velocity != Vector2::Zero())) {
        Vector2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float v = Axis(_velocity, axis);
            // Past an edge the spring replaces the glide on that axis only. It starts from the
            // current velocity, so a fast glide runs on a little before it is pulled back.
            if (Movement == MovementType::Elastic && Axis(offset, axis) != 0.f) {
                const float p = Axis(position, axis);
                SetAxis(position, axis, SmoothDamp(p, p + Axis(offset, axis), v, Elasticity, dt));
                if (std::fabs(v) < 1.f) v = 0.f;
            } else if (Inertia) {
                // The rate is the share of speed left after one second, and the power of dt makes
                // that independent of the frame rate: at 0.135, a speed of 1000 falls to 135 in a
                // second.
                v *= std::pow(std::clamp(DecelerationRate, 0.f, 1.f), dt);
                // Below one unit per second the speed is cut to zero, since decay alone would keep
                // it creeping on.
                if (std::fabs(v) < 1.f) v = 0.f;
                SetAxis(position, axis, Axis(position, axis) + v * dt);
            } else {
                v = 0.f;
            }
            SetAxis(_velocity, axis, v);
        }
        // Brings a glide that ran over an edge back in the same frame, before the position is
        // written.
        if (Movement == MovementType::Clamped) position += CalculateOffset(position - content->AnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (_dragging && Inertia && dt > 0.f) {
        const Vector2 fresh = (content->AnchoredPosition() - _prevPosition) / dt;
        // Blends in the newest speed to smooth uneven pointer steps: at 60 frames a second each
        // frame contributes a sixth. The cap at 1 stops a long frame from overshooting the
        // measured speed.
        _velocity = Vector2::LerpUnclamped(_velocity, fresh, std::min(dt * 10.f, 1.f));
    }
    NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
    RectTransform* content = Content.Get();
    if (content == nullptr) return;
    const Vector2 position = content->AnchoredPosition();
    const bool moved = !_hasPrev || !(_viewBounds == _prevViewBounds) || !(_contentBounds == _prevContentBounds) ||
                       position != _prevPosition;
    _prevViewBounds = _viewBounds;
    _prevContentBounds = _contentBounds;
    _prevPosition = position;
    const bool first = !_hasPrev;
    _hasPrev = true;
    // Raised after the samples are stored, so a listener that moves the content gets that move
    // reported in the next frame.
    if (moved && !first) OnValueChanged.Raise(NormalizedPosition());
}

float ScrollRect::NormalizedOnAxis(int axis) {
    UpdateBounds();
    const float contentSize = axis == 0 ? _contentBounds.width : _contentBounds.height;
    const float viewSize = axis == 0 ? _viewBounds.width : _viewBounds.height;
    const float viewMin = axis == 0 ? _viewBounds.XMin() : _viewBounds.YMin();
    const float contentMin = axis == 0 ? _contentBounds.XMin() : _contentBounds.YMin();
    // With nothing to scroll, the division below would be by zero or nearly so; the answer is just
    // 0 or 1.
    if (contentSize <= viewSize + 1e-4f) return viewMin > contentMin ? 1.f : 0.f;
    // A view of 0..100 over content of -50..250 gives 50 / 200 = 0.25. Content stretched past an
    // edge gives values outside 0..1.
    return (viewMin - contentMin) / (contentSize - viewSize);
}

float ScrollRect::HorizontalNormalizedPosition() { return NormalizedOnAxis(0); }
float ScrollRect::VerticalNormalizedPosition() { return NormalizedOnAxis(1); }
Vector2 ScrollRect::NormalizedPosition() { return {NormalizedOnAxis(0), NormalizedOnAxis(1)}; }

void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    RectTransform* content = Content.Get();
    if (content == nullptr || !std::isfinite(value)) return;
    // The content's size may still be waiting for a layout, and the hidden length below depends on
    // it.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    UpdateBounds();
    const float contentSize = axis == 0 ? _contentBounds.width : _contentBounds.height;
    const float viewSize = axis == 0 ? _viewBounds.width : _viewBounds.height;
    const float hidden = contentSize - viewSize;
    // With content of 300 and a view of 100, a value of 0.25 puts the content's lower edge 50
    // before the view's. The value is not clamped.
    const float targetMin = (axis == 0 ? _viewBounds.XMin() : _viewBounds.YMin()) - value * hidden;
    const float delta = targetMin - (axis == 0 ? _contentBounds.XMin() : _contentBounds.YMin());
    if (std::fabs(delta) > 0.01f) {
        Vector2 position = content->AnchoredPosition();
        SetAxis(position, axis, Axis(position, axis) + delta);
        // Written directly, not through SetContentAnchoredPosition, so it also works on an axis
        // that is switched off for dragging.
        content->SetAnchoredPosition(position);
        // Otherwise a running glide would carry the content away from the position just set.
        SetAxis(_velocity, axis, 0.f);
        UpdateBounds();
    }
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 0); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 1); }

void ScrollRect::SetNormalizedPosition(const Vector2& position) {
    SetNormalizedPositionOnAxis(position.x, 0);
    SetNormalizedPositionOnAxis(position.y, 1);
}

} // namespace Platform
