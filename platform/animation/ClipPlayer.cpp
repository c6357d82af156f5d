/*
 * Plays one clip at a time on an object: each frame moves the time on, fires the events passed and
 * writes the curves into transforms. Start sets up the playback state, and OnFrame calls Advance,
 * which walks the step pass by pass through FireEvents and Dispatch before Sample writes the pose.
 * Handlers run in the middle of that walk and may stop or restart the player, so Start and Stop
 * change _playId and the walk ends once its number is out of date. Parameters can scale a clip's
 * speed; the IK targets are only stored here, for use by others such as OnIkPass subscribers.
 */
#include "platform/animation/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/ClipEventReceiver.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace Platform {
namespace {

// A looping clip crosses at most this many passes in one step; the rest of a runaway
// step (a tiny clip at a huge speed) is dropped rather than freezing the frame.
constexpr int MaximumPassesPerStep = 1000;

float Component3(const Vector3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
void SetComponent3(Vector3& v, int axis, float value) {
    if (axis == 0) v.x = value;
    else if (axis == 1) v.y = value;
    else v.z = value;
}

// Relies on ClipProperty listing position, rotation and scale in runs of x, y, z. RotationY is 4:
// 4 / 3 = 1 picks the Euler angles and 4 % 3 = 1 picks y. Sample decodes it the same way, so
// reordering the enum breaks both.
float ReadProperty(const Transform& t, ClipProperty p) {
    const int axis = static_cast<int>(p) % 3;
    switch (static_cast<int>(p) / 3) {
    case 0: return Component3(t.LocalPosition(), axis);
    case 1: return Component3(t.LocalEulerAngles(), axis);
    default: return Component3(t.LocalScale(), axis);
    }
}

// Converting an out-of-range float to int is undefined, hence the tests first. In range it
// truncates towards zero: 3.9 gives 3 and -3.9 gives -3.
int SaturateInt(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.f) return 2147483647;
    if (v <= -2147483648.f) return -2147483647 - 1;
    return static_cast<int>(v);
}

} // namespace

// The clip objects are shared with the source, while parameters and IK targets are copied by
// value. Handlers, the current clip and the play position are not taken over, so the copy begins
// its own playback.
ClipPlayer::ClipPlayer(const ClipPlayer& other)
    : Component(other),
      PlayAutomatically(other.PlayAutomatically),
      DefaultClip(other.DefaultClip),
      UseUnscaledTime(other.UseUnscaledTime),
      _clips(other._clips),
      _parameters(other._parameters),
      _speed(other._speed) {
    for (int i = 0; i < 4; ++i) _ik[i] = other._ik[i];
}

void ClipPlayer::AddClip(std::shared_ptr<AnimationClip> clip) {
    if (!clip) return;
    for (auto& c : _clips)
        if (c->Name == clip->Name) {
            // Stopped because _clip would otherwise go on playing the replaced object, which is no
            // longer in the list.
            if (_clip == c) Stop();
            c = std::move(clip);
            return;
        }
    _clips.push_back(std::move(clip));
}

void ClipPlayer::RemoveClip(std::string_view name) {
    for (auto it = _clips.begin(); it != _clips.end(); ++it)
        if ((*it)->Name == name) {
            if (_clip == *it) {
                Stop();
                // Stop alone keeps _clip, so without the reset CurrentClipName would still report
                // the removed clip.
                _clip.reset();
            }
            _clips.erase(it);
            return;
        }
}

std::shared_ptr<AnimationClip> ClipPlayer::FindClip(std::string_view name) const {
    for (const auto& c : _clips)
        if (c->Name == name) return c;
    return nullptr;
}

// The raw pointer carries no ownership: it stays valid only while the clip list or another holder
// keeps the clip.
AnimationClip* ClipPlayer::GetClip(std::string_view name) const { return FindClip(name).get(); }

bool ClipPlayer::Play(std::string_view name) { return Start(name, 0.f); }

bool ClipPlayer::CrossFade(std::string_view name, float fadeSeconds) { return Start(name, fadeSeconds); }

