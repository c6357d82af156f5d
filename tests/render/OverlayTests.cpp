// The overlay queue: vertices of quads, runs shared by texture and clip, clip nesting,
// and what counts as a queued command.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/log/Log.h"
#include "platform/render/Overlay.h"
#include "platform/render/OverlayQueue.h"

using namespace Platform;

namespace {

// Draws through the static Overlay calls and reads the resulting vertices and runs back from the
// queue. That queue is a single shared object, so the fixture empties it before and after each
// test. A draw adds its vertices to the latest run while texture and clip stay the same, and opens
// a new run when either changes. Clips form a stack, and the top one applies to whatever is drawn
// next.
class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override { OverlayQueue::Get().Clear(); }
    void TearDown() override { OverlayQueue::Get().Clear(); }
    const OverlayQueue& Q() { return OverlayQueue::Get(); }
};

// The parameter w is the second texture coordinate, as v already names the vertex. Positions get a
// looser tolerance than uvs because rotated corners pass through float trigonometry.
void ExpectVertex(const OverlayVertex& v, float x, float y, float u, float w) {
    EXPECT_NEAR(v.Position.x, x, 1e-4f);
    EXPECT_NEAR(v.Position.y, y, 1e-4f);
    EXPECT_NEAR(v.Uv.x, u, 1e-6f);
    EXPECT_NEAR(v.Uv.y, w, 1e-6f);
}

} // namespace

TEST_F(OverlayTest, QuadsBecomeTwoCounterClockwiseTrianglesWithTheirUvCorners) {
    // Rectangles are given as corner and size: x runs from 10 to 10 + 30 = 40 and y from 20 to 60,
    // while u runs from 0.5 to 1 and v from 0.25 to 0.75.
    Overlay::DrawQuad(Rect(10, 20, 30, 40), Color::Red(), nullptr, Rect(0.5f, 0.25f, 0.5f, 0.5f));
    ASSERT_EQ(Q().Vertices().size(), 6u);
    const auto& v = Q().Vertices();
    ExpectVertex(v[0], 10, 20, 0.5f, 0.25f); // lower-left gets the uv rectangle's lower-left
    ExpectVertex(v[1], 40, 20, 1.f, 0.25f);
    ExpectVertex(v[2], 40, 60, 1.f, 0.75f);
    ExpectVertex(v[5], 10, 60, 0.5f, 0.75f);
    EXPECT_EQ(v[3].Tint, Color::Red());
    for (int t = 0; t < 6; t += 3) {
        const Vector2 a = v[t].Position, b = v[t + 1].Position, c = v[t + 2].Position;
        // The cross product of two sides is positive for a counter-clockwise turn. For the first
        // triangle it is 30 * 40 - 0 * 30 = 1200.
        EXPECT_GT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0.f);
    }

    OverlayQueue::Get().Clear();
    Overlay::DrawQuadRotated({100, 100}, {20, 10}, 90.f, Color::White());
    const auto& r = Q().Vertices();
    // The corner lies at (-10, -5) from the centre. A quarter turn maps (x, y) to (-y, x), so it
    // moves to (5, -10), which is (105, 90).
    ExpectVertex(r[0], 105, 90, 0, 0); // the lower-left corner turned a quarter counter-clockwise
    ExpectVertex(r[1], 105, 110, 1, 0);
    ExpectVertex(r[2], 95, 110, 1, 1);
}

TEST_F(OverlayTest, RunsShareTextureAndClipAndCountsAreDrawCalls) {
    Texture atlas(8, 8, TextureFormat::Alpha8), icon(4, 4);
    Overlay::DrawQuad(Rect(0, 0, 1, 1), Color::White(), &atlas);
    Overlay::DrawQuad(Rect(1, 0, 1, 1), Color::White(), &atlas);
    Overlay::DrawQuad(Rect(2, 0, 1, 1), Color::White(), &icon);
    Overlay::PushClip(Rect(0, 0, 100, 100));
    Overlay::DrawQuad(Rect(3, 0, 1, 1), Color::White(), &icon);
    Overlay::PushClip(Rect(50, -10, 100, 30)); // nested: the two intersect
    OverlayVertex tri[3] = {{{0, 0}, {0, 0}, Color::White()}, {{1, 0}, {1, 0}, Color::White()},
                            {{0, 1}, {0, 1}, Color::White()}};
    Overlay::DrawTriangles(tri, 3, &icon);
    Overlay::PopClip();
    Overlay::DrawQuad(Rect(4, 0, 1, 1), Color::White(), &icon);
    Overlay::PopClip();
    Overlay::DrawQuad(Rect(5, 0, 1, 1), Color::White(), &icon);

    // Six quads and one triangle call; pushing and popping clips adds nothing to the count.
    EXPECT_EQ(Overlay::QueuedCount(), 7);
    const auto& runs = Q().Runs();
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0].Tex, &atlas);
    EXPECT_EQ(runs[0].Count, 12) << "two quads of one texture share a run";
    EXPECT_EQ(runs[1].Tex, &icon);
    EXPECT_FALSE(runs[1].Clipped);
    EXPECT_TRUE(runs[2].Clipped);
    EXPECT_EQ(runs[2].Clip, Rect(0, 0, 100, 100));
    // In x, 50 to 150 meets 0 to 100 and leaves 50 to 100; in y, -10 to 20 leaves 0 to 20.
    EXPECT_EQ(runs[3].Clip, Rect(50, 0, 50, 20)) << "nested clips intersect";
    EXPECT_EQ(runs[3].Count, 3);
    // Texture and clip equal those of run 2, yet the runs stay apart because run 3 was drawn in
    // between and the order must hold.
    EXPECT_EQ(runs[4].Clip, Rect(0, 0, 100, 100)) << "popping restores the outer clip";
    EXPECT_FALSE(runs[5].Clipped);
    EXPECT_EQ(Q().Vertices().size(), 6u * 6u + 3u);
    EXPECT_EQ(Q().ClipDepth(), 0);
}

TEST_F(OverlayTest, BadCallsAreErrorsNotCrashes) {
    LogCapture log;
    Overlay::PopClip();
    EXPECT_TRUE(log.Contains("PopClip without a PushClip", LogLevel::Error));
    OverlayVertex seven[7] = {};
    Overlay::DrawTriangles(seven, 7, nullptr);
    EXPECT_TRUE(log.Contains("multiple of 3", LogLevel::Error));
    // The seventh vertex is dropped and the two whole triangles are still queued.
    EXPECT_EQ(Q().Vertices().size(), 6u);
    Overlay::DrawTriangles(nullptr, 3, nullptr);
    Overlay::DrawTriangles(seven, -3, nullptr);
    // A null pointer or a negative count queues nothing, so only the shortened call above is
    // counted.
    EXPECT_EQ(Overlay::QueuedCount(), 1);
    Overlay::PushClip(Rect(0, 0, std::nanf(""), 5));
    // Even a broken rectangle takes a place on the stack, so that a later PopClip still finds its
    // match.
    EXPECT_EQ(Q().ClipDepth(), 1);
    Overlay::DrawQuad(Rect(0, 0, 1, 1), Color::White());
    EXPECT_EQ(Q().Runs().back().Clip, Rect(0, 0, 0, 0)) << "a broken clip rectangle clips everything";
}
