#pragma once
// GameCamera: the game's handle to a camera for turning world points into screen points and
// pointer positions into rays. It names one camera component (and reads as absent once that
// camera is destroyed), follows whatever the scene's main camera is at each call, or names
// none at all. Cheap to copy; wallets and widgets keep their own copy.
#include <optional>

#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/scene/Ref.h"

class GameCamera {
public:
    // No camera: every conversion answers none.
    GameCamera() = default;
    // The given camera (none when nullptr).
    explicit GameCamera(Platform::Camera* camera);
    // The scene's main camera (the first active camera tagged "MainCamera"), looked up at each call.
    static GameCamera Main();

    // The camera used now; nullptr when there is none (or it has been destroyed).
    Platform::Camera* Camera() const;
    bool HasCamera() const { return Camera() != nullptr; }
    bool FollowsMainCamera() const { return _followMain; }

    // Screen point in pixels from the lower-left corner (z: distance in front of the camera).
    std::optional<Platform::Vector3> WorldToScreenPoint(const Platform::Vector3& world) const;
    // The x and y of WorldToScreenPoint.
    std::optional<Platform::Vector2> WorldToScreenPoint2D(const Platform::Vector3& world) const;
    std::optional<Platform::Vector3> ScreenToWorldPoint(const Platform::Vector3& screen) const;
    std::optional<Platform::Ray> ScreenPointToRay(const Platform::Vector2& screen) const;

private:
    Platform::Ref<Platform::Camera> _camera;
    bool _followMain = false;
};
