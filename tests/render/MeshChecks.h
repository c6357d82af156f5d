#pragma once
// Checks shared by the mesh tests: closed surfaces, winding against normals, volume.
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "platform/render/Mesh.h"

namespace RenderTestChecks {

using Platform::Mesh;
using Platform::Vector3;

// Every directed edge (by position) is matched by the reverse edge of another triangle:
// the surface is closed and consistently wound. Returns the number of unmatched edges.
inline int UnmatchedEdges(const Mesh& m) {
    using Key = std::tuple<long, long, long>;
    auto key = [](const Vector3& p) {
        return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    };
    std::map<std::pair<Key, Key>, int> edges;
    const auto& v = m.Vertices();
    const auto& idx = m.Indices();
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const Key k[3] = {key(v[idx[t]]), key(v[idx[t + 1]]), key(v[idx[t + 2]])};
        if (k[0] == k[1] || k[1] == k[2] || k[0] == k[2]) continue; // degenerate
        for (int e = 0; e < 3; ++e) {
            const Key& a = k[e];
            const Key& b = k[(e + 1) % 3];
            auto rev = edges.find({b, a});
            if (rev != edges.end() && rev->second > 0) {
                --rev->second;
            } else {
                ++edges[{a, b}];
            }
        }
    }
    int open = 0;
    for (const auto& [edge, count] : edges) open += count;
    return open;
}

// Triangles whose winding disagrees with their vertex normals (front faces wind
// counter-clockwise to the viewer: (c - a) x (b - a) points outward).
inline int MiswoundTriangles(const Mesh& m) {
    const auto& v = m.Vertices();
    const auto& n = m.Normals();
    const auto& idx = m.Indices();
    int bad = 0;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const Vector3 g = Vector3::Cross(v[idx[t + 2]] - v[idx[t]], v[idx[t + 1]] - v[idx[t]]);
        if (g.SqrMagnitude() < 1e-14f) continue;
        const Vector3 avg = n[idx[t]] + n[idx[t + 1]] + n[idx[t + 2]];
        if (Vector3::Dot(g, avg) <= 0.f) ++bad;
    }
    return bad;
}

// Enclosed volume (positive for outward winding).
inline double Volume(const Mesh& m) {
    const auto& v = m.Vertices();
    const auto& idx = m.Indices();
    double sum = 0.0;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const Vector3& a = v[idx[t]];
        const Vector3& b = v[idx[t + 1]];
        const Vector3& c = v[idx[t + 2]];
        sum += Vector3::Dot(a, Vector3::Cross(c, b));
    }
    return sum / 6.0;
}

} // namespace RenderTestChecks
