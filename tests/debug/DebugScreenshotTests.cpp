// Draws the debug console and debug lines through OpenGL in a real window and checks
// the screenshot. Needs a display: run under xvfb-run -a -s "-screen 0 1280x1024x24".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/debug/DebugConsole.h"
#include "platform/debug/DebugDraw.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "tests/support/ScreenshotImage.h"
#include "tests/support/ScreenshotWindow.h"

using namespace Platform;

namespace {

class DebugScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ScreenshotImage::HasDisplay()) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
        Scene::Clear(true);
        Time::ResetForTests();
        DebugConsole::ResetForTests();
        ASSERT_TRUE(ScreenshotWindow::Open("debug screenshot test"));
        SceneObject* cam = SceneObject::Create("camera");
        cam->SetTag("MainCamera");
        auto* camera = cam->AddComponent<Camera>();
        camera->ClearMode = CameraClear::SolidColor;
        camera->Background = Color::Black();
        cam->GetTransform().SetPosition({0.f, 0.f, -10.f});
    }
    void TearDown() override {
        DebugConsole::ResetForTests();
        DebugDraw::ResetForTests();
        ScreenshotWindow::Close();
        Scene::Clear(true);
    }
};

TEST_F(DebugScreenshotTest, PanelAndLinesShowOnScreen) {
    DebugConsole::AddAction("Main Controls", "HardRestart", [] {});
    DebugConsole::AddInt("Level", "JumpToLevel", [] { return 3; }, [](int) {});
    ASSERT_TRUE(DebugConsole::InitOffscreen(Window::DrawableWidth(), Window::DrawableHeight()));
    DebugConsole::SetVisible(true);
    DebugDraw::SetEnabled(true);
    for (int i = 0; i < 3; ++i) {
        DebugDraw::DrawLine({-3.f, -4.f, 0.f}, {3.f, -4.f, 0.f}, Color::Green());
        FrameLoop::RunFrame(1.0 / 60.0);
    }
    const std::string path = ::testing::TempDir() + "debug_console.png";
    ASSERT_TRUE(Renderer::CaptureScreenshot(path));
    ScreenshotImage image;
    ASSERT_TRUE(ScreenshotImage::Load(path, image));
    if (std::getenv("KEEP_SCREENSHOT") == nullptr) std::remove(path.c_str());
    ASSERT_EQ(image.Width, Window::DrawableWidth());

    // The panel's title bar (blue in the dark style) near the top, its dark body below.
    const int x = image.Width / 2;
    int blueRows = 0;
    for (int y = 0; y < image.Height / 8; ++y) {
        const uint8_t* p = image.At(x, y);
        if (p[2] > p[0] + 40 && p[2] > 90) ++blueRows;
    }
    EXPECT_GT(blueRows, 5) << "title bar";
    // Text is drawn from the font atlas: bright pixels inside the panel's first lines.
    int bright = 0;
    for (int y = image.Height / 20; y < image.Height / 4; ++y)
        for (int px = image.Width / 10; px < image.Width / 2; ++px) {
            const uint8_t* p = image.At(px, y);
            if (p[0] > 180 && p[1] > 180 && p[2] > 180) ++bright;
        }
    EXPECT_GT(bright, 50) << "text";
    // The green debug line below the panel (world y = -4 is in the lower part of the view).
    int green = 0;
    for (int y = image.Height * 3 / 4; y < image.Height; ++y) {
        const uint8_t* p = image.At(x, y);
        if (p[1] > 150 && p[0] < 80 && p[2] < 80) ++green;
    }
    EXPECT_GE(green, 1) << "debug line";
}

} // namespace
