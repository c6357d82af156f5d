#pragma once
// RectAxis and RectEdge: the two axes of a rectangle and its four edges.
namespace Platform {

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

} // namespace Platform
