// The power sources of a real five-row wheel grid: the default states, multipliers and labels;
// power climbing from the bottom row (a gap or a lifted first wheel cuts the rows above and
// hides their pipes); the pulse of a full, turning, acquired row; the rewarded opening through
// the marketing facade (saved "110#0_2", the tap reported, a refused or late advertisement
// changing nothing); the saved text read back, damaged entries dropped; the reset; the strap.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "marketing/Ads/AdsManager.h"
#include "marketing/MarketingConfigs.h"
#include "marketing/MarketingManager.h"
#include "marketing/Utilities/LogLevel.h"
#include "marketing/Utilities/SDKLog.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextLabel3D.h"
#include "stages/wheel/WheelPowerSourceManager.h"
#include "tests/stages_wheel_input/WheelInputFixture.h"
#include "tests/stages_wheel_input/WheelRewardedFixture.h"
#include "tests/support/MarketingTestState.h"

#include "marketing/dummy/RewardedDummyPanel.h"

using namespace Kaltro::Tallix::WheelSystem;
using Platform::SettingsStore;
using Status = WheelPowerSource::Status;
namespace Marketing = KaltroGames::Marketing;

namespace {

bool Shown(const Platform::Component* c) { return c != nullptr && c->Object().ActiveInHierarchy(); }

class WheelPowerSourceTest : public WheelInputFixture {
protected:
    void SetUp() override {
        WheelInputFixture::SetUp();
        BuildGrid(3, 5);
    }
    // The sources to the grid's left, as the stage stands them.
    WheelPowerSourceManager* BuildSources() {
        Platform::SceneObject* object = Platform::SceneObject::Create("WheelPowerSources");
        object->GetTransform().SetPosition({-4.5f, 0.f, 0.f});
        sources = object->AddComponent<WheelPowerSourceManager>();
        sources->wheelSlotManager = Platform::Ref<WheelSlotManager>(grid);
        sources->Initialize();
        sources->SetActiveState(true);
        return sources;
    }
    WheelPowerSource& Source(int row) const { return *sources->GetPowerSource(row); }
    bool PipeShown(int index) const { return sources->WheelPowerSourcePipes[index]->ActiveSelf(); }
    void FillRow(int row, int level = 1) {
        for (int x = 0; x < grid->xCount; ++x) Place(level, x, row);
    }
    static std::string Saved() { return SettingsStore::GetString(WheelPowerSourceDataManager::SaveKey, "<none>"); }

    WheelPowerSourceManager* sources = nullptr;
};

TEST_F(WheelPowerSourceTest, TheDefaultsOpenTheBottomRowAndMultiplyRowsByOnePointOneUpToOnePointFive) {
    BuildSources();
    ASSERT_EQ(sources->PowerSourceCount(), 5);
    ASSERT_EQ(sources->WheelPowerSourcePipes.size(), 4u);
    const float multipliers[] = {1.1f, 1.2f, 1.3f, 1.4f, 1.5f};
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        WheelPowerSource& s = Source(r);
        EXPECT_TRUE(s.IsInitialized);
        EXPECT_NEAR(s.Multiplier, multipliers[r], 1e-5f);
        EXPECT_EQ(s.WheelSlotController.Get(), Slot(0, r));
        EXPECT_NEAR(s.GetTransform().Position().y, (r + 0.5f) * Cell, 1e-4f);
        EXPECT_EQ(s.CurrentStatus, r == 0 ? Status::Acquired : Status::Watchable);
        EXPECT_EQ(Shown(s.rewardedDisplayTf.Get()), r != 0);
        EXPECT_EQ(Shown(s.freeLabel.Get()), r != 0);
        EXPECT_EQ(Shown(s.levelLabel.Get()), r == 0);
        EXPECT_FALSE(Shown(s.levelActiveLabel.Get()));
        EXPECT_FALSE(s.CanTurn) << "an empty grid has no power";
        // The strap reaches from the source to the row's first cell.
        ASSERT_NE(s.Strap(), nullptr);
        EXPECT_NEAR(s.Strap()->GetTransform().Position().x, Slot(0, r)->GetTransform().Position().x, 1e-4f);
    }
    EXPECT_EQ(Source(0).levelLabel->GetText(), "x1.1");
    EXPECT_EQ(WheelPowerSource::MultiplierText(1.1f), "x1.1");
    EXPECT_EQ(WheelPowerSource::MultiplierText(2.f), "x2");
    EXPECT_EQ(Saved(), "<none>") << "the configured states are not written";
    // Pipe r sits between sources r and r + 1, one unit towards the camera, at scale 1.5.
    const Platform::Vector3 pipe = sources->WheelPowerSourcePipes[1]->GetTransform().Position();
    EXPECT_NEAR(pipe.y, 2.f * Cell, 1e-4f);
    EXPECT_NEAR(pipe.z, -1.f, 1e-4f);
    EXPECT_NEAR(sources->WheelPowerSourcePipes[1]->GetTransform().LocalScale().x, 1.5f, 1e-5f);
}

