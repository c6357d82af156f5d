/*
 * Cuts an outline and its holes into index triangles, and sorts loose contours into outlines and
 * holes. Group works on contour numbers; Triangulate takes the points of one outline with its
 * holes. It links them as rings in one node array, outline counter-clockwise and holes clockwise,
 * splices each hole into the outline's ring and then cuts ears from that single ring. Emitted
 * indices name input points, so the node copies made by splicing add no vertices. The other
 * methods here do not call Clean: a caller that wants repeated or collinear points gone runs it
 * first.
 */
#include "platform/render/PolygonTriangulator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform {
namespace {

// A point in double precision for the cross products, whose signs decide the corner tests below.
struct P2 {
    double x = 0.0, y = 0.0;
};

// > 0 when o -> a -> b turns left (counter-clockwise).
double Cross(const P2& o, const P2& a, const P2& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
// Exact comparison is enough for bridge copies, which carry the very same coordinates as their
// originals.
bool Same(const P2& a, const P2& b) { return a.x == b.x && a.y == b.y; }

// Neighbours are linked by array index, not by pointer, so the links stay valid when the array
// grows.
struct Node {
    P2 P;
    uint32_t Index = 0; // output index (bridge copies share their original's)
    int Prev = -1;
    int Next = -1;
    bool Removed = false;
};

// Holds several closed loops side by side in one array. Nodes are unlinked but not erased, so a
// node number keeps its meaning as long as the ring exists.
class Ring {
public:
    std::vector<Node> Nodes;

    // Appends a closed ring of points; returns the first node.
    int AddLoop(const std::vector<Vector2>& pts, uint32_t firstIndex, bool reverse) {
        // Reversing changes the link order but not the index a point reports. With n = 4,
        // firstIndex = 10 and reverse set, the first node takes point 3 and gets Index 13, Prev
        // start + 3 and Next start + 1.
        const int n = static_cast<int>(pts.size());
        const int start = static_cast<int>(Nodes.size());
        for (int i = 0; i < n; ++i) {
            const int src = reverse ? n - 1 - i : i;
            Node node;
            node.P = {pts[static_cast<size_t>(src)].x, pts[static_cast<size_t>(src)].y};
            node.Index = firstIndex + static_cast<uint32_t>(src);
            node.Prev = start + (i + n - 1) % n;
            node.Next = start + (i + 1) % n;
            Nodes.push_back(node);
        }
        return start;
    }

    const P2& Pos(int i) const { return Nodes[static_cast<size_t>(i)].P; }
    Node& At(int i) { return Nodes[static_cast<size_t>(i)]; }
    const Node& At(int i) const { return Nodes[static_cast<size_t>(i)]; }

    // Whether the diagonal from node a toward point b starts inside the polygon at a
    // (the polygon's inside is to the left of its edges).
    bool LocallyInside(int a, const P2& b) const {
        // At a convex corner b must lie to the left of both edges; at a reflex one it must only
        // stay out of the wedge outside the polygon. A point exactly on an edge's line passes. For
        // the corner (0,1), (0,0), (1,0) and b = (1,1) both cross products are 1, so the diagonal
        // starts inside.
        const P2& p = Pos(At(a).Prev);
        const P2& o = Pos(a);
        const P2& n = Pos(At(a).Next);
        if (Cross(p, o, n) >= 0.0) return Cross(o, n, b) >= 0.0 && Cross(o, b, p) >= 0.0;
        return !(Cross(o, p, b) > 0.0 && Cross(o, b, n) > 0.0);
    }

    // Splices a hole ring (starting at its node h) in after ring node r: r -> h ... h -> r.
    void Bridge(int r, int h) {
        // The bridge is walked once each way, so it encloses no area. Joining hole h x y to ring A
        // B C at B gives A B h x y h' B' C. The copies and both outer neighbours are read before
        // any link changes, because the lines below overwrite r's Next and h's Prev.
        Node rCopy = At(r);
        Node hCopy = At(h);
        const int r2 = static_cast<int>(Nodes.size());
        const int h2 = r2 + 1;
        const int rNext = At(r).Next;
        const int hPrev = At(h).Prev;
        // r -> h ... hPrev -> h2 -> r2 -> rNext
        At(r).Next = h;
        At(h).Prev = r;
        rCopy.Prev = h2;
        rCopy.Next = rNext;
        hCopy.Prev = hPrev;
        hCopy.Next = r2;
        Nodes.push_back(rCopy);
        Nodes.push_back(hCopy);
        At(rNext).Prev = r2;
        At(hPrev).Next = h2;
    }

    void Remove(int i) {
        // The node keeps its own Prev and Next, but a walk along the ring no longer reaches it.
        Node& n = At(i);
        At(n.Prev).Next = n.Next;
        At(n.Next).Prev = n.Prev;
        n.Removed = true;
    }
};

// Expects a, b, c counter-clockwise. Points on the border count as inside.
bool InTriangle(const P2& a, const P2& b, const P2& c, const P2& p) {
    return Cross(a, b, p) >= 0.0 && Cross(b, c, p) >= 0.0 && Cross(c, a, p) >= 0.0;
}

// Among the ring nodes at the place of node i (earlier bridges leave copies), one whose
// corner the diagonal toward m enters.
int PickCopy(const Ring& ring, int start, int i, const P2& m) {
    // Copies at one place have different neighbours, and a diagonal from the wrong one would cross
    // an earlier bridge. Node i itself is tried first and is also the answer when no copy accepts
    // m. The walk ends only if start is still linked into the ring.
    if (ring.LocallyInside(i, m)) return i;
    const P2 at = ring.Pos(i);
    int k = start;
    do {
        if (Same(ring.Pos(k), at) && ring.LocallyInside(k, m)) return k;
        k = ring.At(k).Next;
    } while (k != start);
    return i;
}

// Finds the ring node a hole's rightmost point m can be joined to (David Eberly's rule).
int FindBridge(const Ring& ring, int start, const P2& m) {
    // The nearest edge crossed by the ray from m toward +x, among upward edges (those
    // whose inside faces m).
    double qx = std::numeric_limits<double>::infinity();
    int edge = -1;
    int i = start;
    do {
        const int j = ring.At(i).Next;
        const P2& a = ring.Pos(i);
        const P2& b = ring.Pos(j);
        // Both ends count, so a ray through a vertex is not missed. Horizontal edges are left out,
        // which also keeps the division below away from zero.
        if (a.y <= m.y && m.y <= b.y && a.y != b.y) {
            // For the edge (4,0) to (6,4) and m = (1,1) this gives 4 + 1 * 2 / 4 = 4.5.
            const double x = a.x + (m.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x >= m.x && x < qx) {
                qx = x;
                edge = i;
            }
        }
        i = j;
    } while (i != start);
    // With no edge to its right the hole does not lie inside the outline, and Triangulate leaves
    // it out.
    if (edge < 0) return -1;
    const int e2 = ring.At(edge).Next;
    const P2 hit{qx, m.y};
    // The ray ends exactly on a corner, so that corner is in plain sight of m and the search for
    // blocking points is not needed.
    if (Same(ring.Pos(edge), hit)) return PickCopy(ring, start, edge, m);
    if (Same(ring.Pos(e2), hit)) return PickCopy(ring, start, e2, m);
    const int candidate = ring.Pos(edge).x > ring.Pos(e2).x ? edge : e2;

    // Points inside the triangle (m, hit, candidate) would block the bridge: take the
    // one nearest in angle to the ray instead.
    const P2 cp = ring.Pos(candidate);
    P2 t1 = hit, t2 = cp;
    // The candidate may lie above or below the ray, and InTriangle needs counter-clockwise
    // corners.
    if (Cross(m, t1, t2) < 0.0) std::swap(t1, t2);
    double bestTan = std::numeric_limits<double>::infinity();
    int best = candidate;
    i = start;
    do {
        const P2& p = ring.Pos(i);
        // Nodes at the candidate's place are skipped because PickCopy sorts those out at the end.
        // Requiring p.x > m.x keeps the divisor below positive. As bestTan starts at infinity, the
        // first blocking point found replaces the candidate.
        if (i != candidate && !Same(p, cp) && p.x > m.x && InTriangle(m, t1, t2, p) && ring.LocallyInside(i, m)) {
            const double tan = std::fabs(p.y - m.y) / (p.x - m.x);
            if (tan < bestTan || (tan == bestTan && p.x > ring.Pos(best).x)) {
                bestTan = tan;
                best = i;
            }
        }
        i = ring.At(i).Next;
    } while (i != start);
    return PickCopy(ring, start, best, m);
}

} // namespace

// Shoelace sum. The square (0,0), (1,0), (1,1), (0,1) gives the terms 0, 1, 1, 0 and so an area of
// 1; clockwise order gives -1, and an empty contour 0.
double PolygonTriangulator::SignedArea(const std::vector<Vector2>& c) {
    double a = 0.0;
    const size_t n = c.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector2& p = c[i];
        const Vector2& q = c[(i + 1) % n];
        a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return a * 0.5;
}

// Counts how many edges a ray from p toward +x crosses; an odd count means inside. For an empty
// contour n - 1 wraps, but the loop does not run and the result is false.
bool PolygonTriangulator::Contains(const std::vector<Vector2>& c, const Vector2& p) {
    bool inside = false;
    const size_t n = c.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vector2& a = c[i];
        const Vector2& b = c[j];
        // An end at exactly p's height counts as below, so a corner shared by two passing edges is
        // counted once. It also means the ends differ in y, and the division has a nonzero
        // divisor.
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = a.x + (static_cast<double>(p.y) - a.y) * (static_cast<double>(b.x) - a.x) /
                                       (static_cast<double>(b.y) - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

void PolygonTriangulator::Clean(std::vector<Vector2>& c) {
    // Repeated points.
    std::vector<Vector2> out;
    out.reserve(c.size());
    // Only neighbours are compared: a place the contour comes back to later is kept.
    for (const Vector2& p : c)
        if (out.empty() || out.back() != p) out.push_back(p);
    while (out.size() > 1 && out.front() == out.back()) out.pop_back();
    // Points on a straight line between their neighbours (repeat until none are left).
    bool changed = true;
    // A contour that lies on one line shrinks to two points, which Triangulate refuses.
    while (changed && out.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < out.size() && out.size() >= 3; ++i) {
            const Vector2& a = out[(i + out.size() - 1) % out.size()];
            const Vector2& b = out[i];
            const Vector2& d = out[(i + 1) % out.size()];
            const double cross = (static_cast<double>(b.x) - a.x) * (static_cast<double>(d.y) - a.y) -
                                 (static_cast<double>(b.y) - a.y) * (static_cast<double>(d.x) - a.x);
            // The squared distance between the neighbours makes the tolerance relative: b goes
            // when it lies within a billionth of that distance from their line, whatever the
            // contour's size. At the tip of a spike a equals d, both sides are 0 and the tip goes
            // too.
            const double len = (static_cast<double>(d.x) - a.x) * (d.x - a.x) + (static_cast<double>(d.y) - a.y) * (d.y - a.y);
            if (std::fabs(cross) <= 1e-9 * len || a == b || b == d) {
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                // The erase has shifted the points that a, b and d refer to and has given b's
                // neighbours new corners, so the scan starts again.
                break;
            }
        }
    }
    c.swap(out);
}

bool PolygonTriangulator::Triangulate(const std::vector<Vector2>& outer, const std::vector<std::vector<Vector2>>& holes,
                                      std::vector<uint32_t>& indices) {
    // Nothing to cut is a success, one or two points are not. New triangles are appended; what
    // indices already holds is kept.
    if (outer.size() < 3) return outer.empty();
    Ring ring;
    size_t total = outer.size();
    for (const auto& h : holes) total += h.size();
    // Bridging a hole adds two nodes, so an outline of 4 with a hole of 3 needs 4 + 3 + 2 = 9.
    // With this room the array does not move while holes are added and joined.
    ring.Nodes.reserve(total + 2 * holes.size());

    // From here the inside lies to the left of the outline's edges, as LocallyInside and the ear
    // test require.
    const int start = ring.AddLoop(outer, 0, SignedArea(outer) < 0.0);

    // Holes go in clockwise, rightmost first, each bridged from its rightmost point.
    struct HoleRef {
        int First;
        int Rightmost;
        double X;
    };
    std::vector<HoleRef> refs;
    uint32_t offset = static_cast<uint32_t>(outer.size());
    for (const auto& h : holes) {
        // A hole with too few points is skipped, yet offset still moves past it. With an outline
        // of 4 and holes of 2 and 3 points, the second hole's indices start at 6.
        if (h.size() >= 3) {
            const int first = ring.AddLoop(h, offset, SignedArea(h) > 0.0);
            int right = first;
            for (int i = first; i < first + static_cast<int>(h.size()); ++i) {
                const P2& p = ring.Pos(i);
                const P2& r = ring.Pos(right);
                if (p.x > r.x || (p.x == r.x && p.y < r.y)) right = i;
            }
            refs.push_back({first, right, ring.Pos(right).x});
        }
        offset += static_cast<uint32_t>(h.size());
    }
    // FindBridge sees only what is already joined to the outline. Going from right to left, a hole
    // that lies between another hole and the outline is in the ring by the time the other's ray
    // must hit it.
    std::sort(refs.begin(), refs.end(), [](const HoleRef& a, const HoleRef& b) { return a.X > b.X; });
    bool complete = true;
    for (const HoleRef& h : refs) {
        const int r = FindBridge(ring, start, ring.Pos(h.Rightmost));
        if (r < 0) {
            complete = false; // a hole outside its outline is left out
            continue;
        }
        ring.Bridge(r, h.Rightmost);
    }

    // Ear clipping over the outline's ring (holes that could not be bridged stay out).
    int live = 0;
    {
        // Counted after bridging: an outline of 4 with one joined hole of 3 has 9 live nodes and
        // can give up to 7 triangles.
        int i = start;
        do {
            ++live;
            i = ring.At(i).Next;
        } while (i != start);
    }
    int cur = start;
    int sinceLastEar = 0;
    while (live > 3) {
        const int prev = ring.At(cur).Prev;
        const int next = ring.At(cur).Next;
        const P2& a = ring.Pos(prev);
        const P2& b = ring.Pos(cur);
        const P2& c = ring.Pos(next);
        bool ear = Cross(a, b, c) > 0.0;
        if (ear) {
            for (int i = ring.At(next).Next; i != prev; i = ring.At(i).Next) {
                const P2& p = ring.Pos(i);
                // Bridge copies share a corner's place, and since InTriangle includes the border
                // they would veto ears beside a bridge.
                if (Same(p, a) || Same(p, b) || Same(p, c)) continue;
                if (InTriangle(a, b, c, p)) {
                    ear = false;
                    break;
                }
            }
        }
        if (ear) {
            indices.push_back(ring.At(prev).Index);
            indices.push_back(ring.At(cur).Index);
            indices.push_back(ring.At(next).Index);
            ring.Remove(cur);
            --live;
            cur = next;
            sinceLastEar = 0;
            continue;
        }
        // With 5 live nodes the first five failures in a row just move on, and the sixth falls
        // through to the forced cut. Each forced cut removes a node, so the loop ends.
        if (++sinceLastEar <= live) {
            cur = next;
            continue;
        }
        // A full turn without an ear: drop a flat or backward corner if there is one,
        // else cut the most convex corner to keep going.
        int flat = -1, convex = -1;
        double best = 0.0;
        int i = cur;
        do {
            const double cr = Cross(ring.Pos(ring.At(i).Prev), ring.Pos(i), ring.Pos(ring.At(i).Next));
            if (cr == 0.0 && flat < 0) flat = i;
            if (cr > best) {
                best = cr;
                convex = i;
            }
            i = ring.At(i).Next;
        } while (i != cur);
        // A flat corner goes first because it covers no area: no triangle is emitted and the
        // result can still be complete.
        if (flat >= 0) {
            cur = ring.At(flat).Next;
            ring.Remove(flat);
        } else if (convex >= 0) {
            // This corner failed the ear test, so its triangle may overlap other parts. The
            // polygon is still used up, but the result is reported as incomplete.
            indices.push_back(ring.At(ring.At(convex).Prev).Index);
            indices.push_back(ring.At(convex).Index);
            indices.push_back(ring.At(ring.At(convex).Next).Index);
            cur = ring.At(convex).Next;
            ring.Remove(convex);
            complete = false;
        } else {
            return false;
        }
        --live;
        sinceLastEar = 0;
    }
    if (live == 3) {
        const int prev = ring.At(cur).Prev;
        const int next = ring.At(cur).Next;
        // If the last three corners are flat or turn backward they add no triangle, and the result
        // is unchanged.
        if (Cross(ring.Pos(prev), ring.Pos(cur), ring.Pos(next)) > 0.0) {
            indices.push_back(ring.At(prev).Index);
            indices.push_back(ring.At(cur).Index);
            indices.push_back(ring.At(next).Index);
        }
    }
    return complete;
}

std::vector<PolygonTriangulator::Shape> PolygonTriangulator::Group(const std::vector<std::vector<Vector2>>& contours,
                                                                   FillRule rule) {
    const int n = static_cast<int>(contours.size());
    std::vector<double> area(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) area[static_cast<size_t>(i)] = SignedArea(contours[static_cast<size_t>(i)]);
    // Contours with fewer than three points or no area take no part in the grouping and appear in
    // no shape.
    auto usable = [&](int i) { return contours[static_cast<size_t>(i)].size() >= 3 && area[static_cast<size_t>(i)] != 0.0; };
    // Only the first point of the inner contour is tested, which stands for all of it as long as
    // contours do not cross.
    auto inside = [&](int inner, int outer) {
        return Contains(contours[static_cast<size_t>(outer)], contours[static_cast<size_t>(inner)][0]);
    };

    std::vector<bool> isOuter(static_cast<size_t>(n), false);
    if (rule == FillRule::EvenOdd) {
        for (int i = 0; i < n; ++i) {
            if (!usable(i)) continue;
            int depth = 0;
            for (int j = 0; j < n; ++j)
                if (j != i && usable(j) && inside(i, j)) ++depth;
            // Three nested squares have depths 0, 1 and 2: outline, hole, and an outline again
            // inside the hole.
            isOuter[static_cast<size_t>(i)] = depth % 2 == 0;
        }
    } else {
        int largest = -1;
        for (int i = 0; i < n; ++i)
            if (usable(i) && (largest < 0 || std::fabs(area[static_cast<size_t>(i)]) > std::fabs(area[static_cast<size_t>(largest)])))
                largest = i;
        // The largest contour sets the outline direction, so either winding convention works.
        // Areas -10, 3 and -2 make the first and third outlines and the second a hole.
        const bool outerPositive = largest >= 0 && area[static_cast<size_t>(largest)] > 0.0;
        for (int i = 0; i < n; ++i)
            if (usable(i)) isOuter[static_cast<size_t>(i)] = (area[static_cast<size_t>(i)] > 0.0) == outerPositive;
    }

    std::vector<Shape> shapes;
    // Maps a contour's number to its place in shapes, for handing out the holes below.
    std::vector<int> shapeOf(static_cast<size_t>(n), -1);
    for (int i = 0; i < n; ++i) {
        if (!usable(i) || !isOuter[static_cast<size_t>(i)]) continue;
        shapeOf[static_cast<size_t>(i)] = static_cast<int>(shapes.size());
        shapes.push_back({i, {}});
    }
    // Each hole belongs to the smallest outline around it.
    for (int i = 0; i < n; ++i) {
        if (!usable(i) || isOuter[static_cast<size_t>(i)]) continue;
        int parent = -1;
        for (int j = 0; j < n; ++j) {
            if (j == i || !usable(j) || !isOuter[static_cast<size_t>(j)] || !inside(i, j)) continue;
            // A hole inside outlines of area 100 and 20 goes to the one of 20. A hole with no
            // outline around it is dropped.
            if (parent < 0 || std::fabs(area[static_cast<size_t>(j)]) < std::fabs(area[static_cast<size_t>(parent)])) parent = j;
        }
        if (parent >= 0) shapes[static_cast<size_t>(shapeOf[static_cast<size_t>(parent)])].Holes.push_back(i);
    }
    return shapes;
}

} // namespace Platform
