// The wheel stage's taps: the multiplier per tap up to its maximum (a maximum below 1 reads as
// 1), the 0.3 s hold and the decay of 1 per second, automatic taps every 0.2 s, which presses
// count (stage active, tapping outside the stage allowed, auto-tapping, a press that starts a
// drag), and the multiplier reaching the spouts of the current map, found anew after a map
// change, without allocating in steady frames.
#include <gtest/gtest.h>

#include <vector>

#include "core/gameplay/GameplayController.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "core/maps/Level.h"
#include "core/maps/LevelManager.h"
#include "playfield/bumpers/BumperController.h"
#include "playfield/sockets/SlotServices.h"
#include "playfield/spouts/FaucetBase.h"
#include "stages/wheel/WheelSystemDragInputManager.h"
#include "stages/wheel/WheelSystemInputHandler.h"
#include "tests/stages_wheel_input/WheelInputFixture.h"
#include "tests/support/AllocationCounter.h"

using namespace Kaltro::Tallix::WheelSystem;

namespace {

// Drives the tap handler with pointer presses, direct taps and automatic taps, and checks the
// speed multiplier, the tap count and the events that come out. The fixture puts a drag manager
// and a tap handler on one object and initialises the drag manager first, because the handler is
// given it. Both events are recorded in vectors that the tests read. Presses take effect as frames
// run, while DoTap acts at once. The derived spout fixture replaces the empty map provider with a
// real level manager and follows the multiplier from a tap to the spouts of the loaded map.
class WheelTapTest : public WheelInputFixture {
protected:
    // The UI query always says no, so no press is taken for one on the interface. The level
    // provider returns null, so the plain tap tests run without a map.
    void SetUp() override {
        WheelInputFixture::SetUp();
        Platform::SceneObject* object = Platform::SceneObject::Create("WheelInput");
        drag = object->AddComponent<WheelSystemDragInputManager>();
        taps = object->AddComponent<WheelSystemInputHandler>();
        drag->pointerOverUiQuery = [] { return false; };
        drag->Initialize();
        taps->Initialize(drag);
        taps->currentLevelProvider = [] { return static_cast<Level*>(nullptr); };
        taps->OnTappedSpeedChange.Subscribe([this](float m) { speeds.push_back(m); });
        taps->OnTapped.Subscribe([this](int n) { tapCounts.push_back(n); });
    }
    // Press and release each get a frame of their own, so one call lasts two frames. That matters
    // where automatic taps run alongside.
    void TapPointer() {
        Press({270.f, 480.f});
        Frames(1);
        Release({270.f, 480.f});
        Frames(1);
    }

