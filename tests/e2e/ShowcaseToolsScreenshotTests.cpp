// The showcases' shared slow-motion toggle in the window: its "SLOW-MO" label is drawn light on
// its dark card, and a tap on the switch turns it on (the switch fills with the accent colour)
// and slows game time. The picture is written for a look.
#include <gtest/gtest.h>

#include <vector>

#include "core/ui/kit/UiTheme.h"
#include "core/ui/panels/GameplayPanel.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "playfield/showcase/common/SlowmoToggler.h"
#include "tests/e2e/ShowcaseScreenshotTest.h"

namespace {

using ShowcaseToolsScreenshot = ShowcaseScreenshotTest;

TEST_F(ShowcaseToolsScreenshot, TheSlowMotionToggleIsDrawnAndSwitchesOnATap) {
    Platform::LogCapture log;
    OpenShowcase("billiard");
    GameplayPanel* gameplay = GameSession::Gameplay();
    ASSERT_NE(gameplay, nullptr);
    SlowmoToggler* toggler = gameplay->GetComponentInChildren<SlowmoToggler>(true);
    ASSERT_NE(toggler, nullptr);
    auto* toggle = toggler->GetComponentInChildren<Platform::Toggle>(true);
    ASSERT_NE(toggle, nullptr);
    std::vector<Platform::Text*> texts;
    toggler->Object().GetComponentsInChildren<Platform::Text>(texts, true);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetText(), "SLOW-MO");

    const ScreenshotImage off = Capture("showcase_slowmo_off.png", "slow-motion toggle off");
    EXPECT_GT(Count(off, BoxOf(texts[0]->Object()), UiTheme::TextLight, 40), 40) << "the label is drawn";
    const Box switchBox = BoxOf(toggle->Object());
    const int accentOff = Count(off, switchBox, UiTheme::Accent, 30);

    ASSERT_TRUE(GameSession::Tap(GameSession::MiddleOnScreen(toggle->Object())));
    GameSession::RunUntil([] { return false; }, 0.5);
    EXPECT_TRUE(toggler->IsSlowmo());
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), SlowmoToggler::SlowTimeScale);
    const ScreenshotImage on = Capture("showcase_slowmo_on.png", "slow-motion toggle on");
    EXPECT_GT(Count(on, switchBox, UiTheme::Accent, 30), accentOff + 100) << "the switch fills when on";
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

} // namespace