TEST_F(WheelPowerSourceTest, PowerClimbsFromTheBottomAndAGapOrALiftedFirstWheelCutsTheRowsAbove) {
    BuildSources();
    for (int r : {0, 2, 3, 4}) Place(1, 0, r);
    Frames(1);
    const bool canTurn[] = {true, false, false, false, false};
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(Source(r).CanTurn, canTurn[r]);
        EXPECT_EQ(Slot(0, r)->IsTurnBlocked, !canTurn[r]);
        if (r >= 1) {
            EXPECT_FALSE(PipeShown(r - 1));
        }
    }
    EXPECT_FALSE(Slot(0, 2)->IsTurning) << "a blocked first cell stops its row";

    Place(1, 0, 1);
    Frames(1);
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        EXPECT_TRUE(Source(r).CanTurn);
        EXPECT_TRUE(Slot(0, r)->IsTurning);
        if (r >= 1) {
            EXPECT_TRUE(PipeShown(r - 1));
        }
    }

    // Lifting the bottom row's first wheel takes the power from every row until it is back.
    Slot(0, 0)->OnDragStart();
    for (int r = 0; r < 5; ++r) EXPECT_FALSE(Source(r).CanTurn) << r;
    EXPECT_FALSE(PipeShown(0));
    Slot(0, 0)->OnDragEnd(nullptr);
    Frames(1);
    for (int r = 0; r < 5; ++r) EXPECT_TRUE(Source(r).CanTurn) << r;
}

TEST_F(WheelPowerSourceTest, AFullTurningAcquiredRowPulsesAndShowsItsActiveLabelAWatchableOneNever) {
    BuildSources();
    FillRow(0);
    FillRow(1);
    Frames(1);
    WheelPowerSource& bottom = Source(0);
    EXPECT_TRUE(bottom.IsFullCombo);
    EXPECT_TRUE(bottom.IsPowerSupplyling);
    EXPECT_TRUE(bottom.IsPulsing());
    EXPECT_TRUE(Shown(bottom.levelActiveLabel.Get()));
    EXPECT_FALSE(Shown(bottom.levelLabel.Get()));
    Frames(10);
    EXPECT_GT(bottom.powerSourceModel->GetTransform().LocalScale().x, 1.f) << "the model pulses";

    WheelPowerSource& watchable = Source(1);
    EXPECT_TRUE(watchable.CanTurn);
    EXPECT_TRUE(watchable.IsFullCombo);
    EXPECT_FALSE(watchable.IsPowerSupplyling) << "a source still to be opened never pulses";
    EXPECT_FALSE(watchable.IsPulsing());

    // A gap ends the pulse and the model is back at scale 1.
    Slot(2, 0)->DestroyActiveWheelItem();
    grid->CheckRowCombo(0);
    EXPECT_FALSE(bottom.IsPowerSupplyling);
    EXPECT_FALSE(bottom.IsPulsing());
    EXPECT_NEAR(bottom.powerSourceModel->GetTransform().LocalScale().x, 1.f, 1e-6f);
    EXPECT_TRUE(Shown(bottom.levelLabel.Get()));
    EXPECT_FALSE(Shown(bottom.levelActiveLabel.Get()));
}

