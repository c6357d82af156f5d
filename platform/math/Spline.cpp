/*
 * Evaluates a curve through control points and converts between its percent and distance along it.
 * Rebuild walks the curve at even percent steps and fills _samples and _lengths, so whatever
 * changes the points, the closing or the sample count has to call it. Position and direction come
 * straight from the curve through SegmentAt, while distance queries read just the table. Project
 * uses the stored samples for a first guess and the curve to refine it. With fewer than two points
 * there are no segments, the tables stay empty and queries return fixed fallbacks.
 */
#include "platform/math/Spline.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace Platform {

Spline::Spline(std::vector<Vector3> points, bool closed) : _points(std::move(points)), _closed(closed) { Rebuild(); }

void Spline::SetControlPoints(std::vector<Vector3> points) {
    _points = std::move(points);
    Rebuild();
}

// Each call rebuilds the whole table; to move many points, SetControlPoints does it once.
void Spline::SetControlPoint(int index, const Vector3& position) {
    if (index < 0 || index >= ControlPointCount()) return;
    _points[static_cast<size_t>(index)] = position;
    Rebuild();
}

void Spline::AddControlPoint(const Vector3& position) {
    _points.push_back(position);
    Rebuild();
}

void Spline::SetClosed(bool closed) {
    if (_closed == closed) return;
    _closed = closed;
    Rebuild();
}

void Spline::SetReferenceUp(const Vector3& up) {
    const Vector3 n = up.Normalized();
    // No Rebuild, as up affects sample rotations but not positions or lengths. A zero vector
    // restores the default.
    _up = n.SqrMagnitude() > 0.f ? n : Vector3::Up();
}

void Spline::SetSamplesPerSegment(int samples) {
    // Rebuild divides by this count, so it can't be 0; the upper bound limits the table's size.
    samples = std::clamp(samples, 1, 4096);
    if (samples == _samplesPerSegment) return;
    _samplesPerSegment = samples;
    Rebuild();
}

int Spline::SegmentCount() const {
    const int n = ControlPointCount();
    if (n < 2) return 0;
    // Closing adds a segment from the last point back to the first: 4 points make 3 segments open,
    // 4 closed.
    return _closed ? n : n - 1;
}

float Spline::WrapPercent(float percent) const {
    // NaN would pass through the clamp and reach the int cast in SegmentAt, which is undefined.
    if (std::isnan(percent)) return 0.f;
    if (_closed) return Mathf::Repeat(percent, 1.f);
    return Mathf::Clamp01(percent);
}

// Needs at least one segment, which callers check. With 4 segments, 0.6 gives u = 2.4, so segment
// 2 and t = 0.4. On an open spline 1 gives u = 4, which is clamped to segment 3 with t = 1, the
// very end.
void Spline::SegmentAt(float percent, int& segment, float& t) const {
    const int count = SegmentCount();
    const float u = WrapPercent(percent) * static_cast<float>(count);
    segment = std::clamp(static_cast<int>(u), 0, count - 1);
    t = Mathf::Clamp01(u - static_cast<float>(segment));
}

void Spline::SegmentPoints(int segment, Vector3& p0, Vector3& p1, Vector3& p2, Vector3& p3) const {
    const int n = ControlPointCount();
    auto at = [&](int i) -> Vector3 {
        // In C++ -1 % 4 is -1, so n is added before the second remainder: -1 becomes 3, the last
        // of 4 points.
        if (_closed) return _points[static_cast<size_t>(((i % n) + n) % n)];
        // Open ends: mirror the neighbour so the path leaves the end point straight on.
        if (i < 0) return _points[0] * 2.f - _points[1];
        // With the last two points at 3 and 5, the mirrored one lies at 7.
        if (i >= n) return _points[static_cast<size_t>(n - 1)] * 2.f - _points[static_cast<size_t>(n - 2)];
        return _points[static_cast<size_t>(i)];
    };
    p0 = at(segment - 1);
    p1 = at(segment);
    p2 = at(segment + 1);
    p3 = at(segment + 2);
}