// An unknown name returns false and leaves the current playback untouched. A known one starts from
// 0 even if that clip is already playing. No event fires and no curve is written until the next
// Advance.
bool ClipPlayer::Start(std::string_view name, float fadeSeconds) {
    std::shared_ptr<AnimationClip> clip = FindClip(name);
    if (!clip) {
        Log::Error("Clip player on " + Object().Name() + " has no clip named " + std::string(name));
        return false;
    }
    // Changing the number also ends an Advance further up the call stack when this is called from
    // one of its event handlers.
    ++_playId;
    _fadeDuration = std::isfinite(fadeSeconds) && fadeSeconds > 0.f ? fadeSeconds : 0.f;
    _fadeElapsed = 0.f;
    _fadeFrom.clear();
    if (_fadeDuration > 0.f) {
        // The pose at the call is where the new clip's values fade in from.
        for (const auto& curve : clip->Curves()) {
            Transform* t = Resolve(curve.Path);
            // One entry is stored per curve, even when its path finds no transform, because Sample
            // matches entries to curves by index.
            _fadeFrom.push_back(t ? ReadProperty(*t, curve.Property) : curve.Keys.Evaluate(0.f));
        }
    }
    _clip = std::move(clip);
    _playing = true;
    _time = 0.f;
    _passes = 0;
    // Makes the first step include its starting point; otherwise an event at time 0 would be
    // skipped as already passed.
    _atPassStart = true;
    // A copy, because a subscriber may start another clip or remove this one while the name is in
    // use.
    const std::string started = _clip->Name;
    OnClipStarted.Raise(started);
    return true;
}

// Leaves the pose, _time and _clip as they are, so CurrentClipName and NormalizedTime still answer
// afterwards. OnClipFinished is not raised.
void ClipPlayer::Stop() {
    ++_playId;
    _playing = false;
    _fadeDuration = 0.f;
    _fadeFrom.clear();
}

bool ClipPlayer::IsPlaying(std::string_view name) const { return _playing && _clip && _clip->Name == name; }

const std::string& ClipPlayer::CurrentClipName() const {
    static const std::string none;
    return _clip ? _clip->Name : none;
}

// The whole part counts completed passes and the rest is the position in the current one: 2 passes
// and 0.5 s into a 2 s clip give 2.25. A clip of length 0 gives 0 while playing and 1 afterwards,
// avoiding a division by zero.
float ClipPlayer::NormalizedTime() const {
    if (!_clip) return 0.f;
    const float length = _clip->Length();
    if (length <= 0.f) return _playing ? 0.f : 1.f;
    return static_cast<float>(_passes) + _time / length;
}

// Playback never runs backwards: the speed is held to 0 .. 1000, and infinity becomes 1000.
void ClipPlayer::SetSpeed(float speed) {
    if (!(speed > 0.f)) speed = 0.f; // negative and NaN
    _speed = std::min(speed, 1000.f);
}

// The product of player speed, clip speed and the optional parameter: 2 * 1.5 * 0.5 = 1.5.
// Parameters of other kinds count through their integer value, so a bool set to false holds the
// clip still. A product that is not finite gives 0, not the upper limit.
float ClipPlayer::EffectiveSpeed() const {
    if (!_clip) return _speed;
    float s = _speed * _clip->Speed;
    if (!_clip->SpeedParameter.empty()) {
        const Parameter* p = FindParameter(_clip->SpeedParameter);
        if (p) s *= p->Kind == ParameterKind::Float ? p->Value : static_cast<float>(p->IntValue);
    }
    if (!(s > 0.f) || !std::isfinite(s)) return 0.f;
    return std::min(s, 1000.f * 1000.f);
}

bool ClipPlayer::Aborted(uint64_t playId) const { return _playId != playId || !Enabled() || IsDestroyed(); }

