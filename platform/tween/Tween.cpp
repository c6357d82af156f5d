/*
 * Runs one tween's timeline from a single elapsed time, delay included, out of which the loop and
 * position are worked out on each move. Advance, Complete and Goto all go through MoveTo, which
 * fires Start, reads the start values, renders the loops passed and fires the other callbacks.
 * Game code can run in the middle of this and move, pause or kill the tween, so such calls raise
 * _epoch, and a move that finds it changed returns at once. A killed tween is retired to the
 * manager, and ResetForPool clears it for its next use.
 */
#include "platform/tween/Tween.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenManager.h"

namespace Platform {
namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
// A single move never plays more loops than this one by one (an endless tween of a
// millisecond after a long stall); the loops before are skipped without callbacks.
constexpr int64_t MaximumLoopsPerMove = 1000;
constexpr double MaximumSeconds = 1e9;

// The result is finite whatever comes in: infinity is cut to the maximum as well.
double CleanSeconds(float seconds) {
    if (!(seconds > 0.f)) return 0.0; // negative and NaN
    return seconds < MaximumSeconds ? seconds : MaximumSeconds;
}

int SaturatedInt(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < 0) return 0;
    return static_cast<int>(v);
}

} // namespace

Tween::Tween(bool isSequence) : _isSequence(isSequence) {
    if (isSequence) _ease = Ease::Linear;
}

// ---- settings -------------------------------------------------------------------------

bool Tween::Editable(const char* what) const {
    // A nested tween's length was used to place the sequence's items, so changing its timing now
    // would leave that layout wrong.
    if (_parent != nullptr) {
        Log::Warning(std::string("Tween: ") + what + " cannot change on a tween inside a sequence");
        return false;
    }
    return true;
}

void Tween::SetLink(SceneObject* object, bool pauseWhileInactive) {
    _link = Ref<SceneObject>(object);
    // The flag tells a tween that was never linked from one whose object has gone, which an empty
    // reference alone cannot do.
    _hasLink = object != nullptr;
    _pauseWhileInactive = object != nullptr && pauseWhileInactive;
}

void Tween::SetDelay(float seconds) {
    if (!Editable("the delay")) return;
    if (_startFired) return; // already past it (a From tween has read its values, but not started)
    _delay = CleanSeconds(seconds);
}

void Tween::SetLoops(int loops, LoopType type) {
    if (!Editable("the loops")) return;
    _loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    // Complete may cut _loops on an endless tween; this copy lets ResetTimeline restore the count
    // asked for.
    _configuredLoops = _loops;
    _loopType = type;
}

void Tween::SetEase(Ease ease, float parameter, float period) {
    // Picking another ease leaves the stored function in place, so Custom can be picked again
    // later; with none stored it becomes Linear.
    if (ease == Ease::Custom && !_customEase) ease = Ease::Linear;
    _ease = ease;
    _easeParameter = parameter;
    _easePeriod = period;
}

void Tween::SetEase(EaseFunction curve) {
    // Assigning to a function object while it runs would destroy the callable being executed.
    if (_easeRunning) {
        Log::Warning("Tween: an ease function cannot replace itself while it runs");
        return;
    }
    if (!curve) {
        SetEase(Ease::Linear, std::numeric_limits<float>::quiet_NaN(), 0.f);
        return;
    }
    _customEase = std::move(curve);
    _ease = Ease::Custom;
}

void Tween::SetRelative(bool relative) {
    if (_captured) return; // the end was worked out already
    _relative = relative;
}

void Tween::SetSpeedBased(bool speedBased) {
    if (!Editable("speed-based timing")) return;
    // Compares with the value that would really be stored, so a repeated request cannot work out
    // the duration twice through SpeedBasedAfterCapture.
    if (_startFired || _speedBased == (speedBased && CanTakeSpeedBased())) return;
    if (_captured && !speedBased) return; // the duration was worked out already
    _speedBased = speedBased && CanTakeSpeedBased();
    if (_captured) SpeedBasedAfterCapture(); // a From tween knows its distance already
}

void Tween::SetCallback(CallbackKind kind, Callback callback) {
    const size_t k = static_cast<size_t>(kind);
    // A callback that replaces itself must not be overwritten while it runs. The new one waits,
    // the last one set wins, and Call installs it.
    if (_running[k] > 0) {
        _pendingCallbacks[k] = std::move(callback);
        _pendingMask |= 1u << k;
        return;
    }
    _callbacks[k] = std::move(callback);
}

