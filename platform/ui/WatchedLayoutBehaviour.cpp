/*
 * Ties a component's enabled time to the layout rebuilder's watch, marks the object for layout at
 * both ends, and clears the seen flag on enabling so that the next look reports a change.
 */
#include "platform/ui/WatchedLayoutBehaviour.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

void WatchedLayoutBehaviour::OnCreate() { RectTransform::Of(Object()); }

void WatchedLayoutBehaviour::OnEnable() {
    _seen = false;
    LayoutRebuilder::Watch(*this);
    LayoutRebuilder::MarkDirty(Object());
}

void WatchedLayoutBehaviour::OnDisable() {
    LayoutRebuilder::Unwatch(*this);
    LayoutRebuilder::MarkDirtyNow(Object());
}

bool WatchedLayoutBehaviour::FirstLook() {
    const bool first = !_seen;
    _seen = true;
    return first;
}

bool WatchedLayoutBehaviour::PositionChanged() {
    const Vector3& p = GetTransform().LocalPosition();
    // FirstLook stands first so that every call sets the flag; on a first look the position
    // remembered from before is not compared.
    const bool changed = FirstLook() || !(p == _seenPosition);
    _seenPosition = p;
    return changed;
}

} // namespace Platform
