/*
 * Keeps the list of active renderers and each renderer's cached world box. A renderer remembers
 * its place in the list, so leaving it takes no search: the last entry fills the gap, which means
 * list order can differ from enabling order.
 */
#include "platform/render/RenderComponent.h"

#include <cmath>

#include "platform/scene/Transform.h"

namespace Platform {
namespace {
// Never destroyed: components may be destroyed during program exit after any other
// static object is gone.
std::vector<RenderComponent*>& List() {
    static auto* list = new std::vector<RenderComponent*>();
    return *list;
}
bool SameBox(const Bounds& a, const Bounds& b) { return a.Center == b.Center && a.Extents == b.Extents; }
} // namespace

// The list index and cached box are not copied, so the copy starts unlisted and is added by its
// own OnEnable.
RenderComponent::RenderComponent(const RenderComponent& other)
    : Component(other), SortingOrder(other.SortingOrder), _kind(other._kind) {}

RenderComponent::~RenderComponent() { Unlist(); }

const std::vector<RenderComponent*>& RenderComponent::ActiveRenderers() { return List(); }

void RenderComponent::OnEnable() {
    if (_listIndex >= 0) return;
    _listIndex = static_cast<int>(List().size());
    List().push_back(this);
}

void RenderComponent::OnDisable() { Unlist(); }

void RenderComponent::Unlist() {
    if (_listIndex < 0) return;
    auto& list = List();
    const size_t at = static_cast<size_t>(_listIndex);
    if (at < list.size() && list[at] == this) {
        list[at] = list.back();
        // The moved entry must learn its new place, or its own Unlist would miss it.
        list[at]->_listIndex = _listIndex;
        list.pop_back();
    }
    _listIndex = -1;
}

Bounds RenderComponent::WorldBounds() const {
    const Bounds local = LocalBounds();
    const Transform& t = GetTransform();
    const uint64_t version = t.Version();
    if (version != _worldBoundsVersion || !SameBox(local, _worldBoundsLocal)) {
        _worldBounds = TransformBounds(local, t.LocalToWorld());
        _worldBoundsLocal = local;
        _worldBoundsVersion = version;
    }
    return _worldBounds;
}

Bounds RenderComponent::TransformBounds(const Bounds& local, const Matrix4x4& m) {
    Bounds out;
    out.Center = m.MultiplyPoint3x4(local.Center);
    const Vector3& e = local.Extents;
    // Absolute values give the reach along each world axis: extents (2, 1, 0) turned 90 degrees
    // about z become (1, 2, 0).
    for (int row = 0; row < 3; ++row)
        out.Extents[row] = std::fabs(m.At(row, 0)) * e.x + std::fabs(m.At(row, 1)) * e.y + std::fabs(m.At(row, 2)) * e.z;
    return out;
}

} // namespace Platform
