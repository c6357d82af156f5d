#pragma once
// MineGemController: one gem of the mine, the mine's counterpart of a numbered ball. A body
// on the "MineGem" layer with a whole value (starting at 1) that grows on each counted hit of a
// mine bumper (ignored for collisionDeactiveDuration after a counted hit), shows one visual per
// value tier (MineGemValues) at a scale growing within its tier, and at the grinder turns
// kinematic and plays its destruction sequence, in which it reports itself processed (once)
// and is destroyed. A gem whose place leaves its rectangle is reported unprocessed and
// destroyed, except while its destruction sequence moves it down. Frozen gems keep place and
// velocity. Nothing here allocates per frame: effects are made only on hits, tier changes and
// the destruction.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/events/Event.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/SequenceHandle.h"

namespace Platform {
class Rigidbody;
}
class BumperController;

class MineGemController : public Platform::Component {
public:
    PLATFORM_CLONEABLE(MineGemController)

    // Cut from the spout's start: 0.075 s and 0.05 s before its end the sequence shows its
    // destruction effect and reports the gem processed.
    static constexpr float DestructEffectLead = 0.075f;
    static constexpr float ProcessedLead = 0.05f;

    MineGemController() = default;
    MineGemController(const MineGemController& other);

    // A ready gem template (not in the live scene): the body and sphere collider on the
    // "MineGem" layer, one visual per tier (the ten tiers of MineLiveEventGemNames, in their
    // colours) and the three effect templates.
    static Platform::SceneObject* CreateTemplate(const std::string& name = "MineGem");

    // --- Set in the template.
    float collisionDeactiveDuration = 0.1f;
    std::vector<Platform::Ref<Platform::SceneObject>> diamondVisualObjects; // lowest tier first
    Platform::Ref<Platform::Rigidbody> body;
    const Platform::SceneObject* collisionParticleSystemTemplate = nullptr;
    const Platform::SceneObject* evolveParticleSystemTemplate = nullptr;
    const Platform::SceneObject* destructionParticleSystemTemplate = nullptr;
    float oppositeForceMagnitudeOnContact = 4.f;
    float sequenceDuration = 0.4f;
    float shakeScaleStrength = 0.3f;
    int shakeScaleVibrato = 10;
    float shakeScaleRandomness = 90.f;

    // --- State.
    int32_t Value = 0;
    std::optional<int> CurrentVisualIndex;
    bool IsCollisionActive = true;
    bool IsInitialized = false;
    bool IsFreeze = false;
    // (gem, processedInsideConstraint): true at the grinder, false when it left its rectangle.
    Platform::Event<MineGemController*, bool> OnProcessed;

    // Stores the rectangle (world x, y) and the value, copies MineGemMinScale and
    // MineGemMaxScale, updates the visual, sets IsInitialized.
    void Initialize(int32_t value, const Platform::Rect& boundary);
    // Adds direction x magnitude to the body's velocity at once (independent of mass).
    void ApplyForce(const Platform::Vector3& direction, float magnitude);
    // Addition: Value + the number cut toward zero; multiplication: (number x Value) cut toward
    // zero; both saturating at the 32-bit limits (a number that is not a number changes
    // nothing). Any other operation, or no bumper, changes nothing.
    void UpdateValue(const BumperController* bumper);
    // The same steps with the operation and number given (what UpdateValue reads off a bumper).
    static int32_t ValueAfter(int32_t value, int operation, float number);
    void ChangeDiamondVisual();
    // (tier, scale) of a value over MineGemValues, the visual count and the two scales.
    std::pair<int, float> GetVisualIndexAndScale(int32_t value) const;
    static std::pair<int, float> VisualIndexAndScale(int32_t value, const std::vector<int>& thresholds, int visualCount,
                                                     float minScale, float maxScale);
    void CreateNewCollisionParticle(const Platform::Vector3& position);
    // The visual update and the start of the ignore time.
    void HandleCollisionEvent();
    void Freeze();
    void Unfreeze();
    void DestructSequence();
    bool IsDestructing() const { return _isDestructing; }
    // The steps of a counted bumper hit by the gem at contactPoint (what the contact callback
    // does on the "Bumper" layer while hits count).
    void HandleBumperHit(BumperController* bumper, const Platform::Vector3& contactPoint);
    // The steps of a grinder contact: kinematic and the destruction sequence (once).
    void HandleGrinderHit();

    void OnCollisionStart(const Platform::Collision& collision) override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

    // The ignore time by deltaSeconds (what OnFrame does with the frame's game time).
    void AdvanceIgnoreTime(float deltaSeconds);
    // The late steps: z-only rotation and the rectangle test (what OnLateFrame does).
    void LateStep();

private:
    void SpawnEffect(const Platform::SceneObject* effectTemplate, const Platform::Vector3& position,
                     const Platform::Color* color);

    Platform::Rect _boundaryRect;
    Platform::SequenceHandle _destructSequence;
    float _collisionDeactiveTimer = 0.f;
    float _minScale = 1.f;
    float _maxScale = 1.f;
    Platform::Vector3 _velocity;
    Platform::Vector3 _angularVelocity;
    bool _isDestructing = false;
    bool _processedRaised = false;
};
