#include "platform/routine/Routine.h"

#include <exception>
#include <string>

#include "platform/log/Log.h"
#include "platform/routine/Routines.h"

namespace Platform {

void Routine::WaitAwaiter::await_suspend(Handle waiting) noexcept {
    Routines::Park(waiting.promise().State, Wait, waiting);
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& child = Child.promise();
    child.State = parent.promise().State;
    child.Continuation = parent;
    if (child.State) child.State->Leaf = Child;
    return Child;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& p = finished.promise();
    // A nested routine hands control back to the one awaiting it, unless an exception
    // stopped the whole chain (the scheduler then destroys it from the root).
    if (p.Continuation && !(p.State && p.State->Faulted)) {
        if (p.State) p.State->Leaf = p.Continuation;
        return p.Continuation;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Exception("Routine stopped by an exception: " + what);
    if (State) State->Faulted = true;
}

} // namespace Platform
