#pragma once
// WheelSystemManager: root of the wheel stage (scene component). The wheel grid, board, power
// sources and locked areas are not part of the game yet, so the wheel mode is never switched
// on: IsWheelSystemEnabled is false, OnWheelSystemEnabled is never raised and balls keep the
// number-level start number. The calls the gameplay controller makes are all accepted.
#include <string>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "stages/wheel/WheelSystemNumboSpawner.h"

class Level;

namespace Kaltro::Tallix::WheelSystem {

class WheelSystemManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(WheelSystemManager)

    // Scene references: the camera's point for the wheel stage (its height is used).
    Platform::Ref<Platform::SceneObject> cameraPoint;
    WheelSystemNumboSpawner numboSpawner;

    // Sets up the stage and decides whether the wheel mode is on (never, for now).
    void Initialize();
    bool IsInitialized() const { return _isInitialized; }
    // The wheel mode is switched on for this player.
    bool IsWheelSystemEnabled() const { return _isEnabled; }

    void LevelLoaded(Level* level);
    void UnloadLevel();
    // Drag and tap input of the stage; with everything also its spawner and grid sockets.
    void SetActiveState(bool isActive, bool everything);
    bool IsActive() const { return _isActive; }

    // The ball number of a wheel level: WheelSystemWheelLevelValues at level - 1 (levels 0 and
    // below read the first entry), continued past its end, rounded half to even; 0 without a
    // table.
    static int GetWheelNumberFromLevel(int level);
    // The add-wheel perk's texts for a chance factor (from level 1): the number of the wheel one
    // above the guaranteed level, and the remaining percent chance of it.
    static void GetUpgradableLevelChanceInfo(float chanceFactor, std::string& postLevelText, float& postLevelChance);

    // The highest wheel level on the grid and board; 0 without wheels.
    int GetHighestWheelItemLevel() const { return 0; }

    Platform::Event<> OnWheelSystemEnabled;
    // (level)
    Platform::Event<int> OnHighestLevelChanged;

private:
    Level* _level = nullptr;
    bool _isInitialized = false;
    bool _isEnabled = false;
    bool _isActive = false;
};

} // namespace Kaltro::Tallix::WheelSystem
