#pragma once
// Spline: a smooth path through control points (a Catmull-Rom spline), open or closed.
// A percent in [0, 1] is the spline's own parameter: every segment between two control
// points gets an equal share of it, so it is proportional to distance only when the
// points are evenly spaced. Travel and the distance conversions use an arc-length table
// that is rebuilt whenever the points change, so a mover can go at a steady speed:
//   percent = spline.Travel(percent, speed * Time::Delta());
// Open splines clamp percents to [0, 1]; closed ones wrap around (1 is the start again).
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Platform {

struct SplineSample {
    Vector3 Position;
    Vector3 Forward = Vector3::Forward(); // unit tangent in the direction of travel
    Vector3 Up = Vector3::Up();           // unit, at right angles to Forward
    Quaternion Rotation;                  // turns +Z to Forward and +Y to Up
    float Percent = 0.f;
};

class Spline {
public:
    static constexpr int DefaultSamplesPerSegment = 32;

    Spline() = default;
    explicit Spline(std::vector<Vector3> points, bool closed = false);

    const std::vector<Vector3>& ControlPoints() const { return _points; }
    void SetControlPoints(std::vector<Vector3> points);
    void SetControlPoint(int index, const Vector3& position); // a bad index is ignored
    void AddControlPoint(const Vector3& position);
    int ControlPointCount() const { return static_cast<int>(_points.size()); }

    bool Closed() const { return _closed; }
    void SetClosed(bool closed);
    // The reference up direction that sample rotations keep as near to as they can.
    const Vector3& ReferenceUp() const { return _up; }
    void SetReferenceUp(const Vector3& up);
    // Accuracy of the arc-length table (at least 1).
    int SamplesPerSegment() const { return _samplesPerSegment; }
    void SetSamplesPerSegment(int samples);

    int SegmentCount() const;
    float Length() const { return _lengths.empty() ? 0.f : _lengths.back(); }

    // The point, direction and rotation at a percent. No points: the origin; one point: it.
    SplineSample Evaluate(float percent) const;
    Vector3 EvaluatePosition(float percent) const;
    Vector3 EvaluateForward(float percent) const;

    // The percent reached by travelling distance (negative: backwards) along the spline
    // from startPercent. Open splines stop at their ends; closed ones go round.
    float Travel(float startPercent, float distance) const;
    // Distance along the spline from the start to percent, and back.
    float DistanceAt(float percent) const;
    float PercentAtDistance(float distance) const;
    // Distance along the spline between two percents (from <= to; on a closed spline a
    // to below from goes round through the start).
    float CalculateLength(float fromPercent, float toPercent) const;

    // The percent of the point on the spline nearest to point.
    float Project(const Vector3& point) const;

private:
    float WrapPercent(float percent) const;
    void SegmentAt(float percent, int& segment, float& t) const;
    void SegmentPoints(int segment, Vector3& p0, Vector3& p1, Vector3& p2, Vector3& p3) const;
    Vector3 PositionOn(int segment, float t) const;
    Vector3 DerivativeOn(int segment, float t) const;
    void Rebuild();

    std::vector<Vector3> _points;
    bool _closed = false;
    Vector3 _up = Vector3::Up();
    int _samplesPerSegment = DefaultSamplesPerSegment;
    // Arc-length table: entry i is the distance from the start to percent i / (count - 1).
    std::vector<float> _lengths;
    std::vector<Vector3> _samples; // positions at the same percents, for Project
};

} // namespace Platform
