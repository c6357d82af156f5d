/*
 * Loads the map records, picks the one for a level index and keeps at most one built map as
 * current. Initialize fills levelDatas, which the lookups search. CreateLevel drops the current
 * map, turns the index into a map id through the configured order, and builds a child object
 * carrying the component for the map's kind. The Current fields are set together there and cleared
 * together in UnloadLevel.
 */
#include "core/maps/LevelManager.h"

#include <string>

#include "core/config/GameConfigs.h"
#include "core/maps/MapDescriptionReader.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"

using Platform::Log;
using Platform::SceneObject;

void LevelManager::Initialize() {
    // Records already in the list are kept as they are, and the folder is not read at all.
    if (levelDatas.empty()) {
        const std::string folder = mapsFolder.empty() ? MapDescriptionReader::DefaultFolder() : mapsFolder;
        for (const MapDescription& d : MapDescriptionReader::ReadFolder(folder)) {
            // Accepted maps join levelDatas inside this loop, so the check also catches repeats
            // within the same folder.
            if (FindLevelDataById(d.Id)) {
                Log::Error("Map id " + std::to_string(d.Id) + " is described twice; the first is kept.");
                continue;
            }
            levelDatas.push_back(LevelData::FromDescription(d));
        }
        if (levelDatas.empty()) Log::Error("LevelManager found no maps in " + folder + ".");
    }
    // Set even when no map was found; CreateLevel then logs an error and builds nothing, unless a
    // test level is in use.
    IsInitialized = true;
}

// Maps an ever-growing index onto the order: the first pass plays every position, and later passes
// leave out the first skipCount. With length 5 and skip 2, indices 0 to 4 map to themselves, 5
// gives 2 + 3 % 3 = 2, 7 gives 2 + 5 % 3 = 4, and 8 is back at 2.
std::optional<int> LevelManager::OrderPosition(int orderLength, int skipCount, int linearLevelIndex) {
    if (orderLength <= 0) {
        Log::Error("Map order is empty.");
        return std::nullopt;
    }
    if (linearLevelIndex < 0) {
        Log::Error("Map index " + std::to_string(linearLevelIndex) + " is negative; 0 is used.");
        linearLevelIndex = 0;
    }
    if (linearLevelIndex < orderLength) return linearLevelIndex;
    int s = skipCount;
    // At least one position must remain to repeat, or the modulo below would divide by zero.
    // Length 3 with skip 5 is clamped to 2, so every index from 3 on gives position 2.
    if (s < 0 || s > orderLength - 1) {
        Log::Error("LevelSkipCountAtRepeat " + std::to_string(skipCount) + " is outside 0.." +
                   std::to_string(orderLength - 1) + "; it is clamped.");
        s = s < 0 ? 0 : orderLength - 1;
    }
    // n - s >= 1 here, and index - s >= 0 since index >= n > s.
    return s + (linearLevelIndex - s) % (orderLength - s);
}

std::optional<int> LevelManager::OrderId(std::span<const int> order, int skipCount, int linearLevelIndex) {
    const auto position = OrderPosition(static_cast<int>(order.size()), skipCount, linearLevelIndex);
    if (!position) return std::nullopt;
    return order[static_cast<size_t>(*position)];
}

std::shared_ptr<LevelData> LevelManager::FindLevelDataById(int id) const {
    for (const auto& d : levelDatas)
        if (d && d->ID == id) return d;
    return nullptr;
}

// Follows the order first; an empty order, an unknown id or a map of the wrong kind is logged and
// falls through to the scan at the end. Returns nullptr only when no map of the wanted kind is
// loaded.
std::shared_ptr<LevelData> LevelManager::FindLevelData(int linearLevelIndex, bool isInBonusLevel) const {
    const MapKind kind = isInBonusLevel ? MapKind::BonusLevel : MapKind::Level;
    static const std::vector<int> defaultOrder{1, 2, 3};
    static const std::vector<int> defaultBonusOrder{1001, 1002, 1003, 1004};
    const GameConfigs* configs = GameConfigs::Instance;
    const std::vector<int>& order = configs ? (isInBonusLevel ? configs->BonusLevelOrder : configs->LevelOrder)
                                            : (isInBonusLevel ? defaultBonusOrder : defaultOrder);
    // The same skip count serves both orders, though they may differ in length; OrderPosition
    // clamps it for each.
    const int skip = configs ? configs->LevelSkipCountAtRepeat : 0;
    const char* orderName = isInBonusLevel ? "BonusLevelOrder" : "LevelOrder";

    if (const auto id = OrderId(order, skip, linearLevelIndex)) {
        if (auto data = FindLevelDataById(*id)) {
            if (data->Kind() == kind) return data;
            Log::Error(std::string(orderName) + " names map " + std::to_string(*id) + " of the other kind.");
        } else {
            Log::Error(std::string(orderName) + " names map " + std::to_string(*id) + ", which no map file describes.");
        }
    } else {
        Log::Error(std::string(orderName) + " is empty.");
    }
    // Takes the first record of the right kind in load order, whatever the index was.
    for (const auto& d : levelDatas)
        if (d && d->Kind() == kind) {
            Log::Error("Map " + std::to_string(d->ID) + " is used instead.");
            return d;
        }
    return nullptr;
}

