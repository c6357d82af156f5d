#pragma once
// RoutineState: the scheduler's record of one started routine: its coroutine frames,
// its owner and what it waits for. Internal to Routine and Routines.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/routine/RoutineWait.h"

namespace Platform {

class Component;
class SceneObject;

struct RoutineState {
    uint64_t Id = 0;
    std::coroutine_handle<> Root;   // the started routine's frame; empty once finished
    std::coroutine_handle<> Leaf;   // the innermost (nested) frame to resume
    Component* OwnerComponent = nullptr;
    SceneObject* OwnerObject = nullptr;
    std::weak_ptr<void> OwnerLife;  // expired once the owner is gone
    RoutineWaitKind Kind = RoutineWaitKind::NextFrame;
    double Remaining = 0.0;         // game seconds left
    double RealUntil = 0.0;         // real time at which a real-seconds wait ends
    double RealSince = 0.0;         // real time when it was last looked at
    const std::function<bool()>* Condition = nullptr; // lives in the waiting frame
    int64_t ParkedFrame = 0;        // frame in which the wait began
    uint64_t ParkedPass = 0;        // scheduler pass in which the wait began
    bool Running = false;           // inside resume() now
    bool StopRequested = false;     // stop once it next suspends
    bool Faulted = false;           // an exception escaped a frame
};

} // namespace Platform
