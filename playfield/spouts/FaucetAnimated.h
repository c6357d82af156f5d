#pragma once
// FaucetAnimated: the timer-driven spout. Each frame of game time its cycle timer grows by
// the rate of fire; one drop happens 0.675 s into each 1.6 s cycle at rate 1 (the cycle
// shortens in proportion to the rate). Boosts and taps do not change the cycle.
#include <functional>

#include "platform/animation/ClipPlayer.h"
#include "platform/render/MeshRenderer.h"
#include "playfield/spouts/FaucetBase.h"

class FaucetAnimated : public FaucetBase {
public:
    PLATFORM_CLONEABLE(FaucetAnimated)

    static constexpr float AdjustedClipEventFireInSecs = 0.675f;
    static constexpr float AdjustedClipDurationInSecs = 1.28f / 0.8f;

    Platform::Ref<Platform::ClipPlayer> animator;
    Platform::Ref<Platform::MeshRenderer> faucetMeshRenderer;
    // The rate-of-fire upgrade's value; read at initialisation and after every upgrade.
    std::function<float()> RateOfFireProvider;

    float SpawnRate() const { return _spawnRate; }
    float CountdownTimer() const { return _countdownTimer; }
    bool SpawnedInCycle() const { return _spawnedInCycle; }
    // Sets the rate directly (at most FaucetMaxAnimatorSpeed, not below 0).
    void SetSpawnRate(float rate);
    // Handler of the upgrades' OnItemUpgraded: reads the rate again.
    void UpgradesController_OnItemUpgraded();
    // One frame of the cycle (what OnFrame does with the frame's game time).
    void AdvanceCycle(float deltaSeconds);

    void OnCloned(const Platform::CloneContext& context) override;

protected:
    void OnInitialize(const std::vector<std::shared_ptr<Platform::Material>>& materials) override;
    void OnPausedStateChange(bool) override {}
    void OnBoostStart() override {}
    void OnBoostEnd() override {}
    void OnTapSpeedUpMultiplierChange() override {}
    void OnFrameStep() override;
    // The drop of this kind.
    virtual void Drop();

    float _spawnRate = 1.f;
    float _countdownTimer = 0.f;
    bool _spawnedInCycle = false;
};
