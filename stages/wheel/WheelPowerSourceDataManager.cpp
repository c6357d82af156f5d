/*
 * Keeps the acquired rows in one save record under SaveKey, leaving the text format to
 * SaveDataText and sending every write, the reset included, through the same setter.
 */
#include "stages/wheel/WheelPowerSourceDataManager.h"

#include "core/savedata/SaveDataText.h"

namespace Kaltro::Tallix::WheelSystem {

std::string WheelPowerSourceDataManager::AcquiredWheelPowerSourcesSaveData() const {
    return SaveDataText::LoadRecord(SaveKey);
}

void WheelPowerSourceDataManager::SetAcquiredWheelPowerSourcesSaveData(std::string_view text) {
    SaveDataText::StoreRecord(SaveKey, text);
}

void WheelPowerSourceDataManager::SaveAcquiredData(std::span<const int> rows) {
    SetAcquiredWheelPowerSourcesSaveData(SaveDataText::WriteIndices(rows));
}

std::optional<std::vector<int>> WheelPowerSourceDataManager::LoadAcquiredData() const {
    return LoadAcquiredData_v110(AcquiredWheelPowerSourcesSaveData());
}

// The row count limits reading only; SaveAcquiredData passes its rows on as given, without
// checking them against the grid.
std::optional<std::vector<int>> WheelPowerSourceDataManager::LoadAcquiredData_v110(std::string_view text) const {
    return SaveDataText::ReadIndices(text, _rowCount, SaveKey);
}

void WheelPowerSourceDataManager::ResetSaveData() { SetAcquiredWheelPowerSourcesSaveData({}); }

} // namespace Kaltro::Tallix::WheelSystem
