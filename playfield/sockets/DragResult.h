#pragma once
// DragResult: the outcome of dropping a number piece over a place.
enum class DragResult {
    None = 0,          // the drop was refused
    Merge = 1,         // the target merged the piece into its own, one level up
    Swap = 2,          // the target holds a piece it does not merge with
    EmptyPosition = 3, // the target was empty and took a copy of the piece
};
