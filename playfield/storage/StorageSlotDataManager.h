#pragma once
// StorageSlotDataManager: the storage's two saved texts in the settings store, both in the
// saved list text: the pieces lying in storage cells ("110#+3?0_%1?4") and the indices of the
// cells the player owns ("110#0_2_4"). Both are "" until first written.
//
// Reading never fails: a piece entry that cannot stand (a second entry for one cell, no "?",
// an unreadable number, a level below 0, a cell outside the storage, an older value of 0 or
// less) is dropped with one log line and the rest is kept; a foreign version or unreadable
// text gives the default (empty) storage.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/constants/PlayerPrefKeys.h"
#include "core/savedata/MathOperationType.h"

class StorageSlotDataManager {
public:
    static constexpr std::string_view StoredNumbersKey = PlayerPrefKeys::LastSavedStorageOperatorData;
    static constexpr std::string_view AcquiredSlotsKey = PlayerPrefKeys::AcquiredStorageSlotsSaveData;

    struct Data {
        MathOperationType operation = MathOperationType::Addition;
        int level = 0;
        int slotIndex = 0;

        bool operator==(const Data&) const = default;
    };

    // capacity: the number of cells; entries naming a cell outside 0 .. capacity - 1 are dropped.
    explicit StorageSlotDataManager(int capacity);

    int Capacity() const { return _capacity; }

    // The stored texts ("" when absent).
    static std::string LastSavedStorageOperatorData();
    static void SetLastSavedStorageOperatorData(const std::string& text);
    static std::string AcquiredStorageSlotsSaveData();
    static void SetAcquiredStorageSlotsSaveData(const std::string& text);

    std::vector<Data> LoadData() const;
    void SaveData(const std::vector<Data>& data);
    // The owned cells; nothing for absent, foreign-version or empty ("110#") text.
    std::optional<std::vector<int>> LoadAcquiredData() const;
    void SaveAcquiredData(const std::vector<int>& indices);
    static std::vector<Data> GenerateDefaultData() { return {}; }

    // Each writes "" to its key; they need no storage (the map's unload clears them even when
    // the storage is switched off).
    static void ResetSlotAcquirementSaveData();
    static void ResetStoredNumboSaveData();
    static void ResetAllSaveData();

private:
    int _capacity;
};