// Example for a looping 1 s clip at 0.8 with a step of 0.5: end is 1.3, so events after 0.8 up to
// 1 fire, the pass count rises, and the remaining 0.3 runs as a new pass from 0, leaving _time at
// 0.3. A step of 0 still fires events due at the start and samples the pose.
void ClipPlayer::Advance(float seconds) {
    if (!_playing || !_clip) return;
    if (!(seconds > 0.f) || !std::isfinite(seconds)) seconds = 0.f;
    // Handlers may stop, restart or remove the clip, or destroy this player.
    std::shared_ptr<Component> keepSelf = weak_from_this().lock();
    std::shared_ptr<AnimationClip> clip = _clip;
    const uint64_t playId = _playId;
    const float length = clip->Length();
    float step = seconds * EffectiveSpeed();
    if (!std::isfinite(step)) step = 0.f;
    // The fade counts unscaled seconds, so the clip's speed does not shorten or lengthen it.
    if (_fadeDuration > 0.f) _fadeElapsed += seconds;

    float from = _time;
    bool includeFrom = _atPassStart;
    int passes = 0;
    while (true) {
        const float end = from + step;
        if (length > 0.f && end < length) {
            // Cleared before any handler runs: if a handler at time 0 disables the player, the
            // walk returns early, and the resumed step must not fire that event again.
            _atPassStart = false;
            if (!FireEvents(*clip, from, end, includeFrom, playId)) return;
            _time = end;
            break;
        }
        // This pass ends within the step.
        _atPassStart = false;
        if (!FireEvents(*clip, from, length, includeFrom, playId)) return;
        // A length of 0 ends here even for a looping clip, since its passes would never use up the
        // step.
        if (!clip->Loop || length <= 0.f) {
            _time = length;
            Sample(*clip, length);
            _playing = false;
            _fadeDuration = 0.f;
            const std::string finished = clip->Name;
            // Raised last, with the end pose written and _playing already false, so a subscriber
            // can start the next clip without its state being overwritten.
            OnClipFinished.Raise(finished);
            return;
        }
        ++_passes;
        // A step that ends exactly at the length carries on with 0 left, which still fires the
        // events at time 0 of the new pass.
        step = end - length;
        from = 0.f;
        includeFrom = true;
        _time = 0.f;
        _atPassStart = true;
        // At the limit the time stays at 0 with _atPassStart set, so the next step begins with
        // this pass's opening events.
        if (++passes >= MaximumPassesPerStep) break;
    }
    Sample(*clip, _time);
}

// Fires events after from and up to to, with from itself counted only when includeFrom is set, so
// adjoining steps do not fire an event twice. An event at 5 in a 2 s clip fires at 2. False tells
// Advance to leave without touching the state again.
bool ClipPlayer::FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom, uint64_t playId) {
    const float length = clip.Length();
    const auto& events = clip.Events();
    // Index loop: clips are shared, but a handler could add events to this one.
    for (size_t i = 0; i < events.size(); ++i) {
        const float t = Mathf::Clamp(events[i].Time, 0.f, length);
        const bool reached = includeFrom ? t >= from : t > from;
        if (!reached || t > to) continue;
        AnimationClip::EventKey key = events[i]; // the handler may change the list
        Dispatch(clip, key);
        if (Aborted(playId)) {
            // Disabled by a handler: resume after this event when enabled again.
            if (_playId == playId) _time = t;
            return false;
        }
    }
    return true;
}

// The first taker wins: the event's own function, then a handler registered by name, then the
// receivers on the object in component order until one returns true.
void ClipPlayer::Dispatch(const AnimationClip& clip, const AnimationClip::EventKey& key) {
    if (key.Call) {
        key.Call();
        return;
    }
    if (key.Handler.empty()) return;
    for (const auto& h : _handlers)
        if (h.Name == key.Handler) {
            std::function<void()> call = h.Call; // the handler may replace itself
            call();
            return;
        }
    const auto& components = Object().Components();
    for (size_t i = 0; i < components.size(); ++i) {
        // The index and the held pointer keep the loop valid if a receiver adds components or
        // destroys itself.
        std::shared_ptr<Component> c = components[i];
        if (c->IsDestroyed()) continue;
        if (auto* receiver = dynamic_cast<ClipEventReceiver*>(c.get()))
            if (receiver->OnClipEvent(key.Handler)) return;
    }
    // Warned once per name on each player; a looping clip would otherwise log on every pass.
    if (std::find(_warnedHandlers.begin(), _warnedHandlers.end(), key.Handler) == _warnedHandlers.end()) {
        _warnedHandlers.push_back(key.Handler);
        Log::Warning("Clip event " + key.Handler + " of clip " + clip.Name + " has no handler on " + Object().Name());
    }
}

