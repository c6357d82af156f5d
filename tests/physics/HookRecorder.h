#pragma once
// HookRecorder: a test component that writes down every contact and trigger hook it hears
// ("start:<other>", "end:", "enter:", "stay:", "exit:") and can run an action inside them.
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/scene/Component.h"

namespace PhysicsTesting {

using namespace Platform;

class HookRecorder : public Component {
public:
    PLATFORM_CLONEABLE(HookRecorder)

    std::vector<std::string> Events;  // "start:<other>", "end:<other>", "enter:", "stay:", "exit:"
    std::vector<Collision> Starts;
    std::vector<int64_t> StayStepsList;
    std::function<void(const Collision&)> WhenStart;
    std::function<void(Collider&)> WhenEnter;
    std::vector<std::string>* Journal = nullptr; // a copy of Events that outlives the recorder
    std::string Label;                           // when set, written before each Journal entry ("<label> start:...")

    void Note(const std::string& event);

    int Count(const std::string& prefix) const;
    void OnCollisionStart(const Collision& c) override;
    void OnCollisionEnd(const Collision& c) override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

} // namespace PhysicsTesting
