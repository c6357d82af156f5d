#pragma once
// UiProjector: maps world points of a canvas to screen points: unchanged (x, y) for
// screen-space canvases, through a camera's view and projection for world-space ones
// (false for points not in front of the camera). The camera's matrices are taken once.
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Platform {

class Camera;

class UiProjector {
public:
    UiProjector() = default;          // screen space
    explicit UiProjector(const Camera& camera);

    bool IsWorldSpace() const { return _world; }
    bool Project(const Vector3& world, Vector2& screen) const;

private:
    bool _world = false;
    bool _orthographic = false;
    float _nearClip = 0.f;
    float _width = 1.f, _height = 1.f;
    Matrix4x4 _view;
    Matrix4x4 _projection;
};

} // namespace Platform
