/*
 * Moves number objects along a spline, relabels them once as they pass a gate, and drops them from
 * the list at the end. AddFollowerObject refuses work until Initialize and SetActiveState(true)
 * have both run; OnFrame then drives Advance, which does the moving and calls the callbacks.
 * Travelled distance is kept in world units and converted to the spline's own units for lookups.
 */
#include "stages/wheel/ProductionLinePath.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/math/Quaternion.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "stages/wheel/ProductionLineMeshAssigner.h"

using namespace Platform;

// The followers, the glyph builder and the state flags are left out of the copy, so a clone does
// not share the source's moving numbers.
ProductionLinePath::ProductionLinePath(const ProductionLinePath& other)
    : Component(other), pathSpline(other.pathSpline), gateTriggerPercent(other.gateTriggerPercent),
      followerRotationOffset(other.followerRotationOffset),
      modifiedText(other.modifiedText), materialForNumber(other.materialForNumber) {}

void ProductionLinePath::OnCloned(const CloneContext&) {}

// Only the x scale is read, which assumes a uniformly scaled line. The fallback of 1 also keeps
// the division in Advance from being by zero.
float ProductionLinePath::WorldScale() const {
    const Vector3 scale = GetTransform().LossyScale();
    const float s = std::fabs(scale.x);
    return std::isfinite(s) && s > 0.f ? s : 1.f;
}

Vector3 ProductionLinePath::FirstPointOfPath() const {
    return GetTransform().TransformPoint(pathSpline.EvaluatePosition(0.f));
}

Vector3 ProductionLinePath::LastPointOfPath() const {
    return GetTransform().TransformPoint(pathSpline.EvaluatePosition(1.f));
}

float ProductionLinePath::ProductionLineLength() const { return pathSpline.Length() * WorldScale(); }

void ProductionLinePath::Initialize(ProductionLineMeshAssigner* meshAssigner) {
    _followerObjects.clear();
    // Room for every number a fast line can hold, so adding one does not grow the list.
    _followerObjects.reserve(32);
    _productionLineMeshAssigner = meshAssigner;
    // The finite test comes first because clamp would let NaN through, and no number would then
    // ever reach the gate.
    _triggerPercent = std::isfinite(gateTriggerPercent) ? std::clamp(gateTriggerPercent, 0.0, 1.0) : 0.5;
    IsInitialized = true;
}

// The flag only gates new additions. Advance does not read it, so numbers already on the line
// still run to its end.
void ProductionLinePath::SetActiveState(bool isActive) {
    if (IsActive == isActive) return;
    IsActive = isActive;
}

bool ProductionLinePath::AddFollowerObject(SceneObject& objectTransform, int32_t modifiedValue,
                                           std::function<void()> onGatePassed, std::function<void()> onComplete) {
    if (!IsInitialized || !IsActive) return false;
    FollowerObject follower;
    follower.objectTransform = Ref<SceneObject>(&objectTransform);
    follower.modifiedValue = modifiedValue;
    follower.onGatePassed = std::move(onGatePassed);
    follower.onComplete = std::move(onComplete);
    _followerObjects.push_back(std::move(follower));
    ++_addedCount;
    return true;
}

void ProductionLinePath::ModifyFollowerObjectMesh(const FollowerObject& follower) {
    SceneObject* dummy = follower.objectTransform.Get();
    ProductionLineMeshAssigner* glyphs = _productionLineMeshAssigner;
    if (dummy == nullptr || glyphs == nullptr) return;
    // Removing the old glyphs also resets the object's rotation, so the new ones are built aligned
    // with it; Advance restores the rotation right after the relabelling.
    glyphs->DestroyAllChildObjects(dummy->GetTransform());
    const std::string text = modifiedText ? modifiedText(follower.modifiedValue)
                                          : "$" + std::to_string(follower.modifiedValue);
    const std::shared_ptr<Material> material = materialForNumber ? materialForNumber(follower.modifiedValue) : nullptr;
    glyphs->CreateMesh(dummy->GetTransform(), text, material, ProductionLineMeshAssigner::Justify::Center, 1.f);
}

void ProductionLinePath::Advance(float deltaTime) {
    if (!IsInitialized || _followerObjects.empty()) return;
    const float length = ProductionLineLength();
    const float scale = WorldScale();
    const Quaternion lineRotation = GetTransform().Rotation();
    const Quaternion halfTurn = Quaternion::AngleAxis(180.f, Vector3::Up()) * followerRotationOffset;
    float step = DEFAULT_SPEED * ProductionLineBendSpeedMultiplier * deltaTime;
    // A bad frame time means no movement; a NaN added to travelledDistance would stay there.
    if (!std::isfinite(step) || step < 0.f) step = 0.f;
    // Walking backwards lets an entry be erased without disturbing those still to be visited.
    for (size_t n = _followerObjects.size(); n-- > 0;) {
        FollowerObject* follower = &_followerObjects[n];
        const float d = follower->travelledDistance + step;
        // A number that leaves the line this frame is finished from its own copy: the list
        // entry is gone once it is removed.
        FollowerObject finished;
        if (d >= length) {
            finished = std::move(*follower);
            _followerObjects.erase(_followerObjects.begin() + static_cast<std::ptrdiff_t>(n));
            follower = &finished;
            ++_finishedCount;
            // The entry is already out of the list here, so a number added by onComplete waits for
            // the next frame. If one step crosses both gate and end, onComplete runs before
            // onGatePassed.
            if (follower->onComplete) follower->onComplete();
        } else {
            follower->travelledDistance = d;
        }
        // Converts to spline units: at scale 2, a travelled distance of 6 is looked up at 3.
        const float p = pathSpline.PercentAtDistance(d / scale);
        if (!follower->IsMeshModified && static_cast<double>(p) >= _triggerPercent) {
            if (follower->onGatePassed) follower->onGatePassed();
            ModifyFollowerObjectMesh(*follower);
            follower->IsMeshModified = true;
            ++_relabelledCount;
        }
        // Looked up again because the callbacks above may have removed the object.
        if (SceneObject* dummy = follower->objectTransform.Get()) {
            const SplineSample sample = pathSpline.Evaluate(p);
            const Quaternion rotation = lineRotation * sample.Rotation * halfTurn;
            dummy->GetTransform().SetPositionAndRotation(GetTransform().TransformPoint(sample.Position), rotation);
        }
    }
}

void ProductionLinePath::OnFrame() { Advance(Time::Delta()); }
