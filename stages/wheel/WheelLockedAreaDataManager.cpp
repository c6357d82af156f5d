/*
 * Turns the list of opened area indices into one stored text and back. Saving writes the indices
 * straight to the store; loading checks the version in front of the separator, hands the rest to
 * the parser and gives no list at the first thing it cannot accept. The object keeps no state of
 * its own, so each load reads the store afresh.
 */
#include "stages/wheel/WheelLockedAreaDataManager.h"

#include <charconv>

#include "core/savedata/SaveDataText.h"
#include "platform/log/Log.h"

namespace Kaltro::Tallix::WheelSystem {

std::string WheelLockedAreaDataManager::AcquiredLockedAreasSaveData() const { return SaveDataText::LoadRecord(SaveKey); }

void WheelLockedAreaDataManager::SetAcquiredLockedAreasSaveData(std::string_view text) {
    SaveDataText::StoreRecord(SaveKey, text);
}

void WheelLockedAreaDataManager::SaveAcquiredData(std::span<const int> areaIndices) {
    SetAcquiredLockedAreasSaveData(SaveDataText::WriteIndices(areaIndices));
}

std::optional<std::vector<int>> WheelLockedAreaDataManager::LoadAcquiredData() const {
    const std::string text = AcquiredLockedAreasSaveData();
    const size_t hash = text.find(SaveDataText::VersionSeparator);
    if (hash == std::string::npos || hash == 0) return std::nullopt;
    const std::string_view version(text.data(), hash);
    if (version != std::to_string(SaveDataText::CurrentVersion())) return std::nullopt;
    return LoadAcquiredData_v110(std::string_view(text).substr(hash + 1));
}

std::optional<std::vector<int>> WheelLockedAreaDataManager::LoadAcquiredData_v110(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::vector<int> indices;
    size_t start = 0;
    // The test is <= so that a trailing separator still yields a last, empty piece and is refused:
    // "0_2" gives 0 and 2, while "0_2_" gives no list.
    while (start <= text.size()) {
        size_t end = text.find(SaveDataText::EntrySeparator, start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view piece = text.substr(start, end - start);
        int value = 0;
        const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // The pointer check refuses leftovers such as "3x", and a number too large for int fails
        // through ec. One bad piece drops the whole list, including the indices already read.
        if (piece.empty() || ec != std::errc() || ptr != piece.data() + piece.size()) {
            Platform::Log::Error("WheelLockedAreaDataManager: unreadable area \"" + std::string(piece) + "\" in " +
                                 std::string(SaveKey) + "; every area keeps its configured state");
            return std::nullopt;
        }
        indices.push_back(value);
        start = end + 1;
    }
    return indices;
}

void WheelLockedAreaDataManager::ResetSaveData() { SetAcquiredLockedAreasSaveData({}); }

} // namespace Kaltro::Tallix::WheelSystem