    WheelSystemDragInputManager* drag = nullptr;
    WheelSystemInputHandler* taps = nullptr;
    std::vector<float> speeds;
    std::vector<int> tapCounts;
};

TEST_F(WheelTapTest, EachTapAddsTheTapPowerUpToTheMaximum) {
    // Each tap adds 0.2 to a start of 1: 5 taps give exactly the maximum of 2, and 8 taps, which
    // would make 2.6, stay at 2.
    const struct {
        int taps;
        float multiplier;
    } cases[] = {{1, 1.2f}, {2, 1.4f}, {5, 2.f}, {8, 2.f}};
    for (const auto& c : cases) {
        taps->SetCurrentSpeedAdjust(1.f);
        for (int i = 0; i < c.taps; ++i) taps->DoTap();
        EXPECT_NEAR(taps->CurrentSpeedAdjust(), c.multiplier, 1e-5f) << c.taps << " taps";
    }
    // 1 + 2 + 5 + 8 taps, as only the multiplier is set back between cases. The 16 speed events
    // show that taps at the maximum still report and that setting the multiplier by hand does not.
    EXPECT_EQ(taps->TotalTapCountInSession, 16);
    ASSERT_EQ(tapCounts.size(), 16u);
    EXPECT_EQ(tapCounts.back(), 16);
    EXPECT_EQ(speeds.size(), 16u) << "every tap raises the speed change";

    // A configured maximum below 1 reads as 1: taps change nothing and nothing crosses.
    configs.WheelSystemTapMaxMultiplier = 0.5f;
    // The maximum was changed after Initialize and must count at once: the multiplier stood at 2
    // and reads 1 after this tap.
    taps->DoTap();
    EXPECT_FLOAT_EQ(taps->CurrentSpeedAdjust(), 1.f);
    taps->SetCurrentSpeedAdjust(-3.f);
    EXPECT_FLOAT_EQ(taps->CurrentSpeedAdjust(), 1.f);
}

TEST_F(WheelTapTest, TheMultiplierHoldsForAThirdOfASecondThenFallsByOnePerSecondToOne) {
    taps->DoTap();
    // Drops the record of the tap itself, so what is recorded from here on comes from the decay.
    speeds.clear();
    Seconds(0.25f);
    EXPECT_NEAR(taps->CurrentSpeedAdjust(), 1.2f, 1e-5f) << "held after the tap";
    EXPECT_TRUE(speeds.empty());
    // 0.4 s after the tap, less the 0.3 s hold, leaves 0.1 s of decay: 1.2 - 0.1 = 1.1.
    Seconds(0.15f); // about 0.1 s of decay
    EXPECT_NEAR(taps->CurrentSpeedAdjust(), 1.1f, 0.03f);
    EXPECT_FALSE(speeds.empty()) << "every decay step is reported";
    // After 0.6 s the decay has had 0.3 s, more than the 0.2 there was to lose, so the multiplier
    // must stop at 1 and not pass it.
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(taps->CurrentSpeedAdjust(), 1.f);
    EXPECT_FLOAT_EQ(speeds.back(), 1.f);
    const size_t settled = speeds.size();
    Seconds(1.f);
    EXPECT_EQ(speeds.size(), settled) << "nothing is raised at rest";
}

TEST_F(WheelTapTest, AutoTappingTapsEveryIntervalReachesTheMaximumAndIgnoresPresses) {
    std::vector<bool> statuses;
    taps->OnAutoTapStatusChange.Subscribe([&statuses](bool on) { statuses.push_back(on); });
    taps->IsActive = true;
    taps->ActivateAutoTapping();
    // At 60 frames a second the 0.2 s interval is 12 frames: 11 stay short of it and 13 are past
    // it.
    Frames(11);
    EXPECT_EQ(taps->TotalTapCountInSession, 0) << "the first automatic tap comes one interval later";
    Frames(2);
    EXPECT_EQ(taps->TotalTapCountInSession, 1);
    // About 1.1 s in all, enough for five automatic taps: 1 + 5 x 0.2 = 2.
    Seconds(0.9f);
    EXPECT_NEAR(taps->CurrentSpeedAdjust(), 2.f, 1e-5f);
    const int beforePress = taps->TotalTapCountInSession;
    // An automatic tap may fall within the two frames of this press, hence the allowance of one
    // below.
    TapPointer();
    EXPECT_LE(taps->TotalTapCountInSession, beforePress + 1) << "presses do not tap while auto-tapping";
    // A tap every 0.2 s restarts the 0.3 s hold before it can run out.
    Seconds(2.f);
    EXPECT_NEAR(taps->CurrentSpeedAdjust(), 2.f, 1e-5f) << "the decay never starts";
    EXPECT_NEAR(taps->TotalTapCountInSession, 15, 1) << "one tap every 0.2 s over 3.15 s";

    taps->StopAutoTapping();
    Seconds(2.f);
    EXPECT_FLOAT_EQ(taps->CurrentSpeedAdjust(), 1.f);
    EXPECT_EQ(statuses, (std::vector<bool>{true, false}));
}

TEST_F(WheelTapTest, APressTapsOnlyInTheActiveStageOrWhereTappingOutsideIsAllowed) {
    // Either condition is enough for a press to count, and both together still give one tap, not
    // two.
    const struct {
        bool active;
        bool allowOutside;
        int taps;
    } cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 1}, {true, true, 1}};
    for (const auto& c : cases) {
        taps->IsActive = c.active;
        configs.WheelSystemAllowTapAtNumboStage = c.allowOutside;
        const int before = taps->TotalTapCountInSession;
        TapPointer();
        EXPECT_EQ(taps->TotalTapCountInSession - before, c.taps) << c.active << c.allowOutside;
    }
    // Before it is initialised nothing runs.
    Platform::SceneObject* other = Platform::SceneObject::Create("Other");
    // Active but without Initialize, so the press must leave its count at 0.
    auto* idle = other->AddComponent<WheelSystemInputHandler>();
    idle->IsActive = true;
    TapPointer();
    EXPECT_EQ(idle->TotalTapCountInSession, 0);
}

TEST_F(WheelTapTest, APressThatPicksUpAWheelIsNoTapAPressOnAnEmptyOrLockedSlotIs) {
    BuildGrid(2, 1);
    Place(2, 0, 0);
    Frames(1);
    drag->SetActiveState(true);
    taps->IsActive = true;

    Press(ScreenOfCell(0, 0));
    Frames(1);
    EXPECT_TRUE(drag->IsDragging());
    EXPECT_EQ(taps->TotalTapCountInSession, 0);
    Release(ScreenOfCell(0, 0));
    Frames(2);
    EXPECT_FALSE(drag->IsDragging());

    TapPointer(); // between the two cells: no slot under the pointer
    // An empty slot has nothing to pick up, so this press counts; with the one between the cells
    // that makes 2.
    Press(ScreenOfCell(1, 0));
    Frames(1);
    Release(ScreenOfCell(1, 0));
    Frames(1);
    EXPECT_EQ(taps->TotalTapCountInSession, 2);

    Slot(0, 0)->SetDragDisabledState(true);
    Press(ScreenOfCell(0, 0));
    Frames(1);
    EXPECT_FALSE(drag->IsDragging()) << "a disabled slot starts no drag";
    Release(ScreenOfCell(0, 0));
    Frames(1);
    EXPECT_EQ(taps->TotalTapCountInSession, 3) << "and the press counts as a tap";
}

