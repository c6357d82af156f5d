// Draws through OpenGL in a real window and checks the screenshot: size, orientation
// (rows top first), the lit sphere, the overlay on top, an alpha-textured quad, the
// sky and a detail map over a surface. Needs a display: run under xvfb-run -a -s "-screen 0 1280x1024x24".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/log/Log.h"
#include "platform/render/GlyphMeshBuilder.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Overlay.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Window.h"
#include "tests/render/RenderTestScene.h"
#include "tests/support/ScreenshotImage.h"
#include "tests/support/ScreenshotWindow.h"

using namespace Platform;

namespace {

class ScreenshotTest : public RenderTestScene {
protected:
    void SetUp() override {
        if (!ScreenshotImage::HasDisplay()) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
        RenderTestScene::SetUp();
        Renderer::Shutdown();
        ASSERT_TRUE(ScreenshotWindow::Open("render screenshot test"));
        ASSERT_FALSE(Renderer::IsHeadless());
    }
    void TearDown() override {
        Window::Close();
        RenderTestScene::TearDown();
    }
};

} // namespace

TEST_F(ScreenshotTest, SphereOverlayAndSkyLandWhereExpected) {
    LogCapture log;
    Camera* camera = MakeCamera();
    camera->Background = Color(0.f, 0.f, 0.f, 1.f);
    Renderer::SetSky(Color(0.f, 0.f, 1.f, 1.f), Color(0.f, 1.f, 1.f, 1.f)); // blue top, cyan bottom
    Light light;
    light.Direction = {0.f, 0.f, 1.f}; // straight from the camera
    light.Intensity = 1.f;
    light.Ambient = Color(0.1f, 0.1f, 0.1f, 1.f);
    Renderer::SetLight(light);

    // A red sphere 20 units across in the middle of the view.
    SceneObject* ball = SceneObject::Create("ball");
    ball->GetTransform().SetLocalScale({20.f, 20.f, 20.f});
    auto red = Material::Create(ShaderKind::Lit, Color::Red());
    red->SetFloat("_Glossiness", 0.f);
    ball->AddComponent<MeshRenderer>(MeshFactory::Sphere(0.5f, 48, 32), red);
    // Glyphs and a line in front of the sky, to be drawn without errors.
    SceneObject* number = SceneObject::Create("number");
    number->GetTransform().SetPosition({0.f, 25.f, 0.f});
    std::vector<GlyphPlacement> row;
    GlyphMeshBuilder::Shared().Layout("$1.5k", row);
    for (const auto& g : row) {
        SceneObject* o = SceneObject::Create("glyph", number);
        o->GetTransform().SetLocalPosition({g.X * 4.f, 0.f, 0.f});
        o->GetTransform().SetLocalScale({4.f, 4.f, 4.f});
        o->AddComponent<MeshRenderer>(g.Item->Shape, Material::Create(ShaderKind::Lit, Color::Yellow()));
    }
    auto* line = SceneObject::Create("path")->AddComponent<LineRenderer>();
    line->SetPositions({{-20.f, -30.f, 0.f}, {0.f, -25.f, 0.f}, {20.f, -30.f, 0.f}});
    line->SetWidth(1.f);
    auto* sprite = SceneObject::Create("sprite")->AddComponent<SpriteRenderer>(Texture::Solid(Color::White()),
                                                                               Vector2(4.f, 4.f));
    sprite->GetTransform().SetPosition({18.f, 35.f, 0.f});

    // Overlay: a green square at the lower-left corner and an alpha-textured quad
    // (left half of the texels opaque) tinted magenta at the lower-right corner.
    Texture mask(2, 1, TextureFormat::Alpha8);
    const uint8_t texels[2] = {255, 0};
    mask.SetPixels(texels, 2);
    mask.Filter = TextureFilter::Point;
    auto frame = [&] {
        Overlay::DrawQuad(Rect(0, 0, 60, 60), Color::Green());
        Overlay::DrawQuad(Rect(540 - 100, 0, 100, 50), Color(1.f, 0.f, 1.f, 1.f), &mask);
        FrameLoop::RunFrame(1.0 / 60.0);
    };
    frame();
    frame();
    EXPECT_EQ(Renderer::Stats().OverlayDrawCalls, 2);
    EXPECT_GE(Renderer::Stats().MeshRenderers, 6);

    const std::string path = ::testing::TempDir() + "render_screenshot.png";
    std::remove(path.c_str());
    ASSERT_TRUE(Renderer::CaptureScreenshot(path));
    ScreenshotImage img;
    ASSERT_TRUE(ScreenshotImage::Load(path, img));
    EXPECT_EQ(img.Width, Screen::Width());
    EXPECT_EQ(img.Height, Screen::Height());
    EXPECT_EQ(img.Width, 540);
    EXPECT_EQ(img.Height, 960);

    // Not blank: many distinct colours.
    int nonSky = 0;
    for (int y = 0; y < img.Height; y += 8)
        for (int x = 0; x < img.Width; x += 8)
            if (img.At(x, y)[0] > 100) ++nonSky;
    EXPECT_GT(nonSky, 50);

    const uint8_t* centre = img.At(270, 480);
    EXPECT_GT(centre[0], 200) << "lit red sphere in the middle";
    EXPECT_LT(centre[1], 40);
    EXPECT_LT(centre[2], 40);

    const uint8_t* lowerLeft = img.At(10, 959 - 10); // the file is top row first
    EXPECT_LT(lowerLeft[0], 30);
    EXPECT_GT(lowerLeft[1], 220) << "the green overlay quad sits at the bottom";
    EXPECT_LT(lowerLeft[2], 30);

    const uint8_t* opaqueTexel = img.At(540 - 75, 959 - 10);
    EXPECT_GT(opaqueTexel[0], 220);
    EXPECT_LT(opaqueTexel[1], 30);
    EXPECT_GT(opaqueTexel[2], 220) << "alpha texel 255: the tint";
    const uint8_t* clearTexel = img.At(540 - 25, 959 - 10);
    EXPECT_LT(clearTexel[0], 30) << "alpha texel 0: the sky shows through";

    const uint8_t* top = img.At(270, 2);
    const uint8_t* bottom = img.At(270, 940);
    EXPECT_GT(top[2], 200);
    EXPECT_LT(top[1], 40) << "blue sky at the top";
    EXPECT_GT(bottom[1], 150) << "cyan towards the bottom";

    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    for (const auto& r : log.Records())
        if (r.Level >= LogLevel::Warning) ADD_FAILURE() << r.Message;
    std::remove(path.c_str());
}

