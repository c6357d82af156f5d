#pragma once
// IKController: holds inverse-kinematics goals for the animator (ClipPlayer) on its object:
// per goal a target object and a weight. In each IK pass of the animator it hands every
// goal with a target its weight and the target's world position and rotation; a pending
// reset first zeroes the hands and feet.
#include <array>

#include "platform/animation/ClipPlayer.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace KaltroGames::Utilities {

class IKController : public Platform::Component {
public:
    PLATFORM_CLONEABLE(IKController)

    using Goal = Platform::ClipPlayer::IkGoal;

    IKController() = default;
    // A copy has the same targets, weights and reset flag; it finds its own animator.
    IKController(const IKController& other);

    // Adds or replaces the goal's target and weight (target: an object's transform; a
    // destroyed target is skipped in the pass).
    void SetIKPoint(Goal goal, Platform::Transform& target, float weight);
    // Clears every target and asks the next pass to reset the hands and feet.
    void ResetAllIK();
    // Position and rotation weights of the goal on the animator to 0, its stored weight 0.
    void ResetIKForGoal(Goal goal);
    // The stored weight, 0 for a goal never set.
    float GetIKWeight(Goal goal) const;
    bool HasIKTarget(Goal goal) const;
    bool IsResetPending() const { return _resetPending; }

    // The animator on this object, looked up on first use and kept.
    Platform::ClipPlayer* Animator();

    // One IK pass (the animator's OnIkPass calls it every frame while this is enabled).
    void OnAnimatorIK();

    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    static constexpr int GoalCount = 4;
    static int Slot(Goal goal);

    Platform::Ref<Platform::ClipPlayer> _animator;
    bool _animatorLookedUp = false;
    bool _missingAnimatorLogged = false;
    Platform::ClipPlayer* _subscribedTo = nullptr;
    std::array<Platform::Ref<Platform::SceneObject>, GoalCount> _targets{};
    std::array<bool, GoalCount> _hasTarget{};
    std::array<float, GoalCount> _weights{};
    bool _resetPending = false;
};

} // namespace KaltroGames::Utilities
