// Draws the test platform's rewarded panel through OpenGL in a real window, checks the
// screenshot shows the white card with its green and grey buttons (and lettering on them),
// and that a tap on the drawn "Get reward" button earns the reward. Needs a display: run
// under xvfb-run -a -s "-screen 0 1280x1024x24" (KEEP_SCREENSHOT=1 keeps the PNG).
#include "marketing/dummy/DummyPanelDrawing.h"
#include "marketing/dummy/RewardedDummyPanel.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

using namespace Platform;
using KaltroGames::Marketing::Ads::DummyPanelDrawing;
using KaltroGames::Marketing::Ads::RewardedDummyPanel;

namespace {

struct Pixels {
    int Width = 0;
    int Height = 0;
    std::vector<unsigned char> Rgb;

    // Screen rectangles have their origin lower-left; the PNG's first row is the top one.
    const unsigned char* At(int x, int yFromBottom) const {
        const int row = Height - 1 - yFromBottom;
        const std::size_t index =
            static_cast<std::size_t>(row) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x);
        return Rgb.data() + index * 3;
    }
};

struct AreaCount {
    int White = 0;
    int Dark = 0;
    int Green = 0;
    int Grey = 0;
};

AreaCount Count(const Pixels& image, const Rect& area) {
    AreaCount count;
    for (int y = static_cast<int>(area.YMin()); y < static_cast<int>(area.YMax()); ++y)
        for (int x = static_cast<int>(area.XMin()); x < static_cast<int>(area.XMax()); ++x) {
            const unsigned char* p = image.At(x, y);
            const int r = p[0], g = p[1], b = p[2];
            if (r > 235 && g > 235 && b > 235) ++count.White;
            if (r < 90 && g < 90 && b < 90) ++count.Dark;
            if (g > 140 && r < 90 && b < 120) ++count.Green;
            if (r > 120 && r < 170 && std::abs(r - g) < 12 && std::abs(g - b) < 16) ++count.Grey;
        }
    return count;
}

class DummyPanelScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
        Application::ResetForTests();
        Application::SetHeadless(false);
        Time::UseSimulatedClock(true);
        Time::ResetForTests();
        FrameLoop::ResetForTests();
        Input::ResetForTests();
        Scene::Clear(true);
        ASSERT_TRUE(Window::Open("rewarded panel screenshot test", 540, 960));
        ASSERT_TRUE(Renderer::Init(false));
        SceneObject* cam = SceneObject::Create("camera");
        cam->SetTag("MainCamera");
        auto* camera = cam->AddComponent<Camera>();
        camera->ClearMode = CameraClear::SolidColor;
        camera->Background = Color(0.3f, 0.5f, 0.8f, 1.f); // a bright "game" behind the backdrop
        Input::Install();
        _hook = FrameLoop::AddHook(LoopPhase::Frame, 0, [this] { _panel.Update(); });
        _opened = true;
    }
    void TearDown() override {
        if (!_opened) return;
        FrameLoop::RemoveHook(_hook);
        Window::Close();
        Renderer::ResetForTests();
        Input::ResetForTests();
        FrameLoop::ResetForTests();
        Scene::Clear(true);
        Application::ResetForTests();
    }

    RewardedDummyPanel _panel;
    uint64_t _hook = 0;
    bool _opened = false;
};

TEST_F(DummyPanelScreenshotTest, TheRewardedPanelShowsALabelledCardAndItsDrawnButtonsAnswerTaps) {
    std::vector<bool> closed;
    _panel.OnClosed.Subscribe([&](bool rewardEarned) { closed.push_back(rewardEarned); });
    _panel.Initialize();
    _panel.ShowPanel();
    for (int i = 0; i < 100 && !_panel.IsShown(); ++i) FrameLoop::RunFrame(1.0 / 30.0);
    ASSERT_TRUE(_panel.IsShown());
    FrameLoop::RunFrame(1.0 / 60.0);
    ASSERT_EQ(Screen::Width(), 540);
    ASSERT_EQ(Screen::Height(), 960);

    const std::string path = ::testing::TempDir() + "rewarded_dummy_panel.png";
    ASSERT_TRUE(Renderer::CaptureScreenshot(path));
    Pixels image;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &image.Width, &image.Height, &channels, 3);
    ASSERT_NE(data, nullptr);
    image.Rgb.assign(data, data + static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height) * 3);
    stbi_image_free(data);
    if (std::getenv("KEEP_SCREENSHOT") == nullptr) std::remove(path.c_str());
    ASSERT_EQ(image.Width, 540);
    ASSERT_EQ(image.Height, 960);

    // The game behind is dimmed: no bright blue left outside the card.
    const unsigned char* corner = image.At(5, 5);
    EXPECT_LT(corner[2], 80) << "the backdrop darkens the screen";

    // The card is white, with dark title lettering in its upper part.
    const Rect card = DummyPanelDrawing::CardRect();
    const Rect upper(card.x + 30.f, card.y + card.height * 0.5f, card.width - 60.f, card.height * 0.3f);
    const AreaCount upperCount = Count(image, upper);
    const float upperArea = upper.width * upper.height;
    EXPECT_GT(upperCount.White, static_cast<int>(upperArea * 0.5f)) << "a white card";
    EXPECT_GT(upperCount.Dark, 300) << "the title is drawn";

    // The buttons: grey and green fills with white lettering inside.
    const AreaCount close = Count(image, RewardedDummyPanel::CloseButtonRect());
    const AreaCount reward = Count(image, RewardedDummyPanel::GetRewardButtonRect());
    const float buttonArea = RewardedDummyPanel::CloseButtonRect().width * RewardedDummyPanel::CloseButtonRect().height;
    EXPECT_GT(close.Grey, static_cast<int>(buttonArea * 0.5f));
    EXPECT_GT(reward.Green, static_cast<int>(buttonArea * 0.5f));
    EXPECT_GT(close.White, 100) << "the Close label";
    EXPECT_GT(reward.White, 100) << "the Get reward label";

    // A tap on the drawn green button earns the reward.
    Input::FeedPointer(RewardedDummyPanel::GetRewardButtonRect().Center(), true);
    FrameLoop::RunFrame(1.0 / 60.0);
    Input::FeedPointer(RewardedDummyPanel::GetRewardButtonRect().Center(), false);
    FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_EQ(closed, (std::vector<bool>{true}));
    EXPECT_FALSE(_panel.IsShown());
}

} // namespace
