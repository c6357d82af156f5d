// The tube generated along a spline: its size, where v runs, outward normals and front faces,
// no twist on a bent path, and the degenerate paths (no points, no length).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Spline.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SplineTube.h"
#include "platform/render/TubeMeshBuilder.h"
#include "platform/scene/Scene.h"

using namespace Platform;

namespace {
// +1 when cross(b - a, c - a) points along the vertex normals (summed), -1 when against.
int WindingSign(const Mesh& mesh) {
    double sum = 0.0;
    const auto& v = mesh.Vertices();
    const auto& n = mesh.Normals();
    const auto& idx = mesh.Indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vector3 a = v[idx[i]], b = v[idx[i + 1]], c = v[idx[i + 2]];
        const Vector3 face = Vector3::Cross(b - a, c - a);
        sum += Vector3::Dot(face, n[idx[i]] + n[idx[i + 1]] + n[idx[i + 2]]);
    }
    return sum > 0.0 ? 1 : -1;
}

bool AllFinite(const Mesh& mesh) {
    for (const Vector3& p : mesh.Vertices())
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    for (const Vector3& p : mesh.Normals())
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    return true;
}
} // namespace

TEST(TubeMesh, BentPipeHasItsRingsVFromTheStartAndOutwardFrontFaces) {
    // An L-shaped path in the x-y plane: 5 down, then 5 to the right.
    const Spline spline({{0.f, 0.f, 0.f}, {0.f, -5.f, 0.f}, {5.f, -5.f, 0.f}});
    TubeShape shape;
    shape.Radius = 0.5f;
    shape.Sides = 8;
    shape.RingsPerUnit = 2.f;
    Mesh mesh;
    TubeMeshBuilder::Buffers buffers;
    ASSERT_TRUE(TubeMeshBuilder::Build(spline, shape, mesh, buffers));
    const int rings = TubeMeshBuilder::RingCount(spline.Length(), shape);
    EXPECT_EQ(rings, static_cast<int>(std::ceil(spline.Length() * 2.f)) + 1);
    ASSERT_EQ(mesh.VertexCount(), rings * 9);
    EXPECT_EQ(mesh.VertexCount(), TubeMeshBuilder::VertexCount(spline.Length(), shape));
    EXPECT_EQ(mesh.TriangleCount(), (rings - 1) * 8 * 2);
    EXPECT_TRUE(mesh.IsValid());
    EXPECT_TRUE(AllFinite(mesh));

    // v is 0 on the first ring (the spline's start) and 1 on the last; u wraps with a doubled seam.
    EXPECT_FLOAT_EQ(mesh.Uvs().front().y, 0.f);
    EXPECT_FLOAT_EQ(mesh.Uvs().back().y, 1.f);
    EXPECT_FLOAT_EQ(mesh.Uvs()[8].x, 1.f);
    EXPECT_NEAR((mesh.Vertices()[0] - mesh.Vertices()[8]).Magnitude(), 0.f, 1e-5f);
    // Each ring sits round the path at the radius, with unit normals at right angles to it.
    for (int r = 0; r < rings; r += 3) {
        const float t = static_cast<float>(r) / static_cast<float>(rings - 1);
        const float percent = spline.PercentAtDistance(spline.Length() * t);
        const Vector3 centre = spline.EvaluatePosition(percent);
        const Vector3 forward = spline.EvaluateForward(percent);
        for (int j = 0; j < 9; ++j) {
            const size_t i = static_cast<size_t>(r * 9 + j);
            EXPECT_NEAR((mesh.Vertices()[i] - centre).Magnitude(), 0.5f, 1e-4f);
            EXPECT_NEAR(mesh.Normals()[i].Magnitude(), 1.f, 1e-4f);
            EXPECT_NEAR(Vector3::Dot(mesh.Normals()[i], forward), 0.f, 1e-3f);
            EXPECT_NEAR(mesh.Uvs()[i].y, t, 1e-6f);
        }
    }
    // Front faces the same way round as the engine's own primitives (outside out).
    EXPECT_EQ(WindingSign(mesh), WindingSign(*MeshFactory::Sphere()));
    // Carried round the bend without a twist: the first vertex of every ring stays on the
    // side it started (the path lies in the x-y plane, so that side is out of it or in it).
    const float z0 = mesh.Vertices()[0].z;
    for (int r = 0; r < rings; ++r) EXPECT_NEAR(mesh.Vertices()[static_cast<size_t>(r * 9)].z, z0, 1e-3f) << r;
}

