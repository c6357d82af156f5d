// Fuzz target: the map reader on the input as a map file. A map it accepts holds only numbers
// inside the reader's range, so nothing infinite or out of reach reaches the built map.
#include "core/maps/MapDescriptionReader.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// The bound is inclusive: 1.0e6 and -1.0e6 both pass.
constexpr float Limit = 1.0e6f;

// NaN and infinity fail here, and the overloads below apply the same test to each component.
bool InRange(float v) { return std::isfinite(v) && std::abs(v) <= Limit; }
bool InRange(const Platform::Vector2& v) { return InRange(v.x) && InRange(v.y); }
bool InRange(const Platform::Vector3& v) { return InRange(v.x) && InRange(v.y) && InRange(v.z); }
bool Positive(const Platform::Vector2& v) { return InRange(v) && v.x > 0.f && v.y > 0.f; }
// The corner may be negative, but a width or height of zero fails.
bool InRange(const Platform::Rect& r) {
    return InRange(r.x) && InRange(r.y) && InRange(r.width) && InRange(r.height) && r.width > 0.f && r.height > 0.f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::Prepare();
    const auto map = MapDescriptionReader::ReadText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    // Refusing the input is a valid outcome; only an accepted map owes the properties below.
    if (!map) return 0;
    const MapDescription& m = *map;
    FUZZ_CHECK(InRange(m.DistanceCam) && InRange(m.HeightCam));
    FUZZ_CHECK(InRange(m.RectBoundary) && InRange(m.SafeRect));
    FUZZ_CHECK(InRange(m.WheelSystemPoint) && InRange(m.BackgroundPosition) && Positive(m.BackgroundSize));
    FUZZ_CHECK(InRange(m.StartPoint) && InRange(m.FinishPoint));
    for (const auto& w : m.Walls) FUZZ_CHECK(InRange(w.Position) && Positive(w.Size) && InRange(w.Rotation));
    for (const auto& s : m.Spouts) FUZZ_CHECK(InRange(s.Position) && InRange(s.Direction));
    for (const auto& g : m.Grinders) FUZZ_CHECK(InRange(g.Position) && Positive(g.Size));
    for (const auto& s : m.Sockets) FUZZ_CHECK(InRange(s.Position));
    for (const auto& p : m.PlinkoRows) {
        FUZZ_CHECK(InRange(p.Position) && InRange(p.Width) && p.Width > 0.f && InRange(p.StickHeight));
        // Each slot needs its own multiplier and ratio: with Slots at 3, both lists must hold
        // exactly 3 entries, so code that indexes them by slot stays in bounds.
        FUZZ_CHECK(p.Slots >= 1 && p.Slots <= 64 && p.Multipliers.size() == static_cast<size_t>(p.Slots));
        for (float v : p.Multipliers) FUZZ_CHECK(InRange(v) && v > 0.f);
        FUZZ_CHECK(p.Ratios.size() == static_cast<size_t>(p.Slots));
        for (float v : p.Ratios) FUZZ_CHECK(InRange(v) && v > 0.f);
    }
    for (const auto& b : m.Bricks) FUZZ_CHECK(InRange(b.Position) && Positive(b.Size) && b.Hits >= 1);
    // Rotation and spin may be zero or negative; the size may not.
    for (const auto& o : m.Obstacles)
        FUZZ_CHECK(InRange(o.Position) && Positive(o.Size) && InRange(o.Rotation) && InRange(o.Spin));
    for (const auto& w : m.Wormholes) {
        FUZZ_CHECK(InRange(w.Entry) && InRange(w.Radius) && w.Radius > 0.f && !w.Exits.empty());
        // A door offset of zero is accepted, while a capture range of zero is not.
        FUZZ_CHECK(InRange(w.CaptureRange) && w.CaptureRange > 0.f && InRange(w.DoorOffset) && w.DoorOffset >= 0.f);
        // Cone needs no separate finite check: NaN fails both comparisons and infinity fails the
        // upper one, so only values from 0 to 360 pass, both ends included.
        for (const auto& x : w.Exits)
            FUZZ_CHECK(InRange(x.Position) && InRange(x.Direction) && x.Cone >= 0.f && x.Cone <= 360.f);
    }
    return 0;
}
