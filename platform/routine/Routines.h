#pragma once
// Routines: runs routines (see Routine.h) for scene components and objects.
//
// Start(owner, routine) runs the routine's body at once up to its first co_await and
// returns a handle. The routine belongs to its owner:
//   - a Component owner: the routine stops when the component is destroyed (or its
//     object is), when it is disabled, or when its object stops being active in the
//     hierarchy;
//   - a SceneObject owner: it stops when the object (or a parent) is destroyed or when
//     the object stops being active in the hierarchy.
// A stopped routine is never resumed again: its frame is destroyed (locals' destructors
// run) and the code after its wait never runs. Owners are checked each time the
// scheduler runs (the Frame and EndOfFrame phases) and just before every resume, so
// the owner is alive and active whenever a routine carries on. Destroy() requests
// count at once, so routines of an object destroyed during a frame are stopped in that
// frame's EndOfFrame phase, before the object is freed. An owner disabled and enabled
// again between two checks keeps its routines; call StopAll(this) in OnDisable to be
// strict. Re-enabling an owner does not restart stopped routines.
//
// After any wait the world may have changed (the owner moved, other objects gone):
// re-check what the routine relies on; only the owner is guaranteed.
//
// Waits end in the frame loop's phases: seconds, real seconds, next frame and the
// WaitUntil/WaitWhile conditions in the Frame phase (after the components' OnFrame),
// EndOfFrame waits in the EndOfFrame phase (after LateFrame and Render). The two hooks
// are added on the first Start, or earlier by Install(). A routine that just waits costs
// no allocation per frame; starting one allocates its frame.
//
// Stop() of a routine that is running now (a routine stopping itself) takes effect when
// it next waits. Starting on an owner that is not active and enabled (a component in
// OnCreate, a disabled one, a template) is an error line and starts nothing: start
// routines from OnEnable, OnStart or later.
//
// Waiting for a web reply (HttpRequest::IsDone() is true once the reply was delivered):
//   Routine FetchNews(Ref<NewsPanel> panel) {
//       std::shared_ptr<HttpRequest> request = HttpClient::Get(NewsUrl, 10.0);
//       co_await WaitFor([request] { return request->IsDone(); });
//       if (panel && request->Result().Ok()) panel->Show(request->Result().Body);
//   }
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/routine/Routine.h"
#include "platform/routine/RoutineHandle.h"
#include "platform/routine/RoutineWait.h"

namespace Platform {

class Component;
class SceneObject;

class Routines {
public:
    static constexpr int FrameHookOrder = 100;
    static constexpr int EndOfFrameHookOrder = -100; // before the settings store's write

    static RoutineHandle Start(Component* owner, Routine routine);
    static RoutineHandle Start(SceneObject* owner, Routine routine);
    // Stops one routine; an empty, finished or unknown handle does nothing.
    static void Stop(RoutineHandle handle);
    // Stops every routine of the owner.
    static void StopAll(const Component* owner);
    static void StopAll(const SceneObject* owner);
    // True until the routine has finished or been stopped.
    static bool IsRunning(RoutineHandle handle);
    static size_t RunningCount();
    static size_t RunningCount(const Component* owner);

    // Adds the Frame and EndOfFrame hooks to the frame loop (once; later calls do nothing).
    static void Install();
    // Stops and drops every routine (the hooks stay).
    static void ResetForTests();

private:
    friend class Routine;

    static RoutineHandle Launch(Component* component, SceneObject* object, std::weak_ptr<void> life,
                                Routine routine);
    static void Park(RoutineState* state, const RoutineWait& wait, std::coroutine_handle<> leaf);
    static void Tick(bool endOfFrame);
    static void Resume(RoutineState& state);
    static void Finish(RoutineState& state);
    static void RequestStop(RoutineState& state);
    static bool OwnerAlive(const RoutineState& state);
    static bool WaitOver(RoutineState& state, bool endOfFrame, int64_t frame, uint64_t pass);
    static void Compact();
};

} // namespace Platform
