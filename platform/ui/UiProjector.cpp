/*
 * Turns world points into pixels with camera and screen values copied at construction, so a camera
 * move or a resize needs a new projector.
 */
#include "platform/ui/UiProjector.h"

#include <cmath>

#include "platform/math/Vector4.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace Platform {

UiProjector::UiProjector(const Camera& camera)
    : _world(true), _orthographic(camera.Orthographic), _nearClip(camera.NearClip),
      _width(static_cast<float>(Screen::Width())), _height(static_cast<float>(Screen::Height())),
      _view(camera.ViewMatrix()), _projection(camera.ProjectionMatrix()) {}

bool UiProjector::Project(const Vector3& world, Vector2& screen) const {
    if (!_world) {
        screen = {world.x, world.y};
        return true;
    }
    const Vector3 view = _view.MultiplyPoint3x4(world);
    // Written as a negated comparison so that a NaN depth is refused as well.
    if (!(view.z > _nearClip)) return false;
    const Vector4 clip = _projection * Vector4(view, 1.f);
    const float w = _orthographic ? 1.f : (std::fabs(clip.w) < 1e-7f ? 1e-7f : clip.w);
    // Clip space runs from -1 to 1: x/w of 0 on a screen 1920 wide gives (0 + 1) * 0.5 * 1920 =
    // 960.
    screen = {(clip.x / w + 1.f) * 0.5f * _width, (clip.y / w + 1.f) * 0.5f * _height};
    return std::isfinite(screen.x) && std::isfinite(screen.y);
}

} // namespace Platform
