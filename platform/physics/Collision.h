#pragma once
// Collision: what OnCollisionStart / OnCollisionEnd tell a component about a contact
// between one of its object's colliders (ThisCollider) and another collider. The pointers
// are valid during the call; keep a Ref to hold on to the other side. End records have no
// contact points.
#include <array>

#include "platform/physics/ContactPoint.h"

namespace Platform {

class Collider;
class Rigidbody;
class SceneObject;

struct Collision {
    static constexpr int MaxContacts = 4;

    Collider* ThisCollider = nullptr;
    Collider* OtherCollider = nullptr;
    Rigidbody* OtherRigidbody = nullptr;  // nullptr for a static collider
    SceneObject* OtherObject = nullptr;   // the other collider's object
    int OtherLayer = 0;                   // that object's layer
    std::array<ContactPoint, MaxContacts> Contacts{};
    int ContactCount = 0;
    // The other body's velocity minus this body's, both taken before the step
    // (static colliders count as still).
    Vector3 RelativeVelocity;
    // Total impulse the contact applied to this side during the step.
    Vector3 Impulse;

    const ContactPoint& GetContact(int index) const {
        return Contacts[static_cast<size_t>(index < 0 ? 0 : (index >= MaxContacts ? MaxContacts - 1 : index))];
    }
};

} // namespace Platform
