// Glyph meshes from the font: every glyph exists as a closed solid, rows grow with the
// text, layout places glyphs in order, and a missing font still gives usable blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/render/GlyphMeshBuilder.h"
#include "tests/render/MeshChecks.h"

using namespace Platform;
using namespace RenderTestChecks;

// Checks the shared builder's glyphs one by one, then their size and place relative to each other.
TEST(GlyphMeshBuilderTest, EveryListedCharacterIsAClosedSolidOfTheFont) {
    const GlyphMeshBuilder& b = GlyphMeshBuilder::Shared();
    ASSERT_TRUE(b.FromFont()) << "is fonts-dejavu-core installed?";
    const std::u32string expected = U"0123456789.,-+x%$\u20AC\u00A3\u00A5kMBtqQsSonduDT";
    // The size check catches a character added to the builder but not listed here; the loop
    // catches one that is listed here but has no glyph.
    EXPECT_EQ(b.Characters().size(), expected.size());
    for (char32_t c : expected) {
        SCOPED_TRACE("U+" + std::to_string(static_cast<uint32_t>(c)));
        const Glyph* g = b.Find(c);
        ASSERT_NE(g, nullptr);
        ASSERT_TRUE(g->Shape);
        const Mesh& m = *g->Shape;
        EXPECT_TRUE(m.IsValid());
        // Four triangles make a tetrahedron, the smallest closed solid, so a real glyph needs
        // more.
        EXPECT_GT(m.TriangleCount(), 4);
        EXPECT_GT(g->Width, 0.f);
        // The ink may stick out a little past the advance: a glyph 0.5 wide must move the pen by
        // at least 0.45.
        EXPECT_GE(g->Advance, g->Width * 0.9f);
        // Width is the extent of the ink, not the pen's step; the layout tests below rely on this
        // and on the centring.
        EXPECT_NEAR(m.GetBounds().Size().x, g->Width, 1e-4f);
        EXPECT_NEAR(m.GetBounds().Center.x, 0.f, 1e-4f) << "glyphs are centred on x = 0";
        EXPECT_NEAR(m.GetBounds().Size().z, b.GetOptions().Depth, 1e-5f);
        EXPECT_EQ(UnmatchedEdges(m), 0) << "outline not closed or triangulated with gaps";
        EXPECT_EQ(MiswoundTriangles(m), 0);
        EXPECT_GT(Volume(m), 0.0);
    }
    // Numerals are Height tall and centred on y = 0; the full stop sits on the baseline.
    const Bounds zero = b.Find('0')->Shape->GetBounds();
    EXPECT_NEAR(zero.Size().y, 1.f, 1e-4f);
    EXPECT_NEAR(zero.Center.y, 0.f, 1e-4f);
    const Bounds dot = b.Find('.')->Shape->GetBounds();
    // Numerals span y from -0.5 to 0.5, so the top of the full stop must lie within the lowest 0.3
    // of that height.
    EXPECT_LT(dot.Max().y, -0.2f);
    EXPECT_LT(b.Find('.')->Width, b.Find('8')->Width);
    // Code 128 stands for the euro sign.
    EXPECT_EQ(b.Find(0x80), b.Find(0x20AC));
    // Z is not in the list, and a lookup gives null rather than a substitute glyph.
    EXPECT_EQ(b.Find('Z'), nullptr);
}

namespace {
// Whether a point of the x-y plane is covered by the glyph's front face.
bool FrontCovers(const Mesh& m, float x, float y) {
    // Tests the point against the triangles of the front face only, projected onto x-y; walls and
    // back are skipped by their normals.
    const auto& v = m.Vertices();
    const auto& n = m.Normals();
    const auto& idx = m.Indices();
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        // The first corner's normal speaks for the whole triangle, which works because the front
        // is flat.
        if (n[idx[t]] != Vector3::Back()) continue;
        const Vector3 &a = v[idx[t]], &b = v[idx[t + 1]], &c = v[idx[t + 2]];
        // The cross product of the edge p to q with the point: positive when the point lies to the
        // left. For p (0, 0), q (1, 0) and the point (0.2, 0.2) it is 0.2. A counter-clockwise
        // triangle holds the point when all three are at least zero, so points on an edge count as
        // covered.
        auto side = [&](const Vector3& p, const Vector3& q) { return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x); };
        if (side(a, b) >= 0.f && side(b, c) >= 0.f && side(c, a) >= 0.f) return true;
    }
    return false;
}
} // namespace

