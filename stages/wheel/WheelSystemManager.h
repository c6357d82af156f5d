#pragma once
// WheelSystemManager: root of the wheel stage (scene component on its own object, the stage's
// parts under it). It initialises the grid, board, power sources, input and spawner in a fixed
// order, decides once per start whether the wheel system is on (deactivating its object when
// not), sums the turning wheels row by row (times a fully powered row's source) into the
// spawner's create value, tracks the highest wheel level, builds wheels, answers a level's
// number and colour, and moves, keeps or resets the stage at a map load or unload.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "stages/wheel/WheelSystemNumboSpawner.h"

class Level;
class WheelItem;
class WheelBonusGate;

namespace Kaltro::Tallix::WheelSystem {

class WheelSlotManager;
class WheelBoardSlotManager;
class WheelPowerSourceManager;
class WheelLockedAreaManager;
class WheelSystemDragInputManager;
class WheelSystemInputHandler;

class WheelSystemManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(WheelSystemManager)

    WheelSystemManager() = default;
    WheelSystemManager(const WheelSystemManager& other);

    // --- Set in the scene (the stage's scene builder).
    // The point whose height the camera takes in the Wheel stage.
    Platform::Ref<Platform::SceneObject> cameraPoint;
    Platform::Ref<WheelSlotManager> wheelSlotManager;
    Platform::Ref<WheelBoardSlotManager> wheelBoardSlotManager;
    Platform::Ref<WheelPowerSourceManager> wheelPowerSourceManager;
    // Locked areas over grid cells (none: every cell is open).
    Platform::Ref<WheelLockedAreaManager> wheelLockedAreaManager;
    Platform::Ref<WheelSystemNumboSpawner> numboSpawner;
    Platform::Ref<WheelSystemDragInputManager> dragInputManager;
    Platform::Ref<WheelSystemInputHandler> wheelInputHandler;
    Platform::Ref<WheelBonusGate> wheelBonusGate;
    // Templates (outside the live scene) holding a WheelItem and a WheelNumboItem.
    const Platform::SceneObject* wheelItemTemplate = nullptr;
    const Platform::SceneObject* wheelNumboItemTemplate = nullptr;
    std::vector<std::shared_ptr<Platform::Material>> wheelLevelMaterials;
    std::vector<std::shared_ptr<Platform::Material>> wheelNumboLevelMaterials;
    std::vector<std::shared_ptr<Platform::Material>> wheelNumboLevelSecondaryMaterials;

    // --- Links to the game, set by the gameplay services (none: 0, absent).
    // The permanent start-count offer's TotalPermanentStartCountEarned.
    std::function<int()> permanentStartCountEarned;
    // The add-wheel perk's float game value while acquired, else 0.
    std::function<float()> addWheelChanceFactor;
    // Where the stage stands for a loaded map (none: the map's wheelSystemPoint).
    std::function<Platform::Vector3(const Level&)> stagePositionForLevel;

    // --- State.
    bool IsInitialized = false;
    // The highest wheel level seen since start-up; never falls; memory only.
    int HighestWheelLevel = 0;

    Platform::Event<> OnWheelSystemEnabled;
    // (level): raised late in a frame when the highest wheel level rose.
    Platform::Event<int> OnHighestLevelChanged;
    // After the stage's progress was reset at a map unload.
    Platform::Event<> OnUnloadLevel;

    // Once, at start-up: the parts in order, the total, the enable rule.
    void Initialize();
    // The manager's own object is active (the enable rule's decision).
    bool IsWheelSystemEnabled() const;
    // "IsWheelSystemEverEnabled" == 1; writing stores 1 or 0.
    static bool IsWheelSystemEverEnabled();
    static void SetIsWheelSystemEverEnabled(bool value);
    // The enable rule itself (configuration, stored flag, first-play tutorial).
    static bool ShouldEnableWheelSystem(bool wheelSystemEnabled, bool onlyEnabledToNewUsers, bool everEnabled,
                                        bool tutorialCompleted);

    // A wheel of that level from the form's template under the manager, initialised and active,
    // in no slot yet; none without a template.
    WheelItem* CreateWheelItem(int level, bool withTween);

    // The ball number of a wheel level: WheelSystemWheelLevelValues at level - 1 (levels 0 and
    // below read the first entry), continued past its end, rounded half to even and saturated;
    // 0 without a table.
    static int GetWheelNumberFromLevel(int level);
    // The main colour of the level's body material (levels below 1 read as 1, the list cycles);
    // white with one error line for an empty list.
    Platform::Color GetMainColorForWheelLevel(int level) const;
    // Highest level over the grid and board; -1 without wheels.
    int GetHighestWheelItemLevel() const;
    // Level 0 draws a level from the add-wheel perk's chance (from 1). Only with an empty board
    // slot: a new wheel (with its reveal) goes onto the board and is saved. Returns whether a
    // wheel was placed.
    bool AddNewWheelToBoard(int level);
    // The add-wheel perk's texts for a chance factor (from level 1): the number of the wheel one
    // above the guaranteed level, and the remaining percent chance of it.
    static void GetUpgradableLevelChanceInfo(float chanceFactor, std::string& postLevelText, float& postLevelChance);

    // The row sums (times a fully powered, acquired row's multiplier) plus 1, rounded half to
    // even, saturated, handed to the spawner.
    void CalculateTotalTurningValue();
    // Whether the row's source powers its full row and is acquired; its multiplier.
    bool CheckIfComboPowerSource(int row, float& multiplier) const;
    // The float sum behind the total, rounded half to even and saturated to 32 bits.
    static int32_t TotalFromSum(float sum);

    // A normal map was built: the stage moves there, the total is recomputed, auto tapping stops.
    void LevelLoaded(Level* level);
    // At every map unload: keeps or resets the stage's progress (transfer rules).
    void UnloadLevel();
    // Ends any drag, empties grid and board (and their saves), resets the power sources, then
    // raises OnUnloadLevel.
    void UnloadLevelOfRelatives();
    // Drag and tap input of the stage; with everything also its spawner and grid.
    void SetActiveState(bool isActive, bool everything);
    bool IsActive() const { return _isActive; }

    void WheelSlotManager_OnPossibleWheelValueChanged();
    void WheelSystemInputHandler_OnTappedSpeedChange(float currentTappedSpeed);

    // The bonus gate's value and the highest level (initialised and active only).
    void OnLateFrame() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    const std::vector<std::shared_ptr<Platform::Material>>& FormMaterials() const;

    Level* _level = nullptr;
    bool _isActive = false;
};

} // namespace Kaltro::Tallix::WheelSystem