// At t = 0 the terms leave p1 and at t = 1 they leave p2; p0 and p3 only bend the curve between.
// Neighbouring segments share both the point and the tangent where they meet, so the path has no
// corner there.
Vector3 Spline::PositionOn(int segment, float t) const {
    Vector3 p0, p1, p2, p3;
    SegmentPoints(segment, p0, p1, p2, p3);
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.f + (p2 - p0) * t + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * t2 +
            (p1 * 3.f - p0 - p2 * 3.f + p3) * t3) *
           0.5f;
}

// The derivative of PositionOn by t, so the two formulas must change together. Its length isn't 1.
Vector3 Spline::DerivativeOn(int segment, float t) const {
    Vector3 p0, p1, p2, p3;
    SegmentPoints(segment, p0, p1, p2, p3);
    return ((p2 - p0) + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * (2.f * t) + (p1 * 3.f - p0 - p2 * 3.f + p3) * (3.f * t * t)) *
           0.5f;
}

// Leaves both tables empty or with segments * samples + 1 entries each: 3 segments of 32 give 97.
// Lengths add up straight chords and never decrease, which the binary search in PercentAtDistance
// needs.
void Spline::Rebuild() {
    _lengths.clear();
    _samples.clear();
    const int segments = SegmentCount();
    if (segments == 0) return;
    const int s = _samplesPerSegment;
    _lengths.reserve(static_cast<size_t>(segments * s + 1));
    _samples.reserve(static_cast<size_t>(segments * s + 1));
    _samples.push_back(PositionOn(0, 0.f));
    _lengths.push_back(0.f);
    // Summed in double, so that many short steps don't pile up float rounding.
    double total = 0.0;
    for (int seg = 0; seg < segments; ++seg) {
        // Starts at 1 because t = 0 is the end of the segment before, already stored.
        for (int j = 1; j <= s; ++j) {
            const Vector3 p = PositionOn(seg, static_cast<float>(j) / static_cast<float>(s));
            total += Vector3::Distance(_samples.back(), p);
            _samples.push_back(p);
            _lengths.push_back(static_cast<float>(total));
        }
    }
}

Vector3 Spline::EvaluatePosition(float percent) const {
    if (_points.empty()) return Vector3::Zero();
    if (SegmentCount() == 0) return _points[0];
    int segment;
    float t;
    SegmentAt(percent, segment, t);
    return PositionOn(segment, t);
}

Vector3 Spline::EvaluateForward(float percent) const {
    if (SegmentCount() == 0) return Vector3::Forward();
    int segment;
    float t;
    SegmentAt(percent, segment, t);
    Vector3 d = DerivativeOn(segment, t).Normalized();
    if (d.SqrMagnitude() > 0.f) return d;
    // A standstill (repeated points): look along the chord a little further on.
    const float p = WrapPercent(percent);
    // Half a table step to each side. A closed spline may step past 0 or 1, since EvaluatePosition
    // wraps it.
    const float step = 0.5f / static_cast<float>(SegmentCount() * _samplesPerSegment);
    const float a = _closed ? p - step : std::max(0.f, p - step);
    const float b = _closed ? p + step : std::min(1.f, p + step);
    d = (EvaluatePosition(b) - EvaluatePosition(a)).Normalized();
    if (d.SqrMagnitude() > 0.f) return d;
    // Last resort, the line between the segment's two points; the remainder leads a closed
    // spline's last segment back to point 0.
    d = (_points[static_cast<size_t>(segment + 1) % _points.size()] - _points[static_cast<size_t>(segment)]).Normalized();
    return d.SqrMagnitude() > 0.f ? d : Vector3::Forward();
}

SplineSample Spline::Evaluate(float percent) const {
    SplineSample s;
    s.Percent = WrapPercent(percent);
    s.Position = EvaluatePosition(percent);
    s.Forward = EvaluateForward(percent);
    s.Rotation = Quaternion::LookRotation(s.Forward, _up);
    // Taken from the rotation, as _up itself need not be at right angles to Forward.
    s.Up = (s.Rotation * Vector3::Up()).Normalized();
    return s;
}

