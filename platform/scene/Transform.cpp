/*
 * Does the placement arithmetic and the tree edits of scene objects. Local setters store a value
 * and stamp the transform; world setters convert into the parent's space first and then go through
 * the local ones. World reads either walk up the parents or use a cached matrix, rebuilt when its
 * version no longer matches. Reparenting moves the object between lists of children or roots and
 * stamps it, so placements cached in it and below it count as old.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

// Takes the newer of its own stamp and the parent's version: stamp 5 under a parent at version 9
// gives 9. The recursion stops early at an ancestor already checked at this clock value.
uint64_t Transform::RefreshVersion() const {
    uint64_t v = _stamp;
    if (const SceneObject* parent = _owner->_parent) v = std::max(v, parent->_transform.Version());
    _version = v;
    _checkedAt = s_clock;
    return v;
}

void Transform::SetLocalPosition(const Vector3& p) {
    _localPosition = p;
    MarkChanged();
}

void Transform::SetLocalRotation(const Quaternion& r) {
    // Normalizing at every store keeps rounding errors from building up over repeated Rotate
    // calls.
    _localRotation = r.Normalized();
    MarkChanged();
}

void Transform::SetLocalScale(const Vector3& s) {
    _localScale = s;
    MarkChanged();
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& r) {
    _localPosition = p;
    _localRotation = r.Normalized();
    MarkChanged();
}

const Matrix4x4& Transform::LocalToWorld() const {
    const uint64_t version = Version();
    if (_worldVersion != version) {
        const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
        // The local matrix stands on the right, so it applies before the parent's. Callers get a
        // reference to this cache, whose contents can change at a later call.
        _world = _owner->_parent ? _owner->_parent->_transform.LocalToWorld() * local : local;
        _worldVersion = version;
    }
    return _world;
}

Vector3 Transform::Position() const { return LocalToWorld().GetPosition(); }

Quaternion Transform::Rotation() const {
    Quaternion r = _localRotation;
    for (const SceneObject* p = _owner->_parent; p != nullptr; p = p->_parent) r = p->_transform._localRotation * r;
    return r;
}

// Multiplies scales per axis and ignores rotations, so it is only approximate under a rotated,
// unevenly scaled tree. A child turned 90 degrees about z under scale (2,1,1) reports (2,1,1),
// though its own y axis is the one stretched.
Vector3 Transform::LossyScale() const {
    Vector3 s = _localScale;
    for (const SceneObject* p = _owner->_parent; p != nullptr; p = p->_parent) s = Vector3::Scale(p->_transform._localScale, s);
    return s;
}

void Transform::SetPosition(const Vector3& p) {
    if (_owner->_parent)
        SetLocalPosition(_owner->_parent->_transform.InverseTransformPoint(p));
    else
        SetLocalPosition(p);
}

void Transform::SetRotation(const Quaternion& r) {
    if (_owner->_parent)
        SetLocalRotation(Quaternion::Inverse(_owner->_parent->_transform.Rotation()) * r);
    else
        SetLocalRotation(r);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    if (_owner->_parent) {
        const Transform& pt = _owner->_parent->_transform;
        SetLocalPositionAndRotation(pt.InverseTransformPoint(p), Quaternion::Inverse(pt.Rotation()) * r);
    } else {
        SetLocalPositionAndRotation(p, r);
    }
}

void Transform::Translate(const Vector3& delta, Space space) {
    // TransformDirection only rotates, so a Self move of length 1 covers one world unit even under
    // a parent scaled by 2.
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    const Quaternion q = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(q * Rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // Turns the offset from the point, then adds the point back: position (3,0,0) turned 180
    // degrees about y around (1,0,0) has offset (2,0,0), which becomes (-2,0,0), and lands at
    // (-1,0,0).
    SetPositionAndRotation(point + q * (Position() - point), q * Rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    const Vector3 d = worldPoint - Position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (d.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, up));
}

Transform* Transform::Parent() const { return _owner->_parent ? &_owner->_parent->_transform : nullptr; }

Transform* Transform::Root() {
    SceneObject* o = _owner;
    while (o->_parent) o = o->_parent;
    return &o->_transform;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    SceneObject* newParent = parent ? parent->_owner : nullptr;
    if (newParent == _owner->_parent) return;
    // A cycle would make the walks up the parents, such as Root and Rotation, run forever.
    if (newParent && (newParent == _owner || parent->IsChildOf(this))) {
        Log::Error("Cannot parent " + _owner->Name() + " under itself or its own child");
        return;
    }
    if (newParent && newParent->_isTemplate != _owner->_isTemplate) {
        Log::Error("Cannot mix template and live objects in one tree: " + _owner->Name());
        return;
    }
    // Read before detaching, because these values depend on the old parents.
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();

    std::shared_ptr<SceneObject> self = Scene::TakeFromParent(_owner);
    ++s_parentChanges;
    if (newParent) {
        newParent->_children.push_back(self);
        _owner->_parent = newParent;
    } else if (_owner->_isTemplate) {
        Scene::TemplateRoots().push_back(self);
    } else {
        Scene::AddRoot(self);
    }

    if (worldPositionStays) {
        SetPositionAndRotation(worldPos, worldRot);
        const Vector3 parentScale = newParent ? newParent->_transform.LossyScale() : Vector3::One();
        // A zero parent scale cannot be divided out, so the world value is kept: 6 under 2 gives
        // 3, 6 under 0 stays 6.
        auto safeDiv = [](float a, float b) { return b != 0.f ? a / b : a; };
        SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)});
    } else {
        // The local values are unchanged but the parent is not; without a new stamp the cached
        // version and matrix would still pass as current.
        MarkChanged();
    }
    if (!_owner->_isTemplate) _owner->UpdateActiveInHierarchy(newParent ? newParent->_activeInHierarchy : true);
    for (size_t i = 0; i < _owner->_components.size(); ++i) _owner->_components[i]->OnTransformParentChanged();
}

int Transform::ChildCount() const { return static_cast<int>(_owner->_children.size()); }

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return &_owner->_children[static_cast<size_t>(index)]->_transform;
}

namespace {
// Gives nullptr for a root; callers then choose the template or live root list.
std::vector<std::shared_ptr<SceneObject>>* SiblingList(SceneObject* o) {
    if (o->Parent()) return const_cast<std::vector<std::shared_ptr<SceneObject>>*>(&o->Parent()->Children());
    return nullptr;
}
} // namespace

int Transform::SiblingIndex() const {
    const auto& list = _owner->_parent ? _owner->_parent->_children
                                       : (_owner->_isTemplate ? Scene::TemplateRoots() : Scene::Roots());
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == _owner) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto* list = SiblingList(_owner);
    if (list == nullptr) list = _owner->_isTemplate ? &Scene::TemplateRoots() : &Scene::MutableRoots();
    const int current = SiblingIndex();
    // Must come before the clamp, whose upper bound would be -1 for an empty list.
    if (list->empty()) return;
    index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (index == current) return;
    auto self = (*list)[static_cast<size_t>(current)];
    list->erase(list->begin() + current);
    // The index counts positions after the removal: moving A to 2 in A,B,C,D leaves B,C,D and then
    // gives B,C,A,D.
    list->insert(list->begin() + index, self);
}

void Transform::SetAsLastSibling() {
    auto* list = SiblingList(_owner);
    if (list == nullptr) list = _owner->_isTemplate ? &Scene::TemplateRoots() : &Scene::MutableRoots();
    SetSiblingIndex(static_cast<int>(list->size()) - 1);
}

// Goes down one name at a time and takes the first child that matches, without going back to try a
// later sibling of the same name. An empty path gives nullptr, and a single trailing slash is
// ignored.
Transform* Transform::Find(std::string_view path) const {
    const SceneObject* o = _owner;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& c : o->_children)
            if (c->Name() == name) {
                next = c.get();
                break;
            }
        if (next == nullptr) return nullptr;
        o = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return o == _owner ? nullptr : const_cast<Transform*>(&o->_transform);
}

// Counts the transform itself as its own child; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const SceneObject* o = _owner; o != nullptr; o = o->_parent)
        if (&o->_transform == ancestor) return true;
    return false;
}

} // namespace Platform
