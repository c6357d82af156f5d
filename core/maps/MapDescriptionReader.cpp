/*
 * Turns the JSON text of map files into MapDescription values, checking the numbers, colours and
 * names on the way in. ReadFolder lists and sorts the files, ReadFile loads the bytes of one, and
 * ReadText parses them and fills the description through a FieldReader, which logs and counts
 * faults for that one text. Text that is not a JSON object, or that lacks a valid id or kind,
 * loses the whole map; other faults cost a field, an entry or a list. The order inside ReadText
 * matters, because later fields lean on earlier ones: rectBoundary before safeRect, slots before
 * the per-slot lists, sockets before bricks, radius before doorOffset. Nothing is kept between
 * files.
 */
#include "core/maps/MapDescriptionReader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"

using nlohmann::json;
using Platform::Color;
using Platform::Log;
using Platform::Rect;
using Platform::Vector2;
using Platform::Vector3;

namespace {

// Reads the fields of one description; every fault is an error line naming file and field.
class FieldReader {
public:
    // Keeps only a view of the name, so the string behind it must outlive the reader.
    explicit FieldReader(std::string_view source) : _source(source) {}

    // Logs one line and adds one to the count behind Faults(). It changes no value itself:
    // "default kept" holds because the reading methods below write to their out argument only
    // after their checks have passed, so a new reading method must do the same.
    void Fault(std::string_view field, std::string_view what) {
        Log::Error("Map file " + std::string(_source) + ": field \"" + std::string(field) + "\" " + std::string(what) +
                   ", default kept.");
        _faults++;
    }
    // A running total for the whole text. Compare it before and after a step to learn whether that
    // step has already reported something, as the wormhole exits do.
    int Faults() const { return _faults; }

    // Every number of a map, alone or in a vector or size, lies within +-MaxMagnitude: far
    // beyond any playfield, and small enough that a float keeps it finite through the maths.
    static constexpr double MaxMagnitude = 1.0e6;

    // The type test must come first: get<double>() on a string, list or object throws, and the
    // short circuit keeps such values away from it.
    static bool IsFinite(const json& v) { return v.is_number() && std::isfinite(v.get<double>()); }
    // Both limits are included: 1e6 and -1e6 pass, 1000001 does not.
    static bool InRange(const json& v) { return IsFinite(v) && std::abs(v.get<double>()) <= MaxMagnitude; }

