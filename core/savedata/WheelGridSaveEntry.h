#pragma once
// WheelGridSaveEntry: one saved wheel of the wheel grid: its level and its cell (column, row).
struct WheelGridSaveEntry {
    int Level = 0;
    int Column = 0;
    int Row = 0;

    bool operator==(const WheelGridSaveEntry&) const = default;
};
