// The showcase scenes' shared tools in the game's screens on a real map: the scene managers
// pause and hide the map's spouts once the map is open (not before) and restart the scene on R;
// the slow-motion toggle on the gameplay screen slows game time to a quarter under the
// time-scale holds and keeps clear of the HUD.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/core_ui_panels/PanelsFixture.h"

#include "core/maps/Level.h"
#include "core/ui/hud/CurrencyHudWidget.h"
#include "core/ui/hud/LevelMoneyLimitWidget.h"
#include "core/ui/kit/UiTheme.h"
#include "core/ui/panels/NextMapCurrencyButton.h"
#include "playfield/boardpanel/BoardPanel.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/UIManager.h"
#include "platform/log/Log.h"
#include "platform/math/Rect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "playfield/showcase/common/BilliardSceneManager.h"
#include "playfield/showcase/common/QuillorSceneManager.h"
#include "playfield/showcase/common/SlowmoToggler.h"

using namespace Platform;

namespace {

class ShowcaseToolsTest : public PanelsFixture {
protected:
    // The base set-up runs first, and the counting builder is then registered on top of it.
    void SetUp() override {
        PanelsFixture::SetUp();
        // A reload counts here instead of rebuilding a scene.
        Scene::SetBuilder("Showcase", [this] { ++reloads; });
    }
    // The builder's lambda holds a pointer to this fixture, so the registration is cleared before
    // the fixture is gone.
    void TearDown() override {
        PanelsFixture::TearDown();
        Scene::SetBuilder("", nullptr);
    }
    // The key is down for one frame and up for the next, so the press is seen once and R is not
    // left held for whatever follows.
    void PressR() {
        Input::FeedKey(Key::R, true);
        Frame();
        Input::FeedKey(Key::R, false);
        Frame();
    }
    int reloads = 0;
};

// One row of the table: how to add the manager to an object, and whether the map's spouts should
// then be stopped. The function returns the base type, so one test body serves all the managers.
struct ManagerCase {
    const char* Name;
    std::function<ShowcaseSceneManager*(SceneObject&)> Add;
    bool StopsSpouts;
};

// GoogleTest finds this by the argument's type and prints the case's name in failure messages;
// without it a struct like this is shown as raw bytes.
void PrintTo(const ManagerCase& c, std::ostream* out) { *out << c.Name; }

// The fixture already derives from a test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ShowcaseManagerTest : public ShowcaseToolsTest, public testing::WithParamInterface<ManagerCase> {};

TEST_P(ShowcaseManagerTest, StopsTheMapsSpoutsOnceItIsOpenAndRestartsOnR) {
    const ManagerCase& c = GetParam();
    BuildScene();
    // Built with the scene, before the game leaves its loading screen: no map yet.
    ShowcaseSceneManager* sceneManager = c.Add(*SceneObject::Create("SceneManager"));
    // The manager has to get through frames in which there is no map to take, without counting the
    // spouts as stopped.
    Frames(3);
    EXPECT_EQ(levels->CurrentLevelInstanceAsLevel, nullptr);
    EXPECT_FALSE(sceneManager->SpoutsStopped());

    // Time enough to leave the loading screen; the two frames after the state check let the
    // manager notice the open map.
    Seconds(3.2);
    ASSERT_EQ(manager->CurrentGameState, GameState::Gameplay);
    Frames(2);
    Level* map = levels->CurrentLevelInstanceAsLevel;
    ASSERT_NE(map, nullptr);
    // With no spouts the loop below would check nothing and pass.
    ASSERT_FALSE(map->Spouts().empty()) << "the first map has spouts";
    if (c.StopsSpouts) {
        EXPECT_EQ(sceneManager->level.Get(), map) << "the open map is taken";
    }
    // Pausing and hiding are checked separately, and in both directions: a manager that only
    // restarts must leave the spouts running and visible.
    EXPECT_EQ(map->AreFaucetsPaused(), c.StopsSpouts);
    for (int i = 0; i < static_cast<int>(map->Spouts().size()); ++i) {
        ASSERT_NE(map->SpoutObject(i), nullptr);
        EXPECT_EQ(map->SpoutObject(i)->ActiveSelf(), !c.StopsSpouts) << "spout " << i;
    }

    EXPECT_EQ(reloads, 0);
    // The capture starts just before the key press, so the message found belongs to this restart.
    LogCapture log;
    PressR();
    EXPECT_EQ(reloads, 1) << "R reloads the scene that is open";
    EXPECT_TRUE(log.Contains("Showcase restarted (R)", LogLevel::Info));
}

// The last argument names each test after its case. GoogleTest wants such names unique and without
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Managers, ShowcaseManagerTest,
    testing::Values(ManagerCase{"Billiard", [](SceneObject& o) -> ShowcaseSceneManager* { return o.AddComponent<BilliardSceneManager>(); }, true},
                    ManagerCase{"Cannon", [](SceneObject& o) -> ShowcaseSceneManager* { return o.AddComponent<QuillorSceneManager>(); }, true},
                    ManagerCase{"RestartOnly",
                                [](SceneObject& o) -> ShowcaseSceneManager* {
                                    auto* m = o.AddComponent<ShowcaseSceneManager>();
                                    // Set right after the component is added, before another frame
                                    // runs, so the manager never acts on the default.
                                    m->stopSpouts = false;
                                    return m;
                                },
                                false}),
    [](const testing::TestParamInfo<ManagerCase>& info) { return std::string(info.param.Name); });

