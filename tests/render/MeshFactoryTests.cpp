// Primitive meshes: bounds, closed and outward-wound surfaces, volumes; mesh editing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/render/MeshFactory.h"
#include "tests/render/MeshChecks.h"

using namespace Platform;
using namespace RenderTestChecks;

namespace {

// Builds primitive meshes and compares them with geometry worked out by hand, then edits and joins
// meshes directly. A table pairs each maker with its expected bounds and volume, and one loop puts
// every row through the same checks for closed edges, winding and complete channels. The helpers
// for edges, winding and volume read only the positions, normals and indices of the finished mesh,
// so they do not depend on how a shape was generated. The later tests cover facing, clamped
// arguments, version counting and appending.
constexpr double Pi = 3.14159265358979323846;

// Make is a callable so that each mesh is built inside the loop, under the trace that names its
// case. Center comes last with a default, so shapes centred on the origin can leave it out.
struct PrimitiveCase {
    std::string Name;
    std::function<std::shared_ptr<Mesh>()> Make;
    Vector3 Extents;
    double Volume;      // 0: flat, not checked
    // Relative, not absolute: the loop compares the ratio of volumes with 1. Round shapes need
    // slack because their flat facets cut inside the true surface; a 32-sided cylinder encloses
    // about 0.6 percent less than the ideal one, within its 0.01.
    double VolumeTolerance;
    Vector3 Center = Vector3::Zero();
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

} // namespace

TEST(MeshFactoryTest, PrimitivesHaveTrueBoundsAndAreClosedOutwardSolids) {
    // Area of a regular hexagon with radius 0.5, about 0.65. The prism is 1 deep, so the same
    // number serves as its volume.
    const double hexArea = 1.5 * std::sqrt(3.0) * 0.5 * 0.5;
    // The pentagon is the one row with a centre off the origin: it has a corner at z = -1 and a
    // flat side at z = 0.809, so the middle of its bounds is -0.0955. The turned square has
    // corners at 0.707 on both axes, an area of 2 and a depth of 0.5, giving volume 1.
    const PrimitiveCase cases[] = {
        {"uv sphere r 0.5", [] { return MeshFactory::Sphere(0.5f); }, {0.5f, 0.5f, 0.5f}, 4.0 / 3.0 * Pi * 0.125, 0.03},
        {"coarse uv sphere r 2", [] { return MeshFactory::Sphere(2.f, 8, 4); }, {2.f, 2.f, 2.f}, 0.0, 0.0},
        {"ico sphere r 0.5", [] { return MeshFactory::IcoSphere(0.5f, 3); }, {0.5f, 0.5f, 0.5f}, 4.0 / 3.0 * Pi * 0.125, 0.02},
        {"box 2x3x4", [] { return MeshFactory::Box({2.f, 3.f, 4.f}); }, {1.f, 1.5f, 2.f}, 24.0, 1e-4},
        {"hexagon prism", [] { return MeshFactory::Prism(6, 0.5f, 1.f); }, {0.5f * std::sqrt(3.f) / 2.f, 0.5f, 0.5f}, hexArea, 1e-4},
        {"square prism turned 45", [] { return MeshFactory::Prism(4, 1.f, 0.5f, Axis::Z, 45.f); },
         {std::sqrt(0.5f), std::sqrt(0.5f), 0.25f}, 2.0 * 0.5, 1e-4},
        {"pentagon prism along y", [] { return MeshFactory::Prism(5, 1.f, 2.f, Axis::Y); },
         {0.9510565f, 1.f, 0.9045085f}, 2.3776413 * 2.0, 1e-4, {0.f, 0.f, -0.0954915f}},
        {"triangle prism", [] { return MeshFactory::TrianglePrism({2.f, 1.f, 0.5f}); }, {1.f, 0.5f, 0.25f}, 0.5, 1e-4},
        {"cylinder along y", [] { return MeshFactory::Cylinder(0.5f, 2.f, 32, Axis::Y); }, {0.5f, 1.f, 0.5f},
         Pi * 0.25 * 2.0, 0.01},
        {"cylinder along x", [] { return MeshFactory::Cylinder(0.5f, 3.f, 32, Axis::X); }, {1.5f, 0.5f, 0.5f},
         Pi * 0.25 * 3.0, 0.01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto m = c.Make();
        ASSERT_TRUE(m);
        EXPECT_TRUE(m->IsValid());
        ExpectNear(m->GetBounds().Extents, c.Extents, 1e-4f, "extents");
        ExpectNear(m->GetBounds().Center, c.Center, 1e-4f, "centre");
        // Edges are matched by rounded position, not by index, so vertices doubled along hard
        // edges or seams still count as joined.
        EXPECT_EQ(UnmatchedEdges(*m), 0) << "surface has holes or mixed winding";
        EXPECT_EQ(MiswoundTriangles(*m), 0);
        ASSERT_EQ(m->Normals().size(), m->Vertices().size());
        ASSERT_EQ(m->Uvs().size(), m->Vertices().size());
        for (const Vector3& n : m->Normals()) EXPECT_NEAR(n.Magnitude(), 1.f, 1e-4f);
        if (c.Volume > 0.0) {
            EXPECT_NEAR(Volume(*m) / c.Volume, 1.0, c.VolumeTolerance);
        }
    }
}

TEST(MeshFactoryTest, ExtrudedShapesFaceTheCameraSideAlongMinusZ) {
    // A prism's front face looks at -z (toward a camera placed at negative z).
    auto prism = MeshFactory::Prism(8, 1.f, 1.f);
    int front = 0;
    // Exact comparison picks out the front cap: side normals have no z part and the back cap
    // points the other way. Eight hits mean one vertex for each corner and none in the middle of
    // the cap.
    for (size_t i = 0; i < prism->Vertices().size(); ++i)
        if (prism->Normals()[i] == Vector3::Back()) {
            ++front;
            EXPECT_FLOAT_EQ(prism->Vertices()[i].z, -0.5f);
        }
    EXPECT_EQ(front, 8);

    auto quad = MeshFactory::Quad({2.f, 1.f});
    EXPECT_EQ(quad->TriangleCount(), 2);
    ExpectNear(quad->GetBounds().Extents, {1.f, 0.5f, 0.f}, 1e-6f, "quad");
    // A quad is an open sheet whose border edges have no partner, so only its winding is checked
    // and not closure.
    EXPECT_EQ(MiswoundTriangles(*quad), 0);
    EXPECT_EQ(quad->Normals()[0], Vector3::Back());
}

TEST(MeshFactoryTest, DegenerateArgumentsAreClamped) {
    auto prism = MeshFactory::Prism(1, 1.f, 1.f); // becomes a triangle prism
    EXPECT_EQ(UnmatchedEdges(*prism), 0);
    EXPECT_GT(prism->TriangleCount(), 0);
    // Zero segments must be raised to a count that still yields triangles, not give an empty mesh.
    auto sphere = MeshFactory::Sphere(1.f, 0, 0);
    EXPECT_TRUE(sphere->IsValid());
    EXPECT_GT(sphere->TriangleCount(), 0);
    auto flat = MeshFactory::Prism(6, 1.f, 0.f); // no depth: one face only
    EXPECT_TRUE(flat->IsValid());
    EXPECT_FLOAT_EQ(flat->GetBounds().Extents.z, 0.f);
}

TEST(MeshTest, SettingAndEditingTracksVersionsBoundsAndValidity) {
    Mesh m;
    const uint64_t v0 = m.Version();
    m.SetVertices({{-1, 0, 0}, {3, 2, 0}, {0, 0, 5}});
    EXPECT_GT(m.Version(), v0);
    // Setting vertices refreshes the bounds without a further call. They are taken axis by axis,
    // so the maximum (3, 2, 5) mixes two different vertices.
    EXPECT_EQ(m.GetBounds().Min(), Vector3(-1, 0, 0));
    EXPECT_EQ(m.GetBounds().Max(), Vector3(3, 2, 5));
    m.SetIndices({0, 1, 2});
    EXPECT_TRUE(m.IsValid());
    m.SetIndices({0, 1, 3});
    EXPECT_FALSE(m.IsValid()) << "index past the vertices";
    m.SetIndices({0, 1});
    EXPECT_FALSE(m.IsValid()) << "not whole triangles";
    m.SetIndices({0, 1, 2});
    m.SetNormals({{0, 0, 1}});
    EXPECT_FALSE(m.IsValid()) << "a channel must cover every vertex";
    // Rebuilds one normal for each vertex from the triangles, which replaces the short channel and
    // makes the mesh valid again.
    m.RecalculateNormals();
    EXPECT_TRUE(m.IsValid());

    // Deforming in place: data, then MarkChanged and RecalculateBounds.
    const uint64_t before = m.Version();
    m.EditVertices()[1] = {10, 0, 0};
    m.MarkChanged();
    m.RecalculateBounds();
    EXPECT_GT(m.Version(), before);
    // Vertex 1 had x = 3 before the edit, so 10 shows that the bounds were taken from the changed
    // data.
    EXPECT_EQ(m.GetBounds().Max().x, 10.f);

    Mesh copy(m);
    EXPECT_NE(copy.Id(), m.Id());
    EXPECT_EQ(copy.Vertices(), m.Vertices());
}

TEST(MeshTest, AppendMovesPositionsAndKeepsChannelsComplete) {
    auto box = MeshFactory::Box();
    Mesh row;
    row.Append(*box, Matrix4x4::Translate({-1, 0, 0}));
    // The box is 1 wide, so the first copy spans x from -1.5 to -0.5, and this one, doubled and
    // moved to 2, spans 1 to 3. The gap between them keeps their edges from pairing with each
    // other.
    row.Append(*box, Matrix4x4::TRS({2, 0, 0}, Quaternion::Identity(), {2, 2, 2}));
    EXPECT_EQ(row.VertexCount(), box->VertexCount() * 2);
    EXPECT_TRUE(row.IsValid());
    EXPECT_FLOAT_EQ(row.GetBounds().Min().x, -1.5f);
    EXPECT_FLOAT_EQ(row.GetBounds().Max().x, 3.f);
    EXPECT_EQ(MiswoundTriangles(row), 0);
    EXPECT_EQ(UnmatchedEdges(row), 0);

    // A mesh without normals appended to one with them: the channel stays full.
    Mesh bare;
    bare.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    bare.SetIndices({0, 2, 1});
    // The single triangle is open, so from here on only validity and counts are checked.
    row.Append(bare);
    EXPECT_TRUE(row.IsValid());
    // Source and target are the same arrays here, so Append must not read what it has just added.
    // The expected count is twice the old one, including the 3 loose vertices.
    row.Append(row); // appending itself doubles it
    EXPECT_TRUE(row.IsValid());
    EXPECT_EQ(row.VertexCount(), (box->VertexCount() * 2 + 3) * 2);
}
