#pragma once
// RoutineWait: what a routine waits for at a co_await (see Routines.h). Made by the
// free functions below:
//   co_await WaitSeconds(2.f);       // game time: runs under the time scale, stands still at 0
//   co_await WaitRealSeconds(2.f);   // real time: ignores the time scale (and pauses of it)
//   co_await NextFrame();            // the next frame's Frame phase
//   co_await EndOfFrame();           // this frame's EndOfFrame phase (after late hooks and drawing)
//   co_await WaitUntil([&] { return door->IsOpen(); });
//   co_await WaitWhile([&] { return fading; });
//   co_await WaitFor([request] { return request->IsDone(); });  // e.g. an HttpRequest
// Every wait lasts at least until the next check after the co_await: a routine never
// resumes in the same phase pass in which it began to wait. Conditions are checked once
// per frame, in the Frame phase. A seconds wait ends at the first frame whose time
// reaches it; zero, negative or NaN seconds end at the next frame, infinite ones never.
#include <functional>
#include <utility>

namespace Platform {

enum class RoutineWaitKind { Seconds, RealSeconds, NextFrame, EndOfFrame, Until, While };

class RoutineWait {
public:
    RoutineWait(RoutineWaitKind kind, double seconds, std::function<bool()> condition)
        : _kind(kind), _seconds(seconds), _condition(std::move(condition)) {}

    RoutineWaitKind Kind() const { return _kind; }
    double Seconds() const { return _seconds; }
    const std::function<bool()>& Condition() const { return _condition; }

private:
    RoutineWaitKind _kind;
    double _seconds;
    std::function<bool()> _condition;
};

inline RoutineWait WaitSeconds(float seconds) { return {RoutineWaitKind::Seconds, seconds, {}}; }
inline RoutineWait WaitRealSeconds(float seconds) { return {RoutineWaitKind::RealSeconds, seconds, {}}; }
inline RoutineWait NextFrame() { return {RoutineWaitKind::NextFrame, 0.0, {}}; }
inline RoutineWait EndOfFrame() { return {RoutineWaitKind::EndOfFrame, 0.0, {}}; }
// Resumes once condition() is true. An empty condition ends the wait at the next frame.
inline RoutineWait WaitUntil(std::function<bool()> condition) {
    return {RoutineWaitKind::Until, 0.0, std::move(condition)};
}
// Resumes once condition() is false. An empty condition ends the wait at the next frame.
inline RoutineWait WaitWhile(std::function<bool()> condition) {
    return {RoutineWaitKind::While, 0.0, std::move(condition)};
}
// Waits for something that reports when it is done (a web request, a loading job).
inline RoutineWait WaitFor(std::function<bool()> isDone) { return WaitUntil(std::move(isDone)); }

} // namespace Platform
