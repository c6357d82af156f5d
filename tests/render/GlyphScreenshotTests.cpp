// The window's picture of the cheap drawing paths: the facing glyphs (no back face, coarser
// curves) beside the solid ones they replace on the balls, the glyph quads (the facing glyphs'
// look baked into an atlas) beside the facing glyphs, and a multisampled frame (forced)
// against the default one of a software renderer, with an unlit panel, a blended panel over
// the sky and the sky behind an opaque panel. Needs a display: run under
// xvfb-run -a -s "-screen 0 1280x1024x24".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/render/GlyphImpostor.h"
#include "platform/render/GlyphMeshBuilder.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Window.h"
#include "tests/render/RenderTestScene.h"
#include "tests/support/ScreenshotImage.h"
#include "tests/support/ScreenshotWindow.h"

using namespace Platform;

namespace {

class WindowPictureTest : public RenderTestScene {
protected:
    void SetUp() override {
        if (!ScreenshotImage::HasDisplay()) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
        RenderTestScene::SetUp();
        Renderer::Shutdown();
        Window::SetEventSink({});
        ASSERT_TRUE(ScreenshotWindow::Open("window picture test"));
        ASSERT_FALSE(Renderer::IsHeadless());
    }
    void TearDown() override {
        Window::Close();
        RenderTestScene::TearDown();
    }
    // A camera over a dark blue background, one light from the direction with some ambient, and
    // the yellow lit material the rows are drawn in.
    static std::shared_ptr<Material> DarkStage(const Vector3& lightDirection) {
        Camera* camera = MakeCamera();
        camera->ClearMode = CameraClear::SolidColor;
        camera->Background = Color(0.05f, 0.05f, 0.1f, 1.f);
        Light light;
        light.Direction = lightDirection;
        light.Intensity = 1.f;
        light.Ambient = Color(0.3f, 0.3f, 0.3f, 1.f);
        Renderer::SetLight(light);
        return Material::Create(ShaderKind::Lit, Color(1.f, 0.85f, 0.1f, 1.f));
    }
    static ScreenshotImage Picture(const std::string& name) {
        for (int i = 0; i < 2; ++i) FrameLoop::RunFrame(1.0 / 60.0);
        const std::string path = ::testing::TempDir() + name;
        std::remove(path.c_str());
        EXPECT_TRUE(Renderer::CaptureScreenshot(path));
        ScreenshotImage image;
        EXPECT_TRUE(ScreenshotImage::Load(path, image));
        std::printf("%s screenshot: %s\n", name.c_str(), path.c_str());
        return image;
    }
};

// The glyphs' ink in a band of rows: their faces' bright yellow pixels (the walls, lit only
// by the ambient light, are darker), and their bounding box.
struct Ink {
    int Pixels = 0;
    int X0 = 1 << 20, Y0 = 1 << 20, X1 = -1, Y1 = -1;
};

Ink InkIn(const ScreenshotImage& image, int y0, int y1) {
    Ink ink;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < image.Width; ++x) {
            const uint8_t* p = image.At(x, y);
            if (p[0] < 200 || p[1] < 170 || p[2] > 90) continue;
            ++ink.Pixels;
            ink.X0 = std::min(ink.X0, x);
            ink.X1 = std::max(ink.X1, x);
            ink.Y0 = std::min(ink.Y0, y);
            ink.Y1 = std::max(ink.Y1, y);
        }
    return ink;
}

// The lower row (the cheaper way of drawing) covers about as many pixels as the upper one, with
// the same size and place: pixels within the share, sizes within size and centres within place.
void ExpectRowsAlike(const Ink& upper, const Ink& lower, double share, int size, int place) {
    EXPECT_NEAR(static_cast<double>(lower.Pixels) / upper.Pixels, 1.0, share) << upper.Pixels << " vs " << lower.Pixels;
    EXPECT_NEAR(lower.X1 - lower.X0, upper.X1 - upper.X0, size) << "the rows are as wide";
    EXPECT_NEAR(lower.Y1 - lower.Y0, upper.Y1 - upper.Y0, size) << "the rows are as tall";
    EXPECT_NEAR(lower.X0 + lower.X1, upper.X0 + upper.X1, place) << "the rows line up";
}

