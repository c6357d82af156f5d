#pragma once
// WheelPowerSourceManager: one power source per wheel-grid row and the pipes between them.
// Power enters at the bottom row and climbs: a row can turn when every row below it can and its
// first cell holds a wheel that is not being dragged; a turning, full row whose source is
// acquired is fully powered. The rule runs after every row report of the grid (OnComboRow) and
// after a source is opened by a rewarded advertisement, which also saves the opened sources.
#include <memory>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "stages/wheel/WheelPowerSource.h"
#include "stages/wheel/WheelPowerSourceDataManager.h"

namespace Kaltro::Tallix::WheelSystem {

class WheelSlotManager;

class WheelPowerSourceManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(WheelPowerSourceManager)

    WheelPowerSourceManager() = default;
    WheelPowerSourceManager(const WheelPowerSourceManager& other);

    // --- Set in the scene (a missing template is built in code at Initialize).
    Platform::Ref<WheelSlotManager> wheelSlotManager;
    Platform::Ref<Platform::SceneObject> wheelPowerSourceTemplate; // an object with a WheelPowerSource
    Platform::Ref<Platform::SceneObject> wheelPowerSourcePipeTemplate;

    // --- State.
    std::vector<Platform::Ref<WheelPowerSource>> WheelPowerSources;         // index = row (0 = bottom)
    std::vector<Platform::Ref<Platform::SceneObject>> WheelPowerSourcePipes; // pipe r joins rows r and r + 1
    bool IsInitialized = false;
    bool IsActive = false;
    std::unique_ptr<WheelPowerSourceDataManager> DataManager;

    void Initialize();
    void SetActiveState(bool isActive);
    // The progress reset: the saved text cleared, the configured states applied again.
    void UnloadLevel();
    // The power-supply rule, rows from the bottom up.
    void UpdateEachPowerSourcePowerSupplyStatus();
    void SaveAcquiredData();
    Platform::Vector3 CalculateCellLocalPosition(int row) const;

    void WheelSlotManager_OnComboRow(int row, bool full);
    void Wps_OnStatusChangedToAcquired();

    // The source of a row (none outside the rows or before Initialize).
    WheelPowerSource* GetPowerSource(int row) const;
    int PowerSourceCount() const { return static_cast<int>(WheelPowerSources.size()); }
    // The configured status of a row: Watchable for purchase types 1 and 2, Acquired otherwise
    // and beyond the table.
    static WheelPowerSource::Status ConfiguredStatus(int row);
    // The row's multiplier: WheelSystemPowerSourcesLevelBottomToTop continued past its end.
    static float ConfiguredMultiplier(int row);
    // A pipe template built in code, length world units long once placed (at scale 1.5).
    static Platform::SceneObject* CreatePipeTemplate(float length = 1.f);

    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    void InstantiateWheelPowerSources();
    void InstantiateWheelPowerSourcesPipe();
    void InitializePowerSourcesByData();
    float CellHeight() const;
};

} // namespace Kaltro::Tallix::WheelSystem
