#pragma once
// NumboControllerBase: the numbered ball. A physics body carrying a float number that falls
// in its own vertical plane, bounces off bumpers (which add to or multiply its number within
// the map limit), may be cloned by a bumper, takes the multiplier of the plinko slot it rests
// in and is finally ground into money. The kinds (NumboController, NumboBouncyController,
// NumboSimpleController) only decide how the number is drawn. The ball manager creates,
// lists and destroys balls; a ball destroys only its own tweens and, when it leaves the map
// rectangle, its own object.
#include <vector>

#include "core/maps/MapDescription.h"
#include "core/savedata/MathOperationType.h"
#include "platform/events/Event.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/SequenceHandle.h"
#include "platform/tween/TweenHandle.h"

struct GameConfigs;
class NumboManager;
struct NumboBumperHit;

class NumboControllerBase : public Platform::Component {
public:
    static constexpr float MaxInactiveCollisionDuration = 0.25f;
    static constexpr float ParticleSafePosition = 1.4f;
    static constexpr const char* ColorID = "_Color";
    // Seconds a clone stays off the ball layer.
    static constexpr float CloneIgnoreCollisionDuration = 1.f;
    // The most clones one bumper hit makes, whatever NumboDuplicateCount says.
    static constexpr int MaxClonesPerHit = 10;
    // Arithmetic results above the 32-bit range become this (and are cut at the next hit).
    static constexpr float NumberCeiling = 2147483648.f;
    // A ball never turns, so it can perch where a rolling ball would not (on a ridge, on
    // another ball). A free ball slower than RestSpeed for RestNudgeDelay seconds of physics
    // steps is nudged sideways (either way) and a little up by RestNudgeSpeed.
    static constexpr float RestSpeed = 0.2f;
    static constexpr float RestNudgeDelay = 0.5f;
    static constexpr float RestNudgeSpeed = 2.f;
    // Grinding: the count-down to 0, the splash and the end (the move's length).
    static constexpr float GrindCountDownSeconds = 0.3f;
    static constexpr float GrindSplashSeconds = 0.4f;
    static constexpr float GrindSeconds = 0.5f;
    // Where a ground ball is carried over GrindSeconds: 2 units into the grinder's edge.
    static Platform::Vector3 GrindTravel(GrinderSide side);
    // A hit's count-up from the old number to the new one.
    static constexpr float CountUpSeconds = 0.15f;

    NumboControllerBase() = default;
    NumboControllerBase(const NumboControllerBase& other);

    // --- Set in the template.
    Platform::Ref<Platform::Rigidbody> numboRigidBody;

    // --- State.
    bool CompletelyIgnoreCollision = false;
    bool CollisionActive = true;
    bool IsInitialized = false;
    // Off for a ball that is meant to wait where it lies (no rest nudge).
    bool RestNudgeEnabled = true;
    float Number = 0.f;
    float PlinkoMultiplier = 1.f;

protected:
    // What the ball's frame and physics-step hooks read on every ball, kept together with the
    // body's handle and the flags above, near the start of the object.
    bool _destroyRaised = false;
    bool _counting = false;  // the count-up of a hit (advanced by CountUpStep on the ball's frames)
    bool _grinding = false;  // grinding (advanced by GrindStep on the ball's frames)
    float _inactiveCollisionDurationTimer = 0.f;
    float _completelyIgnoreCollisionTimer = 0.f;
    float _restTimer = 0.f;
    float _initialPosZ = 0.f;
    Platform::Rect _boundary;

public:
    // --- Set in the template.
    Platform::Ref<Platform::SceneObject> visualParent;
    std::shared_ptr<Platform::Material> negativeMaterial;

    // --- State.
    // Sockets (their components) whose bumper already cloned this ball.
    std::vector<Platform::Ref<Platform::Component>> CollidedSlotControllers;

    // --- Events (raised only when subscribed).
    Platform::Event<NumboControllerBase*, float, GrinderSide> AddMoney;
    Platform::Event<NumboControllerBase*> OnNumboDestroyed;
    Platform::Event<Platform::Color, Platform::Vector3, GrinderSide> SplashParticleSpawn;
    Platform::Event<> OnNumboInitialized;

    // --- Called by the ball manager (and the showcase cannon).
    void Initialize(float startNumber, const Platform::Rect& boundary);
    // Pushes the ball along direction (turned by up to +-4 degrees about z) unless the
    // magnitude is the default drop speed.
    void AddInitialForce(float magnitude, const Platform::Vector3& direction, Platform::ForceMode mode);

