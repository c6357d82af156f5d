// Draws particles through OpenGL in a real window and checks the screenshot. Needs a
// display: run under xvfb-run -a -s "-screen 0 1280x1024x24".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

using namespace Platform;

namespace {

// Opens a window, plays one burst of red particles on black and reads the rendered picture back to
// count red pixels. The window has to be open before the renderer starts, and the frames must run
// before the capture. Without a display the test is skipped, not failed.
TEST(ParticleScreenshotTest, BurstShowsAsRoundDotsAroundItsCentre) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    Scene::Clear(true);
    Time::ResetForTests();
    ASSERT_TRUE(Window::Open("particle screenshot test", 540, 960));
    ASSERT_TRUE(Renderer::Init(false));
    SceneObject* cam = SceneObject::Create("camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->ClearMode = CameraClear::SolidColor;
    camera->Background = Color::Black();
    cam->GetTransform().SetPosition({0.f, 0.f, -10.f});

    SceneObject* o = SceneObject::Create("sparks");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->Main.StartSpeed = 2.f;
    ps->Main.StartSize = 0.6f;
    ps->Main.StartLifetime = 5.f;
    ps->SetStartColor(Color::Red());
    ps->Shape.Type = ParticleSystem::ShapeType::Circle;
    ps->Emission.RateOverTime = 0.f;
    // The burst is the only source of particles, as the rate is 0.
    ps->Emission.Bursts = {{0.f, 40, 1, 0.01f}};
    ps->RandomSeed = 7;
    // Half a second at speed 2 carries each particle one unit outwards, well within its 5 s
    // lifetime, so all 40 are still alive.
    FrameLoop::RunFrames(30, 1.0 / 60.0);
    ASSERT_EQ(ps->ParticleCount(), 40);

    const std::string path = ::testing::TempDir() + "particles.png";
    ASSERT_TRUE(Renderer::CaptureScreenshot(path));
    int w = 0, h = 0, n = 0;
    // Asking for 3 channels fixes the layout at three bytes per pixel, whatever the PNG holds.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 3);
    ASSERT_NE(data, nullptr);
    if (std::getenv("KEEP_SCREENSHOT") == nullptr) std::remove(path.c_str());
    int red = 0, centreRed = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = data + (static_cast<size_t>(y) * w + x) * 3;
            // The limits leave room for dimmer edges but reject black and other colours.
            if (p[0] > 120 && p[1] < 40 && p[2] < 40) {
                ++red;
                // Covers a square of 19 by 19 pixels about the middle.
                if (std::abs(x - w / 2) < 10 && std::abs(y - h / 2) < 10) ++centreRed;
            }
        }
    stbi_image_free(data);
    EXPECT_GT(red, 500) << "the dots are on screen";
    EXPECT_EQ(centreRed, 0) << "they flew out from the centre along the circle";
    Window::Close();
    Renderer::ResetForTests();
    Scene::Clear(true);
}

} // namespace