float Spline::DistanceAt(float percent) const {
    if (_lengths.size() < 2) return 0.f;
    if (std::isnan(percent)) percent = 0.f;
    // 1 on a closed spline is the whole way round, not the start again.
    if (!_closed || percent < 0.f || percent > 1.f) percent = WrapPercent(percent);
    const float last = static_cast<float>(_lengths.size() - 1);
    const float f = percent * last;
    // Stops at last - 1 so that entry i + 1 exists. With 97 entries, percent 1 gives f = 96, i =
    // 95 and frac = 1, the full length.
    const size_t i = static_cast<size_t>(std::clamp(f, 0.f, last - 1.f));
    const float frac = Mathf::Clamp01(f - static_cast<float>(i));
    return _lengths[i] + (_lengths[i + 1] - _lengths[i]) * frac;
}

float Spline::PercentAtDistance(float distance) const {
    if (_lengths.size() < 2) return 0.f;
    const float total = _lengths.back();
    if (!(total > 0.f) || std::isnan(distance)) return 0.f;
    if (_closed)
        distance = Mathf::Repeat(distance, total);
    else
        distance = std::clamp(distance, 0.f, total);
    // If the table ended in steps of zero length, the lookup below would stop short of 1.
    if (!_closed && distance >= total) return 1.f;
    // First entry beyond the distance; the one before it is at or below it.
    auto it = std::upper_bound(_lengths.begin(), _lengths.end(), distance);
    size_t i = static_cast<size_t>(it - _lengths.begin());
    // For lengths 0, 2, 5, 9 and distance 6, the first larger entry is number 3, so i = 2, frac =
    // 1 / 4 and the result is 2.25 / 3 = 0.75. The clamp keeps i + 1 inside the table when the
    // search reaches its end.
    i = std::clamp<size_t>(i, 1, _lengths.size() - 1) - 1;
    const float span = _lengths[i + 1] - _lengths[i];
    const float frac = span > 0.f ? Mathf::Clamp01((distance - _lengths[i]) / span) : 0.f;
    return (static_cast<float>(i) + frac) / static_cast<float>(_lengths.size() - 1);
}

float Spline::Travel(float startPercent, float distance) const {
    const float start = WrapPercent(startPercent);
    if (std::isnan(distance) || Length() <= 0.f) return start;
    // Goes by way of distance. On a length of 10, starting at 8 and moving 5 gives 13, which an
    // open spline holds at 10 and a closed one wraps to 3.
    return PercentAtDistance(DistanceAt(start) + distance);
}

float Spline::CalculateLength(float fromPercent, float toPercent) const {
    const float a = DistanceAt(fromPercent), b = DistanceAt(toPercent);
    // On a loop of length 10, from 8 to 3 is 10 - 8 + 3 = 5. An open spline gives the same length
    // in either order.
    if (_closed && b < a) return Length() - a + b;
    return std::fabs(b - a);
}

float Spline::Project(const Vector3& point) const {
    if (_samples.size() < 2) return 0.f;
    // Looking at every sample first finds the right stretch of a path with several near passes;
    // ties keep the earlier one.
    size_t best = 0;
    float bestDistance = (point - _samples[0]).SqrMagnitude();
    for (size_t i = 1; i < _samples.size(); ++i) {
        const float d = (point - _samples[i]).SqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    // Refine between the neighbouring samples (the nearest point lies in that interval).
    const float step = 1.f / static_cast<float>(_samples.size() - 1);
    float lo = static_cast<float>(best) * step - step;
    float hi = static_cast<float>(best) * step + step;
    if (!_closed) {
        lo = std::max(lo, 0.f);
        hi = std::min(hi, 1.f);
    }
    // Each pass drops the third next to the farther probe. After 40 passes about 1e-7 of the
    // interval is left, around the limit of float.
    for (int k = 0; k < 40; ++k) {
        const float m1 = lo + (hi - lo) / 3.f, m2 = hi - (hi - lo) / 3.f;
        if ((EvaluatePosition(m1) - point).SqrMagnitude() <= (EvaluatePosition(m2) - point).SqrMagnitude())
            hi = m2;
        else
            lo = m1;
    }
    // On a closed spline the interval can reach below 0 or above 1, so the result is wrapped back.
    return WrapPercent((lo + hi) * 0.5f);
}

} // namespace Platform
