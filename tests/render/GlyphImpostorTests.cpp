// Glyph quads baked on the CPU: where each quad lies against its mesh, what its texels hold
// (the lit face, the walls seen from off-axis views), when the atlas bakes again, which view
// a glyph takes, which materials a quad can stand in for, and that the null back end still
// sees the meshes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/GlyphImpostor.h"
#include "platform/render/GlyphMeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "tests/render/RenderTestScene.h"

using namespace Platform;

namespace {

constexpr int CentreView = GlyphImpostor::Views / 2;

// Glyphs in the x-y plane facing -z, read with +x right and +y up.
struct Family {
    GlyphMeshBuilder Builder{GlyphMeshBuilder::Facing()};
    GlyphImpostorAtlas Atlas{Vector3::Back(), Vector3::Right(), Vector3::Up()};
    std::vector<std::shared_ptr<Mesh>> Meshes;
    bool Bake(const Vector3& forward, const Light& light) {
        const bool baked = Atlas.Bake(Matrix4x4::Identity(), forward, light);
        for (const auto& m : Meshes) Atlas.Prepare(*m->Impostor);
        return baked;
    }
    std::shared_ptr<Mesh> Add(char32_t c) {
        auto mesh = std::make_shared<Mesh>(*Builder.Get(c)->Shape);
        Atlas.Add(mesh);
        Meshes.push_back(mesh);
        return mesh;
    }
};

Light HeadOnLight() {
    Light light;
    light.Direction = {0.f, 0.f, 1.f}; // from the eye into the glyph
    light.Intensity = 1.f;
    light.LightColor = Color::White();
    light.Ambient = Color(0.3f, 0.3f, 0.3f, 1.f);
    return light;
}

// The texel under a point of the quad (x, y from -0.5 to 0.5).
Color TexelAt(const GlyphImpostor& g, int view, float x, float y) {
    const Texture& t = *g.Atlas().AtlasTexture();
    const Vector4& uv = g.UvRect(view);
    const float u = uv.x + (x + 0.5f) * uv.z, v = uv.y + (y + 0.5f) * uv.w;
    return t.GetPixel(static_cast<int>(u * t.Width()), static_cast<int>((1.f - v) * t.Height()));
}

// Opaque texels of a view's cell with the wall shade (ambient only: walls get no light from the
// eye's direction, and no highlight).
int WallTexels(const GlyphImpostor& g, int view) {
    int n = 0;
    for (int j = 0; j < 40; ++j)
        for (int i = 0; i < 40; ++i) {
            const Color c = TexelAt(g, view, (i + 0.5f) / 40.f - 0.5f, (j + 0.5f) / 40.f - 0.5f);
            if (c.a > 0.99f && std::fabs(c.r - 0.3f / GlyphImpostor::ShadeRange) < 0.03f) ++n;
        }
    return n;
}

} // namespace

// Seen head-on, the quad lies on the glyph's front face, just around its bounds; its texels
// hold the face as the lit shader shades a white surface (ambient + diffuse + highlight,
// divided by the shade range), clear around it.
TEST(GlyphImpostorTest, HeadOnQuadLiesOnTheFaceAndHoldsItsShading) {
    Family f;
    const auto minus = f.Add(U'-');
    const auto eight = f.Add(U'8');
    ASSERT_TRUE(f.Bake(Vector3::Forward(), HeadOnLight()));
    for (const auto& mesh : {minus, eight}) {
        const GlyphImpostor& g = *mesh->Impostor;
        const Bounds& b = mesh->GetBounds();
        const Matrix4x4& q = g.QuadMatrix(CentreView);
        const Vector3 lo = q.MultiplyPoint3x4({-0.5f, -0.5f, 0.f}), hi = q.MultiplyPoint3x4({0.5f, 0.5f, 0.f});
        EXPECT_NEAR(lo.z, b.Min().z, 1e-4f) << "on the front face";
        EXPECT_NEAR(hi.z, b.Min().z, 1e-4f);
        EXPECT_NEAR((lo.x + hi.x) * 0.5f, b.Center.x, 1e-3f);
        EXPECT_NEAR((lo.y + hi.y) * 0.5f, b.Center.y, 1e-3f);
        EXPECT_GE(hi.x - lo.x, b.Size().x);
        EXPECT_LE(hi.x - lo.x, b.Size().x * 1.2f + 0.05f);
        EXPECT_GE(hi.y - lo.y, b.Size().y);
        EXPECT_LE(hi.y - lo.y, b.Size().y * 1.2f + 0.05f);
        EXPECT_LT(TexelAt(g, CentreView, -0.499f, -0.499f).a, 0.01f) << "clear in the corner";
    }
    // The minus sign's middle is face: 0.3 ambient + 1 diffuse + 0.2 highlight.
    const Color face = TexelAt(*minus->Impostor, CentreView, 0.f, 0.f);
    EXPECT_NEAR(face.a, 1.f, 0.01f);
    EXPECT_NEAR(face.r, 1.5f / GlyphImpostor::ShadeRange, 0.02f);
    EXPECT_NEAR(face.g, face.r, 0.01f);
    // The uv rects of different glyphs and views do not overlap.
    const Vector4 a = minus->Impostor->UvRect(CentreView), c = eight->Impostor->UvRect(CentreView),
                  d = minus->Impostor->UvRect(0);
    for (const Vector4& other : {c, d})
        EXPECT_TRUE(a.x + a.z <= other.x || other.x + other.z <= a.x || a.y + a.w <= other.y ||
                    other.y + other.w <= a.y);
}

