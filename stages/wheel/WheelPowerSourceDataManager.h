#pragma once
// WheelPowerSourceDataManager: the saved list of opened power sources of the wheel grid
// ("AcquiredWheelPowerSourcesSaveData"): the save version, "#", then the row of every acquired
// source, bottom row first, joined by "_". Only version 110 is read; an empty list after "#",
// a missing or leading "#" or another version is no saved list. Unreadable rows and rows
// outside the grid are dropped with an error line; the rest of the list is kept.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Kaltro::Tallix::WheelSystem {

class WheelPowerSourceDataManager {
public:
    static constexpr std::string_view SaveKey = "AcquiredWheelPowerSourcesSaveData";

    // rowCount: the grid's rows (rows outside 0 .. rowCount - 1 are dropped when read).
    explicit WheelPowerSourceDataManager(int rowCount = 0) : _rowCount(rowCount) {}

    // The stored text (empty when absent).
    std::string AcquiredWheelPowerSourcesSaveData() const;
    void SetAcquiredWheelPowerSourcesSaveData(std::string_view text);

    void SaveAcquiredData(std::span<const int> rows);
    // The saved rows, or none when there is no saved list.
    std::optional<std::vector<int>> LoadAcquiredData() const;
    std::optional<std::vector<int>> LoadAcquiredData_v110(std::string_view text) const;
    // Stores the empty text.
    void ResetSaveData();

    int RowCount() const { return _rowCount; }

private:
    int _rowCount = 0;
};

} // namespace Kaltro::Tallix::WheelSystem
