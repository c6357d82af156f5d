#pragma once
// ClipPlayer: plays one animation clip at a time on its object (a small legacy-style
// animator). Play starts a clip from its beginning and stops the others; CrossFade does
// the same while the clip's curve values fade in from the pose at the call over the fade
// length. Time is game time (it stands still at time scale 0) times the player's speed,
// the clip's speed and, when the clip names one, a float parameter. Clip events fire
// exactly once per pass when the clip time reaches them, also when one long frame skips
// over several of them or over the loop's end; an event at 0 fires when a pass starts.
// Animator-style parameters (floats, integers, bools, triggers) are stored by name for
// code that sets and reads them, and inverse-kinematics goals are stored for the IK pass.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/events/Event.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace Platform {

class ClipPlayer : public Component {
public:
    PLATFORM_CLONEABLE(ClipPlayer)

    enum class IkGoal { LeftFoot = 0, RightFoot, LeftHand, RightHand };

    ClipPlayer() = default;
    // A copy has the same clips, settings and parameters; it plays nothing yet and has no
    // handlers (receivers on the copied object still get the events).
    ClipPlayer(const ClipPlayer& other);

    // Starts the default clip (DefaultClip, or the first clip added) before the first
    // frame and whenever enabled again while idle.
    bool PlayAutomatically = true;
    std::string DefaultClip;
    bool UseUnscaledTime = false;

    // A clip of the same name is replaced (a playing one is stopped first).
    void AddClip(std::shared_ptr<AnimationClip> clip);
    void RemoveClip(std::string_view name);
    AnimationClip* GetClip(std::string_view name) const;
    int ClipCount() const { return static_cast<int>(_clips.size()); }

    // Both start the clip from time 0 (also when it is the one playing). An unknown
    // name is an error line and false, and the current clip plays on.
    bool Play(std::string_view name);
    bool CrossFade(std::string_view name, float fadeSeconds);
    void Stop();

    bool IsPlaying() const { return _playing; }
    bool IsPlaying(std::string_view name) const;
    bool IsCrossFading() const { return _playing && _fadeDuration > 0.f; }
    // The clip playing or last played; "" when none.
    const std::string& CurrentClipName() const;
    float ClipTime() const { return _time; }           // seconds into the current pass
    int CompletedPasses() const { return _passes; }
    // Completed passes plus the fraction of the current one (1 once a clip without
    // length or a finished clip that does not loop has run).
    float NormalizedTime() const;

    // The player's own speed multiplier; values below 0 or not finite become 0, above 1000 1000.
    float Speed() const { return _speed; }
    void SetSpeed(float speed);
    // Player speed x clip speed x the clip's speed parameter.
    float EffectiveSpeed() const;

    // Moves the current clip on by seconds of player time (OnFrame calls it with the frame's delta).
    void Advance(float seconds);

    // Named event handlers of this player (looked up before the object's receivers).
    void SetHandler(std::string name, std::function<void()> handler);
    void RemoveHandler(std::string_view name);

    // Parameters: a name holds one value; setting it with another kind changes its kind.
    // Missing names read as 0 or false.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // True (and the trigger reset) when the trigger was set.
    bool ConsumeTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // Inverse-kinematics goals, stored for whoever does the IK (weights clamped 0..1).
    void SetIkPosition(IkGoal goal, const Vector3& position);
    void SetIkRotation(IkGoal goal, const Quaternion& rotation);
    void SetIkPositionWeight(IkGoal goal, float weight);
    void SetIkRotationWeight(IkGoal goal, float weight);
    Vector3 IkPosition(IkGoal goal) const;
    Quaternion IkRotation(IkGoal goal) const;
    float IkPositionWeight(IkGoal goal) const;
    float IkRotationWeight(IkGoal goal) const;

    Event<const std::string&> OnClipStarted;   // clip name, at Play and CrossFade
    Event<const std::string&> OnClipFinished;  // clip name, when a clip that does not loop reaches its end
    Event<> OnIkPass;                          // every frame after the clip is sampled

    void OnStart() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    enum class ParameterKind { Float, Integer, Bool, Trigger };
    struct Parameter {
        std::string Name;
        ParameterKind Kind = ParameterKind::Float;
        float Value = 0.f; // floats
        int IntValue = 0;  // integers, bools and triggers (0 or 1)
    };
    struct Handler {
        std::string Name;
        std::function<void()> Call;
    };
    struct IkTarget {
        Vector3 Position;
        Quaternion Rotation = Quaternion::Identity();
        float PositionWeight = 0.f;
        float RotationWeight = 0.f;
    };
    struct Pose {
        Transform* Target = nullptr;
        Vector3 Position, Euler, Scale;
        bool Moved = false, Turned = false, Scaled = false;
    };

    std::shared_ptr<AnimationClip> FindClip(std::string_view name) const;
    bool Start(std::string_view name, float fadeSeconds);
    void PlayDefault();
    // Fires the events in [from, to] (or (from, to]); false when a handler stopped this pass.
    bool FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom, uint64_t playId);
    bool Aborted(uint64_t playId) const;
    void Dispatch(const AnimationClip& clip, const AnimationClip::EventKey& key);
    void Sample(const AnimationClip& clip, float time);
    Transform* Resolve(const std::string& path) const;
    Parameter* FindParameter(std::string_view name);
    const Parameter* FindParameter(std::string_view name) const;
    Parameter& Touch(std::string_view name, ParameterKind kind);
    IkTarget& Ik(IkGoal goal);
    const IkTarget& Ik(IkGoal goal) const;

    std::vector<std::shared_ptr<AnimationClip>> _clips;
    std::vector<Parameter> _parameters;
    std::vector<Handler> _handlers;
    std::vector<std::string> _warnedHandlers;
    IkTarget _ik[4];
    float _speed = 1.f;
    bool _started = false;

    std::shared_ptr<AnimationClip> _clip;
    bool _playing = false;
    float _time = 0.f;
    int _passes = 0;
    bool _atPassStart = false;
    uint64_t _playId = 0;
    float _fadeDuration = 0.f;
    float _fadeElapsed = 0.f;
    std::vector<float> _fadeFrom;   // per curve of the clip: the value when the fade began
    std::vector<Pose> _poses;       // scratch for sampling, kept between frames
};

} // namespace Platform
