// Gift boxes: hits needed by broken count, one count per ball per 0.1 s, the last ball held
// safely, taps, the generator's timing and placement, rewards, the socket bumper and the
// stored broken count.
#include <limits>
#include <vector>

#include "FieldObjectFixture.h"
#include "core/constants/PlayerPrefKeys.h"
#include "platform/physics/SphereCollider.h"
#include "playfield/balls/NumboLinks.h"
#include "playfield/field/GiftBoxGenerator.h"
#include "playfield/field/SafePositionFinder.h"

using namespace Platform;

namespace {

// The default of -99 tells a count that was never stored from a stored 0.
int Stored() { return SettingsStore::GetInt(PlayerPrefKeys::GiftBoxSaveData, -99); }

class GiftBoxTest : public FieldObjectTest {
protected:
    void SetUp() override {
        FieldObjectTest::SetUp();
        _configs.GiftBoxCollisionCount = {3, 5, 8};
        _configs.GiftBoxSpawnFirstTime = 20.f;
        _configs.GiftBoxSpawnTime = 45.f;
        SceneObject* host = SceneObject::Create("Gameplay");
        _finder = host->AddComponent<SafePositionFinder>();
        _finder->Initialize();
        // Centre (0, 20) and size 10 by 10 allow x from -5 to 5 and y from 15 to 25, well away
        // from sockets at y = 0 and from the spare balls made at x = 30.
        _finder->UpdateSafeZone({0.f, 20.f}, {10.f, 10.f});
        _generator = host->AddComponent<GiftBoxGenerator>();
        _generator->OnGiveReward.Subscribe([this] { ++_rewards; });
    }
    // Without sockets the boxes go to free points from the finder. The generator gets its finder
    // first, then the map's sockets, and is switched on last.
    void Start(SlotManagerBase* sockets = nullptr) {
        _generator->Initialize(_finder);
        _generator->Prepare(sockets, true);
        _generator->SetActiveState(true);
    }
    // Reads null once the box is gone, so tests fetch it again after each countdown.
    GiftBoxController* Box() const { return _generator->ActiveGiftBoxController.Get(); }
    // Boxes still in the scene under the generator.
    int BoxesStanding() const {
        // Searches the scene instead of asking the generator, so a box it no longer points to
        // would still be counted. A box already marked destroyed is left out even if its removal
        // is still pending.
        std::vector<GiftBoxController*> boxes;
        _generator->Object().GetComponentsInChildren(boxes, true);
        int n = 0;
        for (GiftBoxController* b : boxes)
            if (!b->Object().IsDestroyed()) ++n;
        return n;
    }
    // Hits from fresh balls until the box breaks (each ball counts at once).
    void Break(GiftBoxController& box) {
        while (!box.IsBroken()) NumboLinks::HitGiftBox(box.Object(), *MakeBall({30.f, 0.f, 0.f}));
    }
    // The generator's countdown to its next box, run out in one frame.
    void RunCountdown() { Advance(static_cast<double>(_generator->SpawnTime) + 0.01); }

    SafePositionFinder* _finder = nullptr;
    GiftBoxGenerator* _generator = nullptr;
    int _rewards = 0;
};

TEST_F(GiftBoxTest, HitsComeFromTheTableByBrokenCountAndAreNeverFewerThanOne) {
    struct Case {
        std::vector<int> Table;
        int Broken;
        int Hits;
    };
    // Past its end a table grows by its last difference: for {3, 5, 8} that is 3, so count 4, two
    // places beyond the last entry, gives 8 + 2 * 3 = 14. For {4, 2} the difference is -2, and
    // count 5 gives 2 - 4 * 2 = -6, raised to 1.
    const Case cases[] = {
        {{3, 5, 8}, 0, 3}, {{3, 5, 8}, 2, 8}, {{3, 5, 8}, 4, 14}, // continued by its last step
        {{}, 0, 1},                                              // the built-in default has no table
        {{0}, 0, 1},      {{4, 2}, 5, 1},                        // 0 or a fall below 1: one hit
    };
    for (const Case& c : cases) {
        _configs.GiftBoxCollisionCount = c.Table;
        EXPECT_EQ(GiftBoxController::HitsFor(c.Broken), c.Hits) << c.Broken;
    }
}

TEST_F(GiftBoxTest, TheThirdBoxOfAMapNeedsEntryTwoAndTheLabelCountsDown) {
    Start();
    // The stored count is 0, 1 and 2 as the three boxes appear, which picks the entries in turn.
    // The label is checked after a single hit, and Break then delivers the remaining ones.
    for (int expected : {3, 5, 8}) {
        RunCountdown();
        GiftBoxController* box = Box();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Amount, expected);
        EXPECT_EQ(box->amountText->GetText(), std::to_string(expected));
        NumboLinks::HitGiftBox(box->Object(), *MakeBall({30.f, 0.f, 0.f}));
        EXPECT_EQ(box->amountText->GetText(), std::to_string(expected - 1));
        Break(*box);
        // Lets the broken box leave the scene before the next countdown is read and run.
        Frames(1);
    }
    EXPECT_EQ(Stored(), 3);
    EXPECT_EQ(_rewards, 3);
}

