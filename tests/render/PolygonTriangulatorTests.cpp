// Ear clipping with holes: the triangles cover exactly the polygon minus its holes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/PolygonTriangulator.h"

using namespace Platform;

namespace {

using Contour = std::vector<Vector2>;

// Triangulates outlines with holes and proves the result by area, then checks how loose contours
// are grouped and cleaned. Triangle indices refer to one joined list of points, the outline first
// and then the holes in order, which this helper rebuilds so that the indices can be looked up.
// The triangles must add up to the outline's area less that of its holes, and their centres must
// lie in the outline and outside the holes.
std::vector<Vector2> Points(const Contour& outer, const std::vector<Contour>& holes) {
    std::vector<Vector2> all = outer;
    for (const auto& h : holes) all.insert(all.end(), h.begin(), h.end());
    return all;
}

// Half the cross product of two sides, positive when the corners run counter-clockwise: (0, 0),
// (1, 0), (0, 1) gives 0.5. Coordinates are widened to double before subtracting, so that the
// summed areas stay exact enough to compare.
double TriangleArea(const Vector2& a, const Vector2& b, const Vector2& c) {
    return 0.5 * ((static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                  (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x));
}

// Takes two opposite corners, not a corner and a size. The points run counter-clockwise from the
// lower left unless reversed.
Contour Rect(float x0, float y0, float x1, float y1, bool clockwise = false) {
    Contour c = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (clockwise) std::reverse(c.begin(), c.end());
    return c;
}

// Negating the angle reverses the direction, but both directions start at the rightmost point, (cx
// + r, cy). The first point is not repeated at the end.
Contour Circle(float cx, float cy, float r, int n, bool clockwise) {
    Contour c;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * 3.14159265358979 * (clockwise ? -i : i) / n;
        c.push_back({cx + r * static_cast<float>(std::cos(a)), cy + r * static_cast<float>(std::sin(a))});
    }
    return c;
}

struct Case {
    std::string Name;
    Contour Outer;
    std::vector<Contour> Holes;
};

} // namespace