// Glyphs lying in x-z and stood up by their transform (the ball numbers): the light and the
// view are taken into the mesh's space, so the face is shaded as the upright glyph's.
TEST(GlyphImpostorTest, AStoodUpGlyphIsShadedInItsOwnSpace) {
    GlyphMeshBuilder builder(GlyphMeshBuilder::Facing(GlyphPlane::XZ));
    GlyphImpostorAtlas atlas(Vector3::Up(), Vector3::Right(), Vector3::Forward());
    auto minus = std::make_shared<Mesh>(*builder.Get(U'-')->Shape);
    atlas.Add(minus);
    const Matrix4x4 standUp = Matrix4x4::Rotate(Quaternion::Euler(-90.f, 0.f, 0.f));
    ASSERT_TRUE(atlas.Bake(standUp.Inverse(), Vector3::Forward(), HeadOnLight()));
    atlas.Prepare(*minus->Impostor);
    EXPECT_EQ(atlas.PickView(Vector3::Forward()), CentreView);
    const Color face = TexelAt(*minus->Impostor, CentreView, 0.f, 0.f);
    EXPECT_NEAR(face.a, 1.f, 0.01f);
    EXPECT_NEAR(face.r, 1.5f / GlyphImpostor::ShadeRange, 0.02f) << "lit head-on, as the upright glyph";
    // Stood up, the quad faces the eye where the face is: on the -z side of the glyph.
    const Matrix4x4 world = standUp * minus->Impostor->QuadMatrix(CentreView);
    const Bounds& b = minus->GetBounds();
    const float frontZ = standUp.MultiplyPoint3x4({0.f, b.Center.y + b.Extents.y, 0.f}).z;
    EXPECT_LT(frontZ, 0.f);
    EXPECT_NEAR(world.GetPosition().z, frontZ, 1e-4f);
}

// The 3D look: head-on the walls hide behind the face; from the views around it they show
// beside it, in the shade walls get.
TEST(GlyphImpostorTest, OffAxisViewsShowTheWalls) {
    Family f;
    const auto eight = f.Add(U'8');
    f.Bake(Vector3::Forward(), HeadOnLight());
    const GlyphImpostor& g = *eight->Impostor;
    const int headOn = WallTexels(g, CentreView);
    EXPECT_LT(headOn, 10);
    for (int view = 0; view < GlyphImpostor::Views; ++view) {
        if (view == CentreView) continue;
        EXPECT_GT(WallTexels(g, view), headOn + 15) << "view " << view;
    }
}

