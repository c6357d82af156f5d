/*
 * Sets the pace of one spout from an upgrade value and turns its drops into spawn requests.
 * Initialize subscribes to the upgrade and to the event's finish, which both lead to
 * ApplyUpgradeSpeed, and to the spout, whose drops reach MineFaucet_OnDropped. Pausing is kept
 * apart from speed: SetActiveState goes through SetMineFaucetPauseState and leaves the pace alone.
 */
#include "stages/mine/MineFaucetController.h"

#include <cmath>
#include <string>

#include "economy/upgrades/MineEventRateOfFireUpgrade.h"
#include "platform/log/Log.h"
#include "platform/scene/CloneContext.h"
#include "playfield/spouts/Faucet.h"
#include "stages/mine/MineLiveEventManager.h"

// Copies just the scene settings. The spout in use, the upgrade and IsInitialized start fresh, so
// a clone has to be initialised itself.
MineFaucetController::MineFaucetController(const MineFaucetController& other)
    : Platform::Component(other), MineFaucetStatic(other.MineFaucetStatic), dummyMaterials(other.dummyMaterials) {}

void MineFaucetController::OnCloned(const Platform::CloneContext& context) { context.Remap(MineFaucetStatic); }

float MineFaucetController::SpoutSpeedFor(float upgradeValue) {
    // A value of 2.5 is used as it is, while 0, -1 and NaN give 1. The finite test is needed for
    // infinity, which would pass the comparison with 0.
    if (std::isfinite(upgradeValue) && upgradeValue > 0.f) return upgradeValue;
    static bool warned = false;
    if (!warned) {
        warned = true;
        Platform::Log::Error("MineFaucetController: the mine speed " + std::to_string(upgradeValue) +
                             " is not above 0; the mine's spout runs at 1");
    }
    return 1.f;
}

void MineFaucetController::Initialize(MineLiveEventManager* mineLiveEventManager) {
    Initialize(mineLiveEventManager,
               mineLiveEventManager != nullptr ? mineLiveEventManager->MineEventRateOfFireUpgrade() : nullptr);
}

void MineFaucetController::Initialize(MineLiveEventManager* mineLiveEventManager, MineEventRateOfFireUpgrade* upgrade) {
    if (IsInitialized) return;
    _mineLiveEventManager = Platform::Ref<MineLiveEventManager>(mineLiveEventManager);
    _upgrade = upgrade;
    // The upgrade may outlive this spout (and the other way round): the handler holds a weak
    // handle, so neither side has to reach the other at its end.
    const Platform::Ref<MineFaucetController> self(this);
    if (_upgrade != nullptr)
        _upgrade->OnUpgraded.Subscribe(this, [self](UpgradeItemBase*, int) {
            if (MineFaucetController* controller = self.Get()) controller->ApplyUpgradeSpeed();
        });
    else
        Platform::Log::Error("MineFaucetController: no mine speed upgrade; the mine's spout runs at 1");
    // The finish stores level 1: the spout follows at once, not at the next upgrade.
    if (mineLiveEventManager != nullptr)
        mineLiveEventManager->OnLiveEventFinished.Subscribe(this, [this] { ApplyUpgradeSpeed(); });

    MineFaucet = MineFaucetStatic;
    if (Faucet* faucet = MineFaucet.Get()) {
        faucet->OnDropped.Subscribe(this, &MineFaucetController::MineFaucet_OnDropped);
        faucet->Initialize(dummyMaterials);
        // Running from its set-up; the event pauses it while another stage is shown.
        faucet->SetPausedState(false);
    } else {
        Platform::Log::Error("MineFaucetController: no spout is set; the mine drops no gems");
    }
    // Has to come after MineFaucet is taken, since ApplyUpgradeSpeed returns at once without a
    // spout.
    ApplyUpgradeSpeed();
    IsInitialized = true;
}

void MineFaucetController::ApplyUpgradeSpeed() {
    Faucet* faucet = MineFaucet.Get();
    if (faucet == nullptr) return;
    faucet->SetAnimatorSpeed(SpoutSpeedFor(_upgrade != nullptr ? _upgrade->GameValueFloat() : 1.f));
}

void MineFaucetController::SetActiveState(bool isActive) {
    if (IsActive == isActive) return;
    IsActive = isActive;
    SetMineFaucetPauseState(!isActive);
}

void MineFaucetController::SetMineFaucetPauseState(bool isPaused) {
    // Passing on real changes only keeps the spout from being paused or resumed twice in a row.
    Faucet* faucet = MineFaucet.Get();
    if (faucet != nullptr && faucet->IsPaused != isPaused) faucet->SetPausedState(isPaused);
}

void MineFaucetController::MineFaucet_OnDropped(FaucetBase* faucet) {
    if (faucet == nullptr || !OnMineGemControllerSpawnRequest.HasSubscribers()) return;
    OnMineGemControllerSpawnRequest.Raise(faucet->SpawnPosition(), faucet->SpawnDirection());
}

void MineFaucetController::OnDestroy() {
    // The finish handler captures this directly, unlike the upgrade's weak one, so it must be
    // removed before the controller goes.
    if (MineLiveEventManager* manager = _mineLiveEventManager.Get()) manager->OnLiveEventFinished.Unsubscribe(this);
    if (Faucet* faucet = MineFaucet.Get()) faucet->OnDropped.Unsubscribe(this);
}
