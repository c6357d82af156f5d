#pragma once
// RotationLock: keeps its object's world rotation as it was when enabled, whatever its
// parents do (set again every late frame).
#include "platform/math/Quaternion.h"
#include "platform/scene/Component.h"

class RotationLock : public Platform::Component {
public:
    PLATFORM_CLONEABLE(RotationLock)

    const Platform::Quaternion& LockedRotation() const { return _rotation; }

    void OnEnable() override;
    void OnLateFrame() override;

private:
    Platform::Quaternion _rotation;
};
