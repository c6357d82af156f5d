#pragma once
// ScrollRect: a scroll view. Content (a rectangle under the viewport, usually sized by a
// layout group and a content size fitter) is dragged inside Viewport (none: the scroll
// view's own rectangle), horizontally and/or vertically. Movement: Unrestricted, Elastic
// (pulled back with a spring of Elasticity seconds, stretching with resistance while
// dragged past the edges) or Clamped. With Inertia the content keeps moving after a drag
// and slows down by DecelerationRate per second. The normalized position is 0..1 per axis
// (x 0 left, y 0 bottom). ClipContent puts a RectMask on the viewport. Motion runs in
// OnLateFrame on unscaled time; OnValueChanged gives the normalized position whenever the
// content or the view moved.
#include "platform/events/Event.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IInitializePotentialDragHandler.h"
#include "platform/ui/UiBehaviour.h"

namespace Platform {

class RectTransform;

class ScrollRect : public UiBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    PLATFORM_CLONEABLE(ScrollRect)

    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<RectTransform> Content;
    Ref<RectTransform> Viewport;
    bool Horizontal = true;
    bool Vertical = true;
    MovementType Movement = MovementType::Elastic;
    float Elasticity = 0.1f;
    bool Inertia = true;
    float DecelerationRate = 0.135f;
    bool ClipContent = true;
    Event<Vector2> OnValueChanged;

    Vector2 Velocity() const { return _velocity; }
    void SetVelocity(const Vector2& velocity) { _velocity = velocity; }
    void StopMovement() { _velocity = Vector2::Zero(); }
    bool IsDragging() const { return _dragging; }

    Vector2 NormalizedPosition();
    void SetNormalizedPosition(const Vector2& position);
    float HorizontalNormalizedPosition();
    float VerticalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);

    // The view and content rectangles in the viewport's local space (as last computed).
    Rect ViewBounds() const { return _viewBounds; }
    Rect ContentBounds() const { return _contentBounds; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;
    void OnCloned(const CloneContext& context) override;

private:
    RectTransform& ViewRect() const;
    void UpdateBounds();
    Vector2 CalculateOffset(const Vector2& delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPositionOnAxis(float value, int axis);
    float NormalizedOnAxis(int axis);
    void NotifyIfMoved();

    Rect _viewBounds;
    Rect _contentBounds;
    Vector2 _velocity;
    bool _dragging = false;
    Vector2 _pointerStartLocal;
    Vector2 _contentStartPosition;
    Vector2 _prevPosition;
    Rect _prevViewBounds;
    Rect _prevContentBounds;
    bool _hasPrev = false;
};

} // namespace Platform