// A triangulation that ignored the inner outlines would fill the holes and still cover the
// strokes, so both are probed.
TEST(GlyphMeshBuilderTest, CountersAreCutOutAndStrokesAreFilled) {
    const GlyphMeshBuilder& b = GlyphMeshBuilder::Shared();
    for (char32_t c : {U'0', U'o', U'D'}) {
        const Mesh& m = *b.Find(c)->Shape;
        const Vector3 centre = m.GetBounds().Center;
        EXPECT_FALSE(FrontCovers(m, centre.x, centre.y)) << static_cast<char>(c) << ": the counter is open";
        // Just inside the left edge at mid-height, where these three round letters have their
        // stroke.
        EXPECT_TRUE(FrontCovers(m, m.GetBounds().Min().x + 0.04f, centre.y)) << static_cast<char>(c) << ": left stroke";
    }
    const Mesh& minus = *b.Find('-')->Shape;
    EXPECT_TRUE(FrontCovers(minus, 0.f, minus.GetBounds().Center.y));
    const Vector3 s = minus.GetBounds().Size();
    // A bar fills its bounding box, so the ratio is 1; a hole, a notch or a slanted side would
    // lower it.
    EXPECT_NEAR(Volume(minus) / (s.x * s.y * s.z), 1.0, 0.01) << "the minus sign is a plain bar";
}

TEST(GlyphMeshBuilderTest, RowsGrowWithTheTextAndAreLaidOutInOrder) {
    const GlyphMeshBuilder& b = GlyphMeshBuilder::Shared();
    Mesh one, thousand;
    const float w1 = b.BuildText("1", one);
    const float w4 = b.BuildText("1000", thousand);
    // Four glyphs against one: the zeros are wider than the 1, so the row is well over three times
    // as wide.
    EXPECT_GT(w4, w1 * 3.f);
    EXPECT_GT(thousand.GetBounds().Size().x, one.GetBounds().Size().x * 3.f);
    EXPECT_NEAR(thousand.GetBounds().Center.x, 0.f, 1e-4f) << "centred row";
    // The returned width runs from the first glyph's ink to the last one's, without the side
    // bearings.
    EXPECT_NEAR(thousand.GetBounds().Size().x, w4, 1e-4f);
    // The row's mesh is the glyphs' vertices put together, none merged or dropped: one 1 and three
    // 0s.
    EXPECT_EQ(thousand.VertexCount(), b.Find('1')->Shape->VertexCount() + 3 * b.Find('0')->Shape->VertexCount());
    EXPECT_FLOAT_EQ(b.MeasureText("1000"), w4);

    std::vector<GlyphPlacement> row;
    // The literal is split because a hex escape takes in every hex digit after it: unsplit, \xAC
    // would swallow the 12.
    const float w = b.Layout("\xE2\x82\xAC" "12.5k", row, TextAlign::Left); // "€12.5k"
    ASSERT_EQ(row.size(), 6u);
    EXPECT_EQ(row[0].Item->Character, 0x20AC);
    EXPECT_EQ(row[5].Item->Character, U'k');
    for (size_t i = 1; i < row.size(); ++i) EXPECT_GT(row[i].X, row[i - 1].X);
    // X is the glyph's centre, so half its width is taken off to reach the left edge, and added
    // for the right edge below.
    EXPECT_NEAR(row[0].X - row[0].Item->Width * 0.5f, 0.f, 1e-5f) << "left-aligned rows start at 0";
    EXPECT_NEAR(row[5].X + row[5].Item->Width * 0.5f, w, 1e-4f);

    // Right-aligned rows end at x = 0: the same row shifted left by its width.
    std::vector<GlyphPlacement> left, right;
    const float w12 = b.Layout("12", left, TextAlign::Left);
    b.Layout("12", right, TextAlign::Right);
    ASSERT_EQ(right.size(), 2u);
    EXPECT_NEAR(right[1].X, left[1].X - w12, 1e-5f);
    // The row ends at 0, so the centre of its last glyph lies half that glyph's width to the left.
    EXPECT_LT(right[1].X, 0.f);

    // Spacing widens the row by (n - 1) gaps.
    EXPECT_NEAR(b.MeasureText("123", 0.5f), b.MeasureText("123") + 1.f, 1e-4f);
}