TEST(TubeMesh, RingCountIsHeldToItsLimitsAndBadPathsGiveNoNaN) {
    TubeShape shape;
    shape.RingsPerUnit = 4.f;
    shape.MinRings = 3;
    shape.MaxRings = 50;
    EXPECT_EQ(TubeMeshBuilder::RingCount(0.f, shape), 3);
    EXPECT_EQ(TubeMeshBuilder::RingCount(std::nanf(""), shape), 3);
    EXPECT_EQ(TubeMeshBuilder::RingCount(1e30f, shape), 50);
    EXPECT_EQ(TubeMeshBuilder::RingCount(2.f, shape), 9);
    shape.RingsPerUnit = -1.f;
    EXPECT_EQ(TubeMeshBuilder::RingCount(2.f, shape), 3);

    Mesh mesh;
    TubeMeshBuilder::Buffers buffers;
    // One point: no tube, an empty mesh.
    mesh = *MeshFactory::Box();
    EXPECT_FALSE(TubeMeshBuilder::Build(Spline({{1.f, 2.f, 3.f}}), TubeShape(), mesh, buffers));
    EXPECT_EQ(mesh.VertexCount(), 0);
    // Two points in one place: a tube of no length, still finite and valid.
    const Spline still({{1.f, 1.f, 0.f}, {1.f, 1.f, 0.f}});
    ASSERT_TRUE(TubeMeshBuilder::Build(still, TubeShape(), mesh, buffers));
    EXPECT_EQ(mesh.VertexCount(), 2 * 13);
    EXPECT_TRUE(mesh.IsValid());
    EXPECT_TRUE(AllFinite(mesh));
    EXPECT_FLOAT_EQ(mesh.Uvs().back().y, 1.f);
}

TEST(SplineTube, WorldPointsRebuildInPlaceAndACopyDrawsItsOwnMesh) {
    SceneObject* o = SceneObject::Create("Pipe");
    o->GetTransform().SetPosition({10.f, 20.f, 0.f});
    auto* renderer = o->AddComponent<MeshRenderer>();
    auto* tube = o->AddComponent<SplineTube>();
    tube->meshRenderer = Ref<MeshRenderer>(renderer);
    tube->SetControlPoints({{0.f, 0.f, 0.f}, {0.f, 4.f, 0.f}});
    ASSERT_EQ(renderer->GetMesh(), tube->GetMesh());
    const Mesh* mesh = tube->GetMesh().get();
    const int before = mesh->VertexCount();
    EXPECT_NEAR((tube->ControlPointWorld(0) - Vector3(10.f, 20.f, 0.f)).Magnitude(), 0.f, 1e-5f);
    EXPECT_NEAR((tube->EvaluateWorld(1.f).Position - Vector3(10.f, 24.f, 0.f)).Magnitude(), 0.f, 1e-4f);

    // The first point moved 4 down in the world: twice the length, more rings, same mesh object.
    tube->SetControlPointWorld(0, {10.f, 16.f, 0.f});
    tube->SetControlPointWorld(7, {0.f, 0.f, 0.f}); // no such point: ignored
    tube->Rebuild();
    EXPECT_EQ(tube->GetMesh().get(), mesh);
    EXPECT_NEAR(tube->Length(), 8.f, 1e-3f);
    EXPECT_GT(mesh->VertexCount(), before);
    EXPECT_NEAR((tube->ControlPointWorld(0) - Vector3(10.f, 16.f, 0.f)).Magnitude(), 0.f, 1e-5f);

    SceneObject* copy = Scene::Instantiate(*o, Vector3(-10.f, 0.f, 0.f), Quaternion::Identity());
    auto* copyTube = copy->GetComponent<SplineTube>();
    auto* copyRenderer = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(copyTube, nullptr);
    EXPECT_EQ(copyTube->meshRenderer.Get(), copyRenderer);
    EXPECT_NE(copyTube->GetMesh(), tube->GetMesh());
    EXPECT_EQ(copyRenderer->GetMesh(), copyTube->GetMesh());
    EXPECT_EQ(copyTube->GetMesh()->VertexCount(), mesh->VertexCount());
    Scene::Clear(true);
}
