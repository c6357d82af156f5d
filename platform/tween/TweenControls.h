#pragma once
// TweenControls: what a handle can do to its tween or sequence; shared by TweenHandle and
// SequenceHandle (each setter returns the handle's own type, so calls chain). A handle is
// a generation-checked key: once its tween is killed (completed with auto-kill, killed,
// or its linked object destroyed) every call is a no-op and every query gives the
// "not there" answer, even after the pool has reused the object for another tween.
//
// Callbacks (stored once, called on the frame path without copying):
//   OnStart        the first time it starts playing after its delay (again after Restart)
//   OnPlay         right after OnStart, and when Play() resumes it from a pause
//   OnUpdate       every frame its value changes (after the value is written)
//   OnPause        when Pause() stops it
//   OnStepComplete at the end of every loop (the last one too, before OnComplete)
//   OnComplete     when it reaches its end, or Complete() sends it there
//   OnKill         exactly once, when it dies for any reason (after OnComplete)
// Tweens inside a sequence fire their own callbacks as the sequence plays them, but their
// play state, time (SetUpdate), delay and loops belong to the sequence: control calls on
// them warn and do nothing, they are not found by Tweens::Kill, KillTarget and the like,
// and a link only makes them stop writing once its object is gone (the sequence goes on).
#include <functional>

#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTypes.h"

namespace Platform {

class SceneObject;
class Tween;

template <typename Self>
class TweenControls {
public:
    using Callback = std::function<void()>;

    // ---- settings (before or while playing) ----
    Self SetId(int id);                       // for Tweens::Kill(id) and friends
    Self SetTarget(const void* target);       // for Tweens::KillTarget(target)
    template <typename T> Self SetTarget(const Ref<T>& target) { return SetTarget(static_cast<const void*>(target.Get())); }
    // Killed when the object is destroyed (checked every frame, so from the frame after
    // SceneObject::Destroy at the latest); with pauseWhileInactive it also holds still
    // while the object is inactive in the hierarchy (IsPlaying stays true meanwhile).
    Self SetLink(SceneObject* object, bool pauseWhileInactive = false);
    Self SetDelay(float seconds);             // before the first start; not on nested tweens
    // loops: -1 endless, 0 and 1 once. Not on nested tweens.
    Self SetLoops(int loops, LoopType type = LoopType::Restart);
    Self SetEase(Ease ease);
    // parameter: overshoot of Back eases, amplitude of Elastic ones; period: Elastic period.
    Self SetEase(Ease ease, float parameter, float period = 0.f);
    // Any function of t in [0, 1] (0 -> start, 1 -> end), e.g. a keyframed curve's Evaluate.
    Self SetEase(std::function<float(float)> curve);
    Self SetRelative(bool relative = true);   // end = start + value; before it starts
    // The duration given at creation is a speed in units (degrees) per second; the real
    // duration is worked out when the tween starts. Ignored inside sequences.
    Self SetSpeedBased(bool speedBased = true);
    Self SetUpdate(bool ignoreTimeScale);     // true: unscaled time, runs at time scale 0
    Self SetAutoKill(bool autoKill);          // false: stays after completing (can Restart)

    Self OnStart(Callback callback);
    Self OnPlay(Callback callback);
    Self OnUpdate(Callback callback);
    Self OnPause(Callback callback);
    Self OnStepComplete(Callback callback);
    Self OnComplete(Callback callback);
    Self OnKill(Callback callback);

    // ---- control (top-level tweens and sequences) ----
    Self Play();                              // resumes a paused tween (not a completed one)
    Self Pause();
    // Back to the start (values shown at once) and playing; OnStart fires again.
    Self Restart(bool includeDelay = true);
    void Complete();                          // to the end now; OnComplete (then OnKill if auto-kill)
    void Kill(bool complete = false);         // complete first when asked; OnKill always
    // To a time (delay not counted, loops counted) without firing callbacks; it pauses
    // unless andPlay. Reaching the end this way completes it on its next playing frame.
    Self Goto(float time, bool andPlay = false);

    // ---- state ----
    bool IsActive() const;                    // not killed
    bool IsPlaying() const;                   // active, not paused, not complete
    bool IsComplete() const;
    float Elapsed(bool includeLoops = true) const;  // seconds played, delay not counted
    // One loop, or all loops (infinity when endless); for speed-based tweens known once started.
    float Duration(bool includeLoops = true) const;
    float Delay() const;
    int Loops() const;
    int CompletedLoops() const;
    int Id() const;                           // NoTweenId when none or not active

    TweenKey Key() const { return _key; }
    bool operator==(const TweenControls& other) const { return _key == other._key; }

protected:
    TweenControls() = default;
    explicit TweenControls(TweenKey key) : _key(key) {}
    Tween* Resolve() const;
    Self Me() const { return static_cast<const Self&>(*this); }

    TweenKey _key;
};

} // namespace Platform