// ---- queries --------------------------------------------------------------------------

bool Tween::IsPlaying() const {
    if (_killed) return false;
    const Tween* root = this;
    while (root->_parent != nullptr) root = root->_parent;
    return root->_playing && !root->_completed && !root->_killed;
}

int64_t Tween::EffectiveLoops() const {
    if (_loops < 0 && _duration <= 0.0) return 1; // an endless loop of no length plays once
    return _loops;
}

// The end of the timeline on the scale of _elapsed: a delay of 1 with 3 loops of 2 seconds gives
// 7.
double Tween::FullDuration() const {
    const int64_t loops = EffectiveLoops();
    if (_duration <= 0.0) return _delay;
    if (loops < 0) return Infinity;
    return _delay + _duration * static_cast<double>(loops);
}

// With delay 1, duration 2 and 3 loops, time 4 gives loop 1 at position 1. A boundary belongs to
// the loop that begins there, so time 3 gives loop 1 at 0, but the very end, time 7, stays in the
// last loop: loop 2 at 2.
Tween::LoopPoint Tween::PointAt(double time) const {
    const double play = time - _delay;
    const int64_t loops = EffectiveLoops();
    if (!(play > 0.0)) return {0, 0.0};
    if (_duration <= 0.0) return {loops - 1, 0.0};
    if (loops > 0 && play >= _duration * static_cast<double>(loops)) return {loops - 1, _duration};
    double whole = std::floor(play / _duration);
    if (whole > 9e15) whole = 9e15; // saturate instead of overflowing the loop counter
    if (!(whole >= 0.0)) whole = 0.0;
    int64_t loop = static_cast<int64_t>(whole);
    double position = play - whole * _duration;
    if (position < 0.0) position = 0.0;
    if (position > _duration) position = _duration;
    // The division can round up to the loop count although the check above did not see the end.
    if (loops > 0 && loop > loops - 1) return {loops - 1, _duration};
    return {loop, position};
}

double Tween::Elapsed(bool includeLoops) const {
    if (!includeLoops) return PointAt(_elapsed).Position;
    const double played = _elapsed - _delay;
    return played > 0.0 ? played : 0.0;
}

double Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return _duration;
    if (_duration <= 0.0) return 0.0;
    const int64_t loops = EffectiveLoops();
    return loops < 0 ? Infinity : _duration * static_cast<double>(loops);
}

float Tween::EaseValue(float t) const {
    if (_ease == Ease::Custom && _customEase) {
        _easeRunning = true;
        const float v = _customEase(t < 0.f ? 0.f : (t > 1.f ? 1.f : t));
        _easeRunning = false;
        // Overshoot passes through, but a NaN or infinity would spread into the rendered value, so
        // it counts as 0.
        return std::isfinite(v) ? v : 0.f;
    }
    return Easing::Evaluate(_ease, t, _easeParameter, _easePeriod);
}

bool Tween::LinkGone() const {
    if (_hasLink) {
        const SceneObject* o = _link.Get();
        if (o == nullptr || o->IsDestroyed()) return true;
    }
    return OwnerGone();
}

// ---- the timeline ---------------------------------------------------------------------

void Tween::Call(CallbackKind kind) {
    const size_t k = static_cast<size_t>(kind);
    if (!_callbacks[k]) return;
    // A count and not a flag, since a callback can set off its own kind again; a replacement has
    // to wait for the outermost run to return.
    ++_running[k];
    _callbacks[k]();
    if (--_running[k] == 0 && (_pendingMask & (1u << k)) != 0) {
        _pendingMask &= ~(1u << k);
        _callbacks[k] = std::move(_pendingCallbacks[k]);
        _pendingCallbacks[k] = nullptr;
    }
}

// False means that the callback killed, paused or moved the tween, and the caller must return
// without touching the timeline further.
bool Tween::Fire(CallbackKind kind, uint32_t epoch) {
    Call(kind);
    return _epoch == epoch && !_killed;
}

