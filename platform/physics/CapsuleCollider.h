#pragma once
// CapsuleCollider: a cylinder with half-ball ends along one local axis (Direction: 0 = X,
// 1 = Y, 2 = Z). Height is the full length including the ends (at least twice the radius).
// The radius scales by the larger of the two other axes' scales, the height by its axis'.
#include "platform/physics/Collider.h"

namespace Platform {

class CapsuleCollider : public Collider {
public:
    PLATFORM_CLONEABLE(CapsuleCollider)

    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    int Direction() const { return _direction; }
    void SetDirection(int axis);  // 0, 1 or 2, else an error line and no change

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& lossyScale, bool onMovingBody) override;
    Vector3 ShapeCenter() const override { return _center; }
    Vector3 ShapeScaling(const Vector3& lossyScale) const override { return Vector3::One(); }
    bool RebuildsOnScale() const override { return true; }

private:
    Vector3 _center;
    float _radius = 0.5f;
    float _height = 2.f;
    int _direction = 1;
};

} // namespace Platform