TEST_F(ScreenshotTest, ResizingFollowsTheDrawableAndMeshesReuploadOnChange) {
    MakeCamera();
    auto mesh = MeshFactory::Box({10.f, 10.f, 10.f});
    mesh->MarkDynamic();
    SceneObject::Create("box")->AddComponent<MeshRenderer>(mesh, Material::Create(ShaderKind::Unlit, Color::White()));
    FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_EQ(Renderer::Stats().Uploads, 1);
    FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_EQ(Renderer::Stats().Uploads, 0) << "unchanged meshes stay on the GPU";
    for (Vector3& v : mesh->EditVertices()) v *= 1.5f;
    mesh->MarkChanged();
    FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_EQ(Renderer::Stats().Uploads, 1);

    Window::SetSize(270, 480);
    FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_EQ(Screen::Width(), Window::DrawableWidth());
    EXPECT_EQ(Screen::Height(), Window::DrawableHeight());
    const std::string path = ::testing::TempDir() + "render_screenshot_small.png";
    ASSERT_TRUE(Renderer::CaptureScreenshot(path));
    ScreenshotImage img;
    ASSERT_TRUE(ScreenshotImage::Load(path, img));
    EXPECT_EQ(img.Width, Screen::Width());
    EXPECT_EQ(img.Height, Screen::Height());
    std::remove(path.c_str());

    // The renderer stops and starts again with the same meshes.
    Renderer::Shutdown();
    ASSERT_TRUE(Renderer::Init(false));
    FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_EQ(Renderer::Stats().Uploads, 1);
}

// A material's "_DetailMap" lies over its surface by the map's alpha: an opaque red texel turns
// that part of the face red, a clear one leaves it as it is; a material without one draws plain
// even right after one with it.
TEST_F(ScreenshotTest, TheDetailMapLiesOverTheSurfaceByItsAlpha) {
    LogCapture log;
    Camera* camera = MakeCamera();
    camera->Background = Color(0.f, 0.f, 0.f, 1.f);
    auto detail = std::make_shared<Texture>(2, 1);
    detail->SetPixel(0, 0, Color::Red());
    detail->SetPixel(1, 0, Color(0.f, 0.f, 1.f, 0.f));
    detail->Filter = TextureFilter::Point;
    auto cracked = Material::Create(ShaderKind::Unlit, Color::White(), "Cracked");
    cracked->SetTexture("_DetailMap", detail);
    auto plain = Material::Create(ShaderKind::Unlit, Color::White(), "Plain");
    auto box = MeshFactory::Box({18.f, 18.f, 1.f});
    SceneObject* a = SceneObject::Create("cracked");
    a->GetTransform().SetPosition({-11.f, 0.f, 0.f});
    a->AddComponent<MeshRenderer>(box, cracked);
    SceneObject* b = SceneObject::Create("plain");
    b->GetTransform().SetPosition({11.f, 0.f, 0.f});
    b->AddComponent<MeshRenderer>(box, plain);
    FrameLoop::RunFrame(1.0 / 60.0);
    FrameLoop::RunFrame(1.0 / 60.0);

    const std::string path = ::testing::TempDir() + "render_detail_map.png";
    std::remove(path.c_str());
    ASSERT_TRUE(Renderer::CaptureScreenshot(path));
    ScreenshotImage img;
    ASSERT_TRUE(ScreenshotImage::Load(path, img));
    // Along the middle row: red and white on the cracked box's side of the screen, only white on
    // the other (whichever way the camera's right runs).
    int red[2] = {0, 0}, white[2] = {0, 0};
    for (int x = 0; x < img.Width; ++x) {
        const uint8_t* p = img.At(x, img.Height / 2);
        const int half = x < img.Width / 2 ? 0 : 1;
        if (p[0] > 200 && p[1] < 60 && p[2] < 60) ++red[half];
        if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++white[half];
    }
    const int crackedHalf = red[0] > red[1] ? 0 : 1;
    EXPECT_GT(red[crackedHalf], 40);
    EXPECT_GT(white[crackedHalf], 40) << "the clear texel leaves the surface white";
    EXPECT_EQ(red[1 - crackedHalf], 0) << "no detail map: nothing laid over";
    EXPECT_GT(white[1 - crackedHalf], 80);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    std::remove(path.c_str());
}
