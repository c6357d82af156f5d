#pragma once
// ValueTween: a tween of one value: a float, Vector2, Vector3, Quaternion or Color read and
// written through game-given functions, or a property of a Transform (position, local
// position, one axis of either, scale, rotation), or a punch or shake of a transform that
// swings around its start and comes back to it. Start values are read when the tween
// starts (after its delay); From() reads them at once instead and plays back to them.
#include <cstdint>
#include <functional>
#include <variant>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"

namespace Platform {

class Transform;

class ValueTween final : public Tween {
public:
    // What the tween writes to.
    enum class Property : uint8_t {
        Custom,
        Position,
        LocalPosition,
        PositionX,
        PositionY,
        PositionZ,
        LocalPositionX,
        LocalPositionY,
        LocalPositionZ,
        LocalScale,
        Rotation,
        LocalRotation,
        PunchPosition,
        PunchScale,
        PunchRotation,
        ShakePosition,
        ShakeScale,
        ShakeRotation,
    };

    ValueTween();

    // Set-ups, called once on a fresh object from the pool.
    void Setup(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    void Setup(std::function<Vector2()> getter, std::function<void(Vector2)> setter, const Vector2& end, float duration);
    void Setup(std::function<Vector3()> getter, std::function<void(Vector3)> setter, const Vector3& end, float duration);
    void Setup(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, const Quaternion& end,
               float duration);
    void Setup(std::function<Color()> getter, std::function<void(Color)> setter, const Color& end, float duration);
    // Position, local position and scale (Vector3 end) or one axis of a position (end.x).
    void SetupTransform(Transform& transform, Property property, const Vector3& end, float duration);
    void SetupRotation(Transform& transform, bool local, const Vector3& eulerDegrees, RotateMode mode, float duration);
    // PunchPosition/Scale/Rotation; amount in units (degrees for rotation).
    void SetupPunch(Transform& transform, Property property, const Vector3& amount, float duration, int vibrato,
                    float elasticity);
    // ShakePosition/Scale/Rotation.
    void SetupShake(Transform& transform, Property property, const Vector3& strength, float duration, int vibrato,
                    float randomness, uint32_t seed);

    // Turns the tween around before it starts: the current value becomes the end and the
    // given end the start (or current + end when relative), shown at once.
    bool MakeFrom(bool relative);

protected:
    void Capture() override;
    void Render(int64_t loop, double position, bool fire) override;
    bool OwnerGone() const override;
    void ResetContent() override;
    bool CanTakeSpeedBased() const override;
    void SpeedBasedAfterCapture() override { ApplySpeed(); }

private:
    enum class Blend : uint8_t { Lerp, Slerp, Euler, AxisAddLocal, AxisAddWorld, Punch, Shake };
    template <typename T> struct Accessor {
        std::function<T()> Get;
        std::function<void(T)> Set;
    };
    using Accessors = std::variant<std::monostate, Accessor<float>, Accessor<Vector2>, Accessor<Vector3>,
                                   Accessor<Quaternion>, Accessor<Color>>;
    using Values = float[4];

    void SetupTransformCommon(Transform& transform, Property property, float duration);
    void ReadCurrent(Values out) const;
    void Write(const Values v);
    void WorkOutEnd(bool relative);
    void ApplySpeed();
    void Apply(float eased, double loopOffset);
    Vector3 ShakeOffset(float t) const;
    float PunchShape(float t) const;

    Property _property = Property::Custom;
    Blend _blend = Blend::Lerp;
    int _count = 1; // components in use
    Accessors _access;
    Transform* _transform = nullptr;
    Ref<SceneObject> _owner;
    float _input[4] = {0.f, 0.f, 0.f, 0.f};
    float _start[4] = {0.f, 0.f, 0.f, 0.f};
    float _end[4] = {0.f, 0.f, 0.f, 0.f};
    float _change[4] = {0.f, 0.f, 0.f, 0.f};
    bool _fromDone = false;
    int _vibrato = 10;
    float _elasticity = 1.f;
    float _randomness = 90.f;
    uint32_t _seed = 1;
    int _segments = 2;
};

} // namespace Platform
