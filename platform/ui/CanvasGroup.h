#pragma once
// CanvasGroup: fades and locks a whole branch of the interface. The effective values of an
// object come from the enabled groups on it and on its parents: the alpha is the product of
// their alphas (each clamped to 0..1), interactable and blocksRaycasts are false when any of
// them says false. A group with IgnoreParentGroups stops the walk: groups above it do not
// count. BlocksRaycasts false lets the pointer pass through the branch; Interactable false
// leaves it visible and hit, but its buttons and toggles do nothing.
#include <vector>

#include "platform/ui/UiBehaviour.h"

namespace Platform {

class CanvasGroup : public UiBehaviour {
public:
    PLATFORM_CLONEABLE(CanvasGroup)

    float Alpha = 1.f;
    bool Interactable = true;
    bool BlocksRaycasts = true;
    bool IgnoreParentGroups = false;

    struct State {
        float Alpha = 1.f;
        bool Interactable = true;
        bool BlocksRaycasts = true;
    };
    // The effective state of an object (its own groups included).
    static State EffectiveState(const SceneObject& object);
    // This group's alpha clamped to 0..1 (not-a-number as 0).
    float ClampedAlpha() const;
    // Applies this group onto the state inherited from above; false when the walk stops here.
    bool ApplyTo(State& state) const;

    // The groups enabled now, in the order they were enabled.
    static const std::vector<CanvasGroup*>& AllEnabled();
    // Grows when a group may have changed what the branch under it allows, other than with its
    // object's activation (which brings the branch in or out with it): switched on or off on
    // an active object, added, removed, or its Interactable or IgnoreParentGroups field seen
    // changed by TakeFieldChanges (which compares every enabled group with what it last saw).
    static uint64_t Changes();
    static void TakeFieldChanges();
    ~CanvasGroup() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _seenInteractable = true;
    bool _seenIgnoreParentGroups = false;
};

} // namespace Platform
