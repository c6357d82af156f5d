/*
 * Tolerance comparisons that return a gtest AssertionResult, so a caller wraps them in EXPECT_TRUE
 * and a failure prints both operands. Near works on vectors one component at a time; SameRotation
 * works on quaternions through the angle between them, in degrees.
 */
#pragma once
// Shared comparisons for the math tests.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace MathTest {

// The tolerance is inclusive and applies to each axis separately. A NaN component makes its
// comparison false, so it fails.
inline ::testing::AssertionResult Near(const Platform::Vector3& a, const Platform::Vector3& b, float tolerance = 1e-4f) {
    if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

// Same rotation (q and -q are the same rotation).
inline ::testing::AssertionResult SameRotation(const Platform::Quaternion& a, const Platform::Quaternion& b,
                                               float degrees = 0.05f) {
    const float angle = Platform::Quaternion::Angle(a, b);
    // A NaN angle fails as well.
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees: (" << a.x << ", " << a.y
                                         << ", " << a.z << ", " << a.w << ") vs (" << b.x << ", " << b.y << ", " << b.z
                                         << ", " << b.w << ")";
}

} // namespace MathTest
