/*
 * Keeps the enabled groups in a shared list and combines those on an object and its parents into
 * one state. A shared counter tells readers that something may have changed: enabling and
 * disabling can raise it directly, while writes to the public fields are noticed only when
 * TakeFieldChanges runs.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiObjectCache.h"

namespace Platform {
namespace {

std::vector<CanvasGroup*>& EnabledGroups() {
    static std::vector<CanvasGroup*> groups;
    return groups;
}

uint64_t s_changes = 0;

} // namespace

const std::vector<CanvasGroup*>& CanvasGroup::AllEnabled() { return EnabledGroups(); }
uint64_t CanvasGroup::Changes() { return s_changes; }

void CanvasGroup::TakeFieldChanges() {
    for (CanvasGroup* g : EnabledGroups()) {
        // Both fields changing on one group between two passes count as one change.
        if (g->Interactable == g->_seenInteractable && g->IgnoreParentGroups == g->_seenIgnoreParentGroups) continue;
        g->_seenInteractable = g->Interactable;
        g->_seenIgnoreParentGroups = g->IgnoreParentGroups;
        ++s_changes;
    }
}

CanvasGroup::~CanvasGroup() { std::erase(EnabledGroups(), this); }

void CanvasGroup::OnEnable() {
    if (std::find(EnabledGroups().begin(), EnabledGroups().end(), this) == EnabledGroups().end()) EnabledGroups().push_back(this);
    // Taking the current values as seen keeps the next TakeFieldChanges from counting this enable
    // a second time.
    _seenInteractable = Interactable;
    _seenIgnoreParentGroups = IgnoreParentGroups;
    if (SceneObject::Activating() != &Object()) ++s_changes;
}

void CanvasGroup::OnDisable() {
    std::erase(EnabledGroups(), this);
    if (Object().ActiveInHierarchy()) ++s_changes;
}

float CanvasGroup::ClampedAlpha() const {
    if (!(Alpha > 0.f)) return 0.f;
    return Alpha > 1.f ? 1.f : Alpha;
}

bool CanvasGroup::ApplyTo(State& state) const {
    state.Alpha *= ClampedAlpha();
    state.Interactable = state.Interactable && Interactable;
    state.BlocksRaycasts = state.BlocksRaycasts && BlocksRaycasts;
    return !IgnoreParentGroups;
}

CanvasGroup::State CanvasGroup::EffectiveState(const SceneObject& object) {
    State state;
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        bool goOn = true;
        for (const CanvasGroup* g : UiObjectCache::Get(*o).Groups) {
            if (g->IsDestroyed() || !g->Enabled()) continue;
            // The other groups on the same object still apply after one of them ends the walk;
            // only the parents are left out.
            if (!g->ApplyTo(state)) goOn = false;
        }
        if (!goOn) break;
    }
    return state;
}

} // namespace Platform