    // --- Called by field objects.
    void ApplyForce(float power, const Platform::Vector3& direction, Platform::ForceMode mode);
    void SetVelocity(float power, const Platform::Vector3& direction);
    // Wormhole capture: draws the ball into target while it spins and shrinks; returns the
    // paused-then-played sequence, and the scale before dragging.
    Platform::SequenceHandle DragInto(const Platform::Vector3& target, int spinCount, float duration,
                                      Platform::Vector3& scaleBeforeDragging);
    // Raises OnNumboDestroyed (the manager forgets and destroys the ball), once.
    void ForceDestroySelf();
    void IgnoreCollisionCompletelyForATime(float duration);
    // Puts this object and all below it on "NonCollidingNumbo" (true) or "NumboController".
    void SwitchLayerForCollision(bool useNonColliding);
    // Kills the ball's tweens, pending clone and grinding now (count-up, pop, capture).
    void KillTweens();

    // --- Rules (public for the bumpers, the grinder and tests).
    // One bumper hit with the bumper's operation and number (cool-down, limit, ceiling,
    // bounce, clone, count-up, feedback). Returns false when the hit was not accepted.
    bool OnCollisionBumper(const NumboBumperHit& hit, const Platform::Vector3& hitObjectPosition);
    void OnCollisionGrinder(Platform::Component& grinder, GrinderSide side);
    // The number after an operation under a map limit (0 or below: none): see the rule text
    // in the source. Pure.
    static float ApplyOperation(float number, MathOperationType operation, float bumperNumber, int limit);
    // The number rounded half to even to 32 bits; 2147483647 and above give 2147483646.
    static int RoundedNumber(double number);
    float CalculateExtremeScale(float number) const;
    float TargetScale() const { return _scale; }
    bool IsMoneyAdded() const { return _isMoneyAdded; }
    bool IsDestroyRaised() const { return _destroyRaised; }
    const Platform::Rect& Boundary() const { return _boundary; }
    // The material the number was last drawn with (tints the splash).
    const std::shared_ptr<Platform::Material>& NumberDefaultMaterial() const { return _numberDefaultMaterial; }
    // The manager that registered this ball; clones are registered with it too.
    Platform::Ref<NumboManager> Manager;

    // The layers whose contacts the ball's contact hooks act on (bumpers, grinders, gift
    // boxes, obstacles, pins, bricks, plinko slots): contacts with other balls and plain walls
    // build no events. A kind that acts on more layers in its hooks widens it.
    static uint32_t HookedContactLayers();

    // --- Hooks of the scene.
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;
    void OnCollisionStart(const Platform::Collision& collision) override;
    void OnTriggerStay(Platform::Collider& other) override;
    void OnCloned(const Platform::CloneContext& context) override;

protected:
    // The kind draws the start number.
    virtual void OnInitialize(float startNumber) = 0;
    // The kind draws a shown number (every step of a count-up or count-down).
    virtual void OnNumboNumberChanged(float number) = 0;
    virtual void OnBumperCollision() = 0;
    // Per physics step: extra gravity and the plane lock (the bouncy kind replaces it).
    virtual void PhysicsStep();
    // Per physics step, every kind: the nudge of a ball that came to rest.
    void NudgeWhenAtRest();
    // One frame of grinding: count-down, move, splash, completion.
    void GrindStep(float dt);
    // One frame of a hit's count-up.
    void CountUpStep(float dt);

    static const GameConfigs& Configs();
    void ScaleProcess();
    void NumboNumberIncreaseSequence(int from, int to);
    void NumboScaleSequence();
    void NumboDuplication(const NumboBumperHit& hit, const Platform::Vector3& velocity);
    void MakeClone(const Platform::Vector3& velocity);
    // Raises OnNumboDestroyed exactly once for the life of the ball.
    void RaiseDestroyed();

    std::shared_ptr<Platform::Material> _numberDefaultMaterial;
    bool _isMoneyAdded = false;
    Platform::TweenHandle _onBumperCollisionSequence;
    Platform::SequenceHandle _dragSequence;
    Platform::SequenceHandle _delayedCloneCall;
    float _scale = 1.5f;
    float _numboMinScale = 0.75f;
    float _numboMaxScale = 3.f;
    float _numboScaleExtraction = 0.05f;
    float _countElapsed = 0.f;
    bool _grindSplashed = false;
    float _grindElapsed = 0.f;
    Platform::Vector3 _grindStart, _grindTarget, _grindSplash;
    Platform::Ref<Platform::Component> _grinder;
    // Count-up and count-down state (read by the tween callbacks).
    GrinderSide _grindSide = GrinderSide::Bottom;
    float _countFactor = 0.f;
    double _countFrom = 0.0;
    double _countTo = 0.0;
};
