#pragma once
// Routine: the return type of a function that waits (a C++20 coroutine). Its body runs
// once it is started with Routines::Start, up to its first co_await, and carries on in
// the frame loop when the wait is over:
//   Routine Blink(Renderer* r, int times) {
//       for (int i = 0; i < times; ++i) {
//           r->SetVisible(false);
//           co_await WaitSeconds(0.1f);
//           r->SetVisible(true);
//           co_await WaitSeconds(0.1f);
//       }
//   }
//   Routines::Start(this, Blink(renderer, 3));
// Inside a routine only RoutineWait values (WaitSeconds, NextFrame, ...) and other
// routines can be awaited; `co_await Other(...)` runs Other to its end first (it shares
// the owner of the routine that awaits it). A Routine that is never started is dropped
// without its body running.
// Parameters are copied into the routine, references are not: pass values or Refs, and
// do not make a routine from a lambda with captures (the captures die with the lambda).
#include <coroutine>
#include <utility>

#include "platform/routine/RoutineState.h"
#include "platform/routine/RoutineWait.h"

namespace Platform {

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // Suspends the routine until its wait is over (the scheduler resumes it).
    struct WaitAwaiter {
        RoutineWait Wait;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle waiting) noexcept;
        void await_resume() const noexcept {}
    };
    // Runs a nested routine to its end, then continues the one that awaited it.
    struct NestedAwaiter {
        Handle Child;
        explicit NestedAwaiter(Handle child) : Child(child) {}
        NestedAwaiter(const NestedAwaiter&) = delete;
        NestedAwaiter& operator=(const NestedAwaiter&) = delete;
        ~NestedAwaiter() {
            if (Child) Child.destroy();
        }
        bool await_ready() const noexcept { return !Child || Child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    // At the end of a nested routine: back to the one that awaited it.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* State = nullptr;       // set when started (or awaited by a started routine)
        std::coroutine_handle<> Continuation; // the routine awaiting this one, if nested

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;

        WaitAwaiter await_transform(RoutineWait wait) noexcept { return WaitAwaiter{std::move(wait)}; }
        NestedAwaiter await_transform(Routine&& nested) noexcept { return NestedAwaiter(nested.Take()); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // True while it holds a body that has not been started.
    bool IsValid() const { return static_cast<bool>(_handle); }

private:
    friend class Routines;
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle Take() { return std::exchange(_handle, {}); }
    void Reset() {
        if (_handle) std::exchange(_handle, {}).destroy();
    }

    Handle _handle;
};

} // namespace Platform
