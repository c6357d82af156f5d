/*
 * Once per frame, turns the pointer's state into Down, Drag and Up calls on the handlers of one
 * collider. A press picks that collider with a ray from the main camera and stores it with the hit
 * point in shared static state. Later frames deliver to the stored collider wherever the pointer
 * has moved, until the release clears it.
 */
#include "platform/physics/PointerTapDispatcher.h"

#include <memory>

#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/IPointerTapHandler.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Ref.h"

namespace Platform {
namespace {

struct TapState {
    uint64_t Hook = 0;
    std::function<bool()> Blocked;
    uint32_t Mask = Physics::AllLayers;
    Ref<Collider> Target;
    Vector3 PressPoint;
};

TapState& S() {
    static TapState state;
    return state;
}

enum class TapKind { Down, Drag, Up };

// Handlers may change the object while it is being walked, so the size is read again on each pass,
// and shared pointers hold the object and the current component until the call returns.
void DeliverTo(SceneObject& object, TapKind kind, const PointerTap& tap) {
    const std::shared_ptr<SceneObject> keep = object.shared_from_this();
    for (size_t i = 0; i < object.Components().size(); ++i) {
        const std::shared_ptr<Component> c = object.Components()[i];
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        auto* handler = dynamic_cast<IPointerTapHandler*>(c.get());
        if (!handler) continue;
        switch (kind) {
        case TapKind::Down: handler->OnTapDown(tap); break;
        case TapKind::Drag: handler->OnTapDrag(tap); break;
        case TapKind::Up: handler->OnTapUp(tap); break;
        }
        if (object.IsDestroyed()) return;
    }
}

void Deliver(TapKind kind) {
    Collider* target = S().Target.Get();
    if (!target || target->IsDestroyed() || target->Object().IsDestroyed()) return;
    const std::shared_ptr<Component> keep = target->shared_from_this();
    PointerTap tap;
    tap.Target = target;
    tap.ScreenPosition = Input::PointerPosition();
    tap.WorldPoint = S().PressPoint;
    Rigidbody* body = target->AttachedRigidbody();
    // The owner is taken before the first delivery, since a handler there may destroy the body. It
    // stays empty when body and collider share an object, which would otherwise be told twice.
    std::shared_ptr<SceneObject> owner;
    if (body && &body->Object() != &target->Object()) owner = body->Object().shared_from_this();
    DeliverTo(target->Object(), kind, tap);
    if (owner && !owner->IsDestroyed()) DeliverTo(*owner, kind, tap);
}

} // namespace

void PointerTapDispatcher::Install() {
    if (S().Hook != 0) return;
    S().Hook = FrameLoop::AddHook(LoopPhase::FrameStart, 100, [] { PointerTapDispatcher::RunFrame(); });
}

void PointerTapDispatcher::RunFrame() {
    TapState& s = S();
    if (Input::GetPointerDown()) {
        // Cleared before the checks, so a blocked or missed press leaves no target and its drags
        // and release reach nobody.
        s.Target.Reset();
        const bool blocked = s.Blocked && s.Blocked();
        Camera* camera = blocked ? nullptr : Camera::Main();
        if (camera) {
            const Ray ray = camera->ScreenPointToRay(Input::PointerPosition());
            RaycastHit hit;
            if (Physics::Raycast(ray, hit, camera->FarClip, s.Mask, QueryTriggers::Collide)) {
                s.Target = Ref<Collider>(hit.Collider);
                s.PressPoint = hit.Point;
                Deliver(TapKind::Down);
            }
        }
    } else if (Input::GetPointerHeld() && s.Target) {
        Deliver(TapKind::Drag);
    }
    // Not an else branch: a press and release within one frame give Down and then Up in the same
    // call.
    if (Input::GetPointerUp() && s.Target) {
        Deliver(TapKind::Up);
        s.Target.Reset();
    }
}

void PointerTapDispatcher::SetBlockedQuery(std::function<bool()> blocked) { S().Blocked = std::move(blocked); }
void PointerTapDispatcher::SetLayerMask(uint32_t mask) { S().Mask = mask; }
uint32_t PointerTapDispatcher::LayerMask() { return S().Mask; }

// Hook is left alone, so a later Install does not register a second callback.
void PointerTapDispatcher::ResetForTests() {
    TapState& s = S();
    s.Blocked = nullptr;
    s.Mask = Physics::AllLayers;
    s.Target.Reset();
    s.PressPoint = Vector3::Zero();
}

} // namespace Platform
