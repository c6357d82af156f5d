/*
 * Builds and runs a draggable magnet that pulls balls towards its centre. Each physics step
 * compares the balls in the circle with those of the last step, records arrivals, drops
 * departures, then applies force if IsActive is set. Each frame reads the key and, while active,
 * drops balls whose time is up. Show and Hide change IsActive only when their animation ends, or
 * at once if there is none. Two lists share the work: balls being pulled, which shrinks on
 * release, and bodies already taken, which keeps a released ball from being taken again.
 */
#include "playfield/magnet/Magnet.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/camera/CameraController.h"
#include "core/config/ConfigCurves.h"
#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "core/utilities/GenericUtilities.h"
#include "platform/input/Input.h"
#include "platform/math/AnimationCurve.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "playfield/balls/NumboControllerBase.h"

using namespace Platform;

namespace {

constexpr float Pi = 3.14159265358979f;
// The horseshoe: arc radii, leg length above the arc's centre and depth.
constexpr float OuterRadius = 1.1f;
constexpr float InnerRadius = 0.5f;
constexpr float LegLength = 0.9f;
constexpr float ModelDepth = 0.6f;
constexpr float HandleRadius = 1.5f;

// Walks the outline as one loop: left tip, outer arc through the bottom, right tip, then the inner
// arc back. At i = 8 of 16 the outer angle is 1.5 Pi, the point (0, -1.1). The inner arc must run
// the other way or the outline would cross itself.
std::shared_ptr<Mesh> HorseshoeMesh() {
    std::vector<Vector2> outline;
    constexpr int Steps = 16;
    outline.push_back({-OuterRadius, LegLength});
    for (int i = 0; i <= Steps; ++i) {
        const float a = Pi + Pi * static_cast<float>(i) / Steps; // left, down, right
        outline.push_back({OuterRadius * std::cos(a), OuterRadius * std::sin(a)});
    }
    outline.push_back({OuterRadius, LegLength});
    outline.push_back({InnerRadius, LegLength});
    for (int i = 0; i <= Steps; ++i) {
        const float a = 2.f * Pi - Pi * static_cast<float>(i) / Steps; // right, down, left
        outline.push_back({InnerRadius * std::cos(a), InnerRadius * std::sin(a)});
    }
    outline.push_back({-InnerRadius, LegLength});
    auto mesh = std::make_shared<Mesh>();
    if (!MeshFactory::Extrude({outline}, ModelDepth, *mesh)) return MeshFactory::Box({2.f * OuterRadius, 1.f, ModelDepth});
    return mesh;
}

uint32_t BallLayers() {
    return Layers::Mask(TagsAndLayers::NumboControllerLayerIndex()) |
           Layers::Mask(TagsAndLayers::NonCollidingNumboLayerIndex());
}

} // namespace

Magnet::Magnet() {
    DynamicBodyDatas.reserve(64);
    PersistentRecordedRigidbodies.reserve(256);
    _inside.reserve(QueryCapacity);
    _now.reserve(QueryCapacity);
    // Sized, not just reserved: the query writes into the elements through data().
    _hits.resize(QueryCapacity, nullptr);
}

// A copy takes the settings; it has taken no ball and plays nothing yet.
Magnet::Magnet(const Magnet& other)
    : Component(other), IPointerTapHandler(), effectRadius(other.effectRadius), forceMode(other.forceMode),
      model(other.model), handle(other.handle), toggleKey(other.toggleKey), cameraController(other.cameraController) {
    // The lists start empty in a copy and need the same room as in the default constructor, above
    // all _hits, which the query fills.
    DynamicBodyDatas.reserve(64);
    PersistentRecordedRigidbodies.reserve(256);
    _inside.reserve(QueryCapacity);
    _now.reserve(QueryCapacity);
    _hits.resize(QueryCapacity, nullptr);
}

void Magnet::OnCloned(const CloneContext& context) {
    context.Remap(model);
    context.Remap(handle);
}

