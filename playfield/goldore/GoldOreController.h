#pragma once
// GoldOreController: one nugget of gold ore on the playfield, a plain physics body worth a
// few gold. It falls and bounces straight away from every bumper it touches; the first
// grinder it touches pulls it in (a short move into the grinder with a scale punch, then a
// burst) and it reports itself processed with its value. A nugget outside its safe zone
// reports itself processed at once. It reports at most once; its move dies with it.
#include "platform/events/Event.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/text/TextLabel3D.h"
#include "platform/tween/SequenceHandle.h"

class Grinder;

class GoldOreController : public Platform::Component {
public:
    PLATFORM_CLONEABLE(GoldOreController)

    // The move into a grinder.
    static constexpr float GrinderMoveDistance = 1.5f;
    static constexpr float GrinderMoveSeconds = 0.3f;
    static constexpr float PunchAmount = 0.2f;
    static constexpr int PunchVibrato = 10;
    static constexpr float PunchElasticity = 0.05f;
    static constexpr float BurstWaitSeconds = 0.025f;
    // A bounce off a bumper: (position - bumper) x NumboCollisionBumperForceSpeed x this.
    static constexpr float BumperBounceFactor = 0.3f;
    // The least sideways part of a bounce's offset from the bumper's centre.
    static constexpr float MinSidewaysOffset = 0.15f;

    GoldOreController() = default;
    GoldOreController(const GoldOreController& other);

    // --- Set in the template.
    Platform::Ref<Platform::Rigidbody> rigidBody;
    Platform::Ref<Platform::TextLabel3D> valueLabel;
    // A burst that removes itself when it has played; none: no burst.
    const Platform::SceneObject* burstParticleTemplate = nullptr;

    // --- State.
    bool IsInitialized = false;
    int Value = 0;
    bool IsProcessed() const { return _processed; }
    bool IsProcessRaised() const { return _raised; }
    bool IsMovingIntoGrinder() const { return _sequence.IsActive(); }
    const Platform::Rect& SafeZone() const { return _safeZone; }

    // (nugget, value, world position): raised once.
    Platform::Event<GoldOreController*, int, Platform::Vector3> OnProcessed;

    // A ready template (outside the live scene): a faceted gold body on the ball layer with
    // its value label and a burst template.
    static Platform::SceneObject* CreateTemplate();

    void Initialize(int value, const Platform::Rect& safeZone);
    // Adds (direction.x, direction.y, 0) x magnitude to the body.
    void ApplyForce(const Platform::Vector3& direction, float magnitude, Platform::ForceMode forceMode);
    // Velocity = (own position - target) x NumboCollisionBumperForceSpeed x BumperBounceFactor
    // (in the playfield plane, at least MinSidewaysOffset to the side).
    void SetVelocity(const Platform::Vector3& target);
    // A grinder was touched: the first time the nugget moves into it and is processed.
    void HitGrinder(const Grinder& grinder);
    // The offset of the move into a grinder of each side; false for a side outside the four.
    static bool GrinderMoveOffset(int aligment, Platform::Vector3& offset);

    void OnFrame() override;
    void OnCollisionStart(const Platform::Collision& collision) override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    void RaiseProcessed();
    void SpawnBurst();

    Platform::Rect _safeZone;
    bool _processed = false;
    bool _raised = false;
    Platform::SequenceHandle _sequence;
};
