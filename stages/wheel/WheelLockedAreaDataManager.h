#pragma once
// WheelLockedAreaDataManager: the saved list of opened locked areas of the wheel grid
// ("AcquiredWheelLockedAreasSaveData"): the save version, "#", then the index of every opened
// area in area order, joined by "_". Only version 110 is read; an empty list after "#", a
// missing or leading "#", another version or a piece that is not a whole number is no saved
// list (with an error line for the unreadable piece).
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Kaltro::Tallix::WheelSystem {

class WheelLockedAreaDataManager {
public:
    static constexpr std::string_view SaveKey = "AcquiredWheelLockedAreasSaveData";

    // The stored text (empty when absent); writing goes straight to the settings store.
    std::string AcquiredLockedAreasSaveData() const;
    void SetAcquiredLockedAreasSaveData(std::string_view text);

    void SaveAcquiredData(std::span<const int> areaIndices);
    // The saved indices, or none when there is no saved list.
    std::optional<std::vector<int>> LoadAcquiredData() const;
    // The part after "#": none for the empty text or an unreadable piece.
    static std::optional<std::vector<int>> LoadAcquiredData_v110(std::string_view text);
    // Stores the empty text.
    void ResetSaveData();
};

} // namespace Kaltro::Tallix::WheelSystem
