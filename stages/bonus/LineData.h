#pragma once
// LineData: one sample of a finished drawn path: the point's place in the polyline, the path
// length from the first point up to it, and its world position.
#include "platform/math/Vector3.h"

namespace Kaltro::Tallix::BonusLevel {

struct LineData {
    int Index = 0;
    float Length = 0.f;
    Platform::Vector3 WorldPosition;

    LineData() = default;
    LineData(int index, float length, const Platform::Vector3& worldPosition)
        : Index(index), Length(length), WorldPosition(worldPosition) {}
};

} // namespace Kaltro::Tallix::BonusLevel
