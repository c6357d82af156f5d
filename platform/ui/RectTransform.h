#pragma once
// RectTransform: the rectangle of an interface object, laid out relative to its parent's
// rectangle. Anchors are fractions of the parent's rectangle; the pivot a fraction of the
// object's own; the anchored position is the pivot's offset from the anchors' reference
// point (the anchors' span at the pivot's fractions); the size delta is the size beyond
// the anchors' span. An object whose parent has no rectangle is sized by its size delta
// alone and placed by its anchored position.
//
// The object's Transform carries the result: its local position is the pivot relative to
// the parent's pivot, its local rotation (about z) and scale turn and scale the rectangle.
// World points of a screen-space canvas are therefore screen pixels (origin lower-left);
// those of a world-space canvas are world units. Changing the Transform's local position
// directly (a tween, Transform::SetParent keeping the world position) moves the anchored
// position with it. Sibling order is the Transform's child order. Results are cached and
// recomputed only when a value, the parent's rectangle or the screen changed.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"
#include "platform/ui/RectAxis.h"
#include "platform/ui/UiBehaviour.h"

namespace Platform {

class Camera;
class Canvas;

class RectTransform final : public UiBehaviour {
public:
    PLATFORM_CLONEABLE(RectTransform)

    // The object's rectangle component, added when missing.
    static RectTransform& Of(SceneObject& object);

    const Vector2& AnchorMin() const { return _anchorMin; }
    const Vector2& AnchorMax() const { return _anchorMax; }
    const Vector2& Pivot() const { return _pivot; }
    Vector2 AnchoredPosition() const;
    const Vector2& SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    void SetAnchors(const Vector2& min, const Vector2& max);
    void SetPivot(const Vector2& v);
    void SetAnchoredPosition(const Vector2& v);
    void SetSizeDelta(const Vector2& v);
    // The lower-left corner's offset from the lower-left anchor, and the upper-right's.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(const Vector2& v);
    void SetOffsetMax(const Vector2& v);
    // Stretches over the whole parent (anchors 0..1, offsets 0).
    void StretchToParent();

    // Rotation about z in degrees and scale, kept by the Transform.
    float LocalRotation() const;
    void SetLocalRotation(float degrees);
    Vector3 LocalScale() const;
    void SetLocalScale(const Vector3& scale);

    // The rectangle in its own space: relative to the pivot, in its own units.
    Platform::Rect Rect() const;
    Vector2 Size() const { return Rect().Size(); }
    // Corners in the order lower-left, upper-left, upper-right, lower-right.
    void GetLocalCorners(Vector3 corners[4]) const;
    void GetWorldCorners(Vector3 corners[4]) const;
    // The corners on the screen (projected with the canvas's camera in world space);
    // false when the canvas cannot be seen (no camera, or behind it).
    bool GetScreenCorners(Vector2 corners[4]) const;
    // The screen rectangle that holds the four corners (empty when not on screen).
    Platform::Rect ScreenRect() const;
    // The pivot on the screen (projected in world space; false when it cannot be seen).
    bool GetScreenPoint(Vector2& screenPoint) const;
    // A world point of a canvas on the screen: camera null for screen-space canvases (the
    // point's x and y), else projected with it; false behind the camera.
    static bool WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint, Vector2& screenPoint);

    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Anchors the rectangle to one edge of the parent at inset from it, with that size.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    RectTransform* ParentRect() const;
    // Moves under a new parent (nullptr: the scene root). With worldPositionStays the
    // rectangle keeps its place and size on the screen, else its anchored values.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    // The nearest canvas at or above the object, and the outermost one.
    Canvas* GetCanvas() const;
    Canvas* RootCanvas() const;

    // The screen point on the rectangle's plane in its local space (relative to the pivot).
    // camera is used for world-space canvases (null: the canvas's camera or the main one)
    // and ignored for screen-space ones. False when the point's ray misses the plane.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                   const Camera* camera, Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                             const Camera* camera = nullptr);
    // The same for code that knows the canvas's kind: camera null means a screen-space
    // canvas, otherwise the world-space canvas is seen through that camera.
    static bool PointOnPlane(const RectTransform& rect, const Vector2& screenPoint, const Camera* camera,
                             Vector3& worldPoint);
    static bool ContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint, const Camera* camera);

    // Recomputes now when anything changed (done by every query above).
    void ForceUpdate();
    // A pass over whole trees, parents before children (the renderer's layout and drawing,
    // the pointer cast): a rectangle brought up to date in the pass is trusted by its
    // children for the rest of it, so they do not check every ancestor again. Passes nest.
    static void BeginPass();
    static void EndPass();
    // Grows whenever the rectangle (size or pivot) changes.
    uint64_t RectVersion() const;

    void OnTransformParentChanged() override;
    void OnCloned(const CloneContext& context) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Canvas;
    void Refresh();
    void AdoptExternalMove();
    void Changed() { ++_valueVersion; }
    // A value changed: marks the layout and brings the rectangle up to date.
    void Apply();
    // The same after a setter that may have written equal values; a change of the anchored
    // position alone marks no layout (layout groups and fitters watch what they place).
    struct Values {
        Vector2 AnchorMin, AnchorMax, Pivot, AnchoredPosition, SizeDelta;
    };
    Values Snapshot() const { return {_anchorMin, _anchorMax, _pivot, _anchoredPosition, _sizeDelta}; }
    void ApplyIfChanged(const Values& before);
    Vector2 ParentSize() const;
    Canvas* OwnCanvas() const;
    bool FreshInPass() const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100.f, 100.f};

    // Cache.
    Platform::Rect _rect{-50.f, -50.f, 100.f, 100.f};
    uint64_t _rectVersion = 1;
    uint64_t _valueVersion = 1;
    uint64_t _appliedValueVersion = 0;
    uint64_t _appliedParentVersion = 0;
    const RectTransform* _appliedParent = nullptr;
    Vector2 _writtenLocal;      // the local position last written to the Transform
    Vector2 _writtenOffset;     // the anchor offset it was written with
    bool _refreshing = false;
    uint64_t _freshPass = 0;    // the pass in which this rectangle was last brought up to date
    // Lookups kept between calls: the parent's rectangle and this object's canvas.
    mutable std::weak_ptr<void> _parentLife;
    mutable const SceneObject* _parentObject = nullptr;
    mutable size_t _parentComponentCount = 0;
    mutable Ref<RectTransform> _parentRect;
    mutable bool _ownCanvasKnown = false;
    mutable size_t _ownComponentCount = 0;
    mutable Ref<Canvas> _ownCanvas;
    bool _reparented = false;   // parent changed: adopt the local position in the new parent
};

} // namespace Platform
