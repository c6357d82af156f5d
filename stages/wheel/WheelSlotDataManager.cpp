/*
 * Turns the grid's list of wheels into one text record and back. Saving composes the text and
 * hands it to the shared record store; loading fetches that text and passes it through Read, which
 * bounds cells by the grid size given at construction and filters the levels. No list is cached
 * here, so each load parses the record again.
 */
#include "stages/wheel/WheelSlotDataManager.h"

#include "core/constants/PlayerPrefKeys.h"
#include "core/savedata/SaveDataText.h"
#include "platform/log/Log.h"

namespace Kaltro::Tallix::WheelSystem {

std::string WheelSlotDataManager::Compose(const std::vector<Data>& data) {
    std::vector<WheelGridSaveEntry> wheels;
    wheels.reserve(data.size());
    // Entries are written in the given order and unchecked; bad levels or cells are only dropped
    // when read back.
    for (const Data& d : data) wheels.push_back({d.level, d.slotIndexX, d.slotIndexY});
    return SaveDataText::WriteWheelGrid(wheels);
}

void WheelSlotDataManager::SaveData(const std::vector<Data>& data) { SetWheelSlotSaveData(Compose(data)); }

std::vector<WheelSlotDataManager::Data> WheelSlotDataManager::Read(std::string_view text) const {
    // The shared reader gives nothing for another form and logs it, and drops (with an error
    // line) unreadable entries, cells outside the grid and taken cells; wheel levels start at 1.
    std::vector<Data> list;
    for (const WheelGridSaveEntry& e :
         SaveDataText::ReadWheelGrid(text, _xCount, _yCount, PlayerPrefKeys::WheelSlotSaveData)) {
        // A saved level 0 is logged and skipped, while the good entries around it are kept.
        if (e.Level < 1) {
            Platform::Log::Error("Saved list \"" + std::string(PlayerPrefKeys::WheelSlotSaveData) + "\": entry \"" +
                                 SaveDataText::GetSaveString(e.Level, e.Column, e.Row) +
                                 "\" dropped (wheel level below 1)");
            continue;
        }
        list.push_back({e.Level, e.Column, e.Row});
    }
    return list;
}

std::optional<std::vector<WheelSlotDataManager::Data>> WheelSlotDataManager::LoadData_v110(std::string_view text) const {
    // Tells an unsupported text (no value) from a current one whose entries were all dropped (an
    // empty list).
    if (!SaveDataText::IsCurrentVersionList(text)) return std::nullopt;
    return Read(text);
}

std::vector<WheelSlotDataManager::Data> WheelSlotDataManager::LoadData() { return Read(WheelSlotSaveData()); }

void WheelSlotDataManager::ResetSaveData() { SetWheelSlotSaveData(""); }

std::string WheelSlotDataManager::WheelSlotSaveData() const {
    return SaveDataText::LoadRecord(PlayerPrefKeys::WheelSlotSaveData);
}

void WheelSlotDataManager::SetWheelSlotSaveData(std::string_view text) {
    SaveDataText::StoreRecord(PlayerPrefKeys::WheelSlotSaveData, text);
}

} // namespace Kaltro::Tallix::WheelSystem
