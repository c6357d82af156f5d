#pragma once
// LineRenderer: a polyline drawn as a flat strip that turns to face the camera, with a
// width and a colour that can change from its first point to its last (the player's
// drawn path, ropes). Points are in world space unless UseWorldSpace is off (then they
// move with the object). Alpha blended; drawn in the transparent pass.
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/RenderComponent.h"

namespace Platform {

class LineRenderer : public RenderComponent {
public:
    PLATFORM_CLONEABLE(LineRenderer)

    LineRenderer() : RenderComponent(RenderKind::Line) {}

    void SetPositions(const std::vector<Vector3>& points);
    void SetPositionCount(int count);              // new points repeat the last one (or 0)
    void SetPosition(int index, const Vector3& p); // ignored out of range
    void AddPosition(const Vector3& p);
    void ClearPositions();
    int PositionCount() const { return static_cast<int>(_points.size()); }
    Vector3 GetPosition(int index) const;          // zero out of range
    const std::vector<Vector3>& Positions() const { return _points; }

    void SetWidth(float width) { SetWidth(width, width); }
    void SetWidth(float startWidth, float endWidth);
    float StartWidth() const { return _startWidth; }
    float EndWidth() const { return _endWidth; }
    void SetColor(const Color& color) { SetColors(color, color); }
    void SetColors(const Color& start, const Color& end);
    const Color& StartColor() const { return _startColor; }
    const Color& EndColor() const { return _endColor; }

    bool UseWorldSpace = true;
    bool Loop = false; // joins the last point back to the first

    // Bounds of the points (widened by half the width) in the points' own space.
    Bounds LocalBounds() const override;
    Bounds WorldBounds() const override;
    bool CanDraw() const override { return _points.size() >= 2 && (_startWidth > 0.f || _endWidth > 0.f); }

private:
    void UpdateBounds();

    std::vector<Vector3> _points;
    float _startWidth = 0.1f;
    float _endWidth = 0.1f;
    Color _startColor = Color::White();
    Color _endColor = Color::White();
    Bounds _bounds;
};

} // namespace Platform
