#pragma once
// Graphic: the base of the drawn interface components (Image, Text). It has a colour,
// takes part in the pointer ray cast when RaycastTarget is set, and builds its triangles
// in its rectangle's local space when something changed. A transition tint (set by
// buttons and toggles with CrossFadeColor / CrossFadeAlpha, fading over a duration of game
// or unscaled time) multiplies the colour when drawn, so state changes never overwrite the
// colour that game code set. Drawn tint = colour x transition tint x the canvas groups'
// alpha.
#include <cstdint>
#include <vector>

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
    void OnEnable() override;
    void OnDisable() override;
    // Grows each time the mesh is rebuilt.
    uint64_t MeshVersion() const { return _meshVersion; }

protected:
    // Fills the mesh for the rectangle (local space); the default is a plain quad.
    virtual void OnPopulateMesh(UiMesh& mesh, const Rect& rect);

private:
    friend class UiRenderer;
    // The screen vertices as last drawn (screen-space canvases), kept while the mesh, the
    // transform and the drawn tint stay the same. A copy starts without them.
    struct DrawnVertices {
        DrawnVertices() = default;
        DrawnVertices(const DrawnVertices&) {}
        DrawnVertices& operator=(const DrawnVertices&) { Valid = false; return *this; }
        std::vector<UiVertex> Vertices;
        uint64_t MeshVersion = 0;
        uint64_t TransformVersion = 0;
        Color Tint;
        bool Valid = false;
        bool Visible = false;
    };
    DrawnVertices _drawn;
    uint64_t _meshVersion = 0;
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