// The glyphs' walls in a band of rows: the darker yellow of faces turned from the light.
int WallPixelsIn(const ScreenshotImage& image, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < image.Width; ++x) {
            const uint8_t* p = image.At(x, y);
            if (p[0] >= 40 && p[0] < 200 && p[1] > p[0] / 2 && p[2] < p[0] / 2) ++n;
        }
    return n;
}

// A row of glyphs of the builder, centred at height y, `scale` units to the numeral. With an
// atlas the row draws copies of the glyph meshes that carry impostors in it.
void Row(const GlyphMeshBuilder& builder, const char* text, float y, float scale, std::shared_ptr<Material> material,
         GlyphImpostorAtlas* atlas = nullptr) {
    SceneObject* row = SceneObject::Create("row");
    row->GetTransform().SetPosition({0.f, y, 0.f});
    std::vector<GlyphPlacement> placed;
    builder.Layout(text, placed);
    for (const GlyphPlacement& g : placed) {
        SceneObject* o = SceneObject::Create("glyph", row);
        o->GetTransform().SetLocalPosition({g.X * scale, 0.f, 0.f});
        o->GetTransform().SetLocalScale({scale, scale, scale});
        std::shared_ptr<Mesh> shape = g.Item->Shape;
        if (atlas != nullptr) {
            shape = std::make_shared<Mesh>(*g.Item->Shape);
            atlas->Add(shape);
        }
        o->AddComponent<MeshRenderer>(shape, material);
    }
}

} // namespace

