#pragma once
// FaucetBase: a spout from which numbered balls drop. It holds what every spout does: the
// drop request with its crowding test and its start push, the optional side-to-side movement,
// the pause, boost and tap multipliers, and the drop event (OnDropped), which the map
// forwards to the gameplay controller. The kinds decide when to drop.
#include <array>
#include <memory>
#include <vector>

#include "platform/events/Event.h"
#include "platform/math/Vector3.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/SequenceHandle.h"

class NumboControllerBase;
struct GameConfigs;

class FaucetBase : public Platform::Component {
public:
    enum class MovementType { None = 0, Linear = 1 };
    static constexpr int OverlapBufferSize = 5;
    static constexpr float MinHorizontalDistance = 2.f;

    FaucetBase() = default;
    FaucetBase(const FaucetBase& other);

    // --- Set in the scene.
    Platform::Ref<Platform::SceneObject> spawnPoint;  // its forward axis is the drop direction
    MovementType movementType = MovementType::None;
    float horizontalDistance = 2.f;
    Platform::Ease outEase = Platform::Ease::InOutSine;
    Platform::Ease inEase = Platform::Ease::InOutSine;
    Platform::Ref<Platform::ParticleSystem> smokeExplosionParticle;

    // --- State.
    bool IsInitialized = false;
    bool IsPaused = false;
    bool IsBoosted = false;
    float CurrentBoostMultiplier = 1.f;
    float TapSpeedUpMultiplier = 1.f;
    float DropSpeed = 0.f;

    Platform::Event<FaucetBase*> OnDropped;

    // World position and forward axis of spawnPoint (of the spout itself without one).
    Platform::Vector3 SpawnPosition() const {
        const Platform::SceneObject* point = spawnPoint.Get();
        return (point != nullptr ? point->GetTransform() : GetTransform()).Position();
    }
    Platform::Vector3 SpawnDirection() const {
        const Platform::SceneObject* point = spawnPoint.Get();
        return (point != nullptr ? point->GetTransform() : GetTransform()).Forward();
    }
    float TotalSpeedMultiplier() const;

    void Initialize(const std::vector<std::shared_ptr<Platform::Material>>& materials);
    void SetPausedState(bool paused);
    void ActivateBoost(float multiplier);
    void EndBoost();
    void SetTapSpeedUpMultiplier(float multiplier);
    // The drop request: skipped when the outlet is crowded; else the drop speed is set and
    // OnDropped raised. Returns whether it dropped.
    bool RequestDropNumber();
    // The crowding test (passes at once when off or not initialised).
    bool IsConditionSatisfied();
    // Start push for a spawn direction: base speed + remap(0..180 -> min..max speed) of the
    // angle between straight down and the direction's x-y part.
    static float CalculateDropSpeed(const Platform::Vector3& spawnDirection, bool boosted);

    void OnFrame() override;
    void OnDestroy() override;
    // The base's scene references (spawn point, smoke); the kinds add their own.
    void OnCloned(const Platform::CloneContext& context) override;

protected:
    // The published configuration, or the defaults before one is published.
    static const GameConfigs& Configs();
    virtual void OnInitialize(const std::vector<std::shared_ptr<Platform::Material>>& materials) = 0;
    virtual void OnPausedStateChange(bool paused) = 0;
    virtual void OnBoostStart() = 0;
    virtual void OnBoostEnd() = 0;
    virtual void OnTapSpeedUpMultiplierChange() = 0;
    // The kind's per-frame work (after the pause key), only once initialised.
    virtual void OnFrameStep() {}

    void TryHandleMovement();

    Platform::Vector3 _initialPosition;
    Platform::SequenceHandle _moveSequence;
    std::array<Platform::Collider*, OverlapBufferSize> _overlapSphereColiders{};
    std::vector<NumboControllerBase*> _conditionCheckList;
};
