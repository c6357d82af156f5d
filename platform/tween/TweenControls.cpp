/*
 * Turns each call on a handle into a call on the pooled Tween behind it. A call first looks its
 * key up, then forwards to the Tween when one is found; with a stale key, setters change nothing
 * and queries return a fixed value. Setters return a copy of the handle either way, so a chain
 * keeps going after its tween has died. Control calls also open a TweenManager::Scope before the
 * lookup, because they can run game callbacks that kill tweens.
 */
#include "platform/tween/TweenControls.h"

#include <limits>

#include "platform/log/Log.h"
#include "platform/tween/SequenceHandle.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenManager.h"

namespace Platform {

// Looked up afresh in every method. A Tween pointer must not be kept between calls, since the pool
// can hand the same object to another tween.
template <typename Self> Tween* TweenControls<Self>::Resolve() const { return TweenManager::Resolve(_key); }

template <typename Self> Self TweenControls<Self>::SetId(int id) {
    if (Tween* t = Resolve()) t->SetId(id);
    return Me();
}

template <typename Self> Self TweenControls<Self>::SetTarget(const void* target) {
    if (Tween* t = Resolve()) t->SetTarget(target);
    return Me();
}

template <typename Self> Self TweenControls<Self>::SetLink(SceneObject* object, bool pauseWhileInactive) {
    if (Tween* t = Resolve()) t->SetLink(object, pauseWhileInactive);
    return Me();
}

template <typename Self> Self TweenControls<Self>::SetDelay(float seconds) {
    if (Tween* t = Resolve()) t->SetDelay(seconds);
    return Me();
}

template <typename Self> Self TweenControls<Self>::SetLoops(int loops, LoopType type) {
    if (Tween* t = Resolve()) t->SetLoops(loops, type);
    return Me();
}

// NaN stands for the ease's own default parameter. A plain number such as 0 could not, because it
// is a value a caller may want to pass.
template <typename Self> Self TweenControls<Self>::SetEase(Ease ease) {
    if (Tween* t = Resolve()) t->SetEase(ease, std::numeric_limits<float>::quiet_NaN(), 0.f);
    return Me();
}

template <typename Self> Self TweenControls<Self>::SetEase(Ease ease, float parameter, float period) {
    if (Tween* t = Resolve()) t->SetEase(ease, parameter, period);
    return Me();
}

// The curve is moved on, so nothing it captured is copied. When the key is stale it is simply
// destroyed with the argument.
template <typename Self> Self TweenControls<Self>::SetEase(std::function<float(float)> curve) {
    if (Tween* t = Resolve()) t->SetEase(std::move(curve));
    return Me();
}

template <typename Self> Self TweenControls<Self>::SetRelative(bool relative) {
    if (Tween* t = Resolve()) t->SetRelative(relative);
    return Me();
}

template <typename Self> Self TweenControls<Self>::SetSpeedBased(bool speedBased) {
    if (Tween* t = Resolve()) t->SetSpeedBased(speedBased);
    return Me();
}

// Only sets a flag. The manager reads it each frame to choose between the two deltas, so a change
// applies from the tween's next Advance. It has no effect on a nested tween, which the manager
// skips.
template <typename Self> Self TweenControls<Self>::SetUpdate(bool ignoreTimeScale) {
    if (Tween* t = Resolve()) t->SetIgnoreTimeScale(ignoreTimeScale);
    return Me();
}

template <typename Self> Self TweenControls<Self>::SetAutoKill(bool autoKill) {
    if (Tween* t = Resolve()) t->SetAutoKill(autoKill);
    return Me();
}

// Each of the On... setters fills the one slot of its kind, so a second OnStart replaces the first
// instead of adding to it.
template <typename Self> Self TweenControls<Self>::OnStart(Callback callback) {
    if (Tween* t = Resolve()) t->SetCallback(Tween::CallbackKind::Start, std::move(callback));
    return Me();
}
template <typename Self> Self TweenControls<Self>::OnPlay(Callback callback) {
    if (Tween* t = Resolve()) t->SetCallback(Tween::CallbackKind::Play, std::move(callback));
    return Me();
}
template <typename Self> Self TweenControls<Self>::OnUpdate(Callback callback) {
    if (Tween* t = Resolve()) t->SetCallback(Tween::CallbackKind::Update, std::move(callback));
    return Me();
}
template <typename Self> Self TweenControls<Self>::OnPause(Callback callback) {
    if (Tween* t = Resolve()) t->SetCallback(Tween::CallbackKind::Pause, std::move(callback));
    return Me();
}
template <typename Self> Self TweenControls<Self>::OnStepComplete(Callback callback) {
    if (Tween* t = Resolve()) t->SetCallback(Tween::CallbackKind::StepComplete, std::move(callback));
    return Me();
}
template <typename Self> Self TweenControls<Self>::OnComplete(Callback callback) {
    if (Tween* t = Resolve()) t->SetCallback(Tween::CallbackKind::Complete, std::move(callback));
    return Me();
}
template <typename Self> Self TweenControls<Self>::OnKill(Callback callback) {
    if (Tween* t = Resolve()) t->SetCallback(Tween::CallbackKind::Kill, std::move(callback));
    return Me();
}

// The Scope must come before the lookup: while it is open no killed tween is recycled, so t stays
// a valid object even if a callback kills it. The returned copy is made before the Scope closes,
// so it is complete before any recycling starts.
template <typename Self> Self TweenControls<Self>::Play() {
    TweenManager::Scope scope;
    if (Tween* t = Resolve()) t->Play();
    return Me();
}

template <typename Self> Self TweenControls<Self>::Pause() {
    TweenManager::Scope scope;
    if (Tween* t = Resolve()) t->Pause();
    return Me();
}

template <typename Self> Self TweenControls<Self>::Restart(bool includeDelay) {
    TweenManager::Scope scope;
    if (Tween* t = Resolve()) t->Restart(includeDelay);
    return Me();
}

template <typename Self> void TweenControls<Self>::Complete() {
    TweenManager::Scope scope;
    if (Tween* t = Resolve()) t->Complete();
}

// A nested tween still resolves through its own handle, so it has to be turned away here; killing
// it alone would leave its sequence holding a dead item.
template <typename Self> void TweenControls<Self>::Kill(bool complete) {
    TweenManager::Scope scope;
    if (Tween* t = Resolve()) {
        if (t->IsNested()) {
            Log::Warning("Tween: a tween inside a sequence dies with its sequence; kill the sequence instead");
            return;
        }
        t->Kill(complete);
    }
}

template <typename Self> Self TweenControls<Self>::Goto(float time, bool andPlay) {
    TweenManager::Scope scope;
    if (Tween* t = Resolve()) t->Goto(time, andPlay);
    return Me();
}

template <typename Self> bool TweenControls<Self>::IsActive() const { return Resolve() != nullptr; }

template <typename Self> bool TweenControls<Self>::IsPlaying() const {
    const Tween* t = Resolve();
    return t != nullptr && t->IsPlaying();
}

// A tween that auto-kills answers false once it has died, although it did finish. To poll for
// completion, turn auto-kill off first.
template <typename Self> bool TweenControls<Self>::IsComplete() const {
    const Tween* t = Resolve();
    return t != nullptr && t->IsComplete();
}

// The tween counts in double and the result is narrowed to float. Past 16384 seconds neighbouring
// float values lie about 0.002 s apart, so small differences between two readings get lost.
template <typename Self> float TweenControls<Self>::Elapsed(bool includeLoops) const {
    const Tween* t = Resolve();
    return t != nullptr ? static_cast<float>(t->Elapsed(includeLoops)) : 0.f;
}

// Infinity from an endless tween survives the cast. A result of 0 can mean a dead tween as well as
// one of no length; IsActive tells them apart.
template <typename Self> float TweenControls<Self>::Duration(bool includeLoops) const {
    const Tween* t = Resolve();
    return t != nullptr ? static_cast<float>(t->Duration(includeLoops)) : 0.f;
}

template <typename Self> float TweenControls<Self>::Delay() const {
    const Tween* t = Resolve();
    return t != nullptr ? static_cast<float>(t->Delay()) : 0.f;
}

// 0 means there is no tween here, while -1 means an endless one.
template <typename Self> int TweenControls<Self>::Loops() const {
    const Tween* t = Resolve();
    return t != nullptr ? t->Loops() : 0;
}

template <typename Self> int TweenControls<Self>::CompletedLoops() const {
    const Tween* t = Resolve();
    return t != nullptr ? t->CompletedLoops() : 0;
}

template <typename Self> int TweenControls<Self>::Id() const {
    const Tween* t = Resolve();
    return t != nullptr ? t->Id() : NoTweenId;
}

// The method bodies exist only in this source file, so other files link against these two
// instantiations. Another handle type needs its own line here, with its full definition included,
// since the methods return it by value.
template class TweenControls<TweenHandle>;
template class TweenControls<SequenceHandle>;

} // namespace Platform
