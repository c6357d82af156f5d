#pragma once
// CanvasGroup: fades and locks a whole branch of the interface. The effective values of an
// object come from the enabled groups on it and on its parents: the alpha is the product of
// their alphas (each clamped to 0..1), interactable and blocksRaycasts are false when any of
// them says false. A group with IgnoreParentGroups stops the walk: groups above it do not
// count. BlocksRaycasts false lets the pointer pass through the branch; Interactable false
// leaves it visible and hit, but its buttons and toggles do nothing.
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
};

} // namespace Platform
