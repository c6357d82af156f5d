/*
 * Makes every kind of tween and answers the calls that act on many tweens at once. A factory takes
 * an object from TweenManager's pool, runs one of its Setup functions and returns a handle built
 * from the object's key, not its address, so a handle kept past the tween's death finds nothing
 * instead of a reused object. The bulk calls hand a small test to TweenManager, which walks the
 * active list and applies it to top-level tweens only. Nothing is stored here: pools, the active
 * list and the shake seed series belong to TweenManager.
 */
#include "platform/tween/Tweens.h"

#include "platform/log/Log.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/ValueTween.h"

namespace Platform {
namespace {

using Property = ValueTween::Property;

// Shared body of the To overloads. T picks the matching ValueTween::Setup, and with it the number
// of floats the tween carries and how they are blended.
template <typename T>
TweenHandle MakeTo(std::function<T()>&& getter, std::function<void(T)>&& setter, const T& endValue, float duration) {
    // Tested before a tween is taken, so a bad call uses up no pool object. The empty handle
    // returned holds generation 0, which stands for no tween.
    if (!getter || !setter) {
        Log::Error("Tweens: a value tween needs both a getter and a setter");
        return {};
    }
    ValueTween* t = TweenManager::NewValueTween();
    t->Setup(std::move(getter), std::move(setter), endValue, duration);
    return TweenHandle(TweenManager::KeyOf(*t));
}

// For a single-axis property only endValue.x is read, whichever axis it is; the other properties
// use all three components.
TweenHandle MakeMove(Transform& transform, Property property, const Vector3& endValue, float duration) {
    ValueTween* t = TweenManager::NewValueTween();
    t->SetupTransform(transform, property, endValue, duration);
    return TweenHandle(TweenManager::KeyOf(*t));
}

// The amount is an offset from the local value the transform has when the tween starts, not a
// place to go to.
TweenHandle MakePunch(Transform& transform, Property property, const Vector3& amount, float duration, int vibrato,
                      float elasticity) {
    ValueTween* t = TweenManager::NewValueTween();
    t->SetupPunch(transform, property, amount, duration, vibrato, elasticity);
    return TweenHandle(TweenManager::KeyOf(*t));
}

TweenHandle MakeShake(Transform& transform, Property property, const Vector3& strength, float duration, int vibrato,
                      float randomness, uint32_t seed) {
    ValueTween* t = TweenManager::NewValueTween();
    // A seed of 0 asks for the next one of the manager's series, so two unseeded shakes differ.
    // Any other seed is passed on as it is and repeats the same shake.
    t->SetupShake(transform, property, strength, duration, vibrato, randomness,
                  seed != 0 ? seed : TweenManager::NextShakeSeed());
    return TweenHandle(TweenManager::KeyOf(*t));
}

} // namespace

void Tweens::Install() { TweenManager::Install(); }

// The first delta moves game-time tweens and the second those set to ignore the time scale, so
// swapping them would make pauses stop the wrong group.
void Tweens::Update(float scaledDelta, float unscaledDelta) { TweenManager::Update(scaledDelta, unscaledDelta); }

void Tweens::SetCapacity(int tweens, int sequences) { TweenManager::SetCapacity(tweens, sequences); }

TweenHandle Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                       float duration) {
    return MakeTo<float>(std::move(getter), std::move(setter), endValue, duration);
}
TweenHandle Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, const Vector2& endValue,
                       float duration) {
    return MakeTo<Vector2>(std::move(getter), std::move(setter), endValue, duration);
}
TweenHandle Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, const Vector3& endValue,
                       float duration) {
    return MakeTo<Vector3>(std::move(getter), std::move(setter), endValue, duration);
}
TweenHandle Tweens::To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                       const Quaternion& endValue, float duration) {
    return MakeTo<Quaternion>(std::move(getter), std::move(setter), endValue, duration);
}
TweenHandle Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, const Color& endValue,
                       float duration) {
    return MakeTo<Color>(std::move(getter), std::move(setter), endValue, duration);
}

