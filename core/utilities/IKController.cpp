/*
 * Keeps a target, a set-flag and a weight for each goal and writes them to the animator in its IK
 * pass. Setters only change this stored state, except ResetIKForGoal, which also writes to the
 * animator at once. OnEnable subscribes to the pass and OnDisable ends the subscription, so stored
 * goals have no effect while the component is disabled.
 */
#include "core/utilities/IKController.h"

#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace KaltroGames::Utilities {

// The animator reference, its lookup flags and _subscribedTo are left at their defaults. A copied
// _subscribedTo would make OnEnable believe the copy was already subscribed.
IKController::IKController(const IKController& other)
    : Platform::Component(other),
      _targets(other._targets),
      _hasTarget(other._hasTarget),
      _weights(other._weights),
      _resetPending(other._resetPending) {}

// Gives -1 for a value outside 0..3. Callers must test for it before the cast to size_t, which
// would turn -1 into a huge index.
int IKController::Slot(Goal goal) {
    const int slot = static_cast<int>(goal);
    return slot >= 0 && slot < GoalCount ? slot : -1;
}

void IKController::SetIKPoint(Goal goal, Platform::Transform& target, float weight) {
    const int slot = Slot(goal);
    if (slot < 0) {
        Platform::Log::Error("IKController: unknown goal " + std::to_string(static_cast<int>(goal)));
        return;
    }
    _targets[static_cast<size_t>(slot)] = Platform::Ref<Platform::SceneObject>(&target.Object());
    _hasTarget[static_cast<size_t>(slot)] = true;
    _weights[static_cast<size_t>(slot)] = weight;
}

// The animator is not touched here: the stored weights stay readable until the next pass zeroes
// them through ResetIKForGoal.
void IKController::ResetAllIK() {
    for (int i = 0; i < GoalCount; ++i) {
        _targets[static_cast<size_t>(i)].Reset();
        _hasTarget[static_cast<size_t>(i)] = false;
    }
    _resetPending = true;
}

void IKController::ResetIKForGoal(Goal goal) {
    const int slot = Slot(goal);
    if (slot < 0) return;
    if (Platform::ClipPlayer* animator = Animator()) {
        animator->SetIkPositionWeight(goal, 0.f);
        animator->SetIkRotationWeight(goal, 0.f);
    }
    // The target stays set, so without this the next pass would write the old weight back to the
    // animator.
    _weights[static_cast<size_t>(slot)] = 0.f;
}

float IKController::GetIKWeight(Goal goal) const {
    const int slot = Slot(goal);
    return slot < 0 ? 0.f : _weights[static_cast<size_t>(slot)];
}

bool IKController::HasIKTarget(Goal goal) const {
    const int slot = Slot(goal);
    return slot >= 0 && _hasTarget[static_cast<size_t>(slot)];
}

// The lookup runs once even when it finds nothing, so an animator added later is not picked up.
// The missing animator is logged once, not on every pass.
Platform::ClipPlayer* IKController::Animator() {
    if (!_animatorLookedUp) {
        _animatorLookedUp = true;
        _animator = Platform::Ref<Platform::ClipPlayer>(GetComponent<Platform::ClipPlayer>());
    }
    Platform::ClipPlayer* animator = _animator.Get();
    if (animator == nullptr && !_missingAnimatorLogged) {
        _missingAnimatorLogged = true;
        Platform::Log::Error("IKController on \"" + Object().Name() + "\" has no animator (ClipPlayer)");
    }
    return animator;
}

void IKController::OnAnimatorIK() {
    Platform::ClipPlayer* animator = Animator();
    if (animator == nullptr) return;
    // The reset comes before the loop so that its zeroes cannot overwrite what the loop writes.
    // With no animator the flag stays set for a later pass.
    if (_resetPending) {
        ResetIKForGoal(Goal::LeftHand);
        ResetIKForGoal(Goal::RightHand);
        ResetIKForGoal(Goal::LeftFoot);
        ResetIKForGoal(Goal::RightFoot);
        _resetPending = false;
    }
    for (int i = 0; i < GoalCount; ++i) {
        const auto slot = static_cast<size_t>(i);
        if (!_hasTarget[slot]) continue;
        Platform::SceneObject* target = _targets[slot].Get();
        if (target == nullptr) continue; // the target was destroyed
        const Goal goal = static_cast<Goal>(i);
        const float weight = _weights[slot];
        animator->SetIkPositionWeight(goal, weight);
        animator->SetIkRotationWeight(goal, weight);
        animator->SetIkPosition(goal, target->GetTransform().Position());
        animator->SetIkRotation(goal, target->GetTransform().Rotation());
    }
}

void IKController::OnEnable() {
    Platform::ClipPlayer* animator = Animator();
    // A second subscription to the same animator would run the pass twice for each event.
    if (animator == nullptr || _subscribedTo == animator) return;
    animator->OnIkPass.Subscribe(this, [this] { OnAnimatorIK(); });
    _subscribedTo = animator;
}

void IKController::OnDisable() {
    // The animator may already be gone; only a live one still holds the subscription.
    if (Platform::ClipPlayer* animator = _animator.Get(); animator != nullptr && animator == _subscribedTo) {
        animator->OnIkPass.Unsubscribe(static_cast<const void*>(this));
    }
    // Cleared so that the next OnEnable subscribes again. This raw pointer is only compared, never
    // dereferenced, as it may outlive its animator.
    _subscribedTo = nullptr;
}

void IKController::OnCloned(const Platform::CloneContext& context) {
    // The copied references still name the source's targets until the clone context has handled
    // them; flags and weights are plain values and need no such step.
    for (auto& target : _targets) context.Remap(target);
}

} // namespace KaltroGames::Utilities
