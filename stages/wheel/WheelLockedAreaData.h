#pragma once
// WheelLockedAreaData: one locked rectangle of whole grid cells, as the stage's scene lists
// them: its first cell (the smaller world coordinates) and its last one (x column, y row).
#include <cstdint>

namespace Kaltro::Tallix::WheelSystem {

struct WheelLockedAreaData {
    struct CellCoord {
        int32_t x = 0;
        int32_t y = 0;
    };
    CellCoord startCellCoord;
    CellCoord endCellCoord;
};

} // namespace Kaltro::Tallix::WheelSystem