// To() first makes a tween that ends at fromValue, then From() turns it round. With the property
// at 10 and a fromValue of 3, the tween runs from 3 to 10. The property is read and set to 3
// during this call, not at the first update, so the getter and setter must already work here.
TweenHandle Tweens::From(std::function<float()> getter, std::function<void(float)> setter, float fromValue,
                         float duration) {
    return To(std::move(getter), std::move(setter), fromValue, duration).From();
}
TweenHandle Tweens::From(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                         const Vector2& fromValue, float duration) {
    return To(std::move(getter), std::move(setter), fromValue, duration).From();
}
TweenHandle Tweens::From(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                         const Vector3& fromValue, float duration) {
    return To(std::move(getter), std::move(setter), fromValue, duration).From();
}
TweenHandle Tweens::From(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                         const Quaternion& fromValue, float duration) {
    return To(std::move(getter), std::move(setter), fromValue, duration).From();
}
TweenHandle Tweens::From(std::function<Color()> getter, std::function<void(Color)> setter, const Color& fromValue,
                         float duration) {
    return To(std::move(getter), std::move(setter), fromValue, duration).From();
}

SequenceHandle Tweens::NewSequence() {
    Sequence* s = TweenManager::NewSequence();
    return SequenceHandle(TweenManager::KeyOf(*s));
}

// The interval goes in before the callback, which puts the callback at delay seconds on the
// sequence's timeline; the other way round it would sit at 0. Passing true for ignoreTimeScale
// counts the delay in unscaled time, so it also runs out while the game is paused by a time scale
// of 0.
SequenceHandle Tweens::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    return NewSequence().AppendInterval(delay).AppendCallback(std::move(callback)).SetUpdate(ignoreTimeScale);
}

TweenHandle Tweens::Move(Transform& transform, const Vector3& endValue, float duration) {
    return MakeMove(transform, Property::Position, endValue, duration);
}
TweenHandle Tweens::MoveX(Transform& transform, float endValue, float duration) {
    return MakeMove(transform, Property::PositionX, {endValue, 0.f, 0.f}, duration);
}
// The end value travels in the x slot for Y and Z too, because SetupTransform reads x and lets the
// property choose the axis. MoveY to 5 passes {5, 0, 0} and changes only the y of the position.
TweenHandle Tweens::MoveY(Transform& transform, float endValue, float duration) {
    return MakeMove(transform, Property::PositionY, {endValue, 0.f, 0.f}, duration);
}
TweenHandle Tweens::MoveZ(Transform& transform, float endValue, float duration) {
    return MakeMove(transform, Property::PositionZ, {endValue, 0.f, 0.f}, duration);
}
TweenHandle Tweens::LocalMove(Transform& transform, const Vector3& endValue, float duration) {
    return MakeMove(transform, Property::LocalPosition, endValue, duration);
}
TweenHandle Tweens::LocalMoveX(Transform& transform, float endValue, float duration) {
    return MakeMove(transform, Property::LocalPositionX, {endValue, 0.f, 0.f}, duration);
}
TweenHandle Tweens::LocalMoveY(Transform& transform, float endValue, float duration) {
    return MakeMove(transform, Property::LocalPositionY, {endValue, 0.f, 0.f}, duration);
}
TweenHandle Tweens::LocalMoveZ(Transform& transform, float endValue, float duration) {
    return MakeMove(transform, Property::LocalPositionZ, {endValue, 0.f, 0.f}, duration);
}
TweenHandle Tweens::Scale(Transform& transform, const Vector3& endValue, float duration) {
    return MakeMove(transform, Property::LocalScale, endValue, duration);
}
// Copies the one factor to all three axes, so an object with uneven scale ends up even.
TweenHandle Tweens::Scale(Transform& transform, float endValue, float duration) {
    return MakeMove(transform, Property::LocalScale, {endValue, endValue, endValue}, duration);
}

// Sets the tween up itself instead of using MakeMove, since a rotation also needs the mode. The
// false selects world rotation; LocalRotate passes true.
TweenHandle Tweens::Rotate(Transform& transform, const Vector3& endDegrees, float duration, RotateMode mode) {
    ValueTween* t = TweenManager::NewValueTween();
    t->SetupRotation(transform, false, endDegrees, mode, duration);
    return TweenHandle(TweenManager::KeyOf(*t));
}
TweenHandle Tweens::LocalRotate(Transform& transform, const Vector3& endDegrees, float duration, RotateMode mode) {
    ValueTween* t = TweenManager::NewValueTween();
    t->SetupRotation(transform, true, endDegrees, mode, duration);
    return TweenHandle(TweenManager::KeyOf(*t));
}

