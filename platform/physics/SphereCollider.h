#pragma once
// SphereCollider: a ball around a centre (in the object's local space). Its radius is
// scaled by the largest absolute component of the object's lossy scale.
#include "platform/physics/Collider.h"

namespace Platform {

class SphereCollider : public Collider {
public:
    PLATFORM_CLONEABLE(SphereCollider)

    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);  // above 0 and finite, else an error line and no change

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& lossyScale, bool onMovingBody) override;
    Vector3 ShapeCenter() const override { return _center; }
    Vector3 ShapeScaling(const Vector3& lossyScale) const override;

private:
    Vector3 _center;
    float _radius = 0.5f;
};

} // namespace Platform