TEST(PolygonTriangulatorTest, TrianglesCoverThePolygonMinusItsHolesCounterClockwise) {
    // A comb: deeply concave, with collinear runs.
    Contour comb = {{0, 0}, {10, 0}, {10, 4}, {9, 4}, {9, 1}, {8, 1}, {8, 4}, {7, 4}, {7, 1}, {6, 1},
                    {6, 4}, {5, 4}, {5, 1}, {4, 1}, {4, 4}, {0, 4}, {0, 2}};
    // The same frame appears with its hole wound both ways, and squares wound both ways as well,
    // because the input direction must not affect the result. The output has to be
    // counter-clockwise in each case.
    const Case cases[] = {
        {"square", Rect(0, 0, 1, 1), {}},
        {"clockwise square", Rect(0, 0, 2, 1, true), {}},
        {"comb", comb, {}},
        {"frame", Rect(0, 0, 10, 10), {Rect(2, 2, 8, 8, true)}},
        {"frame with hole wound the same way", Rect(0, 0, 10, 10), {Rect(2, 2, 8, 8, false)}},
        // Like an "8": two holes one above the other (same rightmost x).
        {"two stacked holes", Rect(0, 0, 6, 11), {Circle(3, 3, 2, 24, true), Circle(3, 8, 2, 24, true)}},
        // Like a "%": holes side by side, one to the right of the other.
        {"holes side by side", Rect(0, 0, 12, 4), {Rect(1, 1, 3, 3, true), Rect(5, 1, 7, 3, true), Rect(9, 1, 11, 3, true)}},
        // A hole whose rightmost point lines up with an outline corner.
        {"hole aligned with a corner", {{0, 0}, {10, 0}, {10, 5}, {6, 5}, {6, 10}, {0, 10}},
         {Rect(2, 3, 4, 7, true)}},
        {"ring", Circle(0, 0, 5, 48, false), {Circle(0, 0, 3, 40, true)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<uint32_t> tris;
        EXPECT_TRUE(PolygonTriangulator::Triangulate(c.Outer, c.Holes, tris));
        ASSERT_EQ(tris.size() % 3, 0u);
        const auto pts = Points(c.Outer, c.Holes);
        // SignedArea is negative for clockwise contours, so sizes are compared without their sign.
        // The frame expects 100 - 36 = 64 for either winding of its hole.
        double expected = std::fabs(PolygonTriangulator::SignedArea(c.Outer));
        for (const auto& h : c.Holes) expected -= std::fabs(PolygonTriangulator::SignedArea(h));
        double sum = 0.0;
        for (size_t t = 0; t < tris.size(); t += 3) {
            ASSERT_LT(tris[t + 2], pts.size());
            const double a = TriangleArea(pts[tris[t]], pts[tris[t + 1]], pts[tris[t + 2]]);
            // Zero is allowed, because outlines with points in a straight line can yield flat
            // triangles.
            EXPECT_GE(a, 0.0) << "triangle " << t / 3 << " wound clockwise";
            sum += a;
            // No triangle lies in a hole or outside the outline.
            const Vector2 centre = (pts[tris[t]] + pts[tris[t + 1]] + pts[tris[t + 2]]) / 3.f;
            // A flat triangle can have its centre right on an edge, where inside and outside are
            // not clear, so it is left out. For the others this check backs up the area sum, in
            // which an overlap could otherwise hide a gap of equal size.
            if (a > 1e-9) {
                EXPECT_TRUE(PolygonTriangulator::Contains(c.Outer, centre));
                for (const auto& h : c.Holes) EXPECT_FALSE(PolygonTriangulator::Contains(h, centre));
            }
        }
        EXPECT_NEAR(sum, expected, 1e-6 * std::max(1.0, expected));
    }
}

TEST(PolygonTriangulatorTest, GroupsContoursByRule) {
    const std::vector<Contour> contours = {Rect(0, 0, 10, 10), Rect(2, 2, 8, 8, true), Rect(4, 4, 6, 6),
                                           Rect(20, 0, 30, 10)};
    auto even = PolygonTriangulator::Group(contours, FillRule::EvenOdd);
    // Nesting depth alone decides here: depth 0 is an outline, depth 1 a hole, and depth 2 an
    // outline again. Contour 2 is therefore a separate group and not part of contour 0.
    ASSERT_EQ(even.size(), 3u); // the outer square, the island in its hole, the far square
    EXPECT_EQ(even[0].Outer, 0);
    // Groups hold indices into the input list, not copies of the points.
    EXPECT_EQ(even[0].Holes, std::vector<int>{1});
    EXPECT_EQ(even[1].Outer, 2);
    EXPECT_TRUE(even[1].Holes.empty());

    // Non-zero: winding decides; overlapping outlines wound alike are both outlines.
    const std::vector<Contour> overlapping = {Rect(0, 0, 10, 10), Rect(5, 5, 15, 15), Rect(1, 1, 3, 3, true)};
    // The second square overlaps the first from 5 to 10 but winds the same way, so it stays an
    // outline. The small clockwise square lies only inside the first, and becomes the hole of that
    // one.
    auto nonzero = PolygonTriangulator::Group(overlapping, FillRule::NonZero);
    ASSERT_EQ(nonzero.size(), 2u);
    EXPECT_EQ(nonzero[0].Holes, std::vector<int>{2});
    EXPECT_TRUE(nonzero[1].Holes.empty());
}

TEST(PolygonTriangulatorTest, CleanDropsRepeatsClosingPointsAndStraightRuns) {
    // Of the seven points, the second repeats the first, (1, 0) lies on the straight run to (2,
    // 0), and the last closes the loop. Four corners remain.
    Contour c = {{0, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
    PolygonTriangulator::Clean(c);
    EXPECT_EQ(c, (Contour{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
    Contour line = {{0, 0}, {1, 1}, {2, 2}};
    PolygonTriangulator::Clean(line);
    // Points on one line enclose no area, so fewer than three may remain; how many exactly is left
    // open.
    EXPECT_LT(line.size(), 3u);
    std::vector<uint32_t> tris;
    // An empty outline returns true with no triangles, so a caller can tell it from an outline
    // that could not be triangulated.
    EXPECT_TRUE(PolygonTriangulator::Triangulate(Contour{}, {}, tris)) << "nothing to do is not a failure";
    EXPECT_TRUE(tris.empty());
}
