#pragma once
// BoxCollider: a box of a size (full lengths along the object's local axes) around a centre.
#include "platform/physics/Collider.h"

namespace Platform {

class BoxCollider : public Collider {
public:
    PLATFORM_CLONEABLE(BoxCollider)

    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);
    const Vector3& Size() const { return _size; }
    void SetSize(const Vector3& size);  // every length above 0 and finite, else an error line and no change

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& lossyScale, bool onMovingBody) override;
    Vector3 ShapeCenter() const override { return _center; }

private:
    Vector3 _center;
    Vector3 _size = Vector3::One();
};

} // namespace Platform