TEST(GlyphMeshBuilderTest, UnknownCharactersAreLeftOutWithAnErrorAndSpacesOnlyAdvance) {
    const GlyphMeshBuilder& b = GlyphMeshBuilder::Shared();
    std::vector<GlyphPlacement> row;
    // Capturing starts before the layouts, so that their errors are seen.
    LogCapture log;
    const float spaced = b.Layout("1 2", row);
    // The space gets no placement but still moves the pen, which the wider row below shows.
    EXPECT_EQ(row.size(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_GT(spaced, b.MeasureText("12"));
    b.Layout("1Z2", row);
    // Two and not four: Layout replaces what the vector held, and the Z leaves no placement.
    EXPECT_EQ(row.size(), 2u);
    EXPECT_TRUE(log.Contains("no glyph", LogLevel::Error));
}

TEST(GlyphMeshBuilderTest, Utf8DecodingFallsBackToLatin1ForStrayBytes) {
    std::u32string out;
    // The euro's bytes carry the bits 0x2, 0x02 and 0x2C, which join to 0x20AC; C2 A3 joins to
    // 0xA3 in the same way.
    GlyphMeshBuilder::DecodeUtf8("a\xE2\x82\xAC\xC2\xA3", out);
    EXPECT_EQ(out, U"a\u20AC\u00A3");
    // 80 and A5 are continuation bytes with no lead byte, and E2 announces three bytes where only
    // two are left. Each byte then stands for itself, and the decoder must not read past the end.
    GlyphMeshBuilder::DecodeUtf8("\x80\xA5\xE2\x82", out); // one-byte euro, yen, a cut sequence
    EXPECT_EQ(out, (std::u32string{0x80, 0xA5, 0xE2, 0x82}));
    // Decoded blindly, C0 AF would give 0x2F, the slash, which has a one-byte form; such a pair is
    // taken as two single bytes.
    GlyphMeshBuilder::DecodeUtf8("\xC0\xAF", out); // overlong
    EXPECT_EQ(out, (std::u32string{0xC0, 0xAF}));
    EXPECT_NE(GlyphMeshBuilder::Shared().Find(0xA5), nullptr) << "a Latin-1 yen byte finds the yen glyph";
}

// Lying flat, the depth runs along y and the height along z.
TEST(GlyphMeshBuilderTest, LyingFlatLayoutIsStoodUpByMinusNinetyDegreesAboutX) {
    GlyphMeshBuilder::Options o;
    o.Plane = GlyphPlane::XZ;
    o.Height = 2.f;
    o.Depth = 0.5f;
    GlyphMeshBuilder flat(o);
    const Mesh& m = *flat.Find('7')->Shape;
    EXPECT_NEAR(m.GetBounds().Size().y, 0.5f, 1e-5f);
    EXPECT_NEAR(flat.Find('0')->Shape->GetBounds().Size().z, 2.f, 1e-4f);
    EXPECT_EQ(MiswoundTriangles(m), 0);
    // Turned by (-90, 0, 0) it matches the upright glyph of the same options.
    o.Plane = GlyphPlane::XY;
    GlyphMeshBuilder upright(o);
    const Mesh& u = *upright.Find('7')->Shape;
    const Matrix4x4 stand = Matrix4x4::Rotate(Quaternion::Euler(-90.f, 0.f, 0.f));
    // Stops the test here if the counts differ, since the loop uses one index for both meshes and
    // relies on the same vertex order.
    ASSERT_EQ(m.VertexCount(), u.VertexCount());
    for (int i = 0; i < m.VertexCount(); i += 7) {
        // The turn takes (x, y, z) to (x, z, -y), for example (1, 2, 3) to (1, 3, -2), so a front
        // facing +y ends up facing -z.
        const Vector3 p = stand.MultiplyPoint3x4(m.Vertices()[static_cast<size_t>(i)]);
        EXPECT_NEAR((p - u.Vertices()[static_cast<size_t>(i)]).Magnitude(), 0.f, 1e-4f);
        const Vector3 n = stand.MultiplyVector(m.Normals()[static_cast<size_t>(i)]);
        EXPECT_NEAR((n - u.Normals()[static_cast<size_t>(i)]).Magnitude(), 0.f, 1e-4f);
    }
}

TEST(GlyphMeshBuilderTest, AMissingFontGivesBlocksAndAnError) {
    // Must exist before the builder, which reports the missing font while it is constructed.
    LogCapture log;
    GlyphMeshBuilder::Options o;
    o.FontPath = "/nonexistent/font.ttf";
    GlyphMeshBuilder b(o);
    EXPECT_FALSE(b.FromFont());
    EXPECT_TRUE(log.Contains("cannot read the font", LogLevel::Error));
    for (char32_t c : GlyphMeshBuilder::Characters()) {
        const Glyph* g = b.Find(c);
        ASSERT_NE(g, nullptr);
        // The blocks must be closed solids like the real glyphs, so that code using them needs no
        // special case.
        EXPECT_EQ(UnmatchedEdges(*g->Shape), 0);
        EXPECT_GT(g->Width, 0.f);
    }
    EXPECT_LT(b.MeasureText("1"), b.MeasureText("1000"));
}

// The glyphs of ball numbers face the camera and stay small: no back face and coarser
// curves, but the same bounds, advances and front as the solid glyphs, so rows lay out
// the same and read the same.
TEST(GlyphMeshBuilderTest, FacingGlyphsKeepTheBoundsAndFrontInFarFewerTriangles) {
    const GlyphMeshBuilder& solid = GlyphMeshBuilder::Shared();
    const GlyphMeshBuilder facing(GlyphMeshBuilder::Facing());
    // With blocks in place of outlines the comparison below would say nothing about curves, so the
    // test ends here without the font.
    ASSERT_TRUE(facing.FromFont());
    int solidTriangles = 0, facingTriangles = 0;
    for (char32_t c : GlyphMeshBuilder::Characters()) {
        SCOPED_TRACE("U+" + std::to_string(static_cast<uint32_t>(c)));
        const Glyph* a = solid.Find(c);
        const Glyph* b = facing.Find(c);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->Shape && b->Shape->IsValid());
        solidTriangles += a->Shape->TriangleCount();
        facingTriangles += b->Shape->TriangleCount();
        // Advance, width and bearing decide where glyphs land in a row, so both kinds must agree
        // on them.
        EXPECT_FLOAT_EQ(b->Advance, a->Advance);
        EXPECT_NEAR(b->Width, a->Width, 1e-4f);
        EXPECT_NEAR(b->Bearing, a->Bearing, 1e-4f);
        const Bounds ba = a->Shape->GetBounds(), bb = b->Shape->GetBounds();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(bb.Min()[axis], ba.Min()[axis], 1e-4f) << "axis " << axis;
            EXPECT_NEAR(bb.Max()[axis], ba.Max()[axis], 1e-4f) << "axis " << axis;
        }
        // The front faces -z, so a normal along +z could only belong to a back face.
        for (const Vector3& n : b->Shape->Normals()) ASSERT_NE(n, Vector3::Forward()) << "a back face is left";
        EXPECT_EQ(MiswoundTriangles(*b->Shape), 0);
        // The front covers the same points of a fine grid over the glyph (only the edges of
        // curves may differ, by a hair).
        int same = 0, samples = 0;
        // Steps 1 to 23 of 24 keep the 529 samples off the border of the bounds, where rounding
        // would decide the answer.
        for (int i = 1; i < 24; ++i)
            for (int j = 1; j < 24; ++j) {
                const float x = ba.Min().x + ba.Size().x * static_cast<float>(i) / 24.f;
                const float y = ba.Min().y + ba.Size().y * static_cast<float>(j) / 24.f;
                same += FrontCovers(*a->Shape, x, y) == FrontCovers(*b->Shape, x, y) ? 1 : 0;
                ++samples;
            }
        // 94 percent of 529 is 497 in whole numbers, so at most 32 samples may differ.
        EXPECT_GE(same, samples * 94 / 100);
    }
    // In whole numbers, facing glyphs must stay under 52.5 percent of the solid ones: for 2000
    // solid triangles, fewer than 1050.
    EXPECT_LT(facingTriangles * 2, solidTriangles + solidTriangles / 20) << "about half: " << facingTriangles << " vs " << solidTriangles;
    // Lying flat, as the balls use them: the front still faces +y before standing up.
    const GlyphMeshBuilder flat(GlyphMeshBuilder::Facing(GlyphPlane::XZ));
    // The front has y = 1 and the walls about 0, so the small tolerance only absorbs rounding; a
    // back face would give -1.
    for (const Vector3& n : flat.Find('8')->Shape->Normals()) EXPECT_GE(n.y, -1e-4f) << "nothing faces away";
}

TEST(GlyphMeshBuilderTest, BadCurveTolerancesFallBackToTheDefault) {
    // Zero and negative values fail a simple sign check, but NaN compares false with everything
    // and infinity counts as positive, so each needs its own case.
    for (float bad : {0.f, -1.f, std::nanf(""), INFINITY}) {
        GlyphMeshBuilder::Options options;
        options.CurveTolerance = bad;
        const GlyphMeshBuilder b(options);
        EXPECT_FLOAT_EQ(b.GetOptions().CurveTolerance, 0.004f) << bad;
        // The same triangle count as the shared glyph shows that the curves were split with the
        // default, not merely that the option reads back as such.
        EXPECT_EQ(b.Find('0')->Shape->TriangleCount(), GlyphMeshBuilder::Shared().Find('0')->Shape->TriangleCount());
    }
}
