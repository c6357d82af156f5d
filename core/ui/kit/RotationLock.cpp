#include "core/ui/kit/RotationLock.h"

#include <cmath>

#include "platform/scene/Transform.h"

using namespace Platform;

namespace {

// The same rotation to well below a thousandth of a degree (q and -q are the same).
bool SameRotation(const Quaternion& a, const Quaternion& b) {
    constexpr float tolerance = 1e-6f;
    const bool same = std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance &&
                      std::fabs(a.z - b.z) < tolerance && std::fabs(a.w - b.w) < tolerance;
    const bool opposite = std::fabs(a.x + b.x) < tolerance && std::fabs(a.y + b.y) < tolerance &&
                          std::fabs(a.z + b.z) < tolerance && std::fabs(a.w + b.w) < tolerance;
    return same || opposite;
}

} // namespace

void RotationLock::OnEnable() { _rotation = GetTransform().Rotation(); }

void RotationLock::OnLateFrame() {
    Transform& transform = GetTransform();
    // Written only when it drifted, so a still object is not marked moved every frame.
    if (!SameRotation(transform.Rotation(), _rotation)) transform.SetRotation(_rotation);
}
