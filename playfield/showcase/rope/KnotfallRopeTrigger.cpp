/*
 * A trigger entry is forwarded to the linked rope and ignored when no rope is set; cloning remaps
 * that link.
 */
#include "playfield/showcase/rope/KnotfallRopeTrigger.h"

#include "platform/scene/CloneContext.h"
#include "playfield/showcase/rope/KnotfallRopeController.h"

void KnotfallRopeTrigger::OnTriggerEnter(Platform::Collider& other) {
    if (KnotfallRopeController* target = rope.Get()) target->OnTriggerEnter(other);
}

void KnotfallRopeTrigger::OnCloned(const Platform::CloneContext& context) { context.Remap(rope); }
