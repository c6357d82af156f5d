#pragma once
// MineGemControllerManager: makes the mine's gems at the spout's requests (value 1, a random
// turn about z, a push along the spout's direction), keeps the live ones, freezes and
// unfreezes them with the mine stage, and pays a gem processed at the grinder once into the
// mine wallet ("MineGrinder"), with a floating amount text, the earned total
// ("TotalEarnedSoftCurrencyAmount", saturating) and the highest tier paid for the tasks. A gem
// that left its rectangle leaves the set unpaid; a report for a gem not in the set does nothing.
#include <cstdint>
#include <string>
#include <unordered_set>

#include "platform/events/Event.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class MineFaucetController;
class MineGemController;
class MineLiveEventManager;

class MineGemControllerManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(MineGemControllerManager)

    static constexpr const char* TotalEarnedSoftCurrencyAmountKey = "TotalEarnedSoftCurrencyAmount";

    MineGemControllerManager() = default;
    MineGemControllerManager(const MineGemControllerManager& other);

    // --- Set in the scene.
    float initialForceToBeAppliedMineGemController = 20.f;
    const Platform::SceneObject* mineGemControllerTemplate = nullptr; // a MineGemController template

    // --- State.
    std::unordered_set<MineGemController*> MineGemControllers;
    bool IsInitialized = false;
    bool IsActive = false;
    // Highest tier of a paid gem in this run (memory only); back to 0 at an event's finish.
    int HighestGemLevel = 0;

    // (total) the earned total grew.
    Platform::Event<int> OnTotalEarnedSoftCurrencyAmountChanged;
    // (world position, text) a gem was paid; the text is the amount with the mine-money icon.
    Platform::Event<Platform::Vector3, std::string> OnMineGemProcessedCompleted;
    // (tier) a paid gem reported the highest tier.
    Platform::Event<int> OnHighestGemLevelChanged;

    // "TotalEarnedSoftCurrencyAmount" (default 0), read and written in the store on every access.
    static int TotalEarnedSoftCurrencyAmount();
    static void SetTotalEarnedSoftCurrencyAmount(int total);

    // Keeps the event, listens to the spout controller's gem requests, empties the live set.
    void Initialize(MineLiveEventManager* mineLiveEventManager, MineFaucetController* mineFaucetController);
    // On a change: stores it and unfreezes (true) or freezes (false) every live gem.
    void SetActiveState(bool isActive);
    void SetFreezeStateOfMineGemController(bool isActive);
    // A gem made at position, pushed along direction (what a spout request does); nullptr
    // without a template.
    MineGemController* SpawnMineGemController(const Platform::Vector3& position, const Platform::Vector3& direction);
    // The payment of a gem: the mine wallet (a value of 0 or below pays nothing and leaves the
    // earned total as it is), the floating text, the earned total.
    void CalculateRevenue(MineGemController& gem);
    // The highest tier back to 0 (the finish of an event, before the tasks count again).
    void ResetHighestGemLevel() { HighestGemLevel = 0; }

    void OnDestroy() override;

private:
    void MineGemController_OnProcessed(MineGemController* gem, bool processedInsideConstraint);

    Platform::Ref<MineLiveEventManager> _mineLiveEventManager;
    Platform::Ref<MineFaucetController> _mineFaucetController;
};