Magnet* Magnet::Create(const Ref<CameraController>& cameraController) {
    SceneObject* root = SceneObject::Create("Magnet");
    // Must be exactly ParkingPlace, since ScanEffectArea skips its query only on an equal
    // position.
    root->GetTransform().SetPosition(ParkingPlace());
    auto* magnet = root->AddComponent<Magnet>();
    magnet->cameraController = cameraController;

    SceneObject* modelObject = SceneObject::Create("Model", root);
    auto red = Material::Create(ShaderKind::Lit, Color(0.86f, 0.16f, 0.16f, 1.f), "MagnetBody");
    auto steel = Material::Create(ShaderKind::Lit, Color(0.86f, 0.88f, 0.92f, 1.f), "MagnetTips");
    SceneObject* body = SceneObject::Create("Horseshoe", modelObject);
    body->AddComponent<MeshRenderer>(HorseshoeMesh(), red);
    const float tipWidth = OuterRadius - InnerRadius;
    for (int side = -1; side <= 1; side += 2) {
        SceneObject* tip = SceneObject::Create(side < 0 ? "TipLeft" : "TipRight", modelObject);
        // Centres each tip on its leg: x = 1.6 / 2 = 0.8, and 0.6 wide covers 0.5 to 1.1; 0.4 high
        // from 0.9 to 1.3 continues the leg.
        tip->GetTransform().SetLocalPosition(
            {static_cast<float>(side) * (OuterRadius + InnerRadius) * 0.5f, LegLength + 0.2f, 0.f});
        tip->AddComponent<MeshRenderer>(MeshFactory::Box({tipWidth, 0.4f, ModelDepth}), steel);
    }
    // The circle of effect, faintly, behind the balls.
    SceneObject* range = SceneObject::Create("Range", modelObject);
    range->GetTransform().SetLocalPosition({0.f, 0.f, 0.8f});
    range->AddComponent<MeshRenderer>(MeshFactory::Cylinder(magnet->effectRadius, 0.05f, 48, Axis::Z),
                                      Material::Create(ShaderKind::UnlitTransparent, Color(1.f, 0.35f, 0.3f, 0.14f),
                                                       "MagnetRange"));
    modelObject->GetTransform().SetLocalScale(Vector3::Zero());
    modelObject->SetActive(false);
    magnet->model = Ref<SceneObject>(modelObject);

    // On the root, not the scaled model, so its size doesn't follow the show and hide animation.
    auto* grab = root->AddComponent<SphereCollider>();
    grab->SetRadius(HandleRadius);
    grab->SetIsTrigger(true);
    grab->SetEnabled(false);
    magnet->handle = Ref<SphereCollider>(grab);
    return magnet;
}

void Magnet::OnCreate() {
    // The playfield plane: through the origin, facing the camera.
    _plane = Plane(Vector3(0.f, 0.f, -1.f), Vector3::Zero());
}

// An existing rig takes precedence and the main camera is asked only without one. With no camera,
// or a ray that misses the plane, point stays untouched, so callers must check the result.
bool Magnet::PointOnPlane(const Vector2& screenPoint, Vector3& point) const {
    std::optional<Ray> ray;
    if (CameraController* rig = cameraController.Get()) ray = rig->GetGameCamera().ScreenPointToRay(screenPoint);
    else if (const Camera* camera = Camera::Main()) ray = camera->ScreenPointToRay(screenPoint);
    if (!ray) return false;
    float enter = 0.f;
    if (!_plane.Raycast(*ray, enter)) return false;
    point = ray->GetPoint(enter);
    return true;
}

// IsActive changes only at an animation's end, so a press during the growing moves the magnet and
// starts Show again, and one during the shrinking starts Hide again.
void Magnet::Toggle() {
    if (IsActive) {
        Hide();
        return;
    }
    Vector3 point;
    if (!PointOnPlane(Input::PointerPosition(), point)) return;
    GetTransform().SetPosition(point);
    Show();
}