TEST_F(GiftBoxTest, OneBallCountsOncePerTenthOfASecondAnotherAtOnce) {
    // A hundred hits keep the box standing through the whole test.
    _configs.GiftBoxCollisionCount = {100};
    Start();
    GiftBoxController* box = _generator->SpawnGiftBoxController({0.f, 20.f, 0.f}, false);
    NumboControllerBase* resting = MakeBall({0.f, 22.f, 0.f});
    NumboControllerBase* other = MakeBall({1.f, 22.f, 0.f});
    for (int i = 0; i < 5; ++i) NumboLinks::HitGiftBox(box->Object(), *resting); // touching again and again
    EXPECT_EQ(box->Amount, 99);
    NumboLinks::HitGiftBox(box->Object(), *other);
    EXPECT_EQ(box->Amount, 98) << "a different ball counts at once";
    // Only the latest ball is remembered, so a hit by the other one ends the pause for this one
    // although no time has passed.
    NumboLinks::HitGiftBox(box->Object(), *resting);
    EXPECT_EQ(box->Amount, 97) << "and so does the first one again after it";
    Frames(5, 0.018); // 0.09 s: still within the pause
    NumboLinks::HitGiftBox(box->Object(), *resting);
    EXPECT_EQ(box->Amount, 97);
    // Brings the time since the last counted hit to 0.09 + 0.02 = 0.11 s. The ignored hit at 0.09
    // s must not restart the pause, or this one would come just 0.02 s after it and be ignored
    // too.
    Frames(1, 0.02);
    NumboLinks::HitGiftBox(box->Object(), *resting);
    EXPECT_EQ(box->Amount, 96) << "once more after 0.1 s";
}

TEST_F(GiftBoxTest, TheLastBallIsForgottenWhenItGoesSoANewBallCountsAtOnce) {
    _configs.GiftBoxCollisionCount = {100};
    Start();
    GiftBoxController* box = _generator->SpawnGiftBoxController({0.f, 20.f, 0.f}, false);
    NumboControllerBase* first = MakeBall({0.f, 22.f, 0.f});
    NumboLinks::HitGiftBox(box->Object(), *first);
    first->Object().Destroy();
    // Completes the deferred destruction without running a frame, so game time stands still. The
    // next ball can then count only because the box has forgotten the first, not because the pause
    // ran out; a bare address could match a new ball in the same memory.
    Scene::EndOfFrame();
    EXPECT_EQ(box->LastNumbo.Get(), nullptr);
    NumboControllerBase* next = MakeBall({0.f, 22.f, 0.f}); // may sit where the first one was
    NumboLinks::HitGiftBox(box->Object(), *next);
    EXPECT_EQ(box->Amount, 98);
    EXPECT_EQ(box->LastNumbo.Get(), next);
}

TEST_F(GiftBoxTest, ATapCountsOnlyWhenSwitchedOn) {
    Start();
    GiftBoxController* box = _generator->SpawnGiftBoxController({0.f, 20.f, 0.f}, false);
    box->OnTapDown(PointerTap{});
    EXPECT_EQ(box->Amount, 3);
    // Switched on after the box was made: the setting is read at each tap.
    _configs.GiftBoxTakeDamageByClick = true;
    box->OnTapDown(PointerTap{});
    EXPECT_EQ(box->Amount, 2);
}