// The atlas bakes again only when the light or the view changes (by more than a few degrees),
// and each glyph takes the view nearest its own.
TEST(GlyphImpostorTest, BakesAgainOnlyForANewLightOrViewAndPicksTheNearestView) {
    Family f;
    f.Add(U'1');
    const Light light = HeadOnLight();
    EXPECT_FALSE(f.Atlas.IsBaked());
    EXPECT_TRUE(f.Bake(Vector3::Forward(), light));
    const uint64_t version = f.Atlas.AtlasTexture()->Version();
    EXPECT_FALSE(f.Bake(Vector3::Forward(), light));
    EXPECT_FALSE(f.Bake(Vector3(0.01f, 0.f, 1.f), light)) << "half a degree";
    EXPECT_EQ(f.Atlas.AtlasTexture()->Version(), version);
    EXPECT_TRUE(f.Bake(Vector3(0.f, -0.2f, 1.f), light)) << "11 degrees";
    EXPECT_GT(f.Atlas.AtlasTexture()->Version(), version) << "its pictures drawn again";
    Light brighter = light;
    brighter.Intensity = 0.5f;
    EXPECT_TRUE(f.Bake(Vector3(0.f, -0.2f, 1.f), brighter));
    // Seen from behind, a glyph is baked head-on, not edge-on: as seen from the front.
    EXPECT_TRUE(f.Bake(Vector3::Back(), light));
    EXPECT_FALSE(f.Bake(Vector3::Forward(), light));

    EXPECT_EQ(f.Atlas.PickView(Vector3::Forward()), CentreView);
    const int up = f.Atlas.PickView(Vector3(0.f, 0.3f, 1.f)), down = f.Atlas.PickView(Vector3(0.f, -0.3f, 1.f));
    const int left = f.Atlas.PickView(Vector3(-0.2f, 0.f, 1.f)), right = f.Atlas.PickView(Vector3(0.2f, 0.f, 1.f));
    EXPECT_NE(up, CentreView);
    EXPECT_NE(down, CentreView);
    EXPECT_NE(up, down);
    EXPECT_NE(left, right);
    EXPECT_NE(left, CentreView);
    // A glyph that is turned: the view is taken in its own space.
    const Matrix4x4 turned = Matrix4x4::Rotate(Quaternion::Euler(-90.f, 0.f, 0.f));
    f.Atlas.Bake(turned, turned.Inverse().MultiplyVector(Vector3::Forward()), light);
    EXPECT_EQ(f.Atlas.PickView(turned.Inverse().MultiplyVector(Vector3::Forward())), CentreView);
}

// A quad shows a white lit surface tinted by a colour: materials with a texture, a detail map,
// emission, no light or blending keep their meshes.
TEST(GlyphImpostorTest, StandsInOnlyForPlainLitMaterials) {
    auto textured = Material::Create(ShaderKind::Lit);
    textured->SetMainTexture(Texture::Solid(Color::Red()));
    auto detailed = Material::Create(ShaderKind::Lit);
    detailed->SetTexture("_DetailMap", Texture::Solid(Color::Red()));
    auto glowing = Material::Create(ShaderKind::Lit);
    glowing->SetColor("_EmissionColor", Color(0.5f, 0.f, 0.f, 1.f));
    const struct {
        const char* What;
        std::shared_ptr<Material> Surface;
        bool StandsIn;
    } cases[] = {
        {"lit", Material::Create(ShaderKind::Lit, Color(0.2f, 0.9f, 0.4f, 1.f)), true},
        {"unlit", Material::Create(ShaderKind::Unlit), false},
        {"blended", Material::Create(ShaderKind::UnlitTransparent), false},
        {"textured", textured, false},
        {"detail map", detailed, false},
        {"emission", glowing, false},
    };
    for (const auto& c : cases) EXPECT_EQ(GlyphImpostorAtlas::CanStandIn(*c.Surface), c.StandsIn) << c.What;
    // The cut-off of alpha-tested surfaces goes with a copy.
    auto cut = Material::Create(ShaderKind::Unlit);
    cut->SetFloat("_Cutoff", 0.5f);
    EXPECT_EQ(Material(*cut).AlphaCutoff(), 0.5f);
    Material assigned;
    assigned = *cut;
    EXPECT_EQ(assigned.AlphaCutoff(), 0.5f);
}

// The null back end draws nothing and counts the glyphs' meshes as before: no quad, no bake.
class GlyphImpostorRendererTest : public RenderTestScene {};

TEST_F(GlyphImpostorRendererTest, TheNullBackEndKeepsTheMeshes) {
    Family f;
    const auto eight = f.Add(U'8');
    MakeCamera();
    SceneObject* o = SceneObject::Create("glyph");
    o->GetTransform().SetLocalScale({4.f, 4.f, 4.f});
    o->AddComponent<MeshRenderer>(eight, Material::Create(ShaderKind::Lit, Color::White()));
    Renderer::SetStatisticsWanted(true);
    ASSERT_TRUE(Renderer::GlyphQuads());
    FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_EQ(Renderer::Stats().Triangles, eight->TriangleCount());
    EXPECT_FALSE(f.Atlas.IsBaked());
}
