#pragma once
// DragResult: the outcome of dropping a wheel over a wheel slot (grid or spare board). The
// wheel stage's own, apart from the merge board's.
namespace Kaltro::Tallix::WheelSystem {

enum class DragResult {
    None = 0,          // the drop was refused; the wheel goes back
    Merge = 1,         // the target merged the wheel into its own, one level up
    Swap = 2,          // the target holds a wheel of another level
    EmptyPosition = 3, // the target was empty and took the wheel
};

} // namespace Kaltro::Tallix::WheelSystem
