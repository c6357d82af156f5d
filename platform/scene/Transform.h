#pragma once
// Transform: the place of a scene object: local position, rotation and scale relative to
// its parent, the world placement derived from them (cached until something changes),
// and the parent and ordered children. A change stamps only the transform changed; its
// children find out when they are asked (their version is the newest stamp up their
// parents), so moving an object with many children costs the same as moving one alone.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Platform {

class SceneObject;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(SceneObject* owner) : _owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return *_owner; }

    const Vector3& LocalPosition() const { return _localPosition; }
    const Quaternion& LocalRotation() const { return _localRotation; }
    const Vector3& LocalScale() const { return _localScale; }
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& r);
    void SetLocalScale(const Vector3& s);
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& r);

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& r);
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& r);

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }

    const Matrix4x4& LocalToWorld() const;
    Matrix4x4 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vector3 TransformPoint(const Vector3& p) const { return LocalToWorld().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const { return WorldToLocal().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(Rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const { return LocalToWorld().MultiplyVector(v); }
    Vector3 InverseTransformVector(const Vector3& v) const { return WorldToLocal().MultiplyVector(v); }

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldPoint, const Vector3& up = Vector3::Up());

    Transform* Parent() const;
    Transform* Root();
    // Moves under a new parent (nullptr: the scene root). With worldPositionStays the world
    // placement is kept, else the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform* GetChild(int index) const;   // nullptr when out of range
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Finds a descendant by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;

    // Grows every time the world placement of this transform changes (by any ancestor).
    uint64_t Version() const { return _checkedAt == s_clock ? _version : RefreshVersion(); }
    // Grows every time any transform gets another parent.
    static uint64_t ParentChanges() { return s_parentChanges; }

private:
    friend class SceneObject;
    friend class Scene;
    friend struct SceneCopier;
    void MarkChanged() { _stamp = ++s_clock; }
    uint64_t RefreshVersion() const;

    // Grows at every change of any transform; a version worked out at one clock value holds
    // until the clock moves.
    static inline uint64_t s_clock = 0;
    static inline uint64_t s_parentChanges = 0;

    // Placed for the reads of every frame: the versions first (inside its scene object next to
    // the object's flags and layer), then the world placement.
    SceneObject* _owner;
    uint64_t _stamp = ++s_clock;       // clock at the last change of this transform's own values
    mutable uint64_t _checkedAt = 0;
    mutable uint64_t _version = 0;     // newest stamp of this and its parents, as of _checkedAt
    mutable uint64_t _worldVersion = 0; // version _world was worked out for
    mutable Matrix4x4 _world;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One();
};

} // namespace Platform