    // Accepts integers as well as decimals. It knows only the common range, so callers with a
    // narrower rule (positive, 0..360) read into a local first and copy it over after their own
    // test; otherwise a rejected value would already have replaced the default.
    bool Number(const json& v, std::string_view field, float& out) {
        if (!IsFinite(v)) {
            Fault(field, "is not a finite number");
            return false;
        }
        // Tested after IsFinite so that a value of the wrong type and a number that is too large
        // get different messages, and only one of them.
        if (!InRange(v)) {
            Fault(field, "is out of range (-1e6..1e6)");
            return false;
        }
        out = static_cast<float>(v.get<double>());
        return true;
    }
    // Takes only numbers written as integers: 5 passes, while 5.0 is stored as a float by the
    // parser and is refused. The result is written only when it fits an int, so 3000000000 is
    // stopped by the unsigned test and -3000000000 by the signed one below it.
    bool Int(const json& v, std::string_view field, int& out) {
        if (!v.is_number_integer()) {
            Fault(field, "is not an integer");
            return false;
        }
        // Above INT64_MAX the value is held unsigned; reading it as int64_t would wrap.
        if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) {
            Fault(field, "is out of range");
            return false;
        }
        // Cannot wrap here: larger unsigned values have already returned, and what is left fits
        // int64_t.
        const int64_t i = v.get<int64_t>();
        if (i < INT32_MIN || i > INT32_MAX) {
            Fault(field, "is out of range");
            return false;
        }
        out = static_cast<int>(i);
        return true;
    }
    // Strict about the type: 0, 1 and "true" are faults, not booleans.
    bool Bool(const json& v, std::string_view field, bool& out) {
        if (!v.is_boolean()) {
            Fault(field, "is not true or false");
            return false;
        }
        out = v.get<bool>();
        return true;
    }
    // The components of a vector: each a finite number within range; the first fault is the
    // one error line.
    bool Components(const json& v, std::string_view field, std::string_view shape) {
        // Checks the values only. The callers test the number of components first, since an empty
        // list would pass this loop.
        for (const auto& e : v) {
            if (!IsFinite(e)) {
                Fault(field, "is not " + std::string(shape));
                return false;
            }
            if (!InRange(e)) {
                Fault(field, "has a number out of range (-1e6..1e6)");
                return false;
            }
        }
        return true;
    }
    // Exactly two components. The out value is set in one go after both have passed, so a bad y
    // never leaves a new x behind.
    bool Vec2(const json& v, std::string_view field, Vector2& out) {
        if (!v.is_array() || v.size() != 2) {
            Fault(field, "is not [x, y]");
            return false;
        }
        if (!Components(v, field, "[x, y]")) return false;
        out = {static_cast<float>(v[0].get<double>()), static_cast<float>(v[1].get<double>())};
        return true;
    }
    // Two components are enough, and z is then 0 rather than the field's default: a background
    // position of [0, 21] gives (0, 21, 0), although the description starts with z = 2.
    bool Vec3(const json& v, std::string_view field, Vector3& out) {
        if (!v.is_array() || (v.size() != 2 && v.size() != 3)) {
            Fault(field, "is not [x, y, z]");
            return false;
        }
        if (!Components(v, field, "[x, y, z]")) return false;
        out = {static_cast<float>(v[0].get<double>()), static_cast<float>(v[1].get<double>()),
               v.size() == 3 ? static_cast<float>(v[2].get<double>()) : 0.f};
        return true;
    }
    // Three components give an opaque colour, because alpha starts at 1 in the local array: [0.2,
    // 0.4, 0.6] becomes (0.2, 0.4, 0.6, 1). The array also keeps a fault in a later component from
    // leaving a half-read colour in out.
    bool Col(const json& v, std::string_view field, Color& out) {
        if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
            Fault(field, "is not a colour [r, g, b(, a)]");
            return false;
        }
        float c[4] = {0.f, 0.f, 0.f, 1.f};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!IsFinite(v[i]) || v[i].get<double>() < 0.0 || v[i].get<double>() > 1.0) {
                Fault(field, "has a component outside 0..1");
                return false;
            }
            c[i] = v[i].get<float>();
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    // Both colours are read into locals before either is stored, so a pair is replaced as a whole
    // or not at all; a good inner colour beside a bad outer one is dropped too.
    bool Pair(const json& v, std::string_view field, Color (&out)[2]) {
        if (!v.is_array() || v.size() != 2) {
            Fault(field, "is not a pair of colours");
            return false;
        }
        Color a, b;
        if (!Col(v[0], field, a) || !Col(v[1], field, b)) return false;
        out[0] = a;
        out[1] = b;
        return true;
    }
    // Needs both parts, and a width and height above 0. A rectangle with a good position but a
    // size of [22.5, 0] is refused whole, so the old position stays together with the old size.
    bool RectField(const json& v, std::string_view field, Rect& out) {
        Vector2 p, s;
        if (!v.is_object() || !v.contains("position") || !v.contains("size")) {
            Fault(field, "is not {\"position\", \"size\"}");
            return false;
        }
        // The longer field names are temporary strings. They live until the call returns, which is
        // long enough because Fault copies the text into its message.
        if (!Vec2(v["position"], std::string(field) + ".position", p) ||
            !Vec2(v["size"], std::string(field) + ".size", s))
            return false;
        if (s.x <= 0.f || s.y <= 0.f) {
            Fault(field, "has a size that is not positive");
            return false;
        }
        out = Rect(p.x, p.y, s.x, s.y);
        return true;
    }
    // A Vec2 with both components above 0. It reads into a local because Vec2 alone would accept 0
    // or a negative number and overwrite the default.
    bool Size(const json& v, std::string_view field, Vector2& out) {
        Vector2 s;
        if (!Vec2(v, field, s)) return false;
        if (s.x <= 0.f || s.y <= 0.f) {
            Fault(field, "is not positive");
            return false;
        }
        out = s;
        return true;
    }
    // The array under key (absent: empty; not an array: error line, empty).
    const json* List(const json& root, const char* key) {
        auto it = root.find(key);
        if (it == root.end()) return nullptr;
        if (!it->is_array()) {
            Fault(key, "is not a list");
            return nullptr;
        }
        return &*it;
    }
    // A list entry must be an object.
    bool Entry(const json& e, std::string_view field) {
        if (!e.is_object()) {
            Fault(field, "has an entry that is not an object");
            return false;
        }
        return true;
    }

