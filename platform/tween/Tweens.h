#pragma once
// Tweens: the tween service. It makes tweens of values and transforms and sequences of
// them, and plays them every frame: the first tween made adds an update to the frame
// loop's Frame phase (order 0; Install() adds it up front), which moves game-time tweens
// by Time::Delta() (scaled, so a time scale of 0 stops them) and SetUpdate(true) tweens by
// Time::UnscaledDelta(). Update() can also be called directly (tests); called from inside
// a tween callback it does nothing (that frame's update is already running). Tweens made
// during an update start moving on the next one.
//
// Defaults: every tween is created playing, with the ease Easing::Default (OutQuad), no
// delay, one loop, auto-kill on (dies after completing), game time. Start values are read
// when a tween starts (after its delay). Sequences play their own timeline linearly.
//
// Transform helpers write to the transform given, use it as their target (KillTarget) and
// die when its object is destroyed. Punches and shakes work on the local values and come
// back exactly to where they started.
//
// Kill, KillAllExcept, KillTarget, KillAll, Complete and every handle call are safe from
// inside any tween callback: killed tweens are recycled only after the callbacks return.
// The Kill functions work on top-level tweens and sequences (nested tweens die with their
// sequence) that exist when called, and return how many they killed.
//
// Pools: SetCapacity preallocates; past it the pools grow (with one info line). A frame of
// running tweens allocates nothing; making a tween allocates only what its functions need.
#include <cstdint>
#include <functional>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/SequenceHandle.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenTypes.h"

namespace Platform {

class Transform;

class Tweens {
public:
    static constexpr Ease DefaultEase = Easing::Default;

    static void Install();
    static void Update(float scaledDelta, float unscaledDelta);
    static void SetCapacity(int tweens, int sequences);

    // ---- values through a getter and a setter (an empty one is an error line and a dead handle) ----
    static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                          float duration);
    static TweenHandle To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                          const Vector2& endValue, float duration);
    static TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                          const Vector3& endValue, float duration);
    // Slerps (the short way); relative: end = start * value.
    static TweenHandle To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                          const Quaternion& endValue, float duration);
    static TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter, const Color& endValue,
                          float duration);
    // From the given value to the current one (To(...).From()).
    static TweenHandle From(std::function<float()> getter, std::function<void(float)> setter, float fromValue,
                            float duration);
    static TweenHandle From(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                            const Vector2& fromValue, float duration);
    static TweenHandle From(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                            const Vector3& fromValue, float duration);
    static TweenHandle From(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                            const Quaternion& fromValue, float duration);
    static TweenHandle From(std::function<Color()> getter, std::function<void(Color)> setter,
                            const Color& fromValue, float duration);

    static SequenceHandle NewSequence();
    // Calls callback once after delay seconds (a sequence holding one callback).
    static SequenceHandle DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = false);

    // ---- transforms ----
    static TweenHandle Move(Transform& transform, const Vector3& endValue, float duration);      // world position
    static TweenHandle MoveX(Transform& transform, float endValue, float duration);
    static TweenHandle MoveY(Transform& transform, float endValue, float duration);
    static TweenHandle MoveZ(Transform& transform, float endValue, float duration);
    static TweenHandle LocalMove(Transform& transform, const Vector3& endValue, float duration);
    static TweenHandle LocalMoveX(Transform& transform, float endValue, float duration);
    static TweenHandle LocalMoveY(Transform& transform, float endValue, float duration);
    static TweenHandle LocalMoveZ(Transform& transform, float endValue, float duration);
    static TweenHandle Scale(Transform& transform, const Vector3& endValue, float duration);     // local scale
    static TweenHandle Scale(Transform& transform, float endValue, float duration);              // uniform
    // Euler degrees; world rotation / local rotation.
    static TweenHandle Rotate(Transform& transform, const Vector3& endDegrees, float duration,
                              RotateMode mode = RotateMode::Fast);
    static TweenHandle LocalRotate(Transform& transform, const Vector3& endDegrees, float duration,
                                   RotateMode mode = RotateMode::Fast);
    // Swings out by amount and back, vibrato half-swings in all, each back-swing going
    // elasticity (0..1) as far past the start as the swing before it went out; fades to 0.
    static TweenHandle PunchPosition(Transform& transform, const Vector3& amount, float duration, int vibrato = 10,
                                     float elasticity = 1.f);
    static TweenHandle PunchScale(Transform& transform, const Vector3& amount, float duration, int vibrato = 10,
                                  float elasticity = 1.f);
    static TweenHandle PunchRotation(Transform& transform, const Vector3& degrees, float duration, int vibrato = 10,
                                     float elasticity = 1.f);
    // Shakes by up to strength per axis, vibrato turning points a second, fading out.
    // randomness (0..180): 0 swings back and forth on one line, 180 turns anywhere. The
    // same seed gives the same shake; 0 takes the next of a fixed series.
    static TweenHandle ShakePosition(Transform& transform, float duration, const Vector3& strength, int vibrato = 10,
                                     float randomness = 90.f, uint32_t seed = 0);
    static TweenHandle ShakePosition(Transform& transform, float duration, float strength = 1.f, int vibrato = 10,
                                     float randomness = 90.f, uint32_t seed = 0);
    static TweenHandle ShakeRotation(Transform& transform, float duration, const Vector3& degrees, int vibrato = 10,
                                     float randomness = 90.f, uint32_t seed = 0);
    static TweenHandle ShakeRotation(Transform& transform, float duration, float degrees = 90.f, int vibrato = 10,
                                     float randomness = 90.f, uint32_t seed = 0);
    static TweenHandle ShakeScale(Transform& transform, float duration, const Vector3& strength, int vibrato = 10,
                                  float randomness = 90.f, uint32_t seed = 0);
    static TweenHandle ShakeScale(Transform& transform, float duration, float strength = 1.f, int vibrato = 10,
                                  float randomness = 90.f, uint32_t seed = 0);

    // ---- many at once ----
    static int Kill(int id, bool complete = false);
    static int KillAllExcept(int id, bool complete = false);
    static int KillTarget(const void* target, bool complete = false);
    template <typename T> static int KillTarget(const Ref<T>& target, bool complete = false) {
        return KillTarget(static_cast<const void*>(target.Get()), complete);
    }
    static int KillAll(bool complete = false);
    static int Complete(int id);
    static bool IsTweening(const void* target);
    static bool IsTweening(int id);

    // Tweens and sequences alive (not killed), nested ones included.
    static int ActiveCount();

    // Kills everything without callbacks (between tests); the frame hook stays.
    static void ResetForTests();
};

} // namespace Platform