// Replaces any running animation. The two turns of 0.075 s fill the 0.15 s of the scaling, and
// Join runs them alongside it. Without a model it returns an empty handle, which tells Show and
// Hide to finish at once.
SequenceHandle Magnet::PlaySequence(float scale, float turnDegrees) {
    _sequence.Kill();
    SceneObject* shown = model.Get();
    if (shown == nullptr) return SequenceHandle();
    Transform& t = shown->GetTransform();
    // Two full turns, the second going on from where the first ended.
    SequenceHandle turns = Tweens::NewSequence();
    for (int i = 0; i < 2; ++i)
        turns.Append(Tweens::LocalRotate(t, {0.f, 0.f, turnDegrees}, TurnSeconds, RotateMode::FastBeyond360)
                         .SetRelative()
                         .SetEase(Ease::InOutSine));
    _sequence = Tweens::NewSequence()
                    .Append(Tweens::Scale(t, scale, ShowScaleSeconds).SetEase(Ease::InOutBack))
                    .Join(turns)
                    .SetLink(&Object());
    return _sequence;
}

// The model must be active before it grows. The handle works from the first moment, so dragging
// can begin before the pull, which waits for IsActive.
void Magnet::Show() {
    if (SceneObject* shown = model.Get()) shown->SetActive(true);
    SetHandleEnabled(true);
    const SequenceHandle sequence = PlaySequence(1.f, 360.f);
    if (!sequence.IsActive()) {
        IsActive = true;
        return;
    }
    Ref<Magnet> self(this);
    _sequence.OnComplete([self] {
        if (Magnet* m = self.Get()) m->IsActive = true;
    });
}

// The pull goes on while the model shrinks, as IsActive is cleared only in hidden. ReleaseAll
// empties only the pulled list; the taken record stays, so showing the magnet again doesn't win
// those balls back.
void Magnet::Hide() {
    const SequenceHandle sequence = PlaySequence(0.f, -360.f);
    Ref<Magnet> self(this);
    auto hidden = [self] {
        Magnet* m = self.Get();
        if (m == nullptr) return;
        if (SceneObject* shown = m->model.Get()) shown->SetActive(false);
        m->SetHandleEnabled(false);
        m->IsDragging = false;
        m->ReleaseAll();
        m->IsActive = false;
    };
    if (!sequence.IsActive()) {
        hidden();
        return;
    }
    _sequence.OnComplete(hidden);
}

void Magnet::SetHandleEnabled(bool enabled) {
    if (SphereCollider* grab = handle.Get()) grab->SetEnabled(enabled);
}

// --- Balls ---------------------------------------------------------------------------------------------

NumboControllerBase* Magnet::FindNumbo(const Collider& collider) {
    NumboControllerBase* numbo = collider.Object().GetComponentInParent<NumboControllerBase>();
    if (numbo == nullptr || numbo->numboRigidBody.Get() == nullptr) return nullptr;
    return numbo;
}

bool Magnet::IsPulling(const Rigidbody* body) const {
    // A record whose body is gone also yields null, so a null argument would otherwise match it.
    if (body == nullptr) return false;
    return std::any_of(DynamicBodyDatas.begin(), DynamicBodyDatas.end(),
                       [body](const BodyData& d) { return d.Body.Get() == body; });
}

bool Magnet::IsRecorded(const Rigidbody* body) const {
    if (body == nullptr) return false;
    return std::any_of(PersistentRecordedRigidbodies.begin(), PersistentRecordedRigidbodies.end(),
                       [body](const Ref<Rigidbody>& r) { return r.Get() == body; });
}