TEST_F(GiftBoxTest, BoxesComeAfterTheFirstTimeThenAfterEachBreakOnlyWhileNoneStands) {
    Start();
    // Stops just short of the first time of 20 s; the next 0.2 s carries the clock past it to 20.1
    // s.
    Advance(19.9);
    EXPECT_EQ(Box(), nullptr);
    Advance(0.2);
    GiftBoxController* box = Box();
    ASSERT_NE(box, nullptr);
    const Vector3 p = box->GetTransform().Position();
    EXPECT_GE(p.x, -5.f);
    EXPECT_LE(p.x, 5.f);
    EXPECT_GE(p.y, 15.f);
    EXPECT_LE(p.y, 25.f);
    EXPECT_EQ(p.z, 0.f);
    // More than two full countdowns of 45 s, so a second box would have shown up if the standing
    // one did not hold the clock.
    Advance(100.0);
    EXPECT_EQ(Box(), box) << "one box at a time";
    EXPECT_FLOAT_EQ(_generator->SpawnTime, 45.f) << "no counting while a box stands";
    Break(*box);
    EXPECT_EQ(_rewards, 1);
    // The countdown starts at its full 45 s after the break: nothing at 44 s, a box by 45.1 s.
    Advance(44.0);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(BoxesStanding(), 0);
    Advance(1.1);
    EXPECT_NE(Box(), nullptr);

    // Switching the generator off leaves the standing box in place, and it can still be broken.
    _generator->SetActiveState(false);
    Break(*Box());
    Advance(100.0);
    EXPECT_EQ(Box(), nullptr) << "an inactive generator places nothing";
}

TEST_F(GiftBoxTest, AnEmptyTableStillLetsEveryBoxBreakSoLaterBoxesCome) {
    _configs.GiftBoxCollisionCount = {};
    Start();
    for (int i = 0; i < 3; ++i) {
        RunCountdown();
        GiftBoxController* box = Box();
        ASSERT_NE(box, nullptr) << i;
        // One hit is enough at broken counts 0, 1 and 2 alike, since an empty table gives 1 for
        // each.
        NumboLinks::HitGiftBox(box->Object(), *MakeBall({30.f, 0.f, 0.f}));
        EXPECT_TRUE(box->IsBroken());
        Frames(1);
    }
    EXPECT_EQ(_rewards, 3);
}

TEST_F(GiftBoxTest, ACrateOnTheFirstEmptySocketMeansNoBoxThisTime) {
    _configs.GiftBoxCanSpawnOnPin = true;
    MakeSockets(2);
    // Stands at the origin, the place of socket 0, on a layer the finder does not avoid unless its
    // caller names it.
    SceneObject* crate = SceneObject::Create("Crate");
    crate->SetLayer(TagsAndLayers::TNTLayerIndex());
    crate->AddComponent<SphereCollider>()->SetRadius(1.f);
    Start(_sockets);
    RunCountdown();
    // Socket 1 is empty as well, but it is not tried in place of the blocked one; the attempt is
    // given up until the next countdown.
    EXPECT_EQ(Box(), nullptr);
    EXPECT_NEAR(_generator->SpawnTime, 45.f, 0.05f) << "the countdown starts again";
    crate->Destroy();
    // The crate's collider has to be gone before the next attempt looks at the socket.
    Scene::EndOfFrame();
    RunCountdown();
    ASSERT_NE(Box(), nullptr);
    EXPECT_FLOAT_EQ(Box()->GetTransform().Position().x, 0.f) << "on the first empty socket";
    EXPECT_EQ(_generator->ChosenSlotIndex(), 0);
}