// Takes the timeline from _elapsed to target, in seconds with the delay included. When a callback
// moves the same tween again, the inner move takes a newer epoch and the outer one stops, so the
// latest request wins. With fire false the values are shown without callbacks.
void Tween::MoveTo(double target, bool fire) {
    if (_killed) return;
    if (!(target >= 0.0)) target = 0.0;
    const uint32_t epoch = ++_epoch;
    const double prev = _elapsed;
    const bool forward = target >= prev;

    // Start and Play come before Capture, so what a Start callback changes is still seen when the
    // start values are read. A silent move past the delay uses up Start too.
    if (forward && !_startFired && target >= _delay) {
        _startFired = true;
        if (fire && (!Fire(CallbackKind::Start, epoch) || !Fire(CallbackKind::Play, epoch))) return;
    }
    if (!_captured) {
        // Still in the delay, so just the clock moves. A From tween, which has read its values
        // early, skips this block and shows its start during the delay.
        if (target < _delay) {
            _elapsed = target;
            return;
        }
        _captured = true;
        Capture(); // may read values through game code
        if (_epoch != epoch || _killed) return;
    }

    // Worked out after Capture, because a speed-based tween may get its duration there.
    const double full = FullDuration();
    if (target > full) target = full;
    const bool atEnd = target >= full;
    // Nothing new to show, unless the tween stands at its end without being completed, as after
    // Goto: then the move must go on to fire Complete.
    if (target == prev && _rendered && !(atEnd && !_completed)) return;
    _elapsed = target;

    const LoopPoint from = PointAt(prev);
    const LoopPoint to = PointAt(target);
    if (forward) {
        int64_t loop = from.Loop;
        // Going from loop 0 to loop 5000, the walk starts at loop 4000, and BeginLoop prepares the
        // content for it.
        if (to.Loop - loop > MaximumLoopsPerMove) {
            loop = to.Loop - MaximumLoopsPerMove;
            BeginLoop(loop);
            if (_epoch != epoch || _killed) return;
        }
        // Each loop passed is shown at its very end before the next begins, so StepComplete sees
        // final values. From loop 0 to loop 2 this renders loops 0 and 1, and the call below
        // renders loop 2.
        while (loop < to.Loop) {
            _rendered = true;
            Render(loop, _duration, fire);
            if (_epoch != epoch || _killed) return;
            _completedLoops = SaturatedInt(loop + 1);
            if (fire && !Fire(CallbackKind::StepComplete, epoch)) return;
            ++loop;
            BeginLoop(loop);
            if (_epoch != epoch || _killed) return;
        }
    }
    _rendered = true;
    Render(to.Loop, to.Position, fire);
    if (_epoch != epoch || _killed) return;
    _completedLoops = atEnd ? SaturatedInt(EffectiveLoops()) : SaturatedInt(to.Loop);
    if (!forward) {
        if (!atEnd) _completed = false;
        // Back at or before the end of the delay, so Start may fire again on the way forward.
        if (target <= _delay) _startFired = false;
    }
    if (fire && !Fire(CallbackKind::Update, epoch)) return;

    // PointAt keeps the end inside the last loop, so the walk above does not pass it, and its
    // StepComplete fires here, before Complete. _completed is set first so that the callbacks find
    // the tween finished.
    if (atEnd && !_completed) {
        _completed = true;
        if (!fire) return;
        if (!Fire(CallbackKind::StepComplete, epoch)) return;
        if (!Fire(CallbackKind::Complete, epoch)) return;
        // A nested tween stays alive, since its sequence may play it again in another loop.
        if (_parent == nullptr && _autoKill) Kill(false);
    }
}

// Leaves _captured alone: a restarted tween plays from the start values it read first and does not
// read them again.
void Tween::ResetTimeline() {
    _elapsed = 0.0;
    _loops = _configuredLoops;
    _completedLoops = 0;
    _startFired = false;
    _completed = false;
}

void Tween::Rewind() {
    ResetTimeline();
    _rendered = false;
    if (_captured) {
        _rendered = true;
        Render(0, 0.0, false);
    }
}

void Tween::Advance(double seconds) {
    if (_killed || !_playing || _completed || _parent != nullptr) return;
    if (LinkGone()) {
        Kill(false);
        return;
    }
    if (_pauseWhileInactive) {
        const SceneObject* o = _link.Get();
        // _elapsed stands still meanwhile, so the tween goes on from the same point once the
        // object is active.
        if (o != nullptr && !o->ActiveInHierarchy()) return;
    }
    if (!(seconds > 0.0)) seconds = 0.0;
    MoveTo(_elapsed + seconds, true);
}

// ---- control --------------------------------------------------------------------------

void Tween::Play() {
    if (_killed || _playing || _completed || !Editable("the play state")) return;
    _playing = true;
    // During the delay nothing fires here; MoveTo fires Play together with Start.
    if (_startFired) Call(CallbackKind::Play);
}

