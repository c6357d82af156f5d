#include "platform/ui/CanvasGroup.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiObjectCache.h"

namespace Platform {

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
            if (!g->ApplyTo(state)) goOn = false;
        }
        if (!goOn) break;
    }
    return state;
}

} // namespace Platform
