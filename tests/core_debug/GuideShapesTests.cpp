// The guide shapes as debug lines: a circle's reference axis, start point and segment count
// (a timed one and a one-frame gizmo), the arrow's three lines, and numbers as strokes in
// centred cells, the smallest int included.
#include <gtest/gtest.h>

#include "core/debug/DebugUtilities.h"
#include "core/debug/GizmoUtilities.h"
#include "platform/debug/DebugDraw.h"
#include "platform/scene/FrameLoop.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

using namespace Platform;

namespace {

// The drawn lines, the clock and the frame loop are static and shared by every test in the
// process, so each test starts by resetting them.
class GuideShapesTest : public ::testing::Test {
protected:
    void SetUp() override {
        DebugDraw::ResetForTests();
        DebugDraw::SetEnabled(true);
        Time::ResetForTests();
        FrameLoop::ResetForTests();
    }
    void TearDown() override { DebugDraw::ResetForTests(); }

    static bool Near(const Vector3& a, const Vector3& b) { return (a - b).Magnitude() < 1e-4f; }
    // Matches a line in either direction, because which end a stroke starts from makes no visible
    // difference.
    static bool HasLine(const Vector3& from, const Vector3& to) {
        const auto& lines = DebugDraw::Lines();
        return std::any_of(lines.begin(), lines.end(), [&](const DebugDraw::Line& l) {
            return (Near(l.From, from) && Near(l.To, to)) || (Near(l.From, to) && Near(l.To, from));
        });
    }
};

TEST_F(GuideShapesTest, ACircleAboutTheUpAxisUsesTheRightAxisAndClosesOnItsStart) {
    const Vector3 center{1.f, 2.f, 3.f};
    // The first tangent is cross(up, right) = (0, 0, -1), and the second is cross(up, first) =
    // (-1, 0, 0). Both are unit vectors, so the radius can scale them directly.
    const auto [t1, t2] = DebugUtilities::CircleTangents(Vector3::Up());
    EXPECT_TRUE(Near(t1, {0.f, 0.f, -1.f})) << "cross(up, right)";
    EXPECT_TRUE(Near(t2, {-1.f, 0.f, 0.f}));

    DebugUtilities::DrawCircle(center, Vector3::Up(), 2.f, Color::Red(), 5.f, 8);
    const auto& lines = DebugDraw::Lines();
    ASSERT_EQ(lines.size(), 8u);
    // The circle starts on the second tangent, here (1, 2, 3) + (-1, 0, 0) x 2 = (-1, 2, 3).
    const Vector3 start = center + t2 * 2.f;
    EXPECT_TRUE(Near(lines.front().From, start));
    // The last segment has to end where the first began, or the ring would show a gap.
    EXPECT_TRUE(Near(lines.back().To, start));
    for (const auto& line : lines) {
        EXPECT_NEAR((line.From - center).Magnitude(), 2.f, 1e-4f);
        EXPECT_NEAR(line.From.y, center.y, 1e-5f) << "in the plane of the normal";
        EXPECT_EQ(line.Tint, Color::Red());
    }
    // Timed lines outlast frames; the gizmo circle lasts one.
    GizmoUtilities::DrawCircle(center, Vector3::Forward(), 1.f, 4);
    // The 8 timed lines plus 4 from the gizmo circle.
    EXPECT_EQ(DebugDraw::Lines().size(), 12u);
    // One frame of 0.1 seconds drops the gizmo's 4 lines, while the others still have most of
    // their 5 seconds left.
    FrameLoop::RunFrame(0.1);
    EXPECT_EQ(DebugDraw::Lines().size(), 8u);
}

TEST_F(GuideShapesTest, NoSegmentsDrawNothingAndAZeroNormalDegeneratesToItsCentre) {
    // Segment counts of zero and below are accepted and draw nothing, for the timed circle and the
    // gizmo alike.
    DebugUtilities::DrawCircle({}, Vector3::Up(), 1.f, Color::White(), 1.f, 0);
    GizmoUtilities::DrawCircle({}, Vector3::Up(), 1.f, -3);
    EXPECT_TRUE(DebugDraw::Lines().empty());
    // With a zero normal both cross products are zero, so every point falls on the centre. The
    // three lines are still drawn, and a NaN from normalising would fail the comparison below.
    GizmoUtilities::DrawCircle({4.f, 0.f, 0.f}, Vector3::Zero(), 1.f, 3);
    ASSERT_EQ(DebugDraw::Lines().size(), 3u);
    for (const auto& line : DebugDraw::Lines()) EXPECT_TRUE(Near(line.From, {4.f, 0.f, 0.f}));
}

TEST_F(GuideShapesTest, AnArrowHasItsShaftAndTwoHeadLines) {
    // DrawArrow takes no colour and uses the current one, so the colour has to be set first.
    GizmoUtilities::SetColor(Color::Green());
    GizmoUtilities::DrawArrow(4.f, 1.f, {0.f, 0.f, 0.f}, Vector3::Forward(), Vector3::Up());
    ASSERT_EQ(DebugDraw::Lines().size(), 3u);
    const Vector3 tip{0.f, 0.f, 2.f};
    // The length of 4 is centred on the given position, so the shaft runs from z = -2 to z = 2.
    EXPECT_TRUE(HasLine({0.f, 0.f, -2.f}, tip));
    // side = cross(forward, up) x 0.5 = (-0.5, 0, 0)
    EXPECT_TRUE(HasLine(tip, {-0.5f, 0.f, 1.5f}));
    // The head size of 1 is halved both sideways and backwards, which puts the ends at x = 0.5 and
    // -0.5 and at z = 2 - 0.5 = 1.5.
    EXPECT_TRUE(HasLine(tip, {0.5f, 0.f, 1.5f}));
    EXPECT_EQ(DebugDraw::Lines().front().Tint, Color::Green());
}

TEST_F(GuideShapesTest, MinusTwelveTakesThreeCentredCells) {
    const Vector3 center{10.f, 1.f, 5.f};
    // Digits lie flat in the xz plane, 1 wide and 2 high, with their top towards larger z. Around
    // z = 5 they span 4 to 6.
    GizmoUtilities::DrawGizmoNumber(-12, center, 1.f, 2.f, Color::Blue());
    // Cells at x = 10 - 1.5, 10, 10 + 1.5; a minus (middle), a one (right side), a two (5 strokes).
    ASSERT_EQ(DebugDraw::Lines().size(), 1u + 2u + 5u);
    EXPECT_TRUE(HasLine({8.f, 1.f, 5.f}, {9.f, 1.f, 5.f})) << "the minus";
    EXPECT_TRUE(HasLine({10.5f, 1.f, 6.f}, {10.5f, 1.f, 5.f})) << "the one's upper stroke";
    EXPECT_TRUE(HasLine({10.5f, 1.f, 5.f}, {10.5f, 1.f, 4.f})) << "the one's lower stroke";
    EXPECT_TRUE(HasLine({11.f, 1.f, 6.f}, {12.f, 1.f, 6.f})) << "the two's top";
    EXPECT_TRUE(HasLine({11.f, 1.f, 5.f}, {11.f, 1.f, 4.f})) << "the two's left-lower";
    for (const auto& line : DebugDraw::Lines()) {
        EXPECT_EQ(line.From.y, 1.f);
        EXPECT_EQ(line.Tint, Color::Blue());
    }
    // The colour passed in stays current after the call, so later gizmos that set none are drawn
    // in it.
    EXPECT_EQ(GizmoUtilities::CurrentColor(), Color::Blue());
}

// Negating the smallest int overflows, which is undefined in C++, so its digits have to be
// obtained without negating it as an int.
TEST_F(GuideShapesTest, NumbersAreWrittenInDecimalWithoutOverflowAtTheSmallestInt) {
    struct Case {
        int number;
        const char* text;
        std::size_t strokes;
    };
    // Stroke counts are summed digit by digit: 8 takes all 7 strokes, 0 takes 6 and 1 takes 2, and
    // the minus adds 1.
    const Case cases[] = {
        {0, "0", 6},
        {8, "8", 7},
        {INT_MIN, "-2147483648", 1 + 5 + 2 + 4 + 3 + 4 + 7 + 5 + 6 + 4 + 7},
        {INT_MAX, "2147483647", 5 + 2 + 4 + 3 + 4 + 7 + 5 + 6 + 4 + 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GizmoUtilities::NumberText(c.number), c.text);
        // Lines pile up until cleared, so without this each count would include the numbers drawn
        // before.
        DebugDraw::Clear();
        GizmoUtilities::DrawGizmoNumber(c.number, {}, 1.f, 1.f, Color::White());
        EXPECT_EQ(DebugDraw::Lines().size(), c.strokes) << c.text;
    }
}

} // namespace