// The game's real maps through the scene's gameplay services: the handler feeds the spouts of
// whatever map is current.
class QuietSlotServices : public SlotServices {
public:
    // Answers no within the call itself, so nothing waits for an ad; an empty completion is
    // allowed.
    void ShowRewarded(std::string_view, std::function<void(bool)> completion) override {
        if (completion) completion(false);
    }
    bool IsRewardedAdsReady() override { return false; }
    void RequestShopClick() override {}
    void ButtonTapped(std::string_view) override {}
    bool IsPointerOverUIObject() override { return false; }
    void PlaySound(std::string_view) override {}
    void DoHaptic(Platform::HapticPreset) override {}
    float SoftCurrencyMultiplierForLevel() override { return 1.f; }
    float GoldCurrencyMultiplierForLevel() override { return 1.f; }
    PlayerWallet* MoneyWallet() override { return nullptr; }
    PlayerWallet* GoldWallet() override { return nullptr; }
};

class WheelTapSpoutsTest : public WheelTapTest {
protected:
    // The slot services are in place before the gameplay objects are made, and the controller gets
    // its level manager and services before Initialize. The provider asks the level manager on
    // each call, so the handler sees the new map after a change.
    void SetUp() override {
        WheelTapTest::SetUp();
        configs.FaucetProbabilityOfGoldOreDrop = 0.f;
        SlotServices::Instance = &slots;
        auto* root = Platform::SceneObject::Create("Gameplay");
        levels = root->AddComponent<LevelManager>();
        services = root->AddComponent<SceneGameplayServices>();
        services->bumperTemplate = BumperController::CreateTemplate();
        controller = root->AddComponent<GameplayController>();
        controller->levelManager = levels;
        controller->services = services;
        controller->Initialize();
        taps->currentLevelProvider = [this] { return levels->CurrentLevelInstanceAsLevel; };
    }
    // The scene is cleared while the slot services are still set, so objects that use them on
    // their way out find them. The pointer is then reset, because the services are a member of
    // this fixture and end with it.
    void TearDown() override {
        Platform::Scene::Clear(true);
        SlotServices::Instance = nullptr;
        WheelTapTest::TearDown();
    }
    void Play(int mapIndex) {
        controller->PrepareGameplay(mapIndex, false);
        controller->StartGameplay();
    }
    // Reads the current map afresh on each call. Without a map the list is empty, and spout points
    // without an object or a FaucetBase are left out.
    std::vector<FaucetBase*> Spouts() const {
        std::vector<FaucetBase*> out;
        Level* level = levels->CurrentLevelInstanceAsLevel;
        if (level == nullptr) return out;
        for (const SpoutPoint& s : level->Spouts())
            if (Platform::SceneObject* o = level->SpoutObject(s.Index))
                if (auto* f = o->GetComponent<FaucetBase>()) out.push_back(f);
        return out;
    }

    QuietSlotServices slots;
    LevelManager* levels = nullptr;
    SceneGameplayServices* services = nullptr;
    GameplayController* controller = nullptr;
};

TEST_F(WheelTapSpoutsTest, TheCurrentMapsSpoutsTakeTheMultiplierEveryFrameAndFallBackWithIt) {
    Play(0);
    Frames(1);
    std::vector<FaucetBase*> one = Spouts();
    ASSERT_EQ(one.size(), 1u);
    taps->DoTap();
    // The tap changes the handler's multiplier at once; the spouts get it when the frame runs.
    Frames(1);
    EXPECT_NEAR(one[0]->TapSpeedUpMultiplier, 1.2f, 1e-5f);
    Seconds(1.f);
    EXPECT_FLOAT_EQ(one[0]->TapSpeedUpMultiplier, 1.f);

    // The next map's spouts are found anew.
    controller->UnloadGameplay();
    Frames(2);
    Play(1);
    Frames(1);
    std::vector<FaucetBase*> two = Spouts();
    ASSERT_EQ(two.size(), 2u);
    // The multiplier had fallen back to 1, so two taps give 1 + 2 x 0.2 = 1.4 on both spouts.
    taps->DoTap();
    taps->DoTap();
    Frames(1);
    for (FaucetBase* f : two) EXPECT_NEAR(f->TapSpeedUpMultiplier, 1.4f, 1e-5f);

    // Steady frames (taps held at the maximum by auto-tapping) allocate nothing.
    taps->ActivateAutoTapping();
    // From 1.4, three automatic taps reach 2 in about 0.6 s, so the multiplier is steady before
    // the counting starts.
    Seconds(1.f);
    taps->OnTappedSpeedChange.Clear(); // the test's own records grow
    taps->OnTapped.Clear();
    AllocationCounter::Start();
    // Sixty frames hold about five automatic taps, so tapping is covered by the count as well as
    // feeding the spouts.
    Frames(60);
    EXPECT_EQ(AllocationCounter::Stop(), 0);
    for (FaucetBase* f : two) EXPECT_NEAR(f->TapSpeedUpMultiplier, 2.f, 1e-5f);
}

} // namespace