private:
    std::string_view _source;
    int _faults = 0;
};

// An exact match with regard to case: "bottom" gives no value, and the caller reports it and keeps
// its default side.
std::optional<GrinderSide> ParseSide(const std::string& text) {
    if (text == "Bottom") return GrinderSide::Bottom;
    if (text == "Top") return GrinderSide::Top;
    if (text == "Right") return GrinderSide::Right;
    if (text == "Left") return GrinderSide::Left;
    return std::nullopt;
}

// Overwrites only the colours the file gives; out arrives holding the defaults. The colours are
// independent of each other, so a bad wall colour does not stop the bumpers from being read.
void ReadMaterials(FieldReader& r, const json& m, MapMaterialColors& out) {
    if (!m.is_object()) {
        r.Fault("materials", "is not an object");
        return;
    }
    if (auto it = m.find("skybox"); it != m.end()) {
        if (!it->is_object()) r.Fault("materials.skybox", "is not an object");
        else {
            if (it->contains("color1")) r.Col((*it)["color1"], "materials.skybox.color1", out.SkyColor1);
            if (it->contains("color2")) r.Col((*it)["color2"], "materials.skybox.color2", out.SkyColor2);
        }
    }
    if (m.contains("background")) r.Col(m["background"], "materials.background", out.Background);
    if (m.contains("wall")) r.Col(m["wall"], "materials.wall", out.Wall);
    if (m.contains("plinkoStick")) r.Col(m["plinkoStick"], "materials.plinkoStick", out.PlinkoStick);
    // All or nothing, unlike the single colours: the list is gathered aside, and one bad colour
    // drops it whole. As an empty list is refused too, Faucets keeps at least one colour, the
    // default if nothing else.
    if (auto it = m.find("faucets"); it != m.end()) {
        std::vector<Color> list;
        bool ok = it->is_array() && !it->empty();
        if (ok)
            for (const auto& c : *it) {
                Color col;
                if (!r.Col(c, "materials.faucets", col)) {
                    ok = false;
                    break;
                }
                list.push_back(col);
            }
        else r.Fault("materials.faucets", "is not a non-empty list of colours");
        if (ok) out.Faucets = std::move(list);
    }
    if (m.contains("baseBumper")) r.Pair(m["baseBumper"], "materials.baseBumper", out.BaseBumper);
    if (m.contains("additionBumper")) r.Pair(m["additionBumper"], "materials.additionBumper", out.AdditionBumper);
    if (m.contains("multiplicationBumper"))
        r.Pair(m["multiplicationBumper"], "materials.multiplicationBumper", out.MultiplicationBumper);
    if (m.contains("collisionBumper")) r.Pair(m["collisionBumper"], "materials.collisionBumper", out.CollisionBumper);
}

} // namespace

