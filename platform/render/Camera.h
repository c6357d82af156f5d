#pragma once
// Camera: a perspective (or orthographic) view of the scene from its object's transform,
// looking along the object's forward (+Z). Converts between world points and screen
// points (pixels from the lower-left corner) and makes pointer rays; all of it works
// headless too. The main camera is the first active camera tagged "MainCamera".
// The renderer draws every active camera in increasing Depth, each first clearing as
// its ClearMode says (Sky: the background colour, then the renderer's sky gradient
// when one is set).
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace Platform {

enum class CameraClear { Sky, SolidColor, DepthOnly, Nothing };

class Camera : public Component {
public:
    PLATFORM_CLONEABLE(Camera)

    static Camera* Main();

    float FieldOfView = 60.f;      // vertical, degrees
    float NearClip = 0.3f;
    float FarClip = 1000.f;
    bool Orthographic = false;
    float OrthographicSize = 5.f;  // half of the view's height in world units
    Color Background = Color(0.1f, 0.1f, 0.15f, 1.f);
    uint32_t CullingMask = 0xFFFFFFFFu; // layers drawn
    int Depth = 0;                  // cameras draw in increasing depth
    CameraClear ClearMode = CameraClear::Sky;

    ~Camera() override;

    // Every active and enabled camera, in the order they became so.
    static const std::vector<Camera*>& AllCameras();
    void OnEnable() override;
    void OnDisable() override;

    float Aspect() const;
    Matrix4x4 ViewMatrix() const;        // world to camera space (camera looks along +Z)
    Matrix4x4 ProjectionMatrix() const;  // camera space to OpenGL clip space

    // x, y in pixels; z is the distance in front of the camera along its forward.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // screen.z is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Ray ScreenPointToRay(const Vector2& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const; // x, y in 0..1

private:
    // The view and projection as last built, kept while the transform, the settings above
    // and the screen size stay the same (points are projected many times a frame). A copy
    // starts without one.
    struct MatrixCache {
        MatrixCache() = default;
        MatrixCache(const MatrixCache&) {}
        MatrixCache& operator=(const MatrixCache&) {
            Valid = false;
            return *this;
        }
        bool Valid = false;
        const Transform* Owner = nullptr;
        uint64_t Version = 0;
        float FieldOfView = 0.f, NearClip = 0.f, FarClip = 0.f, OrthographicSize = 0.f;
        bool Orthographic = false;
        int Width = 0, Height = 0;
        Matrix4x4 View;
        Matrix4x4 Projection;
    };
    const MatrixCache& Matrices() const;
    Matrix4x4 BuildViewMatrix() const;
    Matrix4x4 BuildProjectionMatrix() const;
    mutable MatrixCache _matrices;
};

} // namespace Platform