void Magnet::NumboEntered(NumboControllerBase& numbo) {
    Rigidbody* body = numbo.numboRigidBody.Get();
    if (body == nullptr || IsPulling(body) || IsRecorded(body)) return;
    // Balls that are gone leave the record here, so it holds only balls still in play.
    std::erase_if(PersistentRecordedRigidbodies, [](const Ref<Rigidbody>& r) { return r.Get() == nullptr; });
    PersistentRecordedRigidbodies.emplace_back(body);
    numbo.OnNumboDestroyed.Subscribe(this, [this](NumboControllerBase* gone) { NumboDestroyed(gone); });
    BodyData data;
    data.Numbo = Ref<NumboControllerBase>(&numbo);
    data.Body = Ref<Rigidbody>(body);
    // The clock starts on entry and also runs while the magnet is hidden: in at 12 s with a
    // duration of 3, the ball is due at 15 s.
    data.SeparationTime = Time::GameTime() + GameConfigs::Current().MagnetEffectDuration;
    DynamicBodyDatas.push_back(data);
}

// Returning right after Release matters, because the erase shifts the indices; NumboEntered adds
// at most one record per body, so nothing is left to find.
void Magnet::NumboLeft(NumboControllerBase& numbo) {
    const Rigidbody* body = numbo.numboRigidBody.Get();
    for (size_t i = 0; i < DynamicBodyDatas.size(); ++i)
        if (body != nullptr && DynamicBodyDatas[i].Body.Get() == body) {
            Release(i);
            return;
        }
}

void Magnet::NumboDestroyed(NumboControllerBase* numbo) {
    if (numbo == nullptr) return;
    numbo->OnNumboDestroyed.Unsubscribe(this);
    const Rigidbody* body = numbo->numboRigidBody.Get();
    std::erase_if(DynamicBodyDatas, [numbo](const BodyData& d) { return d.Numbo.Get() == numbo; });
    std::erase_if(PersistentRecordedRigidbodies,
                  [body](const Ref<Rigidbody>& r) { return r.Get() == nullptr || r.Get() == body; });
}

void Magnet::Release(size_t index) {
    if (index >= DynamicBodyDatas.size()) return;
    // After this the magnet no longer hears of the ball's destruction; the ball's entry in the
    // taken record is swept by a later NumboEntered.
    if (NumboControllerBase* numbo = DynamicBodyDatas[index].Numbo.Get()) numbo->OnNumboDestroyed.Unsubscribe(this);
    DynamicBodyDatas.erase(DynamicBodyDatas.begin() + static_cast<std::ptrdiff_t>(index));
}

void Magnet::ReleaseAll() {
    for (const BodyData& d : DynamicBodyDatas)
        if (NumboControllerBase* numbo = d.Numbo.Get()) numbo->OnNumboDestroyed.Unsubscribe(this);
    DynamicBodyDatas.clear();
}

float Magnet::AttractionFactor(float distance) {
    if (!(effectRadius > 0.f)) return 0.f;
    // Looked up once, found or not, so a missing curve isn't searched for again on each ball and
    // step.
    if (!_curveLooked) {
        _curveLooked = true;
        _curve = ConfigCurves::Find(GameConfigs::Current().MagnetAttractionPowerMultiplierCurve,
                                    "MagnetAttractionPowerMultiplierCurve");
    }
    if (_curve == nullptr) return 1.f;
    // At distance 2 with radius 5 the curve is read at 0.4.
    return _curve->Evaluate(GenericUtilities::Remap(0.f, effectRadius, 0.f, 1.f, distance));
}

// --- Hooks ---------------------------------------------------------------------------------------------

void Magnet::OnFrame() {
    if (Input::GetKeyDown(toggleKey)) Toggle();
    // While hidden, expired balls stay listed; the first frame after the magnet becomes active
    // releases them.
    if (!IsActive || DynamicBodyDatas.empty()) return;
    const float now = Time::GameTime();
    // Backwards, because Release erases the entry and shifts those after it, which have been
    // checked already.
    for (size_t i = DynamicBodyDatas.size(); i-- > 0;)
        if (DynamicBodyDatas[i].ShoulSeperate(now)) Release(i);
}

