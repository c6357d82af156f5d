// Every showcase scene opened by its name, headless, as --showcase opens it: the game scene plays
// the showcase's own map, gets the slow-motion toggle and runs a few seconds without an error
// line; R builds the same showcase again. The slow-motion toggle slows game time in play.
#include <gtest/gtest.h>

#include <string>

#include "GameSession.h"

#include "app/showcases/ShowcaseScenes.h"
#include "core/game/GameManager.h"
#include "core/game/TimeScaleHolds.h"
#include "core/gameplay/GameplayController.h"
#include "core/maps/Level.h"
#include "core/maps/LevelManager.h"
#include "core/ui/panels/GameplayPanel.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/Toggle.h"
#include "playfield/showcase/common/ShowcaseSceneManager.h"
#include "playfield/showcase/common/SlowmoToggler.h"

using namespace Platform;

namespace {

std::string MapsFolder() {
    GameplayController* controller = GameSession::Controller();
    return controller != nullptr && controller->levelManager != nullptr ? controller->levelManager->mapsFolder : "";
}

std::string ErrorLines(const LogCapture& log) {
    std::string lines;
    for (const auto& record : log.Records())
        if (record.Level == LogLevel::Error) lines += record.Message + "\n";
    return lines;
}

class ShowcaseOpenTest : public testing::TestWithParam<std::string> {
protected:
    void TearDown() override { _game.Stop(); }
    GameSession _game;
};

TEST_P(ShowcaseOpenTest, PlaysItsOwnMapWithoutErrorsAndRestartsOnR) {
    const std::string name = GetParam();
    LogCapture log;
    ASSERT_TRUE(_game.StartShowcase(name, "showcase_" + name));
    ASSERT_TRUE(GameSession::RunUntil([] { return GameSession::CurrentMap() != nullptr; }, 15.0))
        << "the showcase's map never opened";
    EXPECT_NE(MapsFolder().find("/showcases/" + name), std::string::npos) << MapsFolder();
    ASSERT_NE(GameSession::Gameplay(), nullptr);
    EXPECT_NE(GameSession::Gameplay()->GetComponentInChildren<SlowmoToggler>(true), nullptr);
    ASSERT_NE(Scene::FindComponent<ShowcaseSceneManager>(true), nullptr);
    GameSession::RunUntil([] { return false; }, 3.0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << ErrorLines(log);

    // R: the scene is built again, on the same showcase's map.
    // Held by reference, not by address: the new manager may be built where the old one was.
    const Platform::Ref<GameManager> before(GameManager::Instance);
    ASSERT_TRUE(before);
    Input::FeedKey(Key::R, true);
    FrameLoop::RunFrame(1.0 / 60.0);
    Input::FeedKey(Key::R, false);
    FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_TRUE(log.Contains("Showcase restarted"));
    EXPECT_FALSE(before) << "R did not rebuild the scene";
    EXPECT_NE(GameManager::Instance, nullptr);
    ASSERT_TRUE(GameSession::RunUntil([] { return GameSession::CurrentMap() != nullptr; }, 15.0));
    EXPECT_NE(MapsFolder().find("/showcases/" + name), std::string::npos) << MapsFolder();
    GameSession::RunUntil([] { return false; }, 1.0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << ErrorLines(log);
}

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const ShowcaseScene& scene : ShowcaseScenes::All()) names.push_back(scene.Name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(EveryShowcase, ShowcaseOpenTest, testing::ValuesIn(Names()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// The toggle on the gameplay screen slows the running game to a quarter; the shop's hold
// still stops it and its release returns to the slow speed.
TEST(ShowcaseSlowMotionTest, TheScreenToggleSlowsGameTimeUnderTheHolds) {
    GameSession game;
    ASSERT_TRUE(game.StartShowcase("billiard", "showcase_slowmo"));
    ASSERT_TRUE(GameSession::RunUntil([] { return GameSession::CurrentMap() != nullptr; }, 15.0));
    GameplayPanel* gameplay = GameSession::Gameplay();
    ASSERT_NE(gameplay, nullptr);
    SlowmoToggler* toggler = gameplay->GetComponentInChildren<SlowmoToggler>(true);
    ASSERT_NE(toggler, nullptr);
    auto* toggle = toggler->GetComponentInChildren<Toggle>(true);
    ASSERT_NE(toggle, nullptr);

    // A tap on the switch itself, through the pointer.
    ASSERT_TRUE(GameSession::Tap(GameSession::MiddleOnScreen(toggle->Object())));
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(toggler->IsSlowmo());
    EXPECT_FLOAT_EQ(Time::TimeScale(), SlowmoToggler::SlowTimeScale);
    const double before = Time::GameTime();
    FrameLoop::RunFrame(0.1);
    EXPECT_NEAR(Time::GameTime() - before, 0.025, 1e-4);

    TimeScaleHolds::Hold(TimeScaleHolds::Shop);
    EXPECT_EQ(Time::TimeScale(), 0.f);
    TimeScaleHolds::Release(TimeScaleHolds::Shop);
    EXPECT_FLOAT_EQ(Time::TimeScale(), SlowmoToggler::SlowTimeScale);

    toggle->SetIsOn(false);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.f);
    toggle->SetIsOn(true);
    game.Stop();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.f) << "the scene's end leaves slow motion";
}

} // namespace
