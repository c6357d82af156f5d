/*
 * A rectangle kept as a corner and a size, with the upper edges worked out on demand, so changing
 * x or y moves it whole. Sizes aren't checked: with a zero or negative width or height, Contains
 * is false for every point.
 */
#pragma once
// Rect: a 2D rectangle from its lower-left corner (x, y), width and height.
#include <algorithm>

#include "platform/math/Vector2.h"

namespace Platform {

struct Rect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    // Turns edges into a size: MinMax(2, 3, 10, 8) has width 8 and height 5.
    static constexpr Rect MinMax(float xmin, float ymin, float xmax, float ymax) { return {xmin, ymin, xmax - xmin, ymax - ymin}; }

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 Size() const { return {width, height}; }
    // Inclusive of the lower edges, exclusive of the upper ones.
    constexpr bool Contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    // Strict comparisons, so rectangles that merely share an edge, such as 0..10 and 10..20, don't
    // overlap.
    constexpr bool Overlaps(const Rect& o) const {
        return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
    }
    // Compares floats exactly, with no tolerance.
    constexpr bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

} // namespace Platform
