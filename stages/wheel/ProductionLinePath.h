#pragma once
// ProductionLinePath: the wheel stage's conveyor. Dummy numbers ride along a spline (kept in
// this object's own space, so the line follows the stage wherever a map puts it) at
// DEFAULT_SPEED world units a second times the wheels' tap speed; at the gate's percent each
// number calls its gate callback and is re-labelled with its value after the gate; at the end
// it calls its completion and leaves the line. Numbers already on the line keep moving while
// the line is inactive; only new ones are refused.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Spline.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class ProductionLineMeshAssigner;

namespace Platform {
class Material;
}

class ProductionLinePath : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ProductionLinePath)

    struct FollowerObject {
        Platform::Ref<Platform::SceneObject> objectTransform; // the dummy number
        float travelledDistance = 0.f;
        bool IsMeshModified = false;
        int32_t modifiedValue = 0;
        std::function<void()> onComplete;
        std::function<void()> onGatePassed;
    };

    // World units per second.
    static constexpr float DEFAULT_SPEED = 10.f;

    ProductionLinePath() = default;
    ProductionLinePath(const ProductionLinePath& other);

    // --- Set in the scene: the course in this object's space and the gate's percent on it
    // (the spline has no triggers of its own).
    Platform::Spline pathSpline;
    double gateTriggerPercent = 0.5;
    // Turn applied after the sample's rotation and its half turn, so the glyph row of a number
    // faces the camera however the course runs (identity: the row faces along the travel).
    Platform::Quaternion followerRotationOffset = Platform::Quaternion::Identity();
    // Text and material of the re-labelled number (none: "$" and the builder's default).
    std::function<std::string(int32_t)> modifiedText;
    std::function<std::shared_ptr<Platform::Material>(int32_t)> materialForNumber;

    // --- State.
    bool IsInitialized = false;
    bool IsActive = false;
    float ProductionLineBendSpeedMultiplier = 1.f;

    // World positions at 0 and 1 along the line, where the stage stands now.
    Platform::Vector3 FirstPointOfPath() const;
    Platform::Vector3 LastPointOfPath() const;
    // The line's length in world units from 0 to 1, at the stage's scale now.
    float ProductionLineLength() const;
    double TriggerPercent() const { return _triggerPercent; }

    void Initialize(ProductionLineMeshAssigner* meshAssigner);
    void SetActiveState(bool isActive);
    // Adds a number at the start of the line; nothing unless initialised and active.
    // Returns whether it was added.
    bool AddFollowerObject(Platform::SceneObject& objectTransform, int32_t modifiedValue,
                           std::function<void()> onGatePassed, std::function<void()> onComplete);
    // The number's glyphs rebuilt for its value after the gate.
    void ModifyFollowerObjectMesh(const FollowerObject& follower);
    const std::vector<FollowerObject>& FollowerObjects() const { return _followerObjects; }
    // Numbers added, re-labelled and finished (left the line) since start-up.
    int64_t AddedCount() const { return _addedCount; }
    int64_t RelabelledCount() const { return _relabelledCount; }
    int64_t FinishedCount() const { return _finishedCount; }

    // Moves every number, newest first (game time).
    void Advance(float deltaTime);
    void OnFrame() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    float WorldScale() const;

    std::vector<FollowerObject> _followerObjects;
    ProductionLineMeshAssigner* _productionLineMeshAssigner = nullptr;
    double _triggerPercent = 0.5;
    int64_t _addedCount = 0;
    int64_t _relabelledCount = 0;
    int64_t _finishedCount = 0;
};