// Gives null when no child has the path; Start and Sample both handle that.
Transform* ClipPlayer::Resolve(const std::string& path) const {
    if (path.empty()) return &GetTransform();
    return GetTransform().Find(path);
}

// Changes are gathered per transform and written together at the end. Separate x, y and z curves
// thus build on one reading of the Euler angles, not on angles read back after a partial write.
void ClipPlayer::Sample(const AnimationClip& clip, float time) {
    const auto& curves = clip.Curves();
    if (curves.empty()) return;
    float weight = 1.f;
    // The size test covers curves added to the shared clip since Start, for which no starting
    // value exists; the plain curve values are used then.
    const bool fading = _fadeDuration > 0.f && _fadeFrom.size() == curves.size();
    if (fading) weight = Mathf::Clamp01(_fadeElapsed / _fadeDuration);

    _poses.clear();
    for (size_t i = 0; i < curves.size(); ++i) {
        Transform* t = Resolve(curves[i].Path);
        if (t == nullptr) continue;
        Pose* pose = nullptr;
        for (auto& p : _poses)
            if (p.Target == t) pose = &p;
        if (pose == nullptr) {
            // Starting from the present values leaves axes that have no curve unchanged.
            _poses.push_back(Pose{t, t->LocalPosition(), t->LocalEulerAngles(), t->LocalScale()});
            pose = &_poses.back();
        }
        float value = curves[i].Keys.Evaluate(time);
        // With 0.1 s of a 0.4 s fade gone the weight is 0.25, so a fade from 10 to 20 gives 12.5.
        if (fading) value = Mathf::LerpUnclamped(_fadeFrom[i], value, weight);
        const int axis = static_cast<int>(curves[i].Property) % 3;
        switch (static_cast<int>(curves[i].Property) / 3) {
        case 0: SetComponent3(pose->Position, axis, value); pose->Moved = true; break;
        case 1: SetComponent3(pose->Euler, axis, value); pose->Turned = true; break;
        default: SetComponent3(pose->Scale, axis, value); pose->Scaled = true; break;
        }
    }
    for (const auto& p : _poses) {
        if (p.Moved) p.Target->SetLocalPosition(p.Position);
        if (p.Turned) p.Target->SetLocalEulerAngles(p.Euler);
        if (p.Scaled) p.Target->SetLocalScale(p.Scale);
    }
    if (fading && weight >= 1.f) {
        _fadeDuration = 0.f;
        _fadeFrom.clear();
    }
}

void ClipPlayer::SetHandler(std::string name, std::function<void()> handler) {
    for (auto& h : _handlers)
        if (h.Name == name) {
            h.Call = std::move(handler);
            return;
        }
    _handlers.push_back(Handler{std::move(name), std::move(handler)});
}

void ClipPlayer::RemoveHandler(std::string_view name) {
    std::erase_if(_handlers, [name](const Handler& h) { return h.Name == name; });
}

ClipPlayer::Parameter* ClipPlayer::FindParameter(std::string_view name) {
    for (auto& p : _parameters)
        if (p.Name == name) return &p;
    return nullptr;
}

const ClipPlayer::Parameter* ClipPlayer::FindParameter(std::string_view name) const {
    for (const auto& p : _parameters)
        if (p.Name == name) return &p;
    return nullptr;
}

// Finds or adds the parameter and gives it the new kind. The reference points into a vector, so it
// holds only until another parameter is added.
ClipPlayer::Parameter& ClipPlayer::Touch(std::string_view name, ParameterKind kind) {
    Parameter* p = FindParameter(name);
    if (p == nullptr) {
        _parameters.push_back(Parameter{std::string(name), kind, 0.f, 0});
        p = &_parameters.back();
    }
    p->Kind = kind;
    return *p;
}

void ClipPlayer::SetFloat(std::string_view name, float value) { Touch(name, ParameterKind::Float).Value = value; }

float ClipPlayer::GetFloat(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    if (!p) return 0.f;
    return p->Kind == ParameterKind::Float ? p->Value : static_cast<float>(p->IntValue);
}

