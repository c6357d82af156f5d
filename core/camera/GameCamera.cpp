/*
 * Turns world points into screen points and screen positions into world points or rays through
 * whichever camera the handle resolves to. Each conversion resolves it anew through Camera() and
 * answers nullopt when there is none, so callers must test the result.
 */
#include "core/camera/GameCamera.h"

using Platform::Ray;
using Platform::Vector2;
using Platform::Vector3;

GameCamera::GameCamera(Platform::Camera* camera) : _camera(camera) {}

GameCamera GameCamera::Main() {
    GameCamera result;
    result._followMain = true;
    return result;
}

Platform::Camera* GameCamera::Camera() const {
    // The followed main camera takes precedence over the stored reference, which stays empty in
    // handles made by Main().
    if (_followMain) return Platform::Camera::Main();
    return _camera.Get();
}

std::optional<Vector3> GameCamera::WorldToScreenPoint(const Vector3& world) const {
    const Platform::Camera* camera = Camera();
    if (camera == nullptr) return std::nullopt;
    return camera->WorldToScreenPoint(world);
}

std::optional<Vector2> GameCamera::WorldToScreenPoint2D(const Vector3& world) const {
    const std::optional<Vector3> screen = WorldToScreenPoint(world);
    if (!screen) return std::nullopt;
    // Drops the depth; callers that need it must use WorldToScreenPoint.
    return Vector2(screen->x, screen->y);
}

std::optional<Vector3> GameCamera::ScreenToWorldPoint(const Vector3& screen) const {
    const Platform::Camera* camera = Camera();
    if (camera == nullptr) return std::nullopt;
    return camera->ScreenToWorldPoint(screen);
}

std::optional<Ray> GameCamera::ScreenPointToRay(const Vector2& screen) const {
    const Platform::Camera* camera = Camera();
    if (camera == nullptr) return std::nullopt;
    return camera->ScreenPointToRay(screen);
}
