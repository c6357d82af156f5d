/*
 * Turns the storage's two save records into lists and back: the pieces in the cells and the
 * indices of the acquired cells. Nothing is cached, so each load reads its record again and each
 * save replaces the whole record.
 */
#include "playfield/storage/StorageSlotDataManager.h"

#include <algorithm>

#include "core/savedata/PlacedOperationSaveEntry.h"
#include "core/savedata/SaveDataText.h"

// A negative capacity becomes 0, so the readers are never handed a bound below zero.
StorageSlotDataManager::StorageSlotDataManager(int capacity) : _capacity(std::max(capacity, 0)) {}

std::string StorageSlotDataManager::LastSavedStorageOperatorData() {
    return SaveDataText::LoadRecord(StoredNumbersKey);
}

void StorageSlotDataManager::SetLastSavedStorageOperatorData(const std::string& text) {
    SaveDataText::StoreRecord(StoredNumbersKey, text);
}

std::string StorageSlotDataManager::AcquiredStorageSlotsSaveData() {
    return SaveDataText::LoadRecord(AcquiredSlotsKey);
}

void StorageSlotDataManager::SetAcquiredStorageSlotsSaveData(const std::string& text) {
    SaveDataText::StoreRecord(AcquiredSlotsKey, text);
}

std::vector<StorageSlotDataManager::Data> StorageSlotDataManager::LoadData() const {
    const std::vector<PlacedOperationSaveEntry> entries =
        SaveDataText::ReadPlacedPieces(LastSavedStorageOperatorData(), _capacity, {}, StoredNumbersKey);
    std::vector<Data> data;
    data.reserve(entries.size());
    // Field order matters here: operation, level, then place. SaveData lists them in the same
    // order for the way back.
    for (const PlacedOperationSaveEntry& e : entries) data.push_back({e.Operation, e.Level, e.PlaceIndex});
    return data;
}

// Takes the full set of pieces, not a change: a piece missing from data is missing from the record
// afterwards.
void StorageSlotDataManager::SaveData(const std::vector<Data>& data) {
    std::vector<PlacedOperationSaveEntry> entries;
    entries.reserve(data.size());
    for (const Data& d : data) entries.push_back({d.operation, d.level, d.slotIndex});
    SetLastSavedStorageOperatorData(SaveDataText::WritePlacedPieces(entries));
}

// The optional is passed on as it comes, so the caller must handle no value separately from an
// empty list.
std::optional<std::vector<int>> StorageSlotDataManager::LoadAcquiredData() const {
    return SaveDataText::ReadIndices(AcquiredStorageSlotsSaveData(), _capacity, AcquiredSlotsKey);
}

// Like SaveData, needs the complete list; saving just a newly bought index would drop the others.
void StorageSlotDataManager::SaveAcquiredData(const std::vector<int>& indices) {
    SetAcquiredStorageSlotsSaveData(SaveDataText::WriteIndices(indices));
}

void StorageSlotDataManager::ResetSlotAcquirementSaveData() { SetAcquiredStorageSlotsSaveData(""); }
void StorageSlotDataManager::ResetStoredNumboSaveData() { SetLastSavedStorageOperatorData(""); }

// Two separate writes, one per record; either reset can also be used alone.
void StorageSlotDataManager::ResetAllSaveData() {
    ResetSlotAcquirementSaveData();
    ResetStoredNumboSaveData();
}