void ClipPlayer::SetInteger(std::string_view name, int value) { Touch(name, ParameterKind::Integer).IntValue = value; }

// Reads across kinds: a float of 2.7 reads as 2, and a missing parameter as 0.
int ClipPlayer::GetInteger(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    if (!p) return 0;
    return p->Kind == ParameterKind::Float ? SaturateInt(p->Value) : p->IntValue;
}

void ClipPlayer::SetBool(std::string_view name, bool value) { Touch(name, ParameterKind::Bool).IntValue = value ? 1 : 0; }

bool ClipPlayer::GetBool(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    if (!p) return false;
    return p->Kind == ParameterKind::Float ? p->Value != 0.f : p->IntValue != 0;
}

void ClipPlayer::SetTrigger(std::string_view name) { Touch(name, ParameterKind::Trigger).IntValue = 1; }

void ClipPlayer::ResetTrigger(std::string_view name) { Touch(name, ParameterKind::Trigger).IntValue = 0; }

bool ClipPlayer::IsTriggerSet(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p && p->Kind == ParameterKind::Trigger && p->IntValue != 0;
}

// Reads and clears in one go, so one SetTrigger is answered once however many callers ask. A bool
// that is true does not count as a trigger.
bool ClipPlayer::ConsumeTrigger(std::string_view name) {
    Parameter* p = FindParameter(name);
    if (!p || p->Kind != ParameterKind::Trigger || p->IntValue == 0) return false;
    p->IntValue = 0;
    return true;
}

bool ClipPlayer::HasParameter(std::string_view name) const { return FindParameter(name) != nullptr; }

// A goal outside 0 .. 3 falls back to entry 0, keeping the index inside the array.
ClipPlayer::IkTarget& ClipPlayer::Ik(IkGoal goal) {
    const int i = static_cast<int>(goal);
    return _ik[i >= 0 && i < 4 ? i : 0];
}

const ClipPlayer::IkTarget& ClipPlayer::Ik(IkGoal goal) const {
    const int i = static_cast<int>(goal);
    return _ik[i >= 0 && i < 4 ? i : 0];
}

void ClipPlayer::SetIkPosition(IkGoal goal, const Vector3& position) { Ik(goal).Position = position; }
void ClipPlayer::SetIkRotation(IkGoal goal, const Quaternion& rotation) { Ik(goal).Rotation = rotation; }
void ClipPlayer::SetIkPositionWeight(IkGoal goal, float weight) { Ik(goal).PositionWeight = Mathf::Clamp01(weight); }
void ClipPlayer::SetIkRotationWeight(IkGoal goal, float weight) { Ik(goal).RotationWeight = Mathf::Clamp01(weight); }
Vector3 ClipPlayer::IkPosition(IkGoal goal) const { return Ik(goal).Position; }
Quaternion ClipPlayer::IkRotation(IkGoal goal) const { return Ik(goal).Rotation; }
float ClipPlayer::IkPositionWeight(IkGoal goal) const { return Ik(goal).PositionWeight; }
float ClipPlayer::IkRotationWeight(IkGoal goal) const { return Ik(goal).RotationWeight; }

void ClipPlayer::OnStart() {
    _started = true;
    PlayDefault();
}

void ClipPlayer::OnEnable() {
    // The first start waits for OnStart, so that clips added after AddComponent count.
    if (_started) PlayDefault();
}

void ClipPlayer::PlayDefault() {
    // A player that is still playing carries on when enabled again and does not restart.
    if (!PlayAutomatically || _playing) return;
    if (!DefaultClip.empty()) {
        // A DefaultClip that is not found logs an error in Start; the first clip is not tried in
        // its place.
        Play(DefaultClip);
        return;
    }
    if (!_clips.empty()) Play(_clips.front()->Name);
}

void ClipPlayer::OnFrame() {
    Advance(UseUnscaledTime ? Time::UnscaledDelta() : Time::Delta());
    // Comes after Advance so that subscribers work on this frame's pose. It is raised even when no
    // clip is playing.
    if (OnIkPass.HasSubscribers()) OnIkPass.Raise();
}

} // namespace Platform
