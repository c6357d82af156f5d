/*
 * Counts a timer up by rate times frame time and calls Drop once per cycle, when the timer passes
 * the drop point. Drop is virtual, so a subclass can put its own step between the timer and the
 * drop request.
 */
#include "playfield/spouts/FaucetAnimated.h"

#include <algorithm>
#include <cmath>

#include "core/config/GameConfigs.h"
#include "platform/scene/CloneContext.h"
#include "platform/time/Time.h"

using namespace Platform;

void FaucetAnimated::OnCloned(const CloneContext& context) {
    FaucetBase::OnCloned(context);
    context.Remap(animator);
    context.Remap(faucetMeshRenderer);
}

void FaucetAnimated::SetSpawnRate(float rate) {
    // NaN, infinite and negative rates become 0, which stops the timer instead of corrupting it.
    if (!std::isfinite(rate) || rate < 0.f) rate = 0.f;
    _spawnRate = std::min(rate, Configs().FaucetMaxAnimatorSpeed);
}

void FaucetAnimated::UpgradesController_OnItemUpgraded() {
    if (RateOfFireProvider) SetSpawnRate(RateOfFireProvider());
}

void FaucetAnimated::OnInitialize(const std::vector<std::shared_ptr<Material>>&) { UpgradesController_OnItemUpgraded(); }

void FaucetAnimated::OnFrameStep() {
    if (IsPaused) return;
    AdvanceCycle(Time::Delta());
}

void FaucetAnimated::AdvanceCycle(float deltaSeconds) {
    if (!IsInitialized || IsPaused) return;
    if (_countdownTimer < AdjustedClipDurationInSecs) _countdownTimer += _spawnRate * deltaSeconds;
    // At rate 2 the drop comes after about 0.34 s and the cycle ends after 0.8 s. The flag is set
    // even if the request is refused, so a crowded outlet loses that drop and waits for the next
    // cycle. Drop and reset never share a frame.
    if (!_spawnedInCycle && _countdownTimer >= AdjustedClipEventFireInSecs) {
        Drop();
        _spawnedInCycle = true;
    } else if (_countdownTimer >= AdjustedClipDurationInSecs) {
        _countdownTimer = 0.f;
        _spawnedInCycle = false;
    }
}

void FaucetAnimated::Drop() { RequestDropNumber(); }
