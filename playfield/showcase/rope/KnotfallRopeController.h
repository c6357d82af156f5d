#pragma once
// KnotfallRopeController: a drawn rope: a straight line between two control points with a
// box trigger along it. A glyph ball entering the trigger is pushed in a fixed direction
// (directionAngle, in the X-Y plane from +X towards +Y) and the line bulges for a moment
// where it was struck, against the push.
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class BoxCollider;
class LineRenderer;
class Transform;
} // namespace Platform

class KnotfallRopeController : public Platform::Component {
public:
    PLATFORM_CLONEABLE(KnotfallRopeController)

    static constexpr float AnimationWeight = 1.5f;
    static constexpr float AnimationDuration = 0.1f;
    static constexpr int MinResolution = 2;
    // The first index the bulge may peak at (and the distance kept from the last).
    static constexpr int FirstStrikeIndex = 5;

    // --- Set in the scene.
    Platform::Ref<Platform::LineRenderer> lineRenderer;
    Platform::Ref<Platform::SceneObject> firstControlPoint;
    Platform::Ref<Platform::SceneObject> secondControlPoint;
    int resolution = 20;
    float directionAngle = 0.f;
    float force = 10.f;
    Platform::ForceMode forceMode = Platform::ForceMode::VelocityChange;
    bool enableInstantForceChange = false;

    // --- State.
    bool IsAnimating = false;
    const std::vector<Platform::Vector3>& OriginalLinePoints() const { return _originalLinePoints; }
    const std::vector<Platform::Vector3>& LinePoints() const { return _linePoints; }
    Platform::Vector2 StretchDirection() const { return _stretchDirection; }
    float Weight() const { return _weight; }
    Platform::BoxCollider* BoxTrigger() const { return _boxTrigger.Get(); }

    // --- Derived values.
    float RopeLength() const;
    Platform::Vector3 ForceDirection() const;
    int LastIndex() const { return resolution - 1; }

    // --- Operations.
    void StringTheRope();
    void GetStretchDirection();
    void GenerateBoxTriggerForRope();
    Platform::Vector3 GetPositionOnRopeBasedOnFactor(float t) const;
    bool TryGetMaxWidthOfLineRenderer(float& width) const;
    int GetClosestLineRendererIndex(const Platform::Vector2& position, int firstIndex, int lastIndex) const;
    void CollisionAccurateAnimation(const Platform::Vector2& position);
    void StartAnimating();

    // Strings the rope, finds its bulge side and makes its trigger (before the first frame).
    void OnStart() override;
    void OnDestroy() override;
    void OnTriggerEnter(Platform::Collider& other) override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    // Writes the straight points plus the bulge of weight for the hit index k (k < 0: the
    // middle-peaked bulge of StartAnimating).
    void ApplyBulge(float weight, int k);
    void ShowStraight();

    std::vector<Platform::Vector3> _originalLinePoints;
    std::vector<Platform::Vector3> _linePoints;
    Platform::Vector2 _stretchDirection;
    float _weight = 0.f;
    Platform::Ref<Platform::BoxCollider> _boxTrigger;
    bool _built = false;
};