void Magnet::OnPhysicsStep() {
    // Scanning comes first and runs while hidden too: newcomers are pulled in this same step, and
    // balls that have left get no more force.
    ScanEffectArea();
    if (IsActive) Pull();
}

// The balls in the circle now against those of the last step: the new ones came in, the
// missing ones went out.
void Magnet::ScanEffectArea() {
    _now.clear();
    // Still at its parking place (below every map, where no ball goes) there is nothing to
    // find, and the query would bring every body of the world up to date for nothing.
    if (effectRadius > 0.f && GetTransform().Position() != ParkingPlace()) {
        // Hiding doesn't move the magnet, so a hidden one goes on scanning at its last place.
        const int found = Physics::OverlapSphereNonAlloc(GetTransform().Position(), effectRadius, _hits.data(),
                                                         QueryCapacity, BallLayers(), QueryTriggers::Collide);
        for (int i = 0; i < found; ++i) {
            NumboControllerBase* numbo = _hits[static_cast<size_t>(i)] != nullptr ? FindNumbo(*_hits[static_cast<size_t>(i)]) : nullptr;
            // A ball with several colliders can be hit several times but must be listed once.
            if (numbo != nullptr && std::find(_now.begin(), _now.end(), numbo) == _now.end()) _now.push_back(numbo);
        }
    }
    for (NumboControllerBase* numbo : _now) {
        const bool wasInside = std::any_of(_inside.begin(), _inside.end(),
                                           [numbo](const Ref<NumboControllerBase>& r) { return r.Get() == numbo; });
        if (!wasInside) NumboEntered(*numbo);
    }
    for (const Ref<NumboControllerBase>& ref : _inside) {
        NumboControllerBase* numbo = ref.Get();
        if (numbo != nullptr && std::find(_now.begin(), _now.end(), numbo) == _now.end()) NumboLeft(*numbo);
    }
    // Rebuilt only after both comparisons, which need the old set; handles replace the raw
    // pointers of _now because a ball may be destroyed before the next step.
    _inside.clear();
    for (NumboControllerBase* numbo : _now) _inside.emplace_back(numbo);
}

void Magnet::Pull() {
    if (DynamicBodyDatas.empty()) return;
    const float power = GameConfigs::Current().MagnetDefaultAttractionPower;
    const float dt = Time::Delta();
    const Vector3 centre = GetTransform().Position();
    for (const BodyData& d : DynamicBodyDatas) {
        Rigidbody* body = d.Body.Get();
        // A kinematic body doesn't respond to forces; its record stays, so the pull resumes if it
        // turns dynamic in time.
        if (body == nullptr || body->IsKinematic()) continue;
        Vector3 v = centre - body->WorldCenterOfMass();
        v.z = 0.f;
        // Can exceed the radius: the query finds a ball by its collider's edge, while this
        // measures to its centre of mass.
        const float distance = v.Magnitude();
        const Vector3 direction = distance > 0.00001f ? v / distance : Vector3::Zero();
        const float factor = AttractionFactor(distance);
        // With a factor of 0.5, power 10 and a step of 0.02 s the push is 0.1; under
        // VelocityChange that is a change of speed whatever the ball's mass.
        body->AddForce(direction * (factor * power * dt), forceMode);
    }
}

// Moves the magnet's centre to the pointer, and the circle with it; when the ray misses the plane
// the magnet stays put but still counts as dragged.
void Magnet::OnTapDrag(const PointerTap& tap) {
    IsDragging = true;
    Vector3 point;
    if (PointOnPlane(tap.ScreenPosition, point)) GetTransform().SetPosition(point);
}

void Magnet::OnTapUp(const PointerTap&) { IsDragging = false; }

// The ball subscriptions capture this, so ending them here keeps a later ball event from calling
// into a destroyed magnet.
void Magnet::OnDestroy() {
    _sequence.Kill();
    ReleaseAll();
}
