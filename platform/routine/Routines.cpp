/*
 * Runs started routines from two frame-loop hooks, one in the Frame phase and one at EndOfFrame.
 * Launch records the coroutine in an entry and runs it to its first wait, Park notes in the entry
 * what it waits for, and Tick checks that wait and resumes the innermost frame. Finish destroys
 * the coroutine frames but leaves the entry in the list until Compact erases it. Everything shares
 * one SchedulerState without locking, so calls must stay on one thread.
 */
#include "platform/routine/Routines.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace Platform {
namespace {

// A seconds wait may end this much early, so that frame times that add up to the wait
// only with float rounding still end it on time.
constexpr double TimeTolerance = 1e-5;

// Entries are held by pointer because promises and callers up the stack keep raw RoutineState
// addresses, which must survive growth of the vector.
struct SchedulerState {
    std::vector<std::unique_ptr<RoutineState>> Entries;
    uint64_t NextId = 0;
    uint64_t Pass = 0;
    int Depth = 0; // > 0 while an entry may be in use further up the stack
    bool Installed = false;
};

SchedulerState& S() {
    static SchedulerState state;
    return state;
}

// Entries must not be dropped while one may be in use further up the stack.
struct DepthGuard {
    DepthGuard() { ++S().Depth; }
    ~DepthGuard() { --S().Depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

// A destroyed ancestor counts as well, even when the object itself is not marked.
bool DestroyRequested(const SceneObject* object) {
    for (const SceneObject* o = object; o != nullptr; o = o->Parent())
        if (o->IsDestroyed()) return true;
    return false;
}

bool ComponentRunning(const Component* c) {
    return c->IsActiveAndEnabled() && !c->IsDestroyed() && !DestroyRequested(&c->Object());
}

bool ObjectRunning(const SceneObject* o) { return o->ActiveInHierarchy() && !DestroyRequested(o); }

RoutineState* FindEntry(RoutineHandle handle) {
    if (!handle.IsValid()) return nullptr;
    for (auto& e : S().Entries)
        if (e->Id == handle.Id) return e.get();
    return nullptr;
}

} // namespace

void Routines::Install() {
    SchedulerState& s = S();
    // Each Launch calls this; a second pair of hooks would tick every routine twice a frame.
    if (s.Installed) return;
    s.Installed = true;
    FrameLoop::AddHook(LoopPhase::Frame, FrameHookOrder, [] { Tick(false); });
    FrameLoop::AddHook(LoopPhase::EndOfFrame, EndOfFrameHookOrder, [] { Tick(true); });
}

RoutineHandle Routines::Start(Component* owner, Routine routine) {
    if (owner == nullptr) {
        Log::Error("Routine not started: it has no owner");
        return {};
    }
    std::weak_ptr<void> life = owner->LifeToken();
    // On refusal the routine parameter is destroyed on return, which frees its frame without
    // running the body.
    if (life.expired() || !ComponentRunning(owner)) {
        Log::Error("Routine not started: its owner " + owner->TypeName() + " is not active and enabled");
        return {};
    }
    return Launch(owner, nullptr, std::move(life), std::move(routine));
}

RoutineHandle Routines::Start(SceneObject* owner, Routine routine) {
    if (owner == nullptr) {
        Log::Error("Routine not started: it has no owner");
        return {};
    }
    std::weak_ptr<void> life = owner->LifeToken();
    if (life.expired() || !ObjectRunning(owner)) {
        Log::Error("Routine not started: its owner object " + owner->Name() + " is not active");
        return {};
    }
    return Launch(nullptr, owner, std::move(life), std::move(routine));
}

RoutineHandle Routines::Launch(Component* component, SceneObject* object, std::weak_ptr<void> life,
                               Routine routine) {
    // From here the frame belongs to the entry rather than the Routine object, and Finish is what
    // destroys it.
    Routine::Handle frame = routine.Take();
    if (!frame) {
        Log::Error("Routine not started: it has no body (already started or moved from)");
        return {};
    }
    Install();
    SchedulerState& s = S();
    // A Start made from inside a running routine arrives with Depth above 0 and leaves dead
    // entries for a later Compact.
    if (s.Depth == 0) Compact();
    auto entry = std::make_unique<RoutineState>();
    RoutineState* state = entry.get();
    state->Id = ++s.NextId;
    state->Root = frame;
    state->Leaf = frame;
    state->OwnerComponent = component;
    state->OwnerObject = object;
    state->OwnerLife = std::move(life);
    // Must be set before Resume: Park, nested routines and the exception handler all reach the
    // entry through the promise.
    frame.promise().State = state;
    s.Entries.push_back(std::move(entry));
    const RoutineHandle handle{state->Id};
    // The body runs here up to its first wait, so a routine without one has already finished when
    // its handle is returned.
    Resume(*state);
    return handle;
}

void Routines::Park(RoutineState* state, const RoutineWait& wait, std::coroutine_handle<> leaf) {
    if (state == nullptr) return; // cannot happen: only started routines run
    state->Leaf = leaf;
    state->Kind = wait.Kind();
    state->ParkedFrame = Time::FrameCount();
    state->ParkedPass = S().Pass;
    // Points into the awaiter inside the suspended frame, so it is valid only until that frame is
    // resumed or destroyed; Finish clears it.
    state->Condition = &wait.Condition();
    double seconds = wait.Seconds();
    if (std::isnan(seconds) || seconds < 0.0) seconds = 0.0;
    state->Remaining = seconds;
    state->RealSince = Time::RealtimeSinceStartup();
    state->RealUntil = state->RealSince + seconds;
}

void Routines::Resume(RoutineState& state) {
    {
        DepthGuard guard;
        // While this is set, a stop asked for by the body itself is only flagged, since a
        // coroutine frame must not be destroyed while it executes.
        state.Running = true;
        state.Leaf.resume();
        state.Running = false;
    }
    // Control is back because the routine parked or ended. After an exception in a nested routine
    // the root is not done, so Faulted is what ends the chain here.
    if (state.Root && (state.Root.done() || state.StopRequested || state.Faulted)) Finish(state);
}

void Routines::Finish(RoutineState& state) {
    if (!state.Root || state.Running) return;
    // Destructors in the frame may start routines. Without the guard, the Compact in Launch could
    // erase this very entry, whose Root is already empty.
    DepthGuard guard;
    // Cleared first: destructors in the frame may call back into the scheduler.
    std::coroutine_handle<> root = std::exchange(state.Root, {});
    state.Leaf = {};
    state.Condition = nullptr;
    root.destroy(); // nested frames go with it
}

void Routines::RequestStop(RoutineState& state) {
    if (!state.Root) return;
    if (state.Running)
        state.StopRequested = true;
    else
        Finish(state);
}

bool Routines::OwnerAlive(const RoutineState& state) {
    // Checked before the raw owner pointers are used, as they dangle once the owner is gone.
    if (state.OwnerLife.expired()) return false;
    if (state.OwnerComponent) return ComponentRunning(state.OwnerComponent);
    if (state.OwnerObject) return ObjectRunning(state.OwnerObject);
    return false;
}

bool Routines::WaitOver(RoutineState& state, bool endOfFrame, int64_t frame, uint64_t pass) {
    // Compares passes, not frames, so a wait can end in the frame it began in. Parked in Frame
    // pass 7, a routine resumes in EndOfFrame pass 8; if it then awaits EndOfFrame again, it is
    // parked in 8 and waits for pass 10.
    if (endOfFrame) return state.Kind == RoutineWaitKind::EndOfFrame && state.ParkedPass < pass;
    // Not in the frame in which the wait began ("!=" rather than "<": the clock may have
    // been reset to the start since).
    if (state.Kind == RoutineWaitKind::EndOfFrame || state.ParkedFrame == frame) return false;
    switch (state.Kind) {
        case RoutineWaitKind::NextFrame:
            return true;
        case RoutineWaitKind::Seconds:
            // Counted down once per Frame pass: 0.05 s at a delta of 0.02 leaves 0.03, 0.01, then
            // -0.01, and ends on the third frame.
            state.Remaining -= Time::Delta();
            return state.Remaining <= TimeTolerance;
        case RoutineWaitKind::RealSeconds: {
            const double now = Time::RealtimeSinceStartup();
            // With RealSince 100 and RealUntil 102, a clock that now reads 0 moves RealUntil to 2,
            // so two seconds remain.
            if (now < state.RealSince) { // the clock was reset: keep the time still to wait
                state.RealUntil -= state.RealSince - now;
            }
            state.RealSince = now;
            return now >= state.RealUntil - TimeTolerance;
        }
        case RoutineWaitKind::Until:
        case RoutineWaitKind::While: {
            if (state.Condition == nullptr || !*state.Condition) return true;
            // Marked running: a condition that stops its own routine must not free the
            // frame that holds the condition while it runs.
            state.Running = true;
            const bool value = (*state.Condition)();
            state.Running = false;
            return state.Kind == RoutineWaitKind::Until ? value : !value;
        }
        case RoutineWaitKind::EndOfFrame:
            return false;
    }
    return false;
}

void Routines::Tick(bool endOfFrame) {
    SchedulerState& s = S();
    {
        DepthGuard guard;
        const uint64_t pass = ++s.Pass;
        const int64_t frame = Time::FrameCount();
        // Index loop over the count taken first: routines started now wait for the next pass.
        const size_t count = s.Entries.size();
        for (size_t i = 0; i < count && i < s.Entries.size(); ++i) {
            RoutineState& state = *s.Entries[i];
            // An empty Root marks an entry waiting for Compact; a running one cannot be resumed a
            // second time.
            if (!state.Root || state.Running) continue;
            // An owner found inactive, disabled or destroyed ends the routine rather than pausing
            // it, in either phase and whatever the wait.
            if (!OwnerAlive(state)) {
                Finish(state);
                continue;
            }
            const bool over = WaitOver(state, endOfFrame, frame, pass);
            // A condition may have stopped the routine or changed its owner.
            if (state.StopRequested) {
                Finish(state);
                continue;
            }
            if (!over || !state.Root) continue;
            if (!OwnerAlive(state)) {
                Finish(state);
                continue;
            }
            Resume(state);
        }
    }
    // Done after the guard is gone; a Tick nested in another call leaves the cleanup to a later
    // one.
    if (s.Depth == 0) Compact();
}

void Routines::Compact() {
    // Keeps the order of the remaining entries, so routines go on being visited in the order they
    // were started.
    std::erase_if(S().Entries, [](const std::unique_ptr<RoutineState>& e) { return !e->Root && !e->Running; });
}

void Routines::Stop(RoutineHandle handle) {
    if (RoutineState* state = FindEntry(handle)) RequestStop(*state);
}

void Routines::StopAll(const Component* owner) {
    if (owner == nullptr) return;
    SchedulerState& s = S();
    DepthGuard guard;
    // Indexed, with the size read again each time, because stopping runs destructors that may
    // start routines and reallocate the vector. The guard keeps entries from being erased, so the
    // indices hold.
    for (size_t i = 0; i < s.Entries.size(); ++i)
        if (s.Entries[i]->OwnerComponent == owner) RequestStop(*s.Entries[i]);
}

void Routines::StopAll(const SceneObject* owner) {
    if (owner == nullptr) return;
    SchedulerState& s = S();
    DepthGuard guard;
    for (size_t i = 0; i < s.Entries.size(); ++i)
        if (s.Entries[i]->OwnerObject == owner) RequestStop(*s.Entries[i]);
}

bool Routines::IsRunning(RoutineHandle handle) {
    const RoutineState* state = FindEntry(handle);
    // A routine that stopped itself counts as ended at once, though its body still runs to its
    // next suspension.
    return state != nullptr && state->Root && !state->StopRequested;
}

size_t Routines::RunningCount() {
    size_t n = 0;
    for (const auto& e : S().Entries)
        if (e->Root && !e->StopRequested) ++n;
    return n;
}

size_t Routines::RunningCount(const Component* owner) {
    size_t n = 0;
    for (const auto& e : S().Entries)
        if (e->Root && !e->StopRequested && e->OwnerComponent == owner) ++n;
    return n;
}

void Routines::ResetForTests() {
    SchedulerState& s = S();
    {
        DepthGuard guard;
        // NextId and the installed hooks are kept, so a handle from before the reset cannot match
        // a routine started after it.
        for (size_t i = 0; i < s.Entries.size(); ++i) RequestStop(*s.Entries[i]);
    }
    if (s.Depth == 0) Compact();
}

} // namespace Platform
