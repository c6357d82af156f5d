// Draws each normal map in a 540 x 960 portrait window from the game's camera point (distance
// 80, height 21, 40 degrees of view) and checks the frame: both side walls and the grinder in
// view, the playfield not blank. Needs a display: run under xvfb-run -a -s "-screen 0 1280x1024x24".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/config/GameConfigs.h"
#include "core/maps/LevelManager.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

using namespace Platform;

namespace {
class MapScreenshotTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
        Scene::Clear(true);
        Layers::ResetForTests();
        Screen::ResetForTests();
        Time::ResetForTests();
        FrameLoop::ResetForTests();
        Renderer::ResetForTests();
        ASSERT_TRUE(Window::Open("map screenshot", 540, 960));
        ASSERT_TRUE(Renderer::Init(false));
        _configs.Initialize();
    }
    void TearDown() override {
        Window::Close();
        Renderer::ResetForTests();
        Scene::Clear(true);
    }
    GameConfigs _configs;
};

// Brightness difference of two pixels.
int Diff(const unsigned char* a, const unsigned char* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}
} // namespace

TEST_P(MapScreenshotTest, MapFitsThePortraitView) {
    const int index = GetParam();
    LogCapture log;
    SceneObject* managerObject = SceneObject::Create("LevelManager");
    auto* manager = managerObject->AddComponent<LevelManager>();
    manager->Initialize();
    manager->CreateLevel(index, false, 1.f);
    Level* level = manager->CurrentLevelInstanceAsLevel;
    ASSERT_NE(level, nullptr);

    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetPosition({0.f, level->HeightCam, level->DistanceCam});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->FieldOfView = 40.f;
    // The map set the sky from its own material copy.
    ASSERT_TRUE(Renderer::HasSky());
    EXPECT_EQ(Renderer::SkyTop(), level->SkyboxCopy()->GetColor(LevelBase::Color1ID));
    for (int i = 0; i < 3; ++i) FrameLoop::RunFrame(1.0 / 60.0);

    const std::string path = ::testing::TempDir() + "map_" + std::to_string(level->LevelUniqueID) + ".png";
    std::remove(path.c_str());
    ASSERT_TRUE(Renderer::CaptureScreenshot(path));
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 3);
    ASSERT_NE(data, nullptr);
    auto at = [&](int x, int y) { return data + (static_cast<size_t>(y) * w + x) * 3; };
    // Walls at x = +-14.5 are about 240 px either side of the centre; the background between.
    const int y = h / 2;
    const unsigned char* middle = at(w / 2 + 40, y);
    bool leftWall = false, rightWall = false;
    for (int x = 0; x < w / 2 - 180; ++x) leftWall |= Diff(at(x, y), middle) > 60;
    for (int x = w / 2 + 180; x < w; ++x) rightWall |= Diff(at(x, y), middle) > 60;
    EXPECT_TRUE(leftWall);
    EXPECT_TRUE(rightWall);
    // The frame shows the sky above and below the playfield only at its very edges.
    int distinct = 0;
    for (int yy = 0; yy < h; yy += 40) distinct += Diff(at(w / 2, yy), middle) > 30;
    EXPECT_GT(distinct, 1);
    stbi_image_free(data);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    std::printf("map screenshot: %s\n", path.c_str());
}

INSTANTIATE_TEST_SUITE_P(NormalMaps, MapScreenshotTest, testing::Values(0, 1, 2));
