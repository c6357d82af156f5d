/*
 * Pushes a ball away from the flipper on contact. Both collision callbacks go through Contact,
 * which searches the touched object and its parents for a NumboController; the count rises only
 * when a live ball was found.
 */
#include "playfield/showcase/pinball/PinballController.h"

#include "platform/physics/Collision.h"
#include "platform/scene/SceneObject.h"
#include "playfield/balls/NumboController.h"

using namespace Platform;

Vector3 PinballController::PushDirection() const {
    const Vector3 up = GetTransform().Up();
    return upReversed ? up * -1.f : up;
}

bool PinballController::TryApplyForceToNumbo(NumboController* ball) {
    if (ball == nullptr || ball->IsDestroyed()) return false;
    // The multiplier is read at the moment of contact: the default power of 10 with a multiplier
    // of 0.5 pushes with 5.
    ball->ApplyForce(baseForcePower * ForceMultiplier, PushDirection(), forceMode);
    ball->IgnoreCollisionCompletelyForATime(IgnoreCollisionSeconds);
    ++_pushCount;
    return true;
}

void PinballController::Contact(const Collision& collision) {
    if (collision.OtherObject == nullptr) return;
    TryApplyForceToNumbo(collision.OtherObject->GetComponentInParent<NumboController>());
}

void PinballController::OnCollisionStart(const Collision& collision) { Contact(collision); }

void PinballController::OnCollisionEnd(const Collision& collision) { Contact(collision); }
