/*
 * Turns the board's wheel levels into one stored text and back again. SaveData composes the text
 * and stores it; LoadData fetches the record and hands it to Read, the parser that LoadData_v110
 * also uses on a text given by the caller. The class keeps no copy of the list, so LoadData goes
 * back to the stored record each time.
 */
#include "stages/wheel/WheelBoardSlotDataManager.h"

#include "core/constants/PlayerPrefKeys.h"
#include "core/savedata/SaveDataText.h"
#include "platform/log/Log.h"

namespace Kaltro::Tallix::WheelSystem {

std::string WheelBoardSlotDataManager::Compose(const std::vector<Data>& data) {
    std::vector<int> levels;
    levels.reserve(data.size());
    for (const Data& d : data) levels.push_back(d.level);
    return SaveDataText::WriteLevels(levels);
}

void WheelBoardSlotDataManager::SaveData(const std::vector<Data>& data) { SetWheelBoardSlotSaveData(Compose(data)); }

std::vector<WheelBoardSlotDataManager::Data> WheelBoardSlotDataManager::Read(std::string_view text) const {
    // The shared reader gives nothing for another form and logs it, and drops unreadable levels
    // with an error line; wheel levels start at 1.
    std::vector<Data> list;
    // Dropping an entry closes the gap: levels 4, 0, 2 come out as 4, 2, so an index in the result
    // need not match the position in the text.
    for (int level : SaveDataText::ReadLevels(text, PlayerPrefKeys::WheelBoardSlotSaveData)) {
        if (level < 1) {
            Platform::Log::Error("Saved list \"" + std::string(PlayerPrefKeys::WheelBoardSlotSaveData) + "\": entry \"" +
                                 std::to_string(level) + "\" dropped (wheel level below 1)");
            continue;
        }
        list.push_back({level});
    }
    return list;
}

std::optional<std::vector<WheelBoardSlotDataManager::Data>>
WheelBoardSlotDataManager::LoadData_v110(std::string_view text) const {
    // Checked before Read, whose empty list could mean either a list without wheels or a text it
    // could not use; nullopt keeps the two apart.
    if (!SaveDataText::IsCurrentVersionList(text)) return std::nullopt;
    return Read(text);
}

std::vector<WheelBoardSlotDataManager::Data> WheelBoardSlotDataManager::LoadData() {
    return Read(WheelBoardSlotSaveData());
}

void WheelBoardSlotDataManager::ResetSaveData() { SetWheelBoardSlotSaveData(""); }

std::string WheelBoardSlotDataManager::WheelBoardSlotSaveData() const {
    return SaveDataText::LoadRecord(PlayerPrefKeys::WheelBoardSlotSaveData);
}

void WheelBoardSlotDataManager::SetWheelBoardSlotSaveData(std::string_view text) {
    SaveDataText::StoreRecord(PlayerPrefKeys::WheelBoardSlotSaveData, text);
}

} // namespace Kaltro::Tallix::WheelSystem
