/*
 * Keeps a map's placed bumpers and owned sockets as two texts in the settings store, one under
 * each key given to the constructor. Saving turns a whole list into text through SaveDataText and
 * replaces the previous text; loading reads it back and filters it against the socket count. No
 * list is cached here, so a load sees what the store holds at that moment.
 */
#include "playfield/sockets/SlotDataManager.h"

#include <utility>

#include "core/savedata/SaveDataText.h"
#include "platform/store/SettingsStore.h"

SlotDataManager::SlotDataManager(std::string dataPrefKey, std::string acquiredDataPrefKey)
    : _dataPrefKey(std::move(dataPrefKey)), _acquiredDataPrefKey(std::move(acquiredDataPrefKey)) {}

std::string SlotDataManager::LastSavedMathOperatorOnBoardData() const {
    return Platform::SettingsStore::GetString(_dataPrefKey, "");
}

void SlotDataManager::SetLastSavedMathOperatorOnBoardData(const std::string& text) {
    Platform::SettingsStore::SetString(_dataPrefKey, text);
}

std::string SlotDataManager::AcquiredSlotsSaveData() const {
    return Platform::SettingsStore::GetString(_acquiredDataPrefKey, "");
}

void SlotDataManager::SetAcquiredSlotsSaveData(const std::string& text) {
    Platform::SettingsStore::SetString(_acquiredDataPrefKey, text);
}

void SlotDataManager::SaveData(const std::vector<Data>& data) {
    std::vector<PlacedOperationSaveEntry> entries;
    entries.reserve(data.size());
    // Level and socket index are both ints, so swapping them would still compile but put bumpers
    // in the wrong sockets.
    for (const Data& d : data) entries.push_back({d.operation, d.level, d.slotIndex});
    SetLastSavedMathOperatorOnBoardData(SaveDataText::WritePlacedPieces(entries));
}

std::vector<SlotDataManager::Data> SlotDataManager::LoadData(int slotCount) const {
    // The shared reader drops entries outside the sockets and repeats of a socket (the first
    // entry stays), so a corrupt text never leaves two bumpers in one socket.
    const std::vector<PlacedOperationSaveEntry> entries =
        SaveDataText::ReadPlacedPieces(LastSavedMathOperatorOnBoardData(), slotCount, {}, _dataPrefKey);
    std::vector<Data> data;
    data.reserve(entries.size());
    for (const auto& e : entries) data.push_back({e.Operation, e.Level, e.PlaceIndex});
    return data;
}

void SlotDataManager::SaveAcquiredData(const std::vector<int>& indices) {
    SetAcquiredSlotsSaveData(SaveDataText::WriteIndices(indices));
}

std::optional<std::vector<int>> SlotDataManager::LoadAcquiredData(int slotCount) const {
    return SaveDataText::ReadIndices(AcquiredSlotsSaveData(), slotCount, _acquiredDataPrefKey);
}

// Both texts go together: SlotManagerBase acquires the socket of a restored bumper, so leftover
// placements would bring ownership back.
void SlotDataManager::ResetSaveData() {
    SetLastSavedMathOperatorOnBoardData("");
    SetAcquiredSlotsSaveData("");
}