// Slow motion and the holds in one sequence: each step with the time scale it leaves.
TEST(SlowmoTogglerHoldsTest, SlowMotionRunsUnderTheHolds) {
    // Holds and time scale are static and outlive a test, so they are reset here and again at the
    // end.
    TimeScaleHolds::ResetForTests();
    Time::SetTimeScale(1.f);
    SlowmoToggler toggler;
    struct Step {
        const char* What;
        std::function<void()> Do;
        float Scale;
    };
    // The toggle sets the scale at which the game runs, and a hold forces 0 over it. Switching off
    // and on under the shop's hold therefore shows nothing yet, but is remembered. When the shop
    // lets go the advertisement still holds, so the scale stays 0; only the last release brings
    // back 0.25.
    const Step steps[] = {
        {"slow motion on", [&] { toggler.Slowmo(true); }, 0.25f},
        {"the shop holds", [] { TimeScaleHolds::Hold(TimeScaleHolds::Shop); }, 0.f},
        {"slow motion off under the hold", [&] { toggler.Slowmo(false); }, 0.f},
        {"slow motion on under the hold", [&] { toggler.Slowmo(true); }, 0.f},
        {"an advertisement holds too", [] { TimeScaleHolds::Hold(TimeScaleHolds::Advertisement); }, 0.f},
        {"the shop lets go", [] { TimeScaleHolds::Release(TimeScaleHolds::Shop); }, 0.f},
        {"the last hold lets go", [] { TimeScaleHolds::Release(TimeScaleHolds::Advertisement); }, 0.25f},
        {"the debug console comes and goes",
         [] {
             TimeScaleHolds::Hold(TimeScaleHolds::DebugConsole);
             TimeScaleHolds::ReleaseAll(TimeScaleHolds::DebugConsole);
         },
         0.25f},
        {"slow motion off", [&] { toggler.Slowmo(false); }, 1.f},
    };
    for (const Step& step : steps) {
        step.Do();
        // A failed step does not end the loop, so a broken sequence reports each wrong scale with
        // its step's name.
        EXPECT_FLOAT_EQ(Time::TimeScale(), step.Scale) << step.What;
    }
    TimeScaleHolds::ResetForTests();
    Time::SetTimeScale(1.f);
}

