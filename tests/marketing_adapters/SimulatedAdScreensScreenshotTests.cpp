// Draws the simulated advertisement service's screens through OpenGL in a real 540 x 960
// window and checks the screenshot: the banner strip across the bottom (50 units, its own
// dark background, the yellow "Ad" badge and its lettering) leaving the rest of the screen
// alone, and the rewarded screen (dark backdrop, purple card with its texts, the countdown and
// the Skip button). Needs a display: run under xvfb-run -a -s "-screen 0 1280x1024x24".
#include <gtest/gtest.h>

#include "marketing/adapters/SimulatedAdMediationService.h"
#include "platform/math/Color.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "tests/support/ScreenshotImage.h"
#include "tests/support/ScreenshotTest.h"
#include "tests/support/ScreenshotWindow.h"

using namespace Platform;
using KaltroGames::AdMediation::SimulatedAdMediationService;
using KaltroGames::AdMediation::SimulatedAdScreens;
using KaltroGames::AdMediation::SimulatedAdServiceSettings;

namespace {

SimulatedAdMediationService& Service() { return SimulatedAdMediationService::Instance(); }

class SimulatedAdScreensScreenshotTest : public ScreenshotTest {
protected:
    void SetUp() override {
        if (!ScreenshotImage::HasDisplay()) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
        ASSERT_TRUE(OpenWindow("advertisement service screenshot test"));
        Service().Reset();
        SimulatedAdServiceSettings settings;
        settings.InitializeDelay = 0.f;
        settings.LoadDelay = 0.f;
        settings.LoadFailureRate = 0.f;
        settings.RewardedPlayFailureRate = 0.f;
        settings.RewardedDuration = 15.f;
        Service().UseSettings(settings);
        Service().Initialize(false);
        Frames(2);
    }
    void TearDown() override {
        Service().Reset();
        Scene::Clear(true);
        ScreenshotWindow::Close();
    }
};

TEST_F(SimulatedAdScreensScreenshotTest, TheBannerStripAndTheRewardedScreen) {
    Service().LoadBanner(true);
    Frames(3);
    ASSERT_TRUE(Service().Screens().IsBannerShown());
    const ScreenshotImage banner = Capture("ad_service_banner.png", "Advertisement banner");
    // 50 units of a 360-unit-wide screen: 75 pixels of 540.
    const Color strip{0.13f, 0.14f, 0.18f, 1.f};
    EXPECT_GT(banner.CountNear(100, 888, 540, 960, strip, 10), 540 * 72 * 6 / 10) << "the strip's background";
    EXPECT_LT(banner.CountNear(0, 600, 540, 880, strip, 4), 100) << "nothing above the strip";
    EXPECT_GT(banner.CountNear(10, 900, 70, 950, Color(0.98f, 0.76f, 0.18f, 1.f), 30), 300) << "the Ad badge";
    EXPECT_GT(banner.CountNear(70, 890, 400, 958, Color(1.f, 1.f, 1.f, 1.f), 60), 150) << "the lettering";

    Service().ShowRewarded(KaltroGames::AdMediation::RewardedAdCategory::Upgrade,
                           KaltroGames::AdMediation::RewardedAdSource::NormalLevel, "AddNumber_RandomRewarded");
    Frames(3);
    ASSERT_EQ(Service().Screens().FullscreenKind(), SimulatedAdScreens::Kind::Rewarded);
    const ScreenshotImage rewarded = Capture("ad_service_rewarded.png", "Rewarded advertisement");
    EXPECT_GT(rewarded.CountNear(0, 0, 540, 100, Color(0.04f, 0.05f, 0.08f, 1.f), 12), 30000) << "the backdrop";
    EXPECT_GT(rewarded.CountNear(60, 250, 480, 700, Color(0.47f, 0.27f, 0.82f, 1.f), 12), 100000) << "the card";
    EXPECT_GT(rewarded.CountNear(60, 250, 480, 700, Color(1.f, 1.f, 1.f, 1.f), 60), 800) << "the card's texts";
    Button* close = Service().Screens().ButtonFor(SimulatedAdScreens::Target::Close);
    ASSERT_NE(close, nullptr);
    const Box box = BoxOf(close->Object());
    const int area = (box.X1 - box.X0) * (box.Y1 - box.Y0);
    EXPECT_GT(rewarded.CountNear(box.X0, box.Y0, box.X1, box.Y1, Color(0.93f, 0.94f, 0.96f, 1.f), 12), area / 3)
        << "the Skip button, usable";
    EXPECT_GT(rewarded.CountNear(90, 720, 450, 790, Color(1.f, 1.f, 1.f, 1.f), 60), 150) << "the countdown";
    EXPECT_EQ(Service().Screens().CountdownText(), "Reward in 15 s");
}

} // namespace
