#pragma once
// Graphic: the base of the drawn interface components (Image, Text). It has a colour,
// takes part in the pointer ray cast when RaycastTarget is set, and builds its triangles
// in its rectangle's local space when something changed. A transition tint (set by
// buttons and toggles with CrossFadeColor / CrossFadeAlpha, fading over a duration of game
// or unscaled time) multiplies the colour when drawn, so state changes never overwrite the
// colour that game code set. Drawn tint = colour x transition tint x the canvas groups'
// alpha.
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UiBehaviour.h"
#include "platform/ui/UiMesh.h"

namespace Platform {

class Camera;
class Canvas;
class RectTransform;

class Graphic : public UiBehaviour {
public:
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color);
    bool RaycastTarget = true;

    RectTransform& GetRectTransform() const;
    Canvas* GetCanvas() const;

    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    Color TransitionTint() const;

    // The triangles in the rectangle's local space, rebuilt when needed.
    const UiMesh& Mesh();
    void SetMeshDirty() { _meshDirty = true; }
    // Whether the screen point hits the graphic (its rectangle by default); camera is the
    // canvas's camera for world-space canvases, null for screen-space ones.
    virtual bool IsRaycastHit(const Vector2& screenPoint, const Camera* camera) const;

    void OnCreate() override;

protected:
    // Fills the mesh for the rectangle (local space); the default is a plain quad.
    virtual void OnPopulateMesh(UiMesh& mesh, const Rect& rect);

private:
    mutable Ref<RectTransform> _rect;
    Color _color = Color::White();
    UiMesh _mesh;
    bool _meshDirty = true;
    Rect _meshRect;
    Color _tintFrom = Color::White();
    Color _tintTo = Color::White();
    double _fadeStart = 0.0;
    float _fadeDuration = 0.f;
    bool _fadeUnscaled = true;
};

} // namespace Platform
