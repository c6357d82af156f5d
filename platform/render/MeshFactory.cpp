/*
 * Builds meshes from formulas or closed outlines, gathering vertices and indices in a Builder
 * before handing them to a Mesh. The spheres, the box and the quad fill a Builder themselves; the
 * cylinder and the prisms only make an outline and pass it to Extrude, which adds caps and side
 * walls. Triangles go in through Tri, which picks the winding from an outward direction, so
 * callers need not order the corners. Finish comes last, because it turns the collected data in
 * place and then replaces the mesh's contents.
 */
#include "platform/render/MeshFactory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace Platform {
namespace {

constexpr double Pi = 3.14159265358979323846;

// Collects a mesh's channels; Tri() winds each triangle to face its outward normal.
struct Builder {
    std::vector<Vector3> V;
    std::vector<Vector3> N;
    std::vector<Vector2> Uv;
    std::vector<uint32_t> I;

    uint32_t Add(const Vector3& p, const Vector3& n, const Vector2& uv) {
        V.push_back(p);
        N.push_back(n);
        Uv.push_back(uv);
        return static_cast<uint32_t>(V.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c, const Vector3& outward) {
        // Counter-clockwise to the viewer means (c - a) x (b - a) points at the viewer.
        const Vector3 g = Vector3::Cross(V[c] - V[a], V[b] - V[a]);
        // A negative dot product means the corners wind the wrong way, and swapping two of them
        // reverses that. A triangle with no area gives 0 and keeps its order.
        if (Vector3::Dot(g, outward) < 0.f) std::swap(b, c);
        I.push_back(a);
        I.push_back(b);
        I.push_back(c);
    }
    void Finish(Mesh& m, Axis axis) {
        // Both turns are proper rotations, not mirrors, so the winding chosen by Tri still holds
        // afterwards. With Axis::X, a point (1, 2, 3) becomes (3, 2, -1).
        auto turn = [axis](const Vector3& p) -> Vector3 {
            switch (axis) {
            case Axis::Y: return {p.x, p.z, -p.y}; // +z becomes +y: the front face looks down
            case Axis::X: return {p.z, p.y, -p.x}; // +z becomes +x
            case Axis::Z: break;
            }
            return p;
        };
        if (axis != Axis::Z) {
            for (Vector3& p : V) p = turn(p);
            for (Vector3& n : N) n = turn(n);
        }
        m.Clear();
        m.SetVertices(V);
        m.SetNormals(N);
        m.SetUvs(Uv);
        m.SetIndices(I);
    }
};

std::shared_ptr<Mesh> Named(std::shared_ptr<Mesh> m, const char* name) {
    m->Name = name;
    return m;
}

// Corners run counter-clockwise for a positive radius, and the first one isn't repeated at the
// end. Four sides from 90 degrees give corners at 90, 180, 270 and 360.
std::vector<Vector2> Circle(int sides, float radius, float startDegrees) {
    std::vector<Vector2> pts;
    pts.reserve(static_cast<size_t>(sides));
    for (int k = 0; k < sides; ++k) {
        const double a = (startDegrees + 360.0 * k / sides) * Pi / 180.0;
        pts.push_back({static_cast<float>(radius * std::cos(a)), static_cast<float>(radius * std::sin(a))});
    }
    return pts;
}

} // namespace

std::shared_ptr<Mesh> MeshFactory::Sphere(float radius, int segments, int rings) {
    segments = std::clamp(segments, 3, 1024);
    rings = std::clamp(rings, 2, 1024);
    Builder b;
    for (int r = 0; r <= rings; ++r) {
        const double theta = Pi * r / rings;
        // The loop includes s == segments, which repeats the first column's position with u = 1,
        // so the texture never wraps back inside a triangle. The defaults of 24 and 16 give 25 *
        // 17 = 425 vertices.
        for (int s = 0; s <= segments; ++s) {
            const double phi = 2.0 * Pi * s / segments;
            const Vector3 n{static_cast<float>(std::sin(theta) * std::cos(phi)), static_cast<float>(std::cos(theta)),
                            static_cast<float>(std::sin(theta) * std::sin(phi))};
            b.Add(n * radius, n, {static_cast<float>(s) / segments, 1.f - static_cast<float>(r) / rings});
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = static_cast<uint32_t>(r * row + s), c = static_cast<uint32_t>((r + 1) * row + s);
            const uint32_t bb = a + 1, d = c + 1;
            const Vector3 out = (b.N[a] + b.N[bb] + b.N[c] + b.N[d]).Normalized();
            // At either pole one edge of the cell shrinks to a point, so the triangle using that
            // edge is left out. That leaves segments * (2 * rings - 2) triangles, 720 for the
            // defaults.
            if (r != 0) b.Tri(a, bb, d, out);
            if (r != rings - 1) b.Tri(a, d, c, out);
        }
    }
    auto m = std::make_shared<Mesh>();
    b.Finish(*m, Axis::Z);
    return Named(m, "Sphere");
}

std::shared_ptr<Mesh> MeshFactory::IcoSphere(float radius, int subdivisions) {
    subdivisions = std::clamp(subdivisions, 0, 5);
    const float t = static_cast<float>((1.0 + std::sqrt(5.0)) / 2.0);
    std::vector<Vector3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                              {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (Vector3& p : v) p = p.Normalized();
    std::vector<uint32_t> f = {0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4, 11, 10, 2, 10, 7, 6, 7, 1, 8,
                               3, 9, 4, 3, 4, 2, 3, 2, 6, 3, 6, 8, 3, 8, 9, 4, 9, 5, 2, 4, 11, 6, 2, 10, 8, 6, 7, 9, 8, 1};
    for (int step = 0; step < subdivisions; ++step) {
        std::unordered_map<uint64_t, uint32_t> mid;
        auto midpoint = [&](uint32_t a, uint32_t c) {
            // The smaller index goes in the high half, so an edge gets the same key from both
            // triangles that share it. They then share one midpoint vertex: the first step adds 30
            // vertices to the 12, one per edge.
            const uint64_t key = (static_cast<uint64_t>(std::min(a, c)) << 32) | std::max(a, c);
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            v.push_back(((v[a] + v[c]) * 0.5f).Normalized());
            const uint32_t id = static_cast<uint32_t>(v.size() - 1);
            mid.emplace(key, id);
            return id;
        };
        std::vector<uint32_t> next;
        next.reserve(f.size() * 4);
        for (size_t i = 0; i + 2 < f.size(); i += 3) {
            const uint32_t a = f[i], b = f[i + 1], c = f[i + 2];
            const uint32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
            next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        f.swap(next);
    }
    Builder b;
    for (const Vector3& n : v) {
        const float u = static_cast<float>(0.5 + std::atan2(n.z, n.x) / (2.0 * Pi));
        // Rounding can leave a unit vector's y just above 1, where asin would return NaN, hence
        // the clamp.
        const float w = static_cast<float>(0.5 + std::asin(std::clamp(n.y, -1.f, 1.f)) / Pi);
        b.Add(n * radius, n, {u, w});
    }
    for (size_t i = 0; i + 2 < f.size(); i += 3)
        b.Tri(f[i], f[i + 1], f[i + 2], (v[f[i]] + v[f[i + 1]] + v[f[i + 2]]).Normalized());
    auto m = std::make_shared<Mesh>();
    b.Finish(*m, Axis::Z);
    return Named(m, "IcoSphere");
}

std::shared_ptr<Mesh> MeshFactory::Box(const Vector3& size) {
    Builder b;
    const Vector3 h = size * 0.5f;
    const Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    for (int a = 0; a < 3; ++a) {
        for (int sign = -1; sign <= 1; sign += 2) {
            const Vector3 n = axes[a] * static_cast<float>(sign);
            const Vector3 u = axes[(a + 1) % 3], w = axes[(a + 2) % 3];
            const float hn = h[a], hu = h[(a + 1) % 3], hw = h[(a + 2) % 3];
            // Each face has four corners of its own, because neighbouring faces need different
            // normals at the same position; that makes 24 vertices in all.
            uint32_t c[4];
            const float su[4] = {-1, 1, 1, -1}, sw[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k)
                c[k] = b.Add(n * hn + u * (hu * su[k]) + w * (hw * sw[k]), n, {(su[k] + 1.f) * 0.5f, (sw[k] + 1.f) * 0.5f});
            b.Tri(c[0], c[1], c[2], n);
            b.Tri(c[0], c[2], c[3], n);
        }
    }
    auto m = std::make_shared<Mesh>();
    b.Finish(*m, Axis::Z);
    return Named(m, "Box");
}

std::shared_ptr<Mesh> MeshFactory::Cylinder(float radius, float length, int segments, Axis axis) {
    segments = std::clamp(segments, 3, 1024);
    auto m = std::make_shared<Mesh>();
    // Neighbouring walls meet at 360 / segments degrees, and the extra degree keeps rounding from
    // leaving that corner hard. With 24 segments the corner is 15 degrees and the limit 16.
    Extrude({Circle(segments, radius, 0.f)}, length, *m, FillRule::EvenOdd, 360.f / static_cast<float>(segments) + 1.f, axis);
    return Named(m, "Cylinder");
}

std::shared_ptr<Mesh> MeshFactory::Prism(int sides, float radius, float depth, Axis axis, float startDegrees) {
    sides = std::clamp(sides, 3, 256);
    auto m = std::make_shared<Mesh>();
    Extrude({Circle(sides, radius, startDegrees)}, depth, *m, FillRule::EvenOdd, 0.f, axis);
    return Named(m, "Prism");
}

std::shared_ptr<Mesh> MeshFactory::TrianglePrism(const Vector3& size, Axis axis) {
    const float w = size.x * 0.5f, h = size.y * 0.5f;
    auto m = std::make_shared<Mesh>();
    Extrude({{{-w, -h}, {w, -h}, {0.f, h}}}, size.z, *m, FillRule::EvenOdd, 0.f, axis);
    return Named(m, "TrianglePrism");
}

std::shared_ptr<Mesh> MeshFactory::Quad(const Vector2& size) {
    Builder b;
    const float w = size.x * 0.5f, h = size.y * 0.5f;
    const Vector3 n = Vector3::Back();
    const uint32_t a = b.Add({-w, -h, 0}, n, {0, 0}), c = b.Add({w, -h, 0}, n, {1, 0});
    const uint32_t d = b.Add({w, h, 0}, n, {1, 1}), e = b.Add({-w, h, 0}, n, {0, 1});
    b.Tri(a, c, d, n);
    b.Tri(a, d, e, n);
    auto m = std::make_shared<Mesh>();
    b.Finish(*m, Axis::Z);
    return Named(m, "Quad");
}

bool MeshFactory::Extrude(const std::vector<std::vector<Vector2>>& contours, float depth, Mesh& out, FillRule rule,
                          float smoothDegrees, Axis axis, bool backFace) {
    // Clean edits in place, so it gets a copy. The shapes from Group refer to outlines by their
    // index in this list, which must keep its order from here on.
    std::vector<std::vector<Vector2>> clean = contours;
    for (auto& c : clean) PolygonTriangulator::Clean(c);
    const auto shapes = PolygonTriangulator::Group(clean, rule);

    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const auto& c : clean)
        for (const Vector2& p : c) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
    const Vector2 span{std::max(hi.x - lo.x, 1e-6f), std::max(hi.y - lo.y, 1e-6f)};
    auto capUv = [&](const Vector2& p) { return Vector2{(p.x - lo.x) / span.x, (p.y - lo.y) / span.y}; };

    const bool solid = depth > 0.f;
    // A depth of 0 or less gives a single sheet at z = 0 with no back or walls; a depth of 2 gives
    // caps at -1 and 1.
    const float z0 = solid ? -depth * 0.5f : 0.f, z1 = -z0;
    const float cosSmooth = static_cast<float>(std::cos(std::clamp(smoothDegrees, 0.f, 180.f) * Pi / 180.0));
    Builder b;
    bool ok = true;
    std::vector<uint32_t> tris;
    std::vector<Vector2> pts;
    for (const auto& shape : shapes) {
        std::vector<std::vector<Vector2>> holes;
        for (int h : shape.Holes) holes.push_back(clean[static_cast<size_t>(h)]);
        const auto& outer = clean[static_cast<size_t>(shape.Outer)];
        tris.clear();
        // Triangulate stands before ok so that it still runs for later shapes after one has
        // failed.
        ok = PolygonTriangulator::Triangulate(outer, holes, tris) && ok;
        // The triangle indices count through the outer outline and then the holes in order, so pts
        // must be joined in that same order.
        pts.assign(outer.begin(), outer.end());
        for (const auto& h : holes) pts.insert(pts.end(), h.begin(), h.end());

        const uint32_t front = static_cast<uint32_t>(b.V.size());
        for (const Vector2& p : pts) b.Add({p.x, p.y, z0}, Vector3::Back(), capUv(p));
        for (size_t t = 0; t + 2 < tris.size(); t += 3)
            b.Tri(front + tris[t], front + tris[t + 1], front + tris[t + 2], Vector3::Back());
        if (!solid) continue;
        if (backFace) {
            const uint32_t back = static_cast<uint32_t>(b.V.size());
            // Seen from behind, x runs the other way, so u is mirrored (0.25 becomes 0.75) to keep
            // the texture readable.
            for (const Vector2& p : pts) b.Add({p.x, p.y, z1}, Vector3::Forward(), {1.f - capUv(p).x, capUv(p).y});
            for (size_t t = 0; t + 2 < tris.size(); t += 3)
                b.Tri(back + tris[t], back + tris[t + 1], back + tris[t + 2], Vector3::Forward());
        }

        // Side walls: outlines counter-clockwise and holes clockwise, so the solid lies
        // left of every edge and (dy, -dx) points out of it.
        std::vector<const std::vector<Vector2>*> loops{&outer};
        for (const auto& h : holes) loops.push_back(&h);
        for (size_t l = 0; l < loops.size(); ++l) {
            std::vector<Vector2> q = *loops[l];
            const bool wantCcw = l == 0;
            if ((PolygonTriangulator::SignedArea(q) > 0.0) != wantCcw) std::reverse(q.begin(), q.end());
            const size_t n = q.size();
            if (n < 3) continue;
            std::vector<Vector3> en(n);
            double perimeter = 0.0;
            for (size_t i = 0; i < n; ++i) {
                const Vector2 d = q[(i + 1) % n] - q[i];
                en[i] = Vector3(d.y, -d.x, 0.f).Normalized();
                perimeter += d.Magnitude();
            }
            if (perimeter <= 0.0) continue;
            // The cosine falls as the angle grows, so a dot product at or above cosSmooth means
            // the corner is no sharper than the limit. The separate test on smoothDegrees keeps
            // edges hard at 0, even between walls in line with each other.
            auto cornerNormal = [&](size_t before, size_t after, const Vector3& own) {
                if (Vector3::Dot(en[before], en[after]) >= cosSmooth && smoothDegrees > 0.f)
                    return (en[before] + en[after]).Normalized();
                return own;
            };
            double run = 0.0;
            for (size_t i = 0; i < n; ++i) {
                const size_t j = (i + 1) % n;
                // Adding n before subtracting 1 keeps the unsigned index from wrapping at i = 0.
                // The previous wall computes its nEnd from the same two edges, so a smoothed
                // corner shades alike on both sides.
                const Vector3 nStart = cornerNormal((i + n - 1) % n, i, en[i]);
                const Vector3 nEnd = cornerNormal(i, j, en[i]);
                const float u0 = static_cast<float>(run / perimeter);
                run += (q[j] - q[i]).Magnitude();
                const float u1 = static_cast<float>(run / perimeter);
                const uint32_t a = b.Add({q[i].x, q[i].y, z0}, nStart, {u0, 0.f});
                const uint32_t c = b.Add({q[j].x, q[j].y, z0}, nEnd, {u1, 0.f});
                const uint32_t d = b.Add({q[j].x, q[j].y, z1}, nEnd, {u1, 1.f});
                const uint32_t e = b.Add({q[i].x, q[i].y, z1}, nStart, {u0, 1.f});
                b.Tri(a, c, d, en[i]);
                b.Tri(a, d, e, en[i]);
            }
        }
    }
    // The mesh is filled even when ok is false. If Group yields no shapes, the mesh is empty and
    // the result is true.
    b.Finish(out, axis);
    return ok;
}

} // namespace Platform