// Returns no value only for faults that leave the map without an identity or a kind. Beyond those
// checks it always returns a description, with defaults where fields were absent or refused. The
// result owns its strings and lists, so neither view has to outlive the call.
std::optional<MapDescription> MapDescriptionReader::ReadText(std::string_view text, std::string_view sourceName) {
    // The last argument turns exceptions off: broken JSON yields a discarded value, tested next,
    // instead of a throw. Empty text ends the same way.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error("Map file " + std::string(sourceName) + " is not a JSON object; map skipped.");
        return std::nullopt;
    }
    FieldReader r(sourceName);
    MapDescription d;
    // The id has no usable default, so a fault here ends the map. An id of the wrong type gives
    // two lines, one from Int with the reason and this one with the outcome.
    if (!root.contains("id") || !r.Int(root["id"], "id", d.Id)) {
        Log::Error("Map file " + std::string(sourceName) + " has no integer \"id\"; map skipped.");
        return std::nullopt;
    }
    // The order of the tests matters: is_string() guards get<std::string>(), which throws on other
    // types. Once past this block the text is one of the two names, so the line that sets Kind
    // needs no third case.
    const auto kindIt = root.find("kind");
    if (kindIt == root.end() || !kindIt->is_string() ||
        (kindIt->get<std::string>() != "Level" && kindIt->get<std::string>() != "BonusLevel")) {
        Log::Error("Map file " + std::string(sourceName) + " has no \"kind\" (Level or BonusLevel); map skipped.");
        return std::nullopt;
    }
    d.Kind = kindIt->get<std::string>() == "Level" ? MapKind::Level : MapKind::BonusLevel;

    if (auto it = root.find("name"); it != root.end()) {
        if (it->is_string()) d.Name = it->get<std::string>();
        else r.Fault("name", "is not text");
    }
    if (root.contains("activeGiftBox")) r.Bool(root["activeGiftBox"], "activeGiftBox", d.ActiveGiftBox);
    if (root.contains("distanceCam")) r.Number(root["distanceCam"], "distanceCam", d.DistanceCam);
    if (root.contains("heightCam")) r.Number(root["heightCam"], "heightCam", d.HeightCam);
    if (root.contains("rectBoundary")) r.RectField(root["rectBoundary"], "rectBoundary", d.RectBoundary);
    // Has to stand between the two reads: the safe area follows the boundary just read, and a
    // refused safeRect then leaves that boundary in place rather than the struct's own default.
    d.SafeRect = d.RectBoundary;
    if (root.contains("safeRect")) r.RectField(root["safeRect"], "safeRect", d.SafeRect);
    if (root.contains("wheelSystemPoint")) r.Vec3(root["wheelSystemPoint"], "wheelSystemPoint", d.WheelSystemPoint);
    if (root.contains("materials")) ReadMaterials(r, root["materials"], d.Materials);
    // A refused colour is skipped and the later ones move down a place: if the second of three is
    // bad, the third ends up at index 1.
    if (const json* list = r.List(root, "plinkoSlotColors"))
        for (const auto& c : *list) {
            Color col;
            if (r.Col(c, "plinkoSlotColors", col)) d.PlinkoSlotColors.push_back(col);
        }
    if (auto it = root.find("background"); it != root.end()) {
        if (!it->is_object()) r.Fault("background", "is not an object");
        else {
            if (it->contains("position")) r.Vec3((*it)["position"], "background.position", d.BackgroundPosition);
            if (it->contains("size")) r.Size((*it)["size"], "background.size", d.BackgroundSize);
        }
    }
    // Position and size are both required; without either the wall is left out. The rotation is
    // optional, and a bad one keeps the wall at 0 degrees.
    if (const json* list = r.List(root, "walls"))
        for (const auto& e : *list) {
            if (!r.Entry(e, "walls")) continue;
            WallPiece w;
            if (!e.contains("position") || !r.Vec2(e["position"], "walls.position", w.Position)) continue;
            if (!e.contains("size") || !r.Size(e["size"], "walls.size", w.Size)) continue;
            if (e.contains("rotation")) r.Number(e["rotation"], "walls.rotation", w.Rotation);
            d.Walls.push_back(w);
        }
    if (const json* list = r.List(root, "spouts"))
        for (const auto& e : *list) {
            if (!r.Entry(e, "spouts")) continue;
            SpoutPoint s;
            // The index is the number of spouts kept so far, not the place in the file, so it
            // matches the position in the vector even after skipped entries: with the second of
            // three left out, the third gets Index 1. The other indexed pieces below are numbered
            // the same way.
            s.Index = static_cast<int>(d.Spouts.size());
            if (!e.contains("position") || !r.Vec2(e["position"], "spouts.position", s.Position)) continue;
            if (e.contains("direction")) {
                Vector2 dir;
                if (r.Vec2(e["direction"], "spouts.direction", dir)) {
                    // Scales the direction to length 1: (3, -4) has length 5 and becomes (0.6,
                    // -0.8). The test on the length keeps (0, 0) from dividing by zero; the spout
                    // then keeps dropping straight down.
                    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
                    if (len > 1.0e-6f) s.Direction = {dir.x / len, dir.y / len};
                    else r.Fault("spouts.direction", "has no length");
                }
            }
            if (e.contains("animated")) r.Bool(e["animated"], "spouts.animated", s.Animated);
            // A pipe spout: any fault leaves a plain spout.
            if (e.contains("pipe")) {
                const json& pipe = e["pipe"];
                constexpr size_t MaxPipePoints = 32;
                std::vector<Vector2> points;
                bool ok = pipe.is_array() && !pipe.empty() && pipe.size() <= MaxPipePoints;
                if (!ok) r.Fault("spouts.pipe", "is not a list of 1 to 32 points [x, y]");
                // The ok in the condition stops at the first bad point, so a broken pipe gives one
                // error line rather than up to 32.
                for (size_t i = 0; ok && i < pipe.size(); ++i) {
                    Vector2 point;
                    ok = r.Vec2(pipe[i], "spouts.pipe", point);
                    if (ok) points.push_back(point);
                }
                if (ok) {
                    // The balls leave the tip away from the first point that is not the tip.
                    const auto away = std::find_if(points.begin(), points.end(), [&s](const Vector2& p) {
                        return std::hypot(p.x - s.Position.x, p.y - s.Position.y) > 1.0e-3f;
                    });
                    if (away == points.end()) {
                        r.Fault("spouts.pipe", "has no length");
                    } else {
                        // Points from the chosen pipe point to the tip. With the tip at (0, 10)
                        // and a pipe of [0, 10], [0, 14], the first point is passed over, the
                        // second gives (0, -4), and the direction becomes (0, -1). The search has
                        // made sure that the length is above 0.001, so the division is sound.
                        const float dx = s.Position.x - away->x, dy = s.Position.y - away->y;
                        const float len = std::hypot(dx, dy);
                        s.Direction = {dx / len, dy / len};
                        // Stores the points as given, including any that lie on the tip.
                        s.Pipe = std::move(points);
                    }
                }
            }
            d.Spouts.push_back(s);
        }
    if (const json* list = r.List(root, "grinders"))
        for (const auto& e : *list) {
            if (!r.Entry(e, "grinders")) continue;
            GrinderPoint g;
            g.Index = static_cast<int>(d.Grinders.size());
            if (!e.contains("position") || !r.Vec2(e["position"], "grinders.position", g.Position)) continue;
            if (e.contains("size")) r.Size(e["size"], "grinders.size", g.Size);
            if (e.contains("side")) {
                // Stays empty both for a value that is not text and for an unknown name, so one
                // test covers the two cases.
                std::optional<GrinderSide> side;
                if (e["side"].is_string()) side = ParseSide(e["side"].get<std::string>());
                if (side) g.Side = *side;
                else r.Fault("grinders.side", "is not Bottom, Top, Right or Left");
            }
            d.Grinders.push_back(g);
        }
    if (const json* list = r.List(root, "sockets"))
        for (const auto& e : *list) {
            if (!r.Entry(e, "sockets")) continue;
            SocketPoint s;
            s.Index = static_cast<int>(d.Sockets.size());
            // Sockets are read before the bricks, which refer to them by index and check that
            // index against this finished list.
            if (!e.contains("position") || !r.Vec2(e["position"], "sockets.position", s.Position)) continue;
            if (e.contains("hidden")) r.Bool(e["hidden"], "sockets.hidden", s.Hidden);
            d.Sockets.push_back(s);
        }
    if (const json* list = r.List(root, "plinkoRows"))
        for (const auto& e : *list) {
            if (!r.Entry(e, "plinkoRows")) continue;
            PlinkoRowPoint p;
            p.Index = static_cast<int>(d.PlinkoRows.size());
            if (!e.contains("position") || !r.Vec2(e["position"], "plinkoRows.position", p.Position)) continue;
            if (e.contains("width")) {
                float w = p.Width;
                if (r.Number(e["width"], "plinkoRows.width", w)) {
                    if (w > 0.f) p.Width = w;
                    else r.Fault("plinkoRows.width", "is not positive");
                }
            }
            // Settled before the two lists below, whose length must equal it. A refused count
            // keeps 5, and the lists are then measured against 5, whatever number the file gave.
            if (e.contains("slots")) {
                int n = p.Slots;
                if (r.Int(e["slots"], "plinkoRows.slots", n)) {
                    if (n >= 1 && n <= 64) p.Slots = n;
                    else r.Fault("plinkoRows.slots", "is outside 1..64");
                }
            }
            if (e.contains("stickHeight")) {
                float h = p.StickHeight;
                if (r.Number(e["stickHeight"], "plinkoRows.stickHeight", h)) {
                    if (h > 0.f) p.StickHeight = h;
                    else r.Fault("plinkoRows.stickHeight", "is not positive");
                }
            }
            // Filled before the list is looked at, so there is one multiplier per slot whatever
            // the file holds. A list of the wrong length is ignored whole, while a bad value costs
            // only its own slot: with 3 slots, [2, 0, 5] gives 2, 1, 5.
            p.Multipliers.assign(static_cast<size_t>(p.Slots), 1.f);
            if (e.contains("multipliers")) {
                const json& m = e["multipliers"];
                if (!m.is_array() || m.size() != static_cast<size_t>(p.Slots))
                    r.Fault("plinkoRows.multipliers", "is not one number per slot");
                else
                    for (size_t i = 0; i < m.size(); ++i) {
                        float v = 1.f;
                        if (r.Number(m[i], "plinkoRows.multipliers", v)) {
                            if (v > 0.f) p.Multipliers[i] = v;
                            else r.Fault("plinkoRows.multipliers", "has a value that is not positive");
                        }
                    }
            }
            // The slots' shares of the width: a share of 0 or less would leave a slot without
            // room (or the row without a width to share), so it reads as 1.
            p.Ratios.assign(static_cast<size_t>(p.Slots), 1.f);
            if (e.contains("ratios")) {
                const json& m = e["ratios"];
                if (!m.is_array() || m.size() != static_cast<size_t>(p.Slots))
                    r.Fault("plinkoRows.ratios", "is not one number per slot");
                else
                    for (size_t i = 0; i < m.size(); ++i) {
                        float v = 1.f;
                        if (r.Number(m[i], "plinkoRows.ratios", v)) {
                            if (v > 0.f) p.Ratios[i] = v;
                            else r.Fault("plinkoRows.ratios", "has a value that is not positive");
                        }
                    }
            }
            // Both type tests guard get<std::string>(), so a number here ends in the error line
            // instead of an exception.
            if (e.contains("alignment")) {
                const json& a = e["alignment"];
                if (a.is_string() && a.get<std::string>() == "Bottom") p.Alignment = PlinkoAlignment::Bottom;
                else if (a.is_string() && a.get<std::string>() == "Top") p.Alignment = PlinkoAlignment::Top;
                else r.Fault("plinkoRows.alignment", "is not Bottom or Top");
            }
            d.PlinkoRows.push_back(std::move(p));
        }
    if (const json* list = r.List(root, "bricks"))
        for (const auto& e : *list) {
            if (!r.Entry(e, "bricks")) continue;
            BrickPoint b;
            // Counts the bricks kept so far. It has nothing to do with Socket, which points into
            // the list of sockets.
            b.Index = static_cast<int>(d.Bricks.size());
            if (!e.contains("position") || !r.Vec2(e["position"], "bricks.position", b.Position)) continue;
            if (e.contains("size")) r.Size(e["size"], "bricks.size", b.Size);
            if (e.contains("hits")) {
                int h = b.Hits;
                if (r.Int(e["hits"], "bricks.hits", h)) {
                    if (h >= 1) b.Hits = h;
                    else r.Fault("bricks.hits", "is below 1");
                }
            }
            // The socket it covers: one of this map's, and not one another brick covers.
            if (e.contains("socket")) {
                int s = -1;
                if (r.Int(e["socket"], "bricks.socket", s)) {
                    // Looks only at the bricks already kept, so the first brick to name a socket
                    // gets it. A later one is kept as well, but as a plain brick with Socket at
                    // -1.
                    const bool taken = std::any_of(d.Bricks.begin(), d.Bricks.end(),
                                                   [s](const BrickPoint& other) { return other.Socket == s; });
                    // Comes before the test for taken: plain bricks hold -1, so a socket of -1 in
                    // the file would match one of them and get the wrong message. With 4 sockets,
                    // 0 to 3 are valid.
                    if (s < 0 || static_cast<size_t>(s) >= d.Sockets.size())
                        r.Fault("bricks.socket", "is not one of the map's " + std::to_string(d.Sockets.size()) +
                                                     " sockets");
                    else if (taken)
                        r.Fault("bricks.socket", "is a socket another brick covers");
                    else
                        b.Socket = s;
                }
            }
            d.Bricks.push_back(b);
        }
    if (const json* list = r.List(root, "obstacles"))
        for (const auto& e : *list) {
            if (!r.Entry(e, "obstacles")) continue;
            ObstaclePoint o;
            o.Index = static_cast<int>(d.Obstacles.size());
            // The position is the only field an obstacle must have; the others fall back one by
            // one, so a bad spin does not cost the size.
            if (!e.contains("position") || !r.Vec2(e["position"], "obstacles.position", o.Position)) continue;
            if (e.contains("size")) r.Size(e["size"], "obstacles.size", o.Size);
            if (e.contains("rotation")) r.Number(e["rotation"], "obstacles.rotation", o.Rotation);
            if (e.contains("spin")) r.Number(e["spin"], "obstacles.spin", o.Spin);
            if (e.contains("large")) r.Bool(e["large"], "obstacles.large", o.Large);
            if (e.contains("marker")) r.Bool(e["marker"], "obstacles.marker", o.Marker);
            d.Obstacles.push_back(o);
        }
    if (const json* list = r.List(root, "wormholes"))
        for (const auto& e : *list) {
            if (!r.Entry(e, "wormholes")) continue;
            WormholePoint w;
            w.Index = static_cast<int>(d.Wormholes.size());
            if (!e.contains("entry") || !r.Vec2(e["entry"], "wormholes.entry", w.Entry)) continue;
            if (e.contains("radius")) {
                float rad = w.Radius;
                if (r.Number(e["radius"], "wormholes.radius", rad)) {
                    if (rad > 0.f) w.Radius = rad;
                    else r.Fault("wormholes.radius", "is not positive");
                }
            }
            // Must follow the radius and precede "doorOffset": a radius of 2 without a doorOffset
            // gives doors that slide by 2, not by the struct's default of 1. A refused doorOffset
            // also falls back to this value.
            w.DoorOffset = w.Radius;
            if (e.contains("captureRange")) {
                float range = w.CaptureRange;
                if (r.Number(e["captureRange"], "wormholes.captureRange", range)) {
                    if (range > 0.f) w.CaptureRange = range;
                    else r.Fault("wormholes.captureRange", "is not positive");
                }
            }
            if (e.contains("doorOffset")) {
                float offset = w.DoorOffset;
                if (r.Number(e["doorOffset"], "wormholes.doorOffset", offset)) {
                    // Zero is allowed here, unlike for the radius and the capture range.
                    if (offset >= 0.f) w.DoorOffset = offset;
                    else r.Fault("wormholes.doorOffset", "is negative");
                }
            }
            // The exits: the list, or the one-exit form; a bad exit is left out.
            const int faultsBeforeExits = r.Faults();
            if (e.contains("exits") && e.contains("exit")) r.Fault("wormholes.exit", "is given beside \"exits\"; ignored");
            if (e.contains("exits")) {
                const json& exits = e["exits"];
                if (!exits.is_array()) r.Fault("wormholes.exits", "is not a list");
                else
                    for (const auto& x : exits) {
                        if (!r.Entry(x, "wormholes.exits")) continue;
                        WormholeExitPoint exit;
                        if (!x.contains("position") || !r.Vec2(x["position"], "wormholes.exits.position", exit.Position))
                            continue;
                        if (x.contains("direction")) {
                            Vector2 dir;
                            if (r.Vec2(x["direction"], "wormholes.exits.direction", dir)) {
                                // The same scaling to length 1 as for the spouts; a direction
                                // without length keeps the throw pointing down.
                                const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
                                if (len > 1.0e-6f) exit.Direction = {dir.x / len, dir.y / len};
                                else r.Fault("wormholes.exits.direction", "has no length");
                            }
                        }
                        if (x.contains("cone")) {
                            float cone = exit.Cone;
                            if (r.Number(x["cone"], "wormholes.exits.cone", cone)) {
                                if (cone >= 0.f && cone <= 360.f) exit.Cone = cone;
                                else r.Fault("wormholes.exits.cone", "is outside 0..360");
                            }
                        }
                        w.Exits.push_back(exit);
                    }
            } else if (e.contains("exit")) {
                // Sets only the position; the direction stays straight down and the cone 30
                // degrees.
                WormholeExitPoint exit;
                if (r.Vec2(e["exit"], "wormholes.exit", exit.Position)) w.Exits.push_back(exit);
            }
            // No exit to throw from: the wormhole is left out (said once: the bad exit's line
            // already says why).
            if (w.Exits.empty()) {
                // An empty "exits" list, or entries without a position, add no fault of their own,
                // so the reason is given here. If an exit had a malformed position, Vec2 has
                // already logged it and this line stays quiet.
                if (r.Faults() == faultsBeforeExits) r.Fault("wormholes", "has an entry without any exit (left out)");
                continue;
            }
            d.Wormholes.push_back(w);
        }
    // The bonus fields are read for both kinds of map, without a look at Kind.
    if (root.contains("mainPlayerStartNumber"))
        r.Int(root["mainPlayerStartNumber"], "mainPlayerStartNumber", d.MainPlayerStartNumber);
    if (root.contains("startPoint")) r.Vec2(root["startPoint"], "startPoint", d.StartPoint);
    if (root.contains("finishPoint")) r.Vec2(root["finishPoint"], "finishPoint", d.FinishPoint);
    if (root.contains("finalNumber")) r.Int(root["finalNumber"], "finalNumber", d.FinalNumber);
    if (const json* list = r.List(root, "numberObjects"))
        for (const auto& e : *list) {
            if (!r.Entry(e, "numberObjects")) continue;
            BonusNumberPoint n;
            n.Index = static_cast<int>(d.NumberObjects.size());
            if (!e.contains("position")) {
                r.Fault("numberObjects.position", "is missing (object left out)");
                continue;
            }
            if (!r.Vec2(e["position"], "numberObjects.position", n.Position)) continue;
            // The number is required, and Int has already reported a malformed one; the inner test
            // therefore speaks up only when the key is absent, which keeps it to one line per
            // object. Any int passes, including 0 and negative numbers.
            if (!e.contains("number") || !r.Int(e["number"], "numberObjects.number", n.Number)) {
                if (!e.contains("number")) r.Fault("numberObjects.number", "is missing (object left out)");
                continue;
            }
            d.NumberObjects.push_back(n);
        }
    if (const json* list = r.List(root, "operationObjects"))
        for (const auto& e : *list) {
            if (!r.Entry(e, "operationObjects")) continue;
            BonusOperationPoint o;
            o.Index = static_cast<int>(d.OperationObjects.size());
            if (!e.contains("position")) {
                r.Fault("operationObjects.position", "is missing (object left out)");
                continue;
            }
            if (!r.Vec2(e["position"], "operationObjects.position", o.Position)) continue;
            if (!e.contains("number") || !r.Int(e["number"], "operationObjects.number", o.Number)) {
                if (!e.contains("number")) r.Fault("operationObjects.number", "is missing (object left out)");
                continue;
            }
            // Optional, unlike the number: without it, or with an unknown name, the object is kept
            // as an Addition.
            if (e.contains("operation")) {
                const json& kind = e["operation"];
                if (kind.is_string() && kind.get<std::string>() == "Addition") o.Kind = BonusOperationKind::Addition;
                else if (kind.is_string() && kind.get<std::string>() == "Multiplication")
                    o.Kind = BonusOperationKind::Multiplication;
                else r.Fault("operationObjects.operation", "is not Addition or Multiplication");
            }
            d.OperationObjects.push_back(o);
        }
    return d;
}

