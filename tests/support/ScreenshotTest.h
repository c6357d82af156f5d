#pragma once
// ScreenshotTest: the base of the window tests' fixtures: the clean start with the 540 x 960
// window open, frames at 60 a second, the window's picture read back from its file, and an
// object's screen rectangle as a box of the picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/render/Renderer.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRenderer.h"
#include "tests/support/ScreenshotImage.h"
#include "tests/support/ScreenshotWindow.h"

class ScreenshotTest : public ::testing::Test {
public:
    // A box of the picture: origin top left, end exclusive.
    struct Box {
        int X0, Y0, X1, Y1;
    };

    // A screen rectangle (origin lower left) as the picture's box (origin top left).
    static Box BoxOf(const Platform::SceneObject& object) {
        const Platform::Rect r = Platform::RectTransform::Of(const_cast<Platform::SceneObject&>(object)).ScreenRect();
        return {static_cast<int>(r.x), ScreenshotWindow::Height - static_cast<int>(r.y + r.height),
                static_cast<int>(r.x + r.width), ScreenshotWindow::Height - static_cast<int>(r.y)};
    }
    // Pixels in the box within tolerance of the colour per channel.
    static int Count(const ScreenshotImage& image, const Box& box, const Platform::Color& color, int tolerance = 24) {
        return image.CountNear(box.X0, box.Y0, box.X1, box.Y1, color, tolerance);
    }

protected:
    // The scene, tweens, clock, frame loop and renderer back to their start, then the window
    // opened with the title and the interface renderer installed; false when the window does
    // not open. (The fixture skips first when there is no display.)
    static bool OpenWindow(const char* title) {
        Platform::Scene::Clear(true);
        Platform::Tweens::ResetForTests();
        Platform::Time::ResetForTests();
        Platform::FrameLoop::ResetForTests();
        Platform::Renderer::ResetForTests();
        Platform::Renderer::Shutdown();
        if (!ScreenshotWindow::Open(title)) return false;
        Platform::UiRenderer::EnsureInstalled();
        return true;
    }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) Platform::FrameLoop::RunFrame(1.0 / 60.0);
    }
    // The window's picture now, written under the file name in the test's temporary folder
    // (its path printed after "<label> screenshot: ") and read back at the window's size.
    static ScreenshotImage Capture(const char* file, const char* label) {
        const std::string path = ::testing::TempDir() + file;
        std::remove(path.c_str());
        EXPECT_TRUE(Platform::Renderer::CaptureScreenshot(path));
        std::printf("%s screenshot: %s\n", label, path.c_str());
        ScreenshotImage image;
        EXPECT_TRUE(ScreenshotImage::Load(path, image));
        EXPECT_EQ(image.Width, ScreenshotWindow::Width);
        EXPECT_EQ(image.Height, ScreenshotWindow::Height);
        return image;
    }
};
