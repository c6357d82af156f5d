#pragma once
// TextAlignment: where lines sit in a text box across (left, centre, right) and where the
// block of lines sits up and down (top, middle, bottom).
namespace Platform {

enum class HorizontalAlignment { Left = 0, Center = 1, Right = 2 };
enum class VerticalAlignment { Top = 0, Middle = 1, Bottom = 2 };

} // namespace Platform