void LevelManager::CreateLevel(int linearLevelIndex, bool isInBonusLevel, float animatorSpeed) {
    // Done before the lookup, so a failed call leaves no current map rather than the previous one.
    UnloadLevel();
    // An enabled test level wins over both the index and the bonus flag.
    std::shared_ptr<LevelData> data = enableTestLevel && testLevel ? testLevel : FindLevelData(linearLevelIndex, isInBonusLevel);
    if (!data || !data->LevelTemplate) {
        Log::Error(std::string("LevelManager has no ") + (isInBonusLevel ? "bonus level" : "map") + " to build for index " +
                   std::to_string(linearLevelIndex) + ".");
        return;
    }
    SceneObject* object = SceneObject::Create("Map_" + std::to_string(data->ID), &Object());
    object->GetTransform().SetLocalPosition(Platform::Vector3::Zero());
    object->GetTransform().SetLocalRotation(Platform::Quaternion::Identity());
    object->GetTransform().SetLocalScale(Platform::Vector3::One());
    LevelBase* instance = nullptr;
    // The component follows the data's own kind, not isInBonusLevel, since a test level may be of
    // either kind.
    if (data->Kind() == MapKind::Level) {
        CurrentLevelInstanceAsLevel = object->AddComponent<Level>();
        instance = CurrentLevelInstanceAsLevel;
    } else {
        CurrentLevelInstanceAsBonusLevel = object->AddComponent<BonusLevel>();
        instance = CurrentLevelInstanceAsBonusLevel;
    }
    // Set before Initialize, so code running during the build already finds this map as the
    // current one.
    CurrentLevelData = data;
    CurrentLevelInstance = instance;
    instance->Initialize(animatorSpeed, data, data->ID);
}

void LevelManager::UnloadLevel() {
    // The map's object is reached through the instance pointer, so it is destroyed before the
    // pointers are cleared. With no current map this does nothing.
    if (CurrentLevelInstance != nullptr) CurrentLevelInstance->Object().Destroy();
    CurrentLevelData.reset();
    CurrentLevelInstance = nullptr;
    CurrentLevelInstanceAsLevel = nullptr;
    CurrentLevelInstanceAsBonusLevel = nullptr;
}

// Pairs in the order addition, multiplication, substraction, division, inner before outer. The
// colours come from the shared originals, so changes made to the built map's copies do not show
// here. Without a current map all eight are default colours.
std::array<Platform::Color, 8> LevelManager::GetCurrentLevelDataColorHarmony() const {
    std::array<Platform::Color, 8> out{};
    if (!CurrentLevelData) return out;
    auto colorOf = [](const std::shared_ptr<Platform::Material>& m) { return m ? m->GetColor() : Platform::Color(); };
    out[0] = colorOf(CurrentLevelData->AdditionBumperMaterials[0]);
    out[1] = colorOf(CurrentLevelData->AdditionBumperMaterials[1]);
    out[2] = colorOf(CurrentLevelData->MultiplicationBumperMaterials[0]);
    out[3] = colorOf(CurrentLevelData->MultiplicationBumperMaterials[1]);
    out[4] = colorOf(LevelBase::SubstractionMaterials()[0]);
    out[5] = colorOf(LevelBase::SubstractionMaterials()[1]);
    out[6] = colorOf(LevelBase::DivisionMaterials()[0]);
    out[7] = colorOf(LevelBase::DivisionMaterials()[1]);
    return out;
}

std::array<Platform::Color, 2> LevelManager::GetCurrentLevelDataAdditionColorHarmony() const {
    const auto all = GetCurrentLevelDataColorHarmony();
    // The addition pair sits at the front of the eight: inner, then outer.
    return {all[0], all[1]};
}