TweenHandle Tweens::PunchPosition(Transform& transform, const Vector3& amount, float duration, int vibrato,
                                  float elasticity) {
    return MakePunch(transform, Property::PunchPosition, amount, duration, vibrato, elasticity);
}
TweenHandle Tweens::PunchScale(Transform& transform, const Vector3& amount, float duration, int vibrato,
                               float elasticity) {
    return MakePunch(transform, Property::PunchScale, amount, duration, vibrato, elasticity);
}
// The amount is in euler degrees and is turned into a rotation applied after the starting local
// rotation.
TweenHandle Tweens::PunchRotation(Transform& transform, const Vector3& degrees, float duration, int vibrato,
                                  float elasticity) {
    return MakePunch(transform, Property::PunchRotation, degrees, duration, vibrato, elasticity);
}

// The public order is duration, then strength, while MakeShake takes strength first, as the
// punches do.
TweenHandle Tweens::ShakePosition(Transform& transform, float duration, const Vector3& strength, int vibrato,
                                  float randomness, uint32_t seed) {
    return MakeShake(transform, Property::ShakePosition, strength, duration, vibrato, randomness, seed);
}
// One strength for all axes sets the same limit on each, not the same movement: with randomness
// above 0 every axis gets its own random share.
TweenHandle Tweens::ShakePosition(Transform& transform, float duration, float strength, int vibrato, float randomness,
                                  uint32_t seed) {
    return MakeShake(transform, Property::ShakePosition, {strength, strength, strength}, duration, vibrato, randomness,
                     seed);
}
TweenHandle Tweens::ShakeRotation(Transform& transform, float duration, const Vector3& degrees, int vibrato,
                                  float randomness, uint32_t seed) {
    return MakeShake(transform, Property::ShakeRotation, degrees, duration, vibrato, randomness, seed);
}
TweenHandle Tweens::ShakeRotation(Transform& transform, float duration, float degrees, int vibrato, float randomness,
                                  uint32_t seed) {
    return MakeShake(transform, Property::ShakeRotation, {degrees, degrees, degrees}, duration, vibrato, randomness,
                     seed);
}
TweenHandle Tweens::ShakeScale(Transform& transform, float duration, const Vector3& strength, int vibrato,
                               float randomness, uint32_t seed) {
    return MakeShake(transform, Property::ShakeScale, strength, duration, vibrato, randomness, seed);
}
TweenHandle Tweens::ShakeScale(Transform& transform, float duration, float strength, int vibrato, float randomness,
                               uint32_t seed) {
    return MakeShake(transform, Property::ShakeScale, {strength, strength, strength}, duration, vibrato, randomness,
                     seed);
}

// NoTweenId is the id of every tween that was never given one, so without this test
// Kill(NoTweenId) would kill all of those.
int Tweens::Kill(int id, bool complete) {
    if (id == NoTweenId) return 0;
    return TweenManager::KillWhere([id](const Tween& t) { return t.Id() == id; }, complete);
}

// NoTweenId is let through here on purpose of the match: it spares the tweens without an id and
// kills those that have one. With a real id, tweens without one die as well. Only the top-level id
// is looked at, so a nested tween with the spared id still dies with its sequence.
int Tweens::KillAllExcept(int id, bool complete) {
    return TweenManager::KillWhere([id](const Tween& t) { return t.Id() != id; }, complete);
}

// Compares addresses. Transform helpers set the Transform itself as their target, so that is the
// address to pass, not the one of its SceneObject.
int Tweens::KillTarget(const void* target, bool complete) {
    if (target == nullptr) return 0;
    return TweenManager::KillWhere([target](const Tween& t) { return t.Target() == target; }, complete);
}

int Tweens::KillAll(bool complete) {
    return TweenManager::KillWhere([](const Tween&) { return true; }, complete);
}

// Tweens that are already complete but still alive, such as those with auto-kill off, are skipped,
// so they are neither completed twice nor counted.
int Tweens::Complete(int id) {
    if (id == NoTweenId) return 0;
    return TweenManager::CompleteWhere([id](const Tween& t) { return t.Id() == id && !t.IsComplete(); });
}

// Looks at top-level tweens only: a transform moved just by a tween inside a sequence gives false,
// unless the sequence itself has that target.
bool Tweens::IsTweening(const void* target) {
    if (target == nullptr) return false;
    return TweenManager::Any([target](const Tween& t) { return t.Target() == target; });
}

bool Tweens::IsTweening(int id) {
    if (id == NoTweenId) return false;
    return TweenManager::Any([id](const Tween& t) { return t.Id() == id; });
}

// Counts nested tweens too, so it can be higher than what KillAll returns.
int Tweens::ActiveCount() { return TweenManager::LiveCount(); }

void Tweens::ResetForTests() { TweenManager::ResetForTests(); }

} // namespace Platform