TEST_F(ShowcaseToolsTest, TheSlowMotionToggleIsLabelledClearOfTheHudAndSlowsTheGame) {
    StartGame();
    GameplayPanel& gameplay = *ui.Gameplay;
    SlowmoToggler* toggler = SlowmoToggler::CreateToggle(&gameplay);
    ASSERT_NE(toggler, nullptr);
    EXPECT_EQ(SlowmoToggler::CreateToggle(&gameplay), toggler) << "one toggle per screen";
    auto* toggle = toggler->GetComponentInChildren<Toggle>(true);
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->IsOn());
    bool labelled = false;
    std::vector<Text*> texts;
    toggler->Object().GetComponentsInChildren<Text>(texts, true);
    for (Text* text : texts) labelled |= text->GetText() == "SLOW-MO";
    EXPECT_TRUE(labelled);
    Frame();

    // Under the HUD's info row, above the board, clear of the money counter, the level, the
    // money limit, the next-map price and the board.
    const Rect area = RectTransform::Of(toggler->Object()).ScreenRect();
    // HUD heights are given in units of the reference resolution, and the screen's width sets the
    // scale: on a screen twice as wide as the reference, 100 units are 200 pixels. Screen y runs
    // upwards, so the info row's lower edge is the screen height less the scaled HUD height.
    const float scale = static_cast<float>(Screen::Width()) / UiTheme::ReferenceResolution.x;
    const float boardTop = static_cast<float>(Screen::Height()) * GameScreens::BoardAreaHeightShare;
    const float infoRowBottom = static_cast<float>(Screen::Height()) - GameScreens::HudTopHeight * scale;
    EXPECT_GE(area.y, boardTop - 0.5f);
    EXPECT_LE(area.y + area.height, infoRowBottom + 0.5f);
    EXPECT_LT(area.x + area.width, static_cast<float>(Screen::Width()) / 3.f) << "in the left corner";
    // The level text is represented by the object two levels above it, so the check takes in its
    // surroundings and not just the letters.
    for (SceneObject* other :
         {&ui.Manager->currencyHudWidget->Object(), &*ui.Manager->levelText->Object().Parent()->Parent(),
          &gameplay.levelMoneyLimitWidget->Object(), &gameplay.nextMapCurrencyButton->Object(),
          &gameplay.boardPanel->Object()}) {
        const Rect o = RectTransform::Of(*other).ScreenRect();
        // Two rectangles are apart if one ends before the other begins on either axis. Half a
        // pixel of overlap is allowed for rounding: an area ending at x = 110 is clear of one
        // starting at 109.5, but not of one starting at 109 unless they are apart vertically.
        const bool apart = area.x + area.width <= o.x + 0.5f || o.x + o.width <= area.x + 0.5f ||
                           area.y + area.height <= o.y + 0.5f || o.y + o.height <= area.y + 0.5f;
        EXPECT_TRUE(apart) << other->Name();
    }

    // Switched through the UI control and not by calling Slowmo, so the link between the two is
    // tested as well.
    toggle->SetIsOn(true);
    EXPECT_TRUE(toggler->IsSlowmo());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.25f);
    const float before = Time::GameTime();
    // A frame of 0.1 s at a quarter of the speed moves game time on by 0.025 s.
    Frame(0.1);
    EXPECT_NEAR(Time::GameTime() - before, 0.025f, 1e-4f);

    // The screen going away (R, the end of the run) leaves game time at full speed.
    toggler->Object().Destroy();
    Frame();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.f);
    // The running scale matters as much as the current one: left at 0.25, it would bring slow
    // motion back when the next hold is released.
    EXPECT_FLOAT_EQ(TimeScaleHolds::RunningScale(), 1.f);
}

// A missing screen costs a warning, not the toggler: the call still returns one. There is no
// fixture here, so the test clears the scene itself.
TEST(SlowmoTogglerHoldsTest, WithoutAScreenTheTogglerStandsAlone) {
    LogCapture log;
    SlowmoToggler* toggler = SlowmoToggler::CreateToggle(nullptr);
    ASSERT_NE(toggler, nullptr);
    EXPECT_TRUE(log.Contains("no gameplay screen", LogLevel::Warning));
    Scene::Clear(true);
}

} // namespace
