#pragma once
// PolygonTriangulator: cuts flat polygons with holes into triangles (ear clipping, holes
// joined to their outline by bridge edges) and sorts outlines from holes. Used for
// extruded shapes: glyph outlines and bumper prisms.
#include <cstdint>
#include <vector>

#include "platform/math/Vector2.h"

namespace Platform {

enum class FillRule {
    EvenOdd, // a contour inside an odd number of others is a hole
    NonZero, // contours wound against the largest one are holes (font outlines)
};

class PolygonTriangulator {
public:
    struct Shape {
        int Outer = -1;          // index of the outline contour
        std::vector<int> Holes;  // indices of the contours cut out of it
    };

    // Triangulates an outline (either winding) with holes inside it. Indices refer to
    // the outline's points followed by each hole's points in order; triangles come out
    // counter-clockwise (x right, y up). False when the polygon was too broken to
    // triangulate fully (the triangles found so far are kept).
    static bool Triangulate(const std::vector<Vector2>& outer, const std::vector<std::vector<Vector2>>& holes,
                            std::vector<uint32_t>& indices);

    // Groups closed contours into outlines with their holes.
    static std::vector<Shape> Group(const std::vector<std::vector<Vector2>>& contours, FillRule rule);

    // Positive for counter-clockwise contours.
    static double SignedArea(const std::vector<Vector2>& contour);
    // Even-odd point in polygon.
    static bool Contains(const std::vector<Vector2>& contour, const Vector2& point);
    // Drops repeated points (also a last point equal to the first) and points on a
    // straight line between their neighbours.
    static void Clean(std::vector<Vector2>& contour);
};

} // namespace Platform
