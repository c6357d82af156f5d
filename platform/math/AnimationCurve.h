#pragma once
// AnimationCurve: a keyframed float curve (easing, spawn rates, tuning tables authored
// in the editor). Between two keys the value follows a cubic Hermite segment shaped by
// the first key's out tangent and the second key's in tangent (slopes in value per
// unit of time). An infinite tangent makes the segment a step (it keeps the first key's
// value). Before the first key and after the last the curve holds the end value.
//
// JSON form (what FromJson reads and ToJson writes):
//   {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0}, ...]}
// A bare array of keys is accepted too. Missing tangents are 0; a tangent may be the
// string "Infinity" or "-Infinity" (or null, read as Infinity) for stepped keys.
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Platform {

struct Keyframe {
    float Time = 0.f;
    float Value = 0.f;
    float InTangent = 0.f;
    float OutTangent = 0.f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time, float value, float inTangent = 0.f, float outTangent = 0.f)
        : Time(time), Value(value), InTangent(inTangent), OutTangent(outTangent) {}
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time; a key at the same time as an earlier one is dropped.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: slow start, slow finish.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    // 0 for a curve with no keys.
    float Evaluate(float time) const;

    // Inserts a key in time order and returns its index; -1 (nothing added) when a key
    // already sits at that time or the time is not finite.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Replaces the key at index (re-sorted); returns its new index, -1 for a bad index
    // or a time taken by another key.
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index); // a bad index is ignored
    void SetKeys(std::vector<Keyframe> keys);
    const std::vector<Keyframe>& Keys() const { return _keys; }
    int KeyCount() const { return static_cast<int>(_keys.size()); }

    // Reads a curve. Bad data is an error line: a bad key is skipped; data that is not a
    // curve at all gives fallback.
    static AnimationCurve FromJson(const nlohmann::json& json, const AnimationCurve& fallback = AnimationCurve());
    nlohmann::json ToJson() const;

private:
    std::vector<Keyframe> _keys;
};

} // namespace Platform
