#pragma once
// LevelManager: builds the current map under its own object from the map orders of the
// configuration (LevelOrder for normal maps, BonusLevelOrder for bonus levels) and destroys it
// when the map is left. Past the end of an order it repeats from LevelSkipCountAtRepeat.
// Bad orders never crash: an empty order, an id no map has, or a skip outside 0 .. n - 1 is an
// error line and a safe choice (the first map of that kind; the skip clamped).
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/maps/BonusLevel.h"
#include "core/maps/Level.h"
#include "core/maps/LevelBase.h"
#include "core/maps/LevelData.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"

class LevelManager : public Platform::Component {
public:
    // Every map description (scene reference); Initialize loads data/maps when empty.
    std::vector<std::shared_ptr<LevelData>> levelDatas;
    bool enableTestLevel = false;
    std::shared_ptr<LevelData> testLevel;
    // Where Initialize reads the map files from ("" = MapDescriptionReader::DefaultFolder()).
    std::string mapsFolder;

    bool IsInitialized = false;
    std::shared_ptr<LevelData> CurrentLevelData;
    LevelBase* CurrentLevelInstance = nullptr;
    Level* CurrentLevelInstanceAsLevel = nullptr;
    BonusLevel* CurrentLevelInstanceAsBonusLevel = nullptr;

    void Initialize();
    // Unloads any map, then builds the map for the index (see OrderPosition); an error line
    // and no map when no description of the kind exists at all.
    void CreateLevel(int linearLevelIndex, bool isInBonusLevel, float animatorSpeed);
    void UnloadLevel();

    bool IsBonusLevel() const { return CurrentLevelInstanceAsLevel == nullptr; }
    int CurrentLevelUniqueID() const { return CurrentLevelData ? CurrentLevelData->ID : -1; }
    // Addition [0], [1], multiplication [0], [1], substraction [0], [1], division [0], [1];
    // all zero without a current map.
    std::array<Platform::Color, 8> GetCurrentLevelDataColorHarmony() const;
    std::array<Platform::Color, 2> GetCurrentLevelDataAdditionColorHarmony() const;

    // The position in an order of n maps for the index: the index itself below n, else
    // s + (index - s) mod (n - s) with s = the skip. Faults (error line each): n <= 0 gives none;
    // a negative index is taken as 0; a skip below 0 as 0 and above n - 1 as n - 1.
    static std::optional<int> OrderPosition(int orderLength, int skipCount, int linearLevelIndex);
    // The map id for the index in the order; none for an empty order (error line).
    static std::optional<int> OrderId(std::span<const int> order, int skipCount, int linearLevelIndex);
    // The description for the index: the order's map, or (missing id, empty order; error line)
    // the first description of the wanted kind; nullptr when there is none of that kind.
    std::shared_ptr<LevelData> FindLevelData(int linearLevelIndex, bool isInBonusLevel) const;
    std::shared_ptr<LevelData> FindLevelDataById(int id) const;
};