TEST_F(GiftBoxTest, ASocketBoxLeavesABumperButNeverReplacesThePlayersOne) {
    _configs.GiftBoxCanSpawnOnPin = true;
    _configs.GiftBoxSpawnNewBumperIfOnPin = true;
    _configs.GiftBoxMinLevelOnSpawnBumper = 2;
    _configs.GiftBoxMaxLevelOnSpawnBumper = 3;
    MakeSockets(3);
    Start(_sockets);
    RunCountdown();
    ASSERT_NE(Box(), nullptr);
    Break(*Box());
    // The bumper is in the socket as soon as the box breaks, with no frame in between.
    BumperController* left = Socket(0).ActiveBumperController.Get();
    ASSERT_NE(left, nullptr);
    EXPECT_GE(left->Level, 2);
    EXPECT_LE(left->Level, 3);
    EXPECT_EQ(_rewards, 0) << "the bumper is the reward";
    Frames(1);

    // Socket 0 now holds a bumper, so the next box takes socket 1.
    RunCountdown();
    ASSERT_EQ(_generator->ChosenSlotIndex(), 1);
    // Level 1 lies outside the configured 2 to 3, so a replacement would show in the level as well
    // as in the pointer.
    Socket(1).SpawnBumperController(MathOperationType::Addition, 1); // the player's drop meanwhile
    BumperController* players = Socket(1).ActiveBumperController.Get();
    Break(*Box());
    EXPECT_EQ(Socket(1).ActiveBumperController.Get(), players);
    EXPECT_EQ(players->Level, 1);
    EXPECT_EQ(_rewards, 1) << "the boost instead";
}

TEST_F(GiftBoxTest, NoEmptySocketSendsTheBoxToAFreePointWithItsBoostUnlessBumpersAreOn) {
    _configs.GiftBoxCanSpawnOnPin = true;
    MakeSockets(1);
    // Fills the map's single socket, so the box has to fall back to the finder's rectangle, whose
    // lowest y is 15.
    Socket(0).SpawnBumperController(MathOperationType::Addition, 1);
    Start(_sockets);
    RunCountdown();
    ASSERT_NE(Box(), nullptr);
    EXPECT_GT(Box()->GetTransform().Position().y, 14.f) << "in the safe rectangle, not on the socket";
    Break(*Box());
    EXPECT_EQ(_rewards, 1);
    Frames(1);
    // Read when a box breaks or appears, not at Start. This box stands on no socket and so leaves
    // no bumper, yet the setting alone withholds its boost.
    _configs.GiftBoxSpawnNewBumperIfOnPin = true;
    RunCountdown();
    Break(*Box());
    EXPECT_EQ(_rewards, 1) << "with bumpers on no box gives a boost";
}

TEST_F(GiftBoxTest, TheBrokenCountSaturatesReadsBadDataAsNoneAndUnloadStartsOver) {
    _configs.GiftBoxCollisionCount = {3}; // one entry: every box alike, however many were broken
    Start();
    // One more than the largest int would overflow, so the count has to stay where it is. The
    // one-entry table has no step to continue with, which keeps the box at 3 hits.
    SettingsStore::SetInt(PlayerPrefKeys::GiftBoxSaveData, std::numeric_limits<int>::max());
    GiftBoxController* box = _generator->SpawnGiftBoxController({0.f, 20.f, 0.f}, false);
    Break(*box);
    EXPECT_EQ(Stored(), std::numeric_limits<int>::max());
    Frames(1);

    SettingsStore::SetInt(PlayerPrefKeys::GiftBoxSaveData, -4);
    EXPECT_EQ(GiftBoxGenerator::GiftBoxSaveData(), 0);
    box = _generator->SpawnGiftBoxController({0.f, 20.f, 0.f}, false);
    EXPECT_EQ(box->Amount, 3);

    // A count other than 0 makes the reset by UnloadLevel visible. The box made above still
    // stands, so the unload also has to remove it without a reward.
    SettingsStore::SetInt(PlayerPrefKeys::GiftBoxSaveData, 2);
    _generator->UnloadLevel();
    Frames(1);
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(BoxesStanding(), 0);
    EXPECT_EQ(_rewards, 1) << "an unloaded box gives nothing";
    EXPECT_NEAR(_generator->SpawnTime, 20.f, 0.05f);
    // The finder and the active state given in Start carry over, so Prepare alone readies the
    // generator for the next map. Its countdown is the first time of 20 s again, not the 45 s
    // between boxes.
    _generator->Prepare(nullptr, true);
    RunCountdown();
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->Amount, 3) << "the next map starts with the easiest box";
}

} // namespace