// The path also serves as the source name, so the error lines of ReadText point to the file.
std::optional<MapDescription> MapDescriptionReader::ReadFile(const std::string& path) {
    // Binary mode hands the bytes to the parser as they are, without newline translation on
    // Windows.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Map file " + path + " cannot be opened; map skipped.");
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return ReadText(text.str(), path);
}

// Looks at the folder itself, not at subfolders. A file that ReadText or ReadFile gives up on is
// left out and the rest are still read, so the result can be shorter than the list of files.
std::vector<MapDescription> MapDescriptionReader::ReadFolder(const std::string& folder) {
    std::vector<MapDescription> out;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // The error_code forms of the constructor and of increment report a missing or unreadable
    // folder through ec instead of throwing, and the loop ends as soon as ec is set.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    // No file has been read at this point, so an error halfway through the listing returns an
    // empty result rather than part of the maps.
    if (ec) {
        Log::Error("Map folder " + folder + " cannot be read: " + ec.message());
        return out;
    }
    // The order in which a directory is listed is unspecified; sorting makes the result the same
    // on each run. Paths compare as text, so 10.json comes before 9.json.
    std::sort(files.begin(), files.end());
    for (const auto& f : files)
        if (auto d = ReadFile(f.string())) out.push_back(std::move(*d));
    return out;
}

// With GAME_DATA_DIR defined at build time the folder is fixed by the build; otherwise the path is
// relative and depends on the working directory of the process.
std::string MapDescriptionReader::DefaultFolder() {
#ifdef GAME_DATA_DIR
    return std::string(GAME_DATA_DIR) + "/maps";
#else
    return "data/maps";
#endif
}
