/*
 * Keeps a list of the enabled rope colliders and reduces each bound shape to a circle or box in
 * X-Y that rope particles are pushed out of. A step has three stages: Prepare caches the shape and
 * its body, Resolve moves particles out of the cached shape and sums their displacement, and
 * ApplyPush turns that sum into one impulse on the body. Resolve does nothing until Prepare has
 * succeeded, and moves in the shape after Prepare go unseen until the next one.
 */
#include "platform/rope/RopeCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/RenderComponent.h"
#include "platform/scene/CloneContext.h"

namespace Platform {

namespace {
std::vector<RopeCollider*>& Registry() {
    static std::vector<RopeCollider*> colliders;
    return colliders;
}
} // namespace

// Only the bindings are copied. _activeIndex stays -1, so the copy does not count itself as listed
// and joins the list through its own OnEnable.
RopeCollider::RopeCollider(const RopeCollider& other)
    : Component(other), _collider(other._collider), _renderer(other._renderer) {}

RopeCollider::~RopeCollider() { OnDisable(); }

void RopeCollider::OnDestroy() { OnDisable(); }

void RopeCollider::OnCloned(const CloneContext& context) {
    context.Remap(_collider);
    context.Remap(_renderer);
}

void RopeCollider::Bind(Collider* collider) {
    _collider = Ref<Collider>(collider);
    _renderer.Reset();
}

void RopeCollider::BindRenderer(RenderComponent* renderer) {
    _renderer = Ref<RenderComponent>(renderer);
    _collider.Reset();
}

const std::vector<RopeCollider*>& RopeCollider::Active() { return Registry(); }

void RopeCollider::OnEnable() {
    if (_activeIndex >= 0) return;
    auto& list = Registry();
    _activeIndex = static_cast<int>(list.size());
    list.push_back(this);
}

void RopeCollider::OnDisable() {
    // OnDestroy and the destructor come through here as well; the -1 left by the first call makes
    // later ones harmless.
    if (_activeIndex < 0) return;
    auto& list = Registry();
    // Removed in place (the others keep their order), so ropes see a stable order.
    list.erase(list.begin() + _activeIndex);
    // Each stored index must match its place in the list: removing index 1 of 4 turns the former 2
    // and 3 into 1 and 2.
    for (size_t i = static_cast<size_t>(_activeIndex); i < list.size(); ++i) list[i]->_activeIndex = static_cast<int>(i);
    _activeIndex = -1;
    _pendingPush = Vector3::Zero();
    _pendingCount = 0;
}

bool RopeCollider::Prepare() {
    // Cleared before the early returns, so a shape that is gone or disabled leaves no old state
    // for Resolve to use.
    _ready = false;
    _body = nullptr;
    Bounds bounds;
    if (Collider* collider = _collider.Get()) {
        if (!collider->IsActiveAndEnabled() || !collider->InWorld()) return false;
        bounds = collider->WorldBounds();
        _isCircle = dynamic_cast<SphereCollider*>(collider) != nullptr;
        _body = collider->AttachedRigidbody();
    } else if (RenderComponent* renderer = _renderer.Get()) {
        if (!renderer->IsActiveAndEnabled()) return false;
        bounds = renderer->WorldBounds();
        _isCircle = false;
        _body = renderer->GetComponentInParent<Rigidbody>();
    } else {
        return false;
    }
    _center = bounds.Center;
    _extents = bounds.Extents;
    _radius = std::max(_extents.x, _extents.y);
    // One positive half size is enough: a flat shape still stops particles, because Resolve widens
    // it by their radius.
    _ready = std::isfinite(_center.x) && std::isfinite(_center.y) && (_extents.x > 0.f || _extents.y > 0.f);
    return _ready;
}

bool RopeCollider::Resolve(Vector3& particle, float radius) {
    if (!_ready) return false;
    const float dx = particle.x - _center.x, dy = particle.y - _center.y;
    if (_isCircle) {
        const float reach = _radius + radius;
        const float sq = dx * dx + dy * dy;
        if (sq >= reach * reach) return false;
        const float distance = std::sqrt(sq);
        // A particle at the very centre has no direction out, so it goes straight up instead of
        // dividing by zero.
        float nx = 0.f, ny = 1.f;
        if (distance > 1e-6f) {
            nx = dx / distance;
            ny = dy / distance;
        }
        const float depth = reach - distance;
        particle.x += nx * depth;
        particle.y += ny * depth;
        _pendingPush.x += nx * depth;
        _pendingPush.y += ny * depth;
        ++_pendingCount;
        return true;
    }
    const float hx = _extents.x + radius, hy = _extents.y + radius;
    // Depth inside the box grown by the particle radius. With half sizes (2, 1), radius 0.5 and
    // offset (2.25, 0.5), px is 0.25 and py is 1, so the particle moves 0.25 along x.
    const float px = hx - std::fabs(dx), py = hy - std::fabs(dy);
    if (px <= 0.f || py <= 0.f) return false;
    // Out along the side it is least deep in.
    if (px < py) {
        const float s = dx < 0.f ? -1.f : 1.f;
        particle.x += s * px;
        _pendingPush.x += s * px;
    } else {
        const float s = dy < 0.f ? -1.f : 1.f;
        particle.y += s * py;
        _pendingPush.y += s * py;
    }
    ++_pendingCount;
    return true;
}

void RopeCollider::ApplyPush(float particleMass, float dt) {
    if (_pendingCount == 0) return;
    Rigidbody* body = _body;
    if (body != nullptr && !body->IsKinematic() && dt > 0.f && std::isfinite(particleMass) && particleMass > 0.f) {
        // The particles were moved out by the push; the body gets the opposite momentum.
        const Vector3 impulse = _pendingPush * (-particleMass / dt);
        if (std::isfinite(impulse.x) && std::isfinite(impulse.y)) body->AddForce(impulse, ForceMode::Impulse);
    }
    _pendingPush = Vector3::Zero();
    _pendingCount = 0;
}

} // namespace Platform
