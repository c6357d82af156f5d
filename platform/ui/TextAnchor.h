#pragma once
// TextAnchor: one of nine places in a rectangle (rows upper, middle, lower; columns left,
// centre, right), used for the alignment of children in layout groups.
namespace Platform {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};

} // namespace Platform