// Saved texts: the acquired rows come back; damaged entries are dropped with an error line and
// the rest kept; anything but version 110 with a list leaves the configured states.
TEST_F(WheelPowerSourceTest, TheSavedTextOpensItsRowsAndDamagedEntriesAreDropped) {
    struct Case {
        const char* text;
        bool acquired[5];
        bool errors;
    };
    const Case cases[] = {
        {"110#0_2", {true, false, true, false, false}, false},
        {"110#3", {true, false, false, true, false}, false},
        {"110#", {true, false, false, false, false}, false},
        {"", {true, false, false, false, false}, false},
        {"111#1_2", {true, false, false, false, false}, true},
        {"#1", {true, false, false, false, false}, true},
        {"110#1_x_9_-1_4", {true, true, false, false, true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SettingsStore::SetString(WheelPowerSourceDataManager::SaveKey, c.text);
        Platform::LogCapture log;
        WheelPowerSourceDataManager data(5);
        (void)data.LoadAcquiredData();
        EXPECT_EQ(log.Count(Platform::LogLevel::Error) > 0, c.errors);
        WheelPowerSourceManager* manager = BuildSources();
        for (int r = 0; r < 5; ++r)
            EXPECT_EQ(Source(r).CurrentStatus == Status::Acquired, c.acquired[r]) << "row " << r;
        // Read again, a reset clears the text and gives the configured states back.
        manager->UnloadLevel();
        EXPECT_EQ(Saved(), "");
        for (int r = 0; r < 5; ++r) EXPECT_EQ(Source(r).CurrentStatus == Status::Acquired, r == 0) << r;
        manager->Object().Destroy();
        Frames(1);
    }
}

TEST_F(WheelPowerSourceTest, TheStrapRunsWhileItsRowTurnsWrapsAtTenAndStopsWithTheRow) {
    BuildSources();
    Place(1, 0, 0);
    Frames(1);
    WheelPowerSource& s = Source(0);
    ASSERT_TRUE(s.CanTurn);
    ASSERT_NE(s.StrapMaterial(), nullptr);
    const float before = s.materialMainTextureYOffset;
    Frames(60);
    EXPECT_NEAR(s.materialMainTextureYOffset - before, 3.5f, 0.1f) << "3.5 units a second";
    EXPECT_NEAR(s.StrapMaterial()->GetFloat(WheelPowerSource::MainTexOffsetYProperty), -s.materialMainTextureYOffset,
                1e-5f);
    Frames(120); // 10.5 units in all: wrapped
    EXPECT_GE(s.materialMainTextureYOffset, 0.f);
    EXPECT_LE(s.materialMainTextureYOffset, 10.f);
    EXPECT_NEAR(s.materialMainTextureYOffset, 0.5f, 0.15f);
    Slot(0, 0)->OnDragStart();
    const float stopped = s.materialMainTextureYOffset;
    Frames(30);
    EXPECT_FLOAT_EQ(s.materialMainTextureYOffset, stopped);
}

// The rewarded opening through the marketing facade on its test platform.
class WheelPowerSourceRewardedTest : public WheelRewardedFixture<WheelPowerSourceTest> {
protected:
    void SetUp() override {
        WheelRewardedFixture::SetUp();
        Frames(1);
        BuildSources();
    }
};

TEST_F(WheelPowerSourceRewardedTest, AWatchedAdvertisementOpensTheSourceSavesAndReportsTheTap) {
    FillRow(0);
    FillRow(1);
    FillRow(2);
    Frames(1);
    int raised = 0;
    Source(2).OnStatusChangedToAcquired.Subscribe([&raised] { ++raised; });
    ASSERT_TRUE(Ads().IsRewardedAdsReady());
    EXPECT_EQ(Source(2).rewardedDisplayTf->GetColor().a, 1.f) << "bright while an advertisement is ready";

    Platform::LogCapture log;
    Source(2).RequestUnlock();
    EXPECT_TRUE(log.Contains("button_tapped"));
    EXPECT_TRUE(log.Contains("WheelSystemPowerSourceUnlock"));
    Answer(true);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Source(2).CurrentStatus, Status::Acquired);
    EXPECT_EQ(Saved(), "110#0_2");
    EXPECT_FALSE(Shown(Source(2).rewardedDisplayTf.Get()));
    EXPECT_TRUE(Source(2).IsPowerSupplyling) << "the rule ran after the opening";
    // An acquired source asks for nothing more.
    log.Clear();
    Source(2).RequestUnlock();
    EXPECT_FALSE(log.Contains("button_tapped"));
}

TEST_F(WheelPowerSourceRewardedTest, ARefusedOrClosedAdvertisementChangesNothingButTheTapIsReported) {
    Platform::LogCapture log;
    Source(1).RequestUnlock();
    Answer(false);
    EXPECT_EQ(Source(1).CurrentStatus, Status::Watchable);
    EXPECT_TRUE(log.Contains("WheelSystemPowerSourceUnlock"));

    Ads().SetRewardedAdsSuspended(true);
    Frames(2); // the readiness is refreshed in the frame, the sign in the next
    EXPECT_NEAR(Source(1).rewardedDisplayTf->GetColor().a, 0.4f, 1e-6f) << "dimmed without an advertisement";
    log.Clear();
    Source(1).RequestUnlock(); // refused at once
    EXPECT_TRUE(log.Contains("WheelSystemPowerSourceUnlock"));
    EXPECT_EQ(Source(1).CurrentStatus, Status::Watchable);
    EXPECT_EQ(Saved(), "<none>");
}

TEST_F(WheelPowerSourceRewardedTest, AnAdvertisementThatEndsAfterItsSourceIsGoneDoesNothing) {
    Source(3).RequestUnlock();
    sources->Object().Destroy();
    Frames(1);
    Answer(true);
    EXPECT_EQ(Saved(), "<none>");
}

// A press on the source's collider (the pointer-down callback) asks for the advertisement.
TEST_F(WheelPowerSourceRewardedTest, APressOnALockedSourceAsksForTheAdvertisement) {
    Platform::Physics::SyncTransforms();
    Platform::LogCapture log;
    Press(ScreenOf(Source(1).GetTransform().Position()));
    Frames(1);
    Release(ScreenOf(Source(1).GetTransform().Position()));
    Frames(1);
    EXPECT_TRUE(log.Contains("WheelSystemPowerSourceUnlock"));
    Answer(true);
    EXPECT_EQ(Source(1).CurrentStatus, Status::Acquired);
    EXPECT_EQ(Saved(), "110#0_1");
}

} // namespace
