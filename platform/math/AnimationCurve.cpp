/*
 * Stores a curve as keys in time order, evaluates it between them, and converts it to and from
 * JSON. SetKeys and AddKey keep the times finite, strictly rising and free of duplicates; Evaluate
 * relies on that for its binary search and for dividing by the gap between two keys. FromJson
 * checks and logs bad entries itself, then passes the rest through the constructor to SetKeys for
 * sorting.
 */
#include "platform/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"

namespace Platform {
namespace {

// Returns false for bad data. A missing optional field succeeds and leaves out untouched, so the
// caller's default stays.
bool ReadNumber(const nlohmann::json& key, const char* name, bool required, float& out, bool allowInfinity) {
    auto it = key.find(name);
    if (it == key.end()) return !required;
    if (it->is_number()) {
        const double d = it->get<double>();
        // Checked as a double before the cast, since 1e39 is a valid double but does not fit a
        // float.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
        out = static_cast<float>(d);
        return true;
    }
    // Tangents only: FromJson passes false for time and value, so null or a string there makes the
    // key bad.
    if (allowInfinity) {
        if (it->is_null()) {
            out = std::numeric_limits<float>::infinity();
            return true;
        }
        if (it->is_string()) {
            const std::string& s = it->get_ref<const std::string&>();
            if (s == "Infinity") out = std::numeric_limits<float>::infinity();
            else if (s == "-Infinity") out = -std::numeric_limits<float>::infinity();
            else return false;
            return true;
        }
    }
    return false;
}

// A short, always printable form of bad data for an error line.
std::string Preview(const nlohmann::json& json) {
    // The replace handler swaps invalid UTF-8 for a substitute character; the default handler
    // would throw while an error is being reported.
    std::string text = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > 120) text = text.substr(0, 120) + "...";
    return text;
}

// JSON has no infinite numbers, so these are written as the strings ReadNumber accepts. NaN
// becomes 0, a flat tangent.
nlohmann::json WriteTangent(float t) {
    if (std::isinf(t)) return t > 0.f ? "Infinity" : "-Infinity";
    if (std::isnan(t)) return 0.f;
    return t;
}

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero in the slope, so one key with the end value is kept.
    // Otherwise (0, 0) to (2, 10) gives slope 5, used on both facing tangents to make the segment
    // straight.
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v1)});
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe(t0, v0, 0.f, slope), Keyframe(t1, v1, slope, 0.f)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v1)});
    return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    // If t0 equals t1, SetKeys drops the second key and the curve still gives value everywhere.
    return AnimationCurve({Keyframe(t0, value), Keyframe(t1, value)});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // Must run before the sort, because a NaN time breaks the ordering the sort needs. The sort is
    // stable so that, among equal times, unique keeps the key given first.
    std::erase_if(keys, [](const Keyframe& k) { return !std::isfinite(k.Time) || std::isnan(k.Value); });
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.Time < b.Time; });
    keys.erase(std::unique(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.Time == b.Time; }),
               keys.end());
    _keys = std::move(keys);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.Time)) return -1;
    // Finds the first key not earlier than the new one, which is both the place to insert and the
    // only key that could share its time. Adding time 2 to keys at 0, 1 and 3 returns index 2.
    auto at = std::lower_bound(_keys.begin(), _keys.end(), key.Time,
                               [](const Keyframe& k, float t) { return k.Time < t; });
    if (at != _keys.end() && at->Time == key.Time) return -1;
    at = _keys.insert(at, key);
    return static_cast<int>(at - _keys.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= KeyCount() || !std::isfinite(key.Time)) return -1;
    // All checks come before the erase, so a refused move leaves the curve as it was. The key's
    // own index is skipped so it can keep its time while its value changes.
    for (int i = 0; i < KeyCount(); ++i)
        if (i != index && _keys[static_cast<size_t>(i)].Time == key.Time) return -1;
    _keys.erase(_keys.begin() + index);
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= KeyCount()) return;
    _keys.erase(_keys.begin() + index);
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.f;
    // NaN is caught here because it would pass both range comparisons as false and reach the
    // search.
    if (std::isnan(time) || time <= _keys.front().Time) return _keys.front().Value;
    if (time >= _keys.back().Time) return _keys.back().Value;
    // First key after time; there is one before it since time is inside the range.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.Time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float dt = b.Time - a.Time;
    // A step holds the first value until time reaches the second key, which then becomes a itself.
    if (!std::isfinite(a.OutTangent) || !std::isfinite(b.InTangent)) return a.Value;
    // s runs from 0 to 1 across the segment, so the tangents, given per unit of time, are scaled
    // by dt. For flat keys (0, 0) and (2, 10) at time 0.5, s is 0.25, h01 is 0.15625 and the
    // result is 1.5625.
    const float s = (time - a.Time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2.f * s3 - 3.f * s2 + 1.f;
    const float h10 = s3 - 2.f * s2 + s;
    const float h01 = -2.f * s3 + 3.f * s2;
    const float h11 = s3 - s2;
    return h00 * a.Value + h10 * dt * a.OutTangent + h01 * b.Value + h11 * dt * b.InTangent;
}

AnimationCurve AnimationCurve::FromJson(const nlohmann::json& json, const AnimationCurve& fallback) {
    const nlohmann::json* list = nullptr;
    if (json.is_array()) {
        list = &json;
    } else if (json.is_object()) {
        auto it = json.find("keys");
        if (it != json.end() && it->is_array()) list = &*it;
    }
    if (list == nullptr) {
        Log::Error("Animation curve data is not a list of keys: " + Preview(json));
        return fallback;
    }
    // From here on fallback is no longer used: an empty list, or one with only bad keys, gives a
    // curve with no keys.
    std::vector<Keyframe> keys;
    keys.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& k = (*list)[i];
        Keyframe key;
        const bool ok = k.is_object() && ReadNumber(k, "time", true, key.Time, false) &&
                        ReadNumber(k, "value", true, key.Value, false) &&
                        ReadNumber(k, "inTangent", false, key.InTangent, true) &&
                        ReadNumber(k, "outTangent", false, key.OutTangent, true);
        if (!ok) {
            Log::Error("Animation curve key " + std::to_string(i) + " is bad and was skipped: " + Preview(k));
            continue;
        }
        // SetKeys would drop a duplicate silently; testing here gets it logged. Only accepted keys
        // are compared, so a bad key does not claim its time.
        const bool duplicate =
            std::any_of(keys.begin(), keys.end(), [&](const Keyframe& other) { return other.Time == key.Time; });
        if (duplicate) {
            Log::Error("Animation curve key " + std::to_string(i) + " repeats the time " + std::to_string(key.Time) +
                       " and was skipped");
            continue;
        }
        keys.push_back(key);
    }
    return AnimationCurve(std::move(keys));
}

nlohmann::json AnimationCurve::ToJson() const {
    nlohmann::json keys = nlohmann::json::array();
    // The JSON library turns each braced list of name and value pairs into an object.
    for (const Keyframe& k : _keys)
        keys.push_back({{"time", k.Time},
                        {"value", k.Value},
                        {"inTangent", WriteTangent(k.InTangent)},
                        {"outTangent", WriteTangent(k.OutTangent)}});
    return nlohmann::json{{"keys", std::move(keys)}};
}

} // namespace Platform