// The old solid glyphs above, the facing ones the balls now draw below, the same text at the
// same size in mirrored places: the two rows must cover the same pixels give or take the
// edges of their curves (the picture is kept for a look by eye).
TEST_F(WindowPictureTest, FacingGlyphsLookLikeTheSolidGlyphsBesideThem) {
    LogCapture log;
    // Straight from the camera: faces bright, walls in the ambient.
    auto yellow = DarkStage({0.f, 0.f, 1.f});
    const GlyphMeshBuilder facing(GlyphMeshBuilder::Facing());
    Row(GlyphMeshBuilder::Shared(), "$1,234.5680", 10.f, 4.5f, yellow);
    Row(facing, "$1,234.5680", -10.f, 4.5f, yellow);
    const ScreenshotImage image = Picture("glyphs_solid_above_facing_below.png");
    ASSERT_EQ(image.Height, 960);

    const Ink solid = InkIn(image, 0, 480), cheap = InkIn(image, 480, 960);
    ASSERT_GT(solid.Pixels, 3000) << "the solid row is drawn";
    ASSERT_GT(cheap.Pixels, 3000) << "the facing row is drawn, not a blank frame";
    ExpectRowsAlike(solid, cheap, 0.08, 4, 6);
    // Mirrored about the middle: row y of the solid glyphs against row 959 - y of the facing
    // ones would differ by the walls each shows; their bands must sit as far from the middle.
    EXPECT_NEAR(480 - solid.Y1, cheap.Y0 - 480, 6);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The facing glyph meshes above, the same glyphs drawn as quads from their baked atlas below,
// in a light from above that leaves the top walls bright and the sides dim: the quads cover
// the same face pixels in the same place, show walls (the 3D look) and keep the colour; with
// the quads turned off the lower row is the meshes again.
TEST_F(WindowPictureTest, GlyphQuadsLookLikeTheGlyphMeshesBesideThem) {
    LogCapture log;
    auto yellow = DarkStage({0.25f, -0.35f, 1.f});
    yellow->SetFloat("_Glossiness", 0.f);
    const GlyphMeshBuilder facing(GlyphMeshBuilder::Facing());
    GlyphImpostorAtlas atlas(Vector3::Back(), Vector3::Right(), Vector3::Up());
    Row(facing, "$1,234.5680", 10.f, 4.5f, yellow);
    Row(facing, "$1,234.5680", -10.f, 4.5f, yellow, &atlas);
    Renderer::SetGlyphQuads(true);
    const ScreenshotImage image = Picture("glyphs_meshes_above_quads_below.png");
    ASSERT_EQ(image.Height, 960);
    EXPECT_TRUE(atlas.IsBaked());
    const int quadTriangles = Renderer::Stats().Triangles;

    const Ink mesh = InkIn(image, 0, 480), quad = InkIn(image, 480, 960);
    ASSERT_GT(mesh.Pixels, 3000) << "the mesh row is drawn";
    ASSERT_GT(quad.Pixels, 3000) << "the quad row is drawn, not a blank frame";
    ExpectRowsAlike(mesh, quad, 0.12, 6, 8);
    const int meshWalls = WallPixelsIn(image, 0, 480), quadWalls = WallPixelsIn(image, 480, 960);
    EXPECT_GT(meshWalls, 200);
    EXPECT_GT(quadWalls, meshWalls / 3) << "the quads show walls: " << meshWalls << " vs " << quadWalls;
    EXPECT_LT(quadWalls, meshWalls * 3) << meshWalls << " vs " << quadWalls;

    // Off: the lower row's meshes again, drawn as the upper row's.
    Renderer::SetGlyphQuads(false);
    const ScreenshotImage meshes = Picture("glyphs_meshes_both.png");
    const int meshTriangles = Renderer::Stats().Triangles;
    EXPECT_LT(quadTriangles, meshTriangles * 0.6) << "the lower row was 2 triangles a glyph";
    const Ink lower = InkIn(meshes, 480, 960);
    EXPECT_NEAR(static_cast<double>(lower.Pixels) / mesh.Pixels, 1.0, 0.05);
    Renderer::SetGlyphQuads(true);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A forced multisampled frame reads back through its resolve and shows what the default
// frame shows; an unlit panel keeps its colour as is, a blended panel lies over the sky and
// the sky stays behind the opaque panel.
TEST_F(WindowPictureTest, MultisampledAndDefaultFramesShowTheSamePicture) {
    LogCapture log;
    MakeCamera();
    Renderer::SetSky(Color(0.f, 0.f, 1.f, 1.f), Color(0.f, 0.f, 1.f, 1.f));
    SceneObject* panel = SceneObject::Create("panel");
    panel->GetTransform().SetPosition({0.f, -20.f, 0.f});
    panel->GetTransform().SetLocalScale({30.f, 20.f, 1.f});
    panel->AddComponent<MeshRenderer>(MeshFactory::Quad(), Material::Create(ShaderKind::Unlit, Color(0.2f, 0.6f, 0.4f, 1.f)));
    SceneObject* glass = SceneObject::Create("glass");
    glass->GetTransform().SetPosition({0.f, 20.f, -1.f});
    glass->GetTransform().SetLocalScale({30.f, 20.f, 1.f});
    glass->AddComponent<MeshRenderer>(MeshFactory::Quad(),
                                      Material::Create(ShaderKind::UnlitTransparent, Color(1.f, 1.f, 1.f, 0.5f)));

    auto check = [](const ScreenshotImage& image, const char* what) {
        SCOPED_TRACE(what);
        const uint8_t* p = image.At(270, 480 + 200); // the panel (the file is top row first)
        EXPECT_NEAR(p[0], 51, 3);
        EXPECT_NEAR(p[1], 153, 3);
        EXPECT_NEAR(p[2], 102, 3) << "the unlit panel keeps its colour";
        const uint8_t* g = image.At(270, 480 - 200);
        EXPECT_NEAR(g[0], 128, 4);
        EXPECT_NEAR(g[1], 128, 4);
        EXPECT_NEAR(g[2], 255, 2) << "half white over the blue sky";
        const uint8_t* s = image.At(20, 480);
        EXPECT_LT(s[0], 10);
        EXPECT_GT(s[2], 245) << "the sky where nothing stands";
    };

    Renderer::SetMultisampling(4);
    const ScreenshotImage multi = Picture("multisampled_4x.png");
    EXPECT_GT(Renderer::Multisampling(), 1) << "the driver gave samples";
    check(multi, "4 samples");

    Renderer::UseDefaultMultisampling();
    const ScreenshotImage plain = Picture("default_samples.png");
    if (GlRenderBackend::IsSoftwareRenderer(Window::GlRenderer())) {
        EXPECT_EQ(Renderer::Multisampling(), 1) << Window::GlRenderer();
    } else {
        EXPECT_EQ(Renderer::Multisampling(), Renderer::DefaultSamples);
    }
    check(plain, "default");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}