void Tween::Pause() {
    if (_killed || !_playing || _completed || !Editable("the play state")) return;
    _playing = false;
    // Makes a move under way stop after the callback that paused the tween.
    ++_epoch;
    Call(CallbackKind::Pause);
}

bool Tween::DiesForItsObject() {
    if (_parent != nullptr || !LinkGone()) return false;
    Kill(false); // its object is gone: nothing may touch it, not even to finish
    return true;
}

void Tween::Restart(bool includeDelay) {
    if (_killed || !Editable("the play state") || DiesForItsObject()) return;
    const uint32_t epoch = ++_epoch;
    _playing = true;
    Rewind(); // shows the start values through game code
    if (_epoch != epoch || _killed) return;
    // Puts the clock at the end of the delay. Start and Play still fire on the next move, as
    // Rewind cleared _startFired.
    if (!includeDelay) _elapsed = _delay;
}

void Tween::Complete() {
    // A callback fired on the way to the end may ask again: the first request finishes.
    if (_killed || _completed || _completing || !Editable("the play state") || DiesForItsObject()) return;
    ++_epoch;
    if (_loops < 0) {
        // An endless tween ends at the end of the loop it is in.
        const int64_t loop = PointAt(_elapsed).Loop;
        // In loop 2 the count becomes 3, while _configuredLoops stays -1 for a later restart.
        _loops = SaturatedInt(loop + 1 > 0 ? loop + 1 : 1);
    }
    _completing = true;
    MoveTo(Infinity, true); // clamped to the end once the start values (and speed) are known
    _completing = false;
    // Checked even when a callback cut the move short, so that a kill asked for meanwhile still
    // happens.
    if (_killAfterComplete) {
        _killAfterComplete = false;
        Kill(false);
    }
}

// time leaves out the delay: with a delay of 1, a time of 2 sets the timeline to 3.
void Tween::Goto(double time, bool andPlay) {
    if (_killed || !Editable("the position") || DiesForItsObject()) return;
    if (!(time > 0.0)) time = 0.0;
    if (time > MaximumSeconds) time = MaximumSeconds;
    MoveTo(_delay + time, false);
    if (_killed) return;
    // Reaching the end this way completes the tween as it plays on (on its next frame).
    _completed = false;
    _playing = andPlay;
}

void Tween::Kill(bool complete) {
    if (_killed) return;
    if (complete && !_completed && _parent == nullptr && !LinkGone()) {
        if (_completing) {
            _killAfterComplete = true; // the completion under way ends with the kill
            return;
        }
        Complete();
        if (_killed) return; // completed and auto-killed
    }
    // The state is settled before any other code runs, so a Kill callback that calls Kill again
    // returns at once.
    _killed = true;
    _playing = false;
    ++_epoch;
    TweenManager::Retire(*this);
    OnKilled();
    Call(CallbackKind::Kill);
}

// Unlike Kill, this runs no Kill callback and skips OnKilled, so a sequence's children are left as
// they are.
void Tween::KillSilently() {
    if (_killed) return;
    _killed = true;
    _playing = false;
    ++_epoch;
    TweenManager::Retire(*this);
}

// Clearing the functions also releases whatever they hold. _epoch is not reset, so a number noted
// during an earlier use does not match again after reuse.
void Tween::ResetForPool() {
    ResetContent();
    _delay = 0.0;
    _duration = 0.0;
    _loops = _configuredLoops = 1;
    _loopType = LoopType::Restart;
    _ease = _isSequence ? Ease::Linear : Easing::Default;
    _easeParameter = std::numeric_limits<float>::quiet_NaN();
    _easePeriod = 0.f;
    _customEase = nullptr;
    _id = NoTweenId;
    _target = nullptr;
    _link.Reset();
    _hasLink = _pauseWhileInactive = false;
    _autoKill = true;
    _ignoreTimeScale = _relative = _speedBased = false;
    for (auto& c : _callbacks) c = nullptr;
    for (auto& c : _pendingCallbacks) c = nullptr;
    _running.fill(0);
    _pendingMask = 0;
    _completing = _killAfterComplete = _easeRunning = false;
    _elapsed = 0.0;
    _completedLoops = 0;
    _playing = true;
    _startFired = _captured = _rendered = _completed = false;
    _parent = nullptr;
    // _killed stays set until the manager hands the object out again.
}

} // namespace Platform
