#pragma once
// MineFaucetController: drives the mine's one spout. The spout (an animator-driven Faucet) runs
// at the mine speed upgrade's value, follows every upgrade of it and takes level 1's speed at
// once when an event finishes. Each drop asks for a gem at the spout's outlet
// (OnMineGemControllerSpawnRequest); the spout is not one of a map's spouts, so the maps'
// pause, boosts and taps never reach it, and it never drops balls or gold ore. The mine event
// pauses it while another stage is shown.
#include <memory>
#include <vector>

#include "platform/events/Event.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Faucet;
class FaucetBase;
class MineLiveEventManager;
class MineEventRateOfFireUpgrade;
class UpgradeItemBase;

class MineFaucetController : public Platform::Component {
public:
    PLATFORM_CLONEABLE(MineFaucetController)

    MineFaucetController() = default;
    MineFaucetController(const MineFaucetController& other);

    // Set in the scene: the mine's spout and the materials handed to its initialisation.
    Platform::Ref<Faucet> MineFaucetStatic;
    std::vector<std::shared_ptr<Platform::Material>> dummyMaterials;

    // The spout in use (MineFaucetStatic, taken at Initialize).
    Platform::Ref<Faucet> MineFaucet;
    bool IsInitialized = false;
    bool IsActive = false;

    // (world position, world direction) of the spout's outlet at a drop.
    Platform::Event<Platform::Vector3, Platform::Vector3> OnMineGemControllerSpawnRequest;

    // Keeps the event, follows its speed upgrade and its finish, takes the spout, initialises
    // it with dummyMaterials and sets its speed. Once; a second call does nothing.
    void Initialize(MineLiveEventManager* mineLiveEventManager);
    // The same with the speed upgrade given (the event's own, MineLiveEventManager::
    // MineEventRateOfFireUpgrade, in the one above).
    void Initialize(MineLiveEventManager* mineLiveEventManager, MineEventRateOfFireUpgrade* upgrade);
    // On a change: stores it and pauses the spout when false, resumes it when true.
    void SetActiveState(bool isActive);
    // FaucetBase::SetPausedState when the spout's IsPaused differs.
    void SetMineFaucetPauseState(bool isPaused);

    // The speed the spout runs at for an upgrade value: the value, or 1 (one error line per
    // run) when it is not a number above 0.
    static float SpoutSpeedFor(float upgradeValue);

    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    void ApplyUpgradeSpeed();
    void MineFaucet_OnDropped(FaucetBase* faucet);

    Platform::Ref<MineLiveEventManager> _mineLiveEventManager;
    MineEventRateOfFireUpgrade* _upgrade = nullptr;
};
