/*
 * Moves one value, reached through a getter and setter or as a property of a Transform, from a
 * start to an end. A Setup function records the request in _input along with how to blend it;
 * Capture, or MakeFrom for a tween that plays from a given value, later reads the current value
 * into _start and derives _end and _change. Each Render then turns a loop and a position into an
 * eased fraction, which Apply blends and Write stores. All types travel as arrays of up to four
 * floats, so the blending code is shared. Setups set only the fields they need and rely on
 * ResetContent's defaults for the rest.
 */
#include "platform/tween/ValueTween.h"

#include <cmath>
#include <type_traits>

#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace Platform {
namespace {

constexpr float Pi = 3.14159265358979323846f;

// The Store overloads write only as many floats as the type has and leave the remaining slots as
// they were.
void Store(float v, float* out) { out[0] = v; }
void Store(const Vector2& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
}
void Store(const Vector3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
void Store(const Quaternion& q, float* out) {
    out[0] = q.x;
    out[1] = q.y;
    out[2] = q.z;
    out[3] = q.w;
}
void Store(const Color& c, float* out) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// The reverse of Store. The type has to be named by the caller, since a float pointer says nothing
// about it.
template <typename T> T Load(const float* v);
template <> float Load<float>(const float* v) { return v[0]; }
template <> Vector2 Load<Vector2>(const float* v) { return {v[0], v[1]}; }
template <> Vector3 Load<Vector3>(const float* v) { return {v[0], v[1], v[2]}; }
template <> Quaternion Load<Quaternion>(const float* v) { return {v[0], v[1], v[2], v[3]}; }
template <> Color Load<Color>(const float* v) { return {v[0], v[1], v[2], v[3]}; }

Vector3 V3(const float* v) { return {v[0], v[1], v[2]}; }
Quaternion Q(const float* v) { return {v[0], v[1], v[2], v[3]}; }

// The negated test also catches NaN, which fails every comparison, so NaN, negative and zero all
// become 0. Longer times, infinity included, are cut to 1e9 seconds.
float CleanDuration(float seconds) {
    if (!(seconds > 0.f)) return 0.f;
    return seconds < 1e9f ? seconds : 1e9f;
}

// A well-mixed 32-bit hash (for repeatable shakes).
uint32_t Mix(uint32_t x) {
    // Each step can be undone (an xor with a shifted copy, or a multiplication by an odd number),
    // so different inputs never give the same hash. An input of 0 stays 0.
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// Keeps the top 24 bits, as many as a float holds exactly, and maps them to -1 up to just below 1:
// 0 gives -1 and 0x80000000 gives 0.
float SignedUnit(uint32_t h) { return static_cast<float>(h >> 8) * (2.f / 16777216.f) - 1.f; }

bool IsAxis(ValueTween::Property p) {
    using P = ValueTween::Property;
    return p == P::PositionX || p == P::PositionY || p == P::PositionZ || p == P::LocalPositionX ||
           p == P::LocalPositionY || p == P::LocalPositionZ;
}

// The default covers the two X properties; other properties also land there, so callers must ask
// only about single-axis ones.
int AxisOf(ValueTween::Property p) {
    using P = ValueTween::Property;
    switch (p) {
    case P::PositionY:
    case P::LocalPositionY:
        return 1;
    case P::PositionZ:
    case P::LocalPositionZ:
        return 2;
    default:
        return 0;
    }
}

} // namespace

ValueTween::ValueTween() : Tween(false) {}

// ---- set-ups --------------------------------------------------------------------------

void ValueTween::Setup(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    // The alternative held by _access also records the value type, which ReadCurrent and Write get
    // back by visiting it. The property and blend are not set here: the tween relies on still
    // being Custom and Lerp.
    _access.emplace<Accessor<float>>(Accessor<float>{std::move(getter), std::move(setter)});
    _count = 1;
    Store(end, _input);
    _duration = CleanDuration(duration);
}

void ValueTween::Setup(std::function<Vector2()> getter, std::function<void(Vector2)> setter, const Vector2& end,
                       float duration) {
    _access.emplace<Accessor<Vector2>>(Accessor<Vector2>{std::move(getter), std::move(setter)});
    _count = 2;
    Store(end, _input);
    _duration = CleanDuration(duration);
}

void ValueTween::Setup(std::function<Vector3()> getter, std::function<void(Vector3)> setter, const Vector3& end,
                       float duration) {
    _access.emplace<Accessor<Vector3>>(Accessor<Vector3>{std::move(getter), std::move(setter)});
    _count = 3;
    Store(end, _input);
    _duration = CleanDuration(duration);
}

void ValueTween::Setup(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                       const Quaternion& end, float duration) {
    _access.emplace<Accessor<Quaternion>>(Accessor<Quaternion>{std::move(getter), std::move(setter)});
    _count = 4;
    _blend = Blend::Slerp;
    // Slerp expects rotations of unit length, so the end is normalised once here and the start
    // when it is captured.
    Store(end.Normalized(), _input);
    _duration = CleanDuration(duration);
}

void ValueTween::Setup(std::function<Color()> getter, std::function<void(Color)> setter, const Color& end,
                       float duration) {
    _access.emplace<Accessor<Color>>(Accessor<Color>{std::move(getter), std::move(setter)});
    // Four floats like a quaternion, but the blend stays Lerp, so each channel, alpha included, is
    // interpolated as a plain number.
    _count = 4;
    Store(end, _input);
    _duration = CleanDuration(duration);
}

void ValueTween::SetupTransformCommon(Transform& transform, Property property, float duration) {
    _transform = &transform;
    // The transform is held as a raw pointer, so this reference to its object is what tells later
    // whether the pointer may still be used.
    _owner = Ref<SceneObject>(&transform.Object());
    _property = property;
    _duration = CleanDuration(duration);
    SetTarget(&transform);
}

void ValueTween::SetupTransform(Transform& transform, Property property, const Vector3& end, float duration) {
    SetupTransformCommon(transform, property, duration);
    _blend = Blend::Lerp;
    if (IsAxis(property)) {
        _count = 1;
        // The end of a single-axis tween arrives in x for any axis; AxisOf picks the real
        // component when reading and writing.
        _input[0] = end.x;
    } else {
        _count = 3;
        Store(end, _input);
    }
}

void ValueTween::SetupRotation(Transform& transform, bool local, const Vector3& eulerDegrees, RotateMode mode,
                               float duration) {
    SetupTransformCommon(transform, local ? Property::LocalRotation : Property::Rotation, duration);
    // The input is three euler angles in every mode, while _count describes the value being moved:
    // four floats for a quaternion, three when the angles themselves are interpolated.
    Store(eulerDegrees, _input);
    switch (mode) {
    case RotateMode::Fast:
        _blend = Blend::Slerp;
        _count = 4;
        break;
    case RotateMode::FastBeyond360:
        _blend = Blend::Euler;
        _count = 3;
        break;
    case RotateMode::LocalAxisAdd:
        _blend = Blend::AxisAddLocal;
        _count = 4;
        break;
    case RotateMode::WorldAxisAdd:
        _blend = Blend::AxisAddWorld;
        _count = 4;
        break;
    }
}

void ValueTween::SetupPunch(Transform& transform, Property property, const Vector3& amount, float duration,
                            int vibrato, float elasticity) {
    SetupTransformCommon(transform, property, duration);
    _blend = Blend::Punch;
    // Apply looks at this count to tell a rotation, where the offset becomes a quaternion, from a
    // position or scale, where it is added.
    _count = property == Property::PunchRotation ? 4 : 3;
    Store(amount, _input);
    _vibrato = vibrato < 1 ? 1 : vibrato;
    _elasticity = elasticity > 0.f ? (elasticity < 1.f ? elasticity : 1.f) : 0.f; // also NaN -> 0
}

void ValueTween::SetupShake(Transform& transform, Property property, const Vector3& strength, float duration,
                            int vibrato, float randomness, uint32_t seed) {
    SetupTransformCommon(transform, property, duration);
    _blend = Blend::Shake;
    _count = property == Property::ShakeRotation ? 4 : 3;
    Store(strength, _input);
    _vibrato = vibrato < 1 ? 1 : vibrato;
    _randomness = randomness > 0.f ? (randomness < 180.f ? randomness : 180.f) : 0.f;
    _seed = seed;
    // Turning points over the whole shake: vibrato per second, at least two.
    const double points = std::round(static_cast<double>(_vibrato) * _duration);
    // At 10 a second, half a second gives 5 segments. A tenth of a second gives 1, raised to 2,
    // because both ends of a shake are zero and at least one turning point must lie between them.
    // The limits are applied before the cast, since 10 a second over 1e9 seconds would not fit an
    // int.
    _segments = points < 2.0 ? 2 : (points > 10000.0 ? 10000 : static_cast<int>(points));
}

// Punches and shakes end where they start, so there is no distance to divide by a speed, and
// ApplySpeed leaves their duration alone.
bool ValueTween::CanTakeSpeedBased() const { return _blend != Blend::Punch && _blend != Blend::Shake; }

// ---- values ---------------------------------------------------------------------------

void ValueTween::ReadCurrent(Values out) const {
    // All cases but Custom use the transform pointer, so callers test LinkGone() first.
    switch (_property) {
    case Property::Custom:
        std::visit(
            [out](const auto& a) {
                // An unset accessor has no Get, so this branch must be dropped at compile time. An
                // empty getter leaves out unchanged.
                if constexpr (!std::is_same_v<std::decay_t<decltype(a)>, std::monostate>) {
                    if (a.Get) Store(a.Get(), out);
                }
            },
            _access);
        return;
    case Property::Position:
        Store(_transform->Position(), out);
        return;
    case Property::LocalPosition:
    case Property::PunchPosition:
    case Property::ShakePosition:
        Store(_transform->LocalPosition(), out);
        return;
    case Property::PositionX:
    case Property::PositionY:
    case Property::PositionZ:
        out[0] = _transform->Position()[AxisOf(_property)];
        return;
    case Property::LocalPositionX:
    case Property::LocalPositionY:
    case Property::LocalPositionZ:
        out[0] = _transform->LocalPosition()[AxisOf(_property)];
        return;
    case Property::LocalScale:
    case Property::PunchScale:
    case Property::ShakeScale:
        Store(_transform->LocalScale(), out);
        return;
    case Property::Rotation:
        // Euler blends read angles and the others a quaternion; Write makes the same choice, and
        // the two must agree on what the floats mean.
        if (_blend == Blend::Euler) Store(_transform->EulerAngles(), out);
        else Store(_transform->Rotation(), out);
        return;
    case Property::LocalRotation:
    case Property::PunchRotation:
    case Property::ShakeRotation:
        if (_blend == Blend::Euler) Store(_transform->LocalEulerAngles(), out);
        else Store(_transform->LocalRotation(), out);
        return;
    }
}

void ValueTween::Write(const Values v) {
    switch (_property) {
    case Property::Custom:
        std::visit(
            [v](const auto& a) {
                using A = std::decay_t<decltype(a)>;
                if constexpr (!std::is_same_v<A, std::monostate>) {
                    using T = std::decay_t<decltype(a.Get())>;
                    if (a.Set) a.Set(Load<T>(v));
                }
            },
            _access);
        return;
    case Property::Position:
        _transform->SetPosition(V3(v));
        return;
    case Property::LocalPosition:
        _transform->SetLocalPosition(V3(v));
        return;
    case Property::PositionX:
    case Property::PositionY:
    case Property::PositionZ: {
        // The position is read again at each write and only one component replaced, so a tween of
        // x and another of y can run on the same transform without undoing each other.
        Vector3 p = _transform->Position();
        p[AxisOf(_property)] = v[0];
        _transform->SetPosition(p);
        return;
    }
    case Property::LocalPositionX:
    case Property::LocalPositionY:
    case Property::LocalPositionZ: {
        Vector3 p = _transform->LocalPosition();
        p[AxisOf(_property)] = v[0];
        _transform->SetLocalPosition(p);
        return;
    }
    case Property::LocalScale:
        _transform->SetLocalScale(V3(v));
        return;
    case Property::Rotation:
        _transform->SetRotation(_blend == Blend::Euler ? Quaternion::Euler(V3(v)) : Q(v));
        return;
    case Property::LocalRotation:
        _transform->SetLocalRotation(_blend == Blend::Euler ? Quaternion::Euler(V3(v)) : Q(v));
        return;
    case Property::PunchPosition:
    case Property::ShakePosition:
        _transform->SetLocalPosition(V3(v));
        return;
    case Property::PunchScale:
    case Property::ShakeScale:
        _transform->SetLocalScale(V3(v));
        return;
    case Property::PunchRotation:
    case Property::ShakeRotation:
        _transform->SetLocalRotation(Q(v));
        return;
    }
}

// Needs _start and _input filled in. With a start of 2 and an input of 3, an absolute tween gets
// end 3 and change 1, a relative one end 5 and change 3.
void ValueTween::WorkOutEnd(bool relative) {
    switch (_blend) {
    case Blend::Lerp:
    case Blend::Euler:
        for (int i = 0; i < _count; ++i) _end[i] = relative ? _start[i] + _input[i] : _input[i];
        break;
    case Blend::Slerp:
        if (_property == Property::Custom) {
            // A custom rotation was given as a quaternion, so a relative one is multiplied onto
            // the start instead of adding angles.
            Store(relative ? (Q(_start) * Q(_input)).Normalized() : Q(_input), _end);
        } else {
            // Rotation tweens take euler angles; relative ones add them to the start's.
            const Vector3 euler = relative ? Q(_start).EulerAngles() + V3(_input) : V3(_input);
            Store(Quaternion::Euler(euler), _end);
        }
        break;
    case Blend::AxisAddLocal:
    case Blend::AxisAddWorld:
    case Blend::Punch:
    case Blend::Shake:
        // These blends work from _start and _input at every frame, so the end is just the start
        // and the change is zero.
        for (int i = 0; i < 4; ++i) _end[i] = _start[i];
        break;
    }
    for (int i = 0; i < 4; ++i) _change[i] = _end[i] - _start[i];
}

// Turns a speed into a duration once the distance is known: moving by (3, 4, 0) at 2 units per
// second covers 5 units and takes 2.5 seconds. Tweens inside a sequence keep the duration they
// were given. It overwrites the speed, so it must run only once for a tween.
void ValueTween::ApplySpeed() {
    if (!_speedBased || _parent != nullptr) return;
    double distance = 0.0;
    switch (_blend) {
    case Blend::Lerp:
    case Blend::Euler: {
        double sum = 0.0;
        for (int i = 0; i < _count; ++i) sum += static_cast<double>(_change[i]) * _change[i];
        distance = std::sqrt(sum);
        break;
    }
    case Blend::Slerp:
        distance = Quaternion::Angle(Q(_start), Q(_end));
        break;
    case Blend::AxisAddLocal:
    case Blend::AxisAddWorld:
        distance = V3(_input).Magnitude();
        break;
    case Blend::Punch:
    case Blend::Shake:
        return;
    }
    const double speed = _duration; // until now the duration field held units per second
    // A speed of 0 gives duration 0, which Render shows as already at the end, instead of dividing
    // by zero.
    _duration = speed > 0.0 ? distance / speed : 0.0;
    if (!std::isfinite(_duration) || _duration > 1e9) _duration = 1e9;
}

void ValueTween::Capture() {
    // After MakeFrom both ends are already known; reading again would take the from value just
    // written as the start and convert the speed a second time.
    if (_fromDone || LinkGone()) return; // a gone object is never read
    ReadCurrent(_start);
    if (_blend == Blend::Slerp && _property == Property::Custom) Store(Q(_start).Normalized(), _start);
    // The order matters: the end may depend on the start, and the speed needs the change between
    // them.
    WorkOutEnd(_relative);
    ApplySpeed();
}

bool ValueTween::MakeFrom(bool relative) {
    // Once the start has been captured, or a sequence has taken the tween, its ends and duration
    // are settled and can no longer be swapped.
    if (_captured || _startFired || _parent != nullptr) {
        Log::Warning("Tween: From() must come before the tween starts or joins a sequence");
        return false;
    }
    if (_blend != Blend::Lerp && _blend != Blend::Euler && _blend != Blend::Slerp) {
        Log::Warning("Tween: punch, shake and axis-add rotations cannot play From()");
        return false;
    }
    if (LinkGone()) return false;
    Values current = {0.f, 0.f, 0.f, 0.f};
    ReadCurrent(current);
    if (_blend == Blend::Slerp && _property == Property::Custom) Store(Q(current).Normalized(), current);
    // Work the start out as an end would be, then swap the two.
    for (int i = 0; i < 4; ++i) _start[i] = current[i];
    // With a current value of 10 and an input of 3, this gives an end of 3, or 13 when relative.
    // After the swap the tween runs from 3 (or 13) to 10.
    WorkOutEnd(relative);
    for (int i = 0; i < 4; ++i) {
        _start[i] = _end[i];
        _end[i] = current[i];
        _change[i] = _end[i] - _start[i];
    }
    _fromDone = true;
    _captured = true;
    ApplySpeed();
    // Shows the start value at once, so the object does not stay at its old place until the first
    // update or through a delay.
    Write(_start);
    _rendered = true;
    return true;
}

float ValueTween::PunchShape(float t) const {
    if (t >= 1.f) return 0.f;
    float s = std::sin(Pi * static_cast<float>(_vibrato) * t);
    if (s < 0.f) s *= _elasticity;
    return (1.f - t) * s;
}

// Splits the shake into _segments equal stretches and glides between the turning points at their
// ends. Points are computed from the seed when needed, not stored, so any t can be asked for in
// any order and gives the same offset.
Vector3 ValueTween::ShakeOffset(float t) const {
    if (!(t > 0.f) || t >= 1.f) return Vector3::Zero();
    const int n = _segments;
    const float x = t * static_cast<float>(n);
    int i = static_cast<int>(x);
    // For t just below 1 the product can round up to n, which would pick a segment past the last
    // one.
    if (i > n - 1) i = n - 1;
    if (i < 0) i = 0;
    float f = x - static_cast<float>(i);
    // Smooths the fraction so the movement slows to a stop at each turning point; 0.25 becomes
    // about 0.156.
    f = f * f * (3.f - 2.f * f);
    const float r = _randomness / 180.f;
    auto point = [&](int k) {
        // The first and last points are zero, so the shake leaves from the start value and returns
        // to it.
        if (k <= 0 || k >= n) return Vector3::Zero();
        // Turning points alternate sides; randomness blends in a repeatable random direction.
        const float side = (k & 1) ? 1.f : -1.f;
        // Each point takes three hash inputs in a row, one per axis, so no two points of a shake
        // share one. Unsigned arithmetic wraps, so any seed works.
        const uint32_t base = _seed * 0x9E3779B9u + static_cast<uint32_t>(k) * 3u;
        const Vector3 random{SignedUnit(Mix(base)), SignedUnit(Mix(base + 1u)), SignedUnit(Mix(base + 2u))};
        // With r = 0 all axes get the same plus or minus 1, a swing along one line; with r = 1
        // only the random part is left. Each component stays within -1 to 1, so the strength is
        // the limit per axis.
        const Vector3 direction = Vector3::One() * (side * (1.f - r)) + random * r;
        const float fade = 1.f - static_cast<float>(k) / static_cast<float>(n);
        return direction * fade;
    };
    const Vector3 offset = point(i) * (1.f - f) + point(i + 1) * f;
    return Vector3::Scale(V3(_input), offset);
}

void ValueTween::Apply(float eased, double loopOffset) {
    Values v = {0.f, 0.f, 0.f, 0.f};
    switch (_blend) {
    case Blend::Lerp:
    case Blend::Euler:
        // The exact ends are copied rather than computed, since start + change can differ from the
        // end by a rounding error.
        if (loopOffset == 0.0 && eased == 1.f) {
            for (int i = 0; i < 4; ++i) v[i] = _end[i];
        } else if (loopOffset == 0.0 && eased == 0.f) {
            for (int i = 0; i < 4; ++i) v[i] = _start[i];
        } else {
            // Incremental loops add whole changes: from 0 to 10, halfway through loop 2, k is 2.5
            // and the value 25. An ease that overshoots goes past the ends in the same way.
            const double k = loopOffset + eased;
            for (int i = 0; i < 4; ++i) v[i] = static_cast<float>(_start[i] + _change[i] * k);
        }
        break;
    case Blend::Slerp:
        if (eased == 1.f) Store(Q(_end), v);
        else if (eased == 0.f) Store(Q(_start), v);
        else Store(Quaternion::SlerpUnclamped(Q(_start), Q(_end), eased), v);
        break;
    case Blend::AxisAddLocal:
    case Blend::AxisAddWorld: {
        // The whole turn is built anew from the start, so rounding errors do not pile up over
        // frames. An input of 90 around y is a turn of 45 degrees halfway and, in incremental loop
        // 1, 135. Multiplying on the right turns around the object's own axes, on the left around
        // the world's.
        const Quaternion turn = Quaternion::Euler(V3(_input) * static_cast<float>(loopOffset + eased));
        Store(_blend == Blend::AxisAddLocal ? Q(_start) * turn : turn * Q(_start), v);
        break;
    }
    case Blend::Punch:
    case Blend::Shake: {
        // The eased value acts as the time within the punch or shake, so an ease that overshoots
        // is held inside 0 to 1.
        const float t = eased < 0.f ? 0.f : (eased > 1.f ? 1.f : eased);
        const Vector3 offset = _blend == Blend::Punch ? V3(_input) * PunchShape(t) : ShakeOffset(t);
        if (_count == 4) Store(Q(_start) * Quaternion::Euler(offset), v);
        else Store(V3(_start) + offset, v);
        break;
    }
    }
    Write(v);
}

void ValueTween::Render(int64_t loop, double position, bool fire) {
    if (LinkGone()) return; // a nested tween whose object went: nothing left to move
    // With no duration the tween counts as finished, which also avoids dividing by zero.
    double u = _duration > 0.0 ? position / _duration : 1.0;
    if (u < 0.0) u = 0.0;
    if (u > 1.0) u = 1.0;
    // Mirrored before easing, so the way back retraces the same curve: 0.25 into an odd loop shows
    // what 0.75 shows in an even one.
    if (_loopType == LoopType::Yoyo && (loop & 1) != 0) u = 1.0 - u;
    const float eased = EaseValue(static_cast<float>(u));
    const bool punchOrShake = _blend == Blend::Punch || _blend == Blend::Shake;
    // Punches and shakes return to their start, so there is no gain to carry from loop to loop.
    const double offset = _loopType == LoopType::Incremental && !punchOrShake ? static_cast<double>(loop) : 0.0;
    Apply(eased, offset);
}

bool ValueTween::OwnerGone() const {
    // A custom tween has no scene object to lose, whatever its getter and setter use.
    if (_property == Property::Custom) return false;
    const SceneObject* o = _owner.Get();
    return o == nullptr || o->IsDestroyed();
}

void ValueTween::ResetContent() {
    // Dropping the accessor also frees whatever the getter and setter captured, so an idle pooled
    // tween keeps nothing of the game alive.
    _access = std::monostate{};
    _property = Property::Custom;
    _blend = Blend::Lerp;
    _count = 1;
    _transform = nullptr;
    _owner.Reset();
    for (int i = 0; i < 4; ++i) _input[i] = _start[i] = _end[i] = _change[i] = 0.f;
    _fromDone = false;
    _vibrato = 10;
    _elasticity = 1.f;
    _randomness = 90.f;
    _seed = 1;
    _segments = 2;
}

} // namespace Platform
