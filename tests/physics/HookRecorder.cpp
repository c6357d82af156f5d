/*
 * Each hook passes through Note before anything else, so its text reaches Events and the Journal
 * before a test's own action can run.
 */
#include "HookRecorder.h"

#include <algorithm>

#include "platform/physics/Physics.h"

namespace PhysicsTesting {

int HookRecorder::Count(const std::string& prefix) const {
    // Matches only at the start of the text: "start:" counts the starts with every object, and
    // "end:b" would count "end:ball" too.
    return static_cast<int>(std::count_if(Events.begin(), Events.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
}

void HookRecorder::Note(const std::string& event) {
    Events.push_back(event);
    if (Journal) Journal->push_back(Label.empty() ? event : Label + " " + event);
}

void HookRecorder::OnCollisionStart(const Collision& c) {
    Note("start:" + c.OtherObject->Name());
    Starts.push_back(c);
    // Last, because the action may destroy this object or clear the scene.
    if (WhenStart) WhenStart(c);
}

void HookRecorder::OnCollisionEnd(const Collision& c) { Note("end:" + c.OtherObject->Name()); }

void HookRecorder::OnTriggerEnter(Collider& other) {
    Note("enter:" + other.Object().Name());
    if (WhenEnter) WhenEnter(other);
}

void HookRecorder::OnTriggerStay(Collider& other) {
    Note("stay:" + other.Object().Name());
    StayStepsList.push_back(Physics::StepCount());
}

void HookRecorder::OnTriggerExit(Collider& other) { Note("exit:" + other.Object().Name()); }

} // namespace PhysicsTesting
