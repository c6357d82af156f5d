#pragma once
// Magnet: a playfield tool of the main scene. Its key (M) shows it at the pointer's point on
// the playfield plane, where the pointer can also drag it by its model; the key again hides it.
// Every ball that comes into its circle of effect is taken once in its life: while the magnet
// is shown it is pulled towards the magnet's centre until MagnetEffectDuration seconds after it
// came in, it leaves the circle, or the magnet is hidden, and never again after that. A ball
// that comes in while the magnet is hidden is taken all the same, and is pulled only for what
// is left of its time once the magnet is shown.
//
// The pull, every physics step while shown: towards the centre in the playfield plane,
// MagnetDefaultAttractionPower x the curve MagnetAttractionPowerMultiplierCurve at the ball's
// distance over the radius (0 at the centre, 1 at the edge) x the step's time, in the force
// mode (a ball exactly at the centre gets nothing). Without a readable curve the factor is 1
// (said once); a radius of 0 or less takes and pulls nothing.
//
// The circle is found with a sphere query on the ball layers each physics step (the balls that
// came in and went out since the last step), so it never stands in the way of a tap on the
// sockets beneath it; only the model takes the pointer. The balls it has taken are held by
// weak handles: a destroyed ball drops out of both lists.
#include <memory>
#include <vector>

#include "platform/input/Key.h"
#include "platform/math/Plane.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/physics/IPointerTapHandler.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/SequenceHandle.h"

namespace Platform {
class AnimationCurve;
class Collider;
class SphereCollider;
} // namespace Platform

class CameraController;
class NumboControllerBase;

class Magnet : public Platform::Component, public Platform::IPointerTapHandler {
public:
    PLATFORM_CLONEABLE(Magnet)

    // One ball being pulled.
    struct BodyData {
        Platform::Ref<NumboControllerBase> Numbo;
        Platform::Ref<Platform::Rigidbody> Body;
        float SeparationTime = 0.f; // game time
        bool ShoulSeperate(float time) const { return time >= SeparationTime; }
        // Two records are one when they are of the same body.
        bool operator==(const BodyData& other) const { return Body.Get() == other.Body.Get(); }
    };

    static constexpr float ShowScaleSeconds = 0.15f;
    static constexpr float TurnSeconds = 0.075f;
    // Most colliders one query takes in (balls past it come in at a later step).
    static constexpr int QueryCapacity = 256;
    // Where the magnet waits until it is first shown: below every map, where no ball goes.
    static constexpr float ParkingDepth = -60.f;
    static Platform::Vector3 ParkingPlace() { return {0.f, ParkingDepth, 0.f}; }

    // --- Set in the scene.
    float effectRadius = 5.f;
    Platform::ForceMode forceMode = Platform::ForceMode::VelocityChange;
    Platform::Ref<Platform::SceneObject> model;
    // The model's own collider: the pointer drags the magnet by it (off while hidden).
    Platform::Ref<Platform::SphereCollider> handle;
    Platform::Key toggleKey = Platform::Key::M;
    // The game camera's rig (none: the scene's main camera).
    Platform::Ref<CameraController> cameraController;

    // --- State.
    std::vector<BodyData> DynamicBodyDatas;                         // pulled now
    std::vector<Platform::Ref<Platform::Rigidbody>> PersistentRecordedRigidbodies; // ever taken
    bool IsDragging = false;
    bool IsActive = false;

    // The game's magnet at the scene root: a red horseshoe model with its handle and a faint
    // disc of the effect radius, hidden, parked below the field.
    static Magnet* Create(const Platform::Ref<CameraController>& cameraController);

    Magnet();
    Magnet(const Magnet& other);

    // What the key does: hides a shown magnet, or shows a hidden one at the pointer's point on
    // the plane (nothing when the pointer's ray misses the plane).
    void Toggle();
    void Show();
    void Hide();
    // Where the ray through a screen point meets the playfield plane.
    bool PointOnPlane(const Platform::Vector2& screenPoint, Platform::Vector3& point) const;

    // The ball a collider belongs to: on the collider's object or one of its parents, with its
    // body; none otherwise.
    static NumboControllerBase* FindNumbo(const Platform::Collider& collider);
    // A ball came into / left the circle (the physics step's query calls them).
    void NumboEntered(NumboControllerBase& numbo);
    void NumboLeft(NumboControllerBase& numbo);
    bool IsPulling(const Platform::Rigidbody* body) const;
    bool IsRecorded(const Platform::Rigidbody* body) const;
    // The curve's factor at a distance from the centre (0 for a radius of 0 or less).
    float AttractionFactor(float distance);

    void OnCreate() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;
    void OnTapDrag(const Platform::PointerTap& tap) override;
    void OnTapUp(const Platform::PointerTap& tap) override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    void ScanEffectArea();
    void Pull();
    void Release(size_t index);
    void ReleaseAll();
    void NumboDestroyed(NumboControllerBase* numbo);
    void SetHandleEnabled(bool enabled);
    Platform::SequenceHandle PlaySequence(float scale, float turnDegrees);

    Platform::Plane _plane{Platform::Vector3(0.f, 0.f, -1.f), Platform::Vector3::Zero()};
    Platform::SequenceHandle _sequence;
    const Platform::AnimationCurve* _curve = nullptr;
    bool _curveLooked = false;
    // The balls inside the circle at the last step, and this step's query.
    std::vector<Platform::Ref<NumboControllerBase>> _inside;
    std::vector<NumboControllerBase*> _now;
    std::vector<Platform::Collider*> _hits;
};
