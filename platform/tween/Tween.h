#pragma once
// Tween: the pooled runtime object behind every tween and sequence: its timeline (delay,
// then loops of one duration), play state, ease, callbacks, id, target and link. Game
// code never keeps one: Tweens hands out TweenHandle/SequenceHandle values that find it
// through a generation-checked key. Subclasses say what one moment of a loop looks like
// (ValueTween: a value or a transform; Sequence: its nested tweens and callbacks).
//
// Callbacks may do anything, including killing or restarting this or any tween and
// creating new ones: every move re-checks a move counter after each callback and stops
// when a callback moved, paused or killed the tween, and killed tweens are recycled only
// once no callback is running (TweenManager).
#include <array>
#include <cstdint>
#include <functional>
#include <limits>

#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTypes.h"

namespace Platform {

class SceneObject;
class Sequence;
class TweenManager;

class Tween {
public:
    using Callback = std::function<void()>;
    using EaseFunction = std::function<float(float)>;
    enum class CallbackKind : uint8_t { Start, Play, Update, Pause, StepComplete, Complete, Kill, Count };

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    bool IsSequence() const { return _isSequence; }
    bool IsKilled() const { return _killed; }
    bool IsNested() const { return _parent != nullptr; }

    // Settings. Those that change the timeline's length refuse (with a warning) on a tween
    // already inside a sequence, whose place in it was laid out when it was added.
    void SetId(int id) { _id = id; }
    int Id() const { return _id; }
    void SetTarget(const void* target) { _target = target; }
    const void* Target() const { return _target; }
    void SetLink(SceneObject* object, bool pauseWhileInactive);
    void SetDelay(float seconds);
    void SetLoops(int loops, LoopType type);
    void SetEase(Ease ease, float parameter, float period);
    void SetEase(EaseFunction curve);
    void SetRelative(bool relative);
    void SetSpeedBased(bool speedBased);
    void SetIgnoreTimeScale(bool ignore) { _ignoreTimeScale = ignore; }
    bool IgnoresTimeScale() const { return _ignoreTimeScale; }
    void SetAutoKill(bool autoKill) { _autoKill = autoKill; }
    void SetCallback(CallbackKind kind, Callback callback);

    // Control of a top-level tween (nested ones follow their sequence; these warn).
    void Play();
    void Pause();
    void Restart(bool includeDelay);
    void Complete();
    void Kill(bool complete);
    void Goto(double time, bool andPlay);
    // One frame: moves the timeline on by seconds (the manager calls it).
    void Advance(double seconds);

    bool IsPlaying() const;
    bool IsComplete() const { return _completed; }
    double Elapsed(bool includeLoops) const;
    double Duration(bool includeLoops) const;
    double Delay() const { return _delay; }
    int Loops() const { return _loops; }
    int CompletedLoops() const { return _completedLoops; }

protected:
    friend class Sequence;
    friend class TweenManager;

    explicit Tween(bool isSequence);

    struct LoopPoint {
        int64_t Loop = 0;
        double Position = 0.0; // seconds into that loop
    };

    // Moves the timeline (delay included) to target, rendering and, when fire is set,
    // calling the callbacks crossed on the way. Forward moves start, step and complete
    // the tween; backward moves only render (and un-fire start/complete).
    void MoveTo(double target, bool fire);
    // Back to the start without callbacks; shows the start when values were taken.
    virtual void Rewind();
    // Reads the start values when the tween first starts (after its delay).
    virtual void Capture() {}
    // Shows the moment position seconds into loop (the value, or the nested items).
    virtual void Render(int64_t loop, double position, bool fire) = 0;
    // A new loop begins (after loop - 1 completed).
    virtual void BeginLoop(int64_t loop) {}
    // The object this tween writes to is gone.
    virtual bool OwnerGone() const { return false; }
    // Called once when killed, before OnKill.
    virtual void OnKilled() {}
    // Back to a blank pooled object.
    virtual void ResetContent() {}
    virtual bool CanTakeSpeedBased() const { return false; }
    virtual void SpeedBasedAfterCapture() {}

    float EaseValue(float t) const;
    LoopPoint PointAt(double time) const;
    double FullDuration() const;
    int64_t EffectiveLoops() const; // -1: endless
    void ResetTimeline();
    void Call(CallbackKind kind);
    bool Fire(CallbackKind kind, uint32_t epoch); // Call; false when the callback moved the tween
    bool Editable(const char* what) const;        // the timeline may still be laid out
    bool LinkGone() const;                        // the link or the written object is destroyed
    bool DiesForItsObject();                      // kills a top-level tween whose object is gone
    void KillSilently();                          // for the manager's reset: no callbacks
    void ResetForPool();

    // Configuration.
    double _delay = 0.0;
    double _duration = 0.0;     // one loop (for speed-based tweens: the speed until started)
    int _loops = 1;             // -1: endless
    int _configuredLoops = 1;   // Complete() on an endless tween ends it at the current loop
    LoopType _loopType = LoopType::Restart;
    Ease _ease = Easing::Default;
    float _easeParameter = std::numeric_limits<float>::quiet_NaN(); // NaN: the ease's default
    float _easePeriod = 0.f;
    EaseFunction _customEase;
    int _id = NoTweenId;
    const void* _target = nullptr;
    Ref<SceneObject> _link;
    bool _hasLink = false;
    bool _pauseWhileInactive = false;
    bool _autoKill = true;
    bool _ignoreTimeScale = false;
    bool _relative = false;
    bool _speedBased = false;
    static constexpr size_t CallbackCount = static_cast<size_t>(CallbackKind::Count);
    std::array<Callback, CallbackCount> _callbacks;
    // A callback replaced while it runs is swapped in when it returns: the running closure
    // may live inside the std::function's own storage.
    std::array<Callback, CallbackCount> _pendingCallbacks;
    std::array<int, CallbackCount> _running{};
    uint32_t _pendingMask = 0;

    // State.
    double _elapsed = 0.0;      // seconds into the timeline, delay included
    int _completedLoops = 0;
    uint32_t _epoch = 0;        // grows with every move, pause and kill
    bool _playing = true;
    bool _startFired = false;
    bool _captured = false;     // start values taken
    bool _rendered = false;
    bool _completed = false;
    bool _killed = false;
    bool _completing = false;        // inside Complete()
    bool _killAfterComplete = false; // Kill(true) asked while completing
    mutable bool _easeRunning = false;
    Sequence* _parent = nullptr;

    const bool _isSequence;
    uint32_t _slot = 0;         // pool slot, for the manager
};

} // namespace Platform
