/*
 * Exercises the debug console through its static interface: registering items, invoking them,
 * showing and hiding the panel, counting errors and routing pointer input. Console, renderer and
 * scene state outlives a single test, so the fixture resets it both before and after each body.
 * Registration, invoking and visibility work without starting the console. The drawing and tapping
 * tests first initialise the renderer, then the console off screen, and advance frames by hand.
 * Outcomes are read from variables that the registered lambdas change, from the console's own
 * queries, or from the renderer's overlay statistics.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/debug/DebugConsole.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

using namespace Platform;

namespace {

// The option lambdas capture this object, so the console must not keep them past the test.
// TearDown resets the console while the fields below still exist.
class DebugConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        DebugConsole::ResetForTests();
        Renderer::ResetForTests();
        Scene::Clear(true);
        Time::ResetForTests();
    }
    void TearDown() override {
        DebugConsole::ResetForTests();
        Renderer::ResetForTests();
        Scene::Clear(true);
    }

    // Builds a left press without a window or an event queue. SDL counts y downwards from the top,
    // so (10, 10) lies by the top left corner. The timestamp is in milliseconds and given by the
    // caller, which lets a test describe slow and quick presses without waiting.
    static SDL_Event Press(int x, int y, uint32_t ms) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.timestamp = ms;
        return e;
    }

    // The debug options of the game, as it registers them.
    void RegisterOptions() {
        DebugConsole::AddAction("Main Controls", "ResetSaveData", [this] { calls.push_back("reset"); });
        DebugConsole::AddAction("Main Controls", "HardRestart", [this] { calls.push_back("restart"); });
        // The item shows level plus one and the setter takes the one off again: with level 2 it
        // reads 3, and entering 3 stores 2. Values below 1 are dropped, so level cannot become
        // negative through it.
        DebugConsole::AddInt("Level", "JumpToLevel", [this] { return level + 1; }, [this](int v) {
            if (v > 0) level = v - 1;
        });
        DebugConsole::AddAction("Level", "ReloadCurrentLevel", [this] { calls.push_back("reload"); });
        DebugConsole::AddAction("Cheats", "AddMoney_5K", [this] { money += 5000; });
        DebugConsole::AddFloat("Cheats", "Speed", [this] { return speed; }, [this](float v) { speed = v; });
        DebugConsole::AddBool("Cheats", "God", [this] { return god; }, [this](bool v) { god = v; });
        DebugConsole::AddText("Cheats", "Name", [this] { return name; }, [this](const std::string& v) { name = v; });
        DebugConsole::AddText("Cheats", "Build", [] { return std::string("local"); });
        DebugConsole::AddDropdown("Cheats", "Map", {"A", "B", "C"}, [this] { return map; }, [this](int v) { map = v; });
    }

    std::vector<std::string> calls;
    int level = 0, map = 0;
    long money = 0;
    float speed = 1.f;
    bool god = false;
    std::string name = "x";
};

TEST_F(DebugConsoleTest, RegistrationByCategoryWorksWithoutAWindow) {
    RegisterOptions();
    EXPECT_FALSE(DebugConsole::IsInitialized());
    // Categories keep the order of their first registration; sorted by name, Cheats would come
    // first.
    EXPECT_EQ(DebugConsole::Categories(), (std::vector<std::string>{"Main Controls", "Level", "Cheats"}));
    EXPECT_EQ(DebugConsole::Names("Level"), (std::vector<std::string>{"JumpToLevel", "ReloadCurrentLevel"}));
    // Two items in Main Controls, two in Level and six in Cheats.
    EXPECT_EQ(DebugConsole::EntryCount(), 10);

    const auto* jump = DebugConsole::Find("Level", "JumpToLevel");
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->Kind, DebugConsole::EntryKind::Int);
    EXPECT_EQ(jump->GetInt(), 1);
    jump->SetInt(3);
    EXPECT_EQ(level, 2);
    // Zero fails the setter's v > 0 check, so the 2 stored by the call before stays.
    jump->SetInt(0);
    EXPECT_EQ(level, 2);
    EXPECT_FALSE(DebugConsole::Find("Cheats", "Build")->SetText) << "no setter: read-only";
    EXPECT_EQ(DebugConsole::Find("Cheats", "Map")->Options.size(), 3u);
    EXPECT_EQ(DebugConsole::Find("Level", "Nope"), nullptr);

    EXPECT_TRUE(DebugConsole::Invoke("Cheats", "AddMoney_5K"));
    EXPECT_TRUE(DebugConsole::Invoke("Cheats", "AddMoney_5K"));
    EXPECT_EQ(money, 10000);
    EXPECT_FALSE(DebugConsole::Invoke("Level", "JumpToLevel")) << "not an action";
    EXPECT_FALSE(DebugConsole::Invoke("Cheats", "Missing"));

    // The same category and name again replaces the item in its place.
    DebugConsole::AddAction("Main Controls", "ResetSaveData", [this] { calls.push_back("reset2"); });
    // A second entry under the same name would make eleven.
    EXPECT_EQ(DebugConsole::EntryCount(), 10);
    EXPECT_EQ(DebugConsole::Names("Main Controls").front(), "ResetSaveData");
    DebugConsole::Invoke("Main Controls", "ResetSaveData");
    // Had the replaced lambda run too, "reset" would be in the list as well.
    EXPECT_EQ(calls, std::vector<std::string>{"reset2"});

    EXPECT_TRUE(DebugConsole::Remove("Level", "ReloadCurrentLevel"));
    EXPECT_FALSE(DebugConsole::Remove("Level", "ReloadCurrentLevel"));
    DebugConsole::RemoveCategory("Cheats");
    EXPECT_EQ(DebugConsole::Categories(), (std::vector<std::string>{"Main Controls", "Level"}));
    // ReloadCurrentLevel is already gone, so this takes the last item of Level.
    DebugConsole::Remove("Level", "JumpToLevel");
    EXPECT_EQ(DebugConsole::Categories(), std::vector<std::string>{"Main Controls"}) << "an emptied category goes";
}

// The lambda erases the very entry it is called from. Invoke therefore has to keep the callable
// and its captures alive until the call returns, and must still report success although the entry
// no longer exists.
TEST_F(DebugConsoleTest, ActionMayRemoveItsOwnCategory) {
    DebugConsole::AddAction("Once", "Go", [this] {
        calls.push_back("go");
        DebugConsole::RemoveCategory("Once");
    });
    EXPECT_TRUE(DebugConsole::Invoke("Once", "Go"));
    EXPECT_EQ(calls, std::vector<std::string>{"go"});
    EXPECT_EQ(DebugConsole::EntryCount(), 0);
}

TEST_F(DebugConsoleTest, ShowingAndHidingRaiseTheirEventOncePerChange) {
    int shown = 0, hidden = 0;
    DebugConsole::OnShown().Subscribe([&] { ++shown; });
    DebugConsole::OnHidden().Subscribe([&] { ++hidden; });
    // Shown and Hidden are running totals after the step, and Value is read only when Toggle is
    // false. From hidden, "show" gives 1 and 0, the first toggle hides for 1 and 1, the second
    // shows for 2 and 1, and "hide" ends at 2 and 2. Asking for the current state adds nothing.
    const struct {
        const char* Step;
        bool Toggle;
        bool Value;
        int Shown, Hidden;
    } steps[] = {
        {"hide while hidden", false, false, 0, 0}, {"show", false, true, 1, 0}, {"show again", false, true, 1, 0},
        {"toggle", true, false, 1, 1},             {"toggle", true, false, 2, 1}, {"hide", false, false, 2, 2},
        {"hide again", false, false, 2, 2},
    };
    for (const auto& s : steps) {
        if (s.Toggle) DebugConsole::Toggle();
        else DebugConsole::SetVisible(s.Value);
        EXPECT_EQ(shown, s.Shown) << s.Step;
        EXPECT_EQ(hidden, s.Hidden) << s.Step;
    }
    EXPECT_FALSE(DebugConsole::IsVisible());
}

TEST_F(DebugConsoleTest, PropertyChangedNoticeCarriesTheName) {
    std::vector<std::string> names;
    DebugConsole::OnPropertyChanged().Subscribe([&](const std::string& n) { names.push_back(n); });
    DebugConsole::NotifyPropertyChanged("JumpToLevel");
    EXPECT_EQ(names, std::vector<std::string>{"JumpToLevel"});
}

TEST_F(DebugConsoleTest, ThreeQuickPressesInTheCornerToggleWhenTheGestureIsOn) {
    Screen::SetSize(540, 960);
    SDL_Event a = Press(10, 10, 1000), b = Press(20, 30, 1300), c = Press(5, 5, 1700);
    EXPECT_FALSE(DebugConsole::ProcessEvent(&a));
    EXPECT_FALSE(DebugConsole::ProcessEvent(&b));
    EXPECT_FALSE(DebugConsole::ProcessEvent(&c));
    EXPECT_FALSE(DebugConsole::IsVisible()) << "gesture off";

    DebugConsole::SetGestureTrigger(true);
    // The same three events again, 700 ms from first to last. The first still returns false, so
    // the presses made while the gesture was off were not counted towards it.
    EXPECT_FALSE(DebugConsole::ProcessEvent(&a));
    EXPECT_FALSE(DebugConsole::ProcessEvent(&b));
    EXPECT_TRUE(DebugConsole::ProcessEvent(&c)) << "the third press is the console's";
    EXPECT_TRUE(DebugConsole::IsVisible());

    // Too slow, or a press elsewhere in between: no toggle.
    SDL_Event slow1 = Press(10, 10, 5000), slow2 = Press(10, 10, 5600), slow3 = Press(10, 10, 6200);
    // These are 600 ms apart, against gaps of 300 and 400 ms in the run that toggled.
    DebugConsole::ProcessEvent(&slow1);
    DebugConsole::ProcessEvent(&slow2);
    DebugConsole::ProcessEvent(&slow3);
    SDL_Event p1 = Press(10, 10, 8000), away = Press(300, 500, 8100), p2 = Press(10, 10, 8200), p3 = Press(10, 10, 8300);
    DebugConsole::ProcessEvent(&p1);
    // The press at (300, 500) discards p1, so p2 and p3 count as first and second. If it were
    // ignored, p3 would be the third press and hide the console.
    DebugConsole::ProcessEvent(&away);
    DebugConsole::ProcessEvent(&p2);
    DebugConsole::ProcessEvent(&p3);
    EXPECT_TRUE(DebugConsole::IsVisible());
    SDL_Event p4 = Press(10, 10, 8400);
    // p2, p3 and p4 at 8200, 8300 and 8400 ms complete a run, and the visible console is hidden.
    EXPECT_TRUE(DebugConsole::ProcessEvent(&p4));
    EXPECT_FALSE(DebugConsole::IsVisible());
    EXPECT_FALSE(DebugConsole::ProcessEvent(nullptr));
}

TEST_F(DebugConsoleTest, ErrorNotificationCountsErrorsWhileHidden) {
    Log::Error("before the switch");
    EXPECT_EQ(DebugConsole::UnseenErrorCount(), 0);
    DebugConsole::SetErrorNotification(true);
    Log::Error("one");
    Log::Warning("not an error");
    Log::Exception("two");
    // Error and Exception each add one; the warning and the error logged before the switch stay
    // out.
    EXPECT_EQ(DebugConsole::UnseenErrorCount(), 2);
    DebugConsole::SetVisible(true);
    // Showing the console clears the count, and errors logged while it is open do not enter it.
    // After hiding, "three" alone gives 1.
    EXPECT_EQ(DebugConsole::UnseenErrorCount(), 0);
    Log::Error("seen at once");
    EXPECT_EQ(DebugConsole::UnseenErrorCount(), 0);
    DebugConsole::SetVisible(false);
    Log::Error("three");
    EXPECT_EQ(DebugConsole::UnseenErrorCount(), 1);
}

TEST_F(DebugConsoleTest, PanelIsDrawnThroughTheOverlayOnlyWhenShown) {
    ASSERT_TRUE(Renderer::Init(true));
    RegisterOptions();
    ASSERT_TRUE(DebugConsole::InitOffscreen(540, 960));
    EXPECT_TRUE(DebugConsole::IsInitialized());
    FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_EQ(Renderer::Stats().OverlayCommands, 0) << "hidden";

    DebugConsole::SetVisible(true);
    for (int i = 0; i < 3; ++i) FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_GT(Renderer::Stats().OverlayCommands, 0);
    EXPECT_GT(Renderer::Stats().OverlayVertices, 100);

    // The error badge shows while hidden.
    DebugConsole::SetVisible(false);
    DebugConsole::SetErrorNotification(true);
    FrameLoop::RunFrame(1.0 / 60.0);
    // The notification is on but no error has been counted, so there is no badge. The zero also
    // shows that the statistics do not carry over the panel's commands from earlier frames.
    EXPECT_EQ(Renderer::Stats().OverlayCommands, 0);
    Log::Error("something broke");
    FrameLoop::RunFrames(2, 1.0 / 60.0); // a new auto-sized window shows from its second frame
    EXPECT_GT(Renderer::Stats().OverlayCommands, 0);

    DebugConsole::Shutdown();
    EXPECT_FALSE(DebugConsole::IsInitialized());
    // Visibility is kept apart from being started, so this call is allowed after Shutdown and the
    // following frame must cope with it.
    DebugConsole::SetVisible(true);
    FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_EQ(Renderer::Stats().OverlayCommands, 0) << "not started: nothing drawn, nothing breaks";
    EXPECT_FALSE(DebugConsole::Init(nullptr, nullptr));
}

TEST_F(DebugConsoleTest, TappingAButtonRunsItsActionAfterThePanelsFrame) {
    ASSERT_TRUE(Renderer::Init(true));
    int restarts = 0;
    DebugConsole::AddAction("Main Controls", "HardRestart", [&] {
        ++restarts;
        DebugConsole::RemoveCategory("Main Controls"); // changes the lists the panel walks
    });
    DebugConsole::AddInt("Level", "JumpToLevel", [] { return 1; }, [](int) {});
    ASSERT_TRUE(DebugConsole::InitOffscreen(540, 960));
    // HandlePointer counts y upwards from the bottom, unlike SDL's events: 850 of 960 is 110 below
    // the top edge, while 100 is near the bottom. The result says whether the console takes the
    // pointer.
    EXPECT_FALSE(DebugConsole::HandlePointer(66.f, 850.f, true)) << "hidden: the game's tap";
    DebugConsole::HandlePointer(66.f, 850.f, false);
    DebugConsole::SetVisible(true);
    FrameLoop::RunFrames(2, 1.0 / 60.0);

    // The first button sits at the panel's top left, below its title and tabs.
    EXPECT_FALSE(DebugConsole::HandlePointer(270.f, 100.f, true)) << "below the panel: the game's tap";
    DebugConsole::HandlePointer(270.f, 100.f, false);
    FrameLoop::RunFrame(1.0 / 60.0);
    // Moves the pointer over the button unpressed and gives the panel a frame to see it there
    // before the press.
    EXPECT_TRUE(DebugConsole::HandlePointer(66.f, 850.f, false));
    FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_TRUE(DebugConsole::HandlePointer(66.f, 850.f, true));
    FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_EQ(restarts, 0) << "a button fires on release";
    // Press and release get separate frames so the panel sees both states. The action deletes its
    // own category, so it has to wait until the panel has finished walking the items; Level
    // remains to show that the removal took effect.
    DebugConsole::HandlePointer(66.f, 850.f, false);
    FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(DebugConsole::Categories(), std::vector<std::string>{"Level"});
    // Further frames without input show that one release causes one run.
    FrameLoop::RunFrames(2, 1.0 / 60.0);
    EXPECT_EQ(restarts, 1);
}

} // namespace
