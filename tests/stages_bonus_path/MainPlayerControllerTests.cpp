// The player's number object: the journey to the first point and along the path (a one-point
// path, contacts on the way to the first point and on the path, none on the way back, no
// object passed between two checks at 30 frames a second), send-backs around the travelled
// threshold, the number's saturating arithmetic, punches and count-ups of two quick additions,
// tweens ending with the object, and a path travel that allocates nothing.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "tests/stages_bonus_path/BonusPathFixture.h"
#include "tests/support/AllocationCounter.h"

using Kaltro::Tallix::BonusLevel::MainPlayerController;
using Platform::Vector3;

namespace {

class MainPlayerTest : public BonusPathFixture {
protected:
    void SetUp() override {
        BonusPathFixture::SetUp();
        InitializeBoth();
        log.reserve(64);
        bumped.reserve(4096); // short names: the handler allocates nothing
        player->OnMovementStarted.Subscribe([this] { log.push_back("started"); });
        player->OnMovementEnded.Subscribe([this](bool back) { log.push_back(back ? "ended back" : "ended"); });
        player->OnBumpedSomething.Subscribe([this](Platform::Collider& c) {
            bumped.push_back(c.Object().Name());
            if (onBump) onBump(c);
        });
    }
    Vector3 Position() const { return player->GetTransform().Position(); }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& b : bumped) n += b == name ? 1 : 0;
        return n;
    }

    std::vector<std::string> log;
    std::vector<std::string> bumped;
    std::function<void(Platform::Collider&)> onBump;
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(MainPlayerTest, InitializeKeepsTheStartAndTheNumberAndShowsIt) {
    EXPECT_TRUE(player->IsInitialized);
    EXPECT_EQ(player->InitialNumber(), 5);
    EXPECT_EQ(player->MainPlayerNumber(), 5);
    ExpectNear(player->StartingPosition(), start, 0.f, "start");
    EXPECT_TRUE(generator->IsInitialized);
    EXPECT_EQ(generator->ShownText(), "$5");
    EXPECT_TRUE(punches->IsInitialized);
    EXPECT_FALSE(punches->AdditionTweener().IsPlaying()) << "built paused";
}

TEST_F(MainPlayerTest, APlayerObjectOnTheObjectsLayerIsMovedOffIt) {
    Platform::SceneObject* object = Platform::SceneObject::Create("Misplaced");
    object->SetLayer(TagsAndLayers::NumboControllerLayerIndex());
    auto* other = object->AddComponent<MainPlayerController>();
    other->Initialize(drawer);
    EXPECT_NE(object->Layer(), TagsAndLayers::NumboControllerLayerIndex());
}

TEST_F(MainPlayerTest, AOnePointPathMovesThereAndEndsAtOnce) {
    const Vector3 point(1.f, -1.f, 0.f);
    SetPath({point});
    player->StartJourney();
    Seconds(1.f);
    ExpectNear(Position(), point, 1e-4f, "at the point");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "started");
    EXPECT_EQ(log[1], "ended");
    EXPECT_FLOAT_EQ(player->TravelledDistance(), 0.f);

    // The next path begins with a move from there; a path without samples leaves it in place.
    drawer->ClearLineRenderer();
    drawer->CreateLineDatas();
    player->StartJourney();
    Seconds(0.5f);
    ExpectNear(Position(), point, 1e-4f, "stays without samples");
    EXPECT_EQ(log.back(), "ended");
}

TEST_F(MainPlayerTest, TheJourneyFollowsThePathAtMoveSpeed) {
    // First point 3 units from the start, then 6 units to the right.
    SetPath({{0.f, -1.f, 0.f}, {6.f, -1.f, 0.f}});
    player->StartJourney();
    Seconds(0.5f + 0.5f); // 3 units to the first point, then 3 of the 6 along the path
    EXPECT_NEAR(Position().x, 3.f, 0.15f);
    EXPECT_NEAR(Position().y, -1.f, 1e-4f);
    EXPECT_EQ(log.size(), 1u) << "still moving";
    Seconds(0.6f);
    ExpectNear(Position(), {6.f, -1.f, 0.f}, 1e-4f, "at the end");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "ended");
    EXPECT_FALSE(Platform::Tweens::IsTweening(MainPlayerController::MAIN_PLAYER_TWEENERS_ID));
}

TEST_F(MainPlayerTest, ContactsAreReportedOnTheWayToTheFirstPointAndAlongThePath) {
    PutObject({0.f, -2.5f, 0.f}, 0.3f, "OnTheWay"); // between the start and the first point
    PutObject({3.f, 0.f, 0.f}, 0.3f, "OnThePath");
    PutObject({3.f, 5.f, 0.f}, 0.3f, "FarAway");
    SetPath({{0.f, 0.f, 0.f}, {6.f, 0.f, 0.f}});
    player->StartJourney();
    Seconds(0.4f);
    EXPECT_GT(Count("OnTheWay"), 0) << "reported before the first point is reached";
    EXPECT_EQ(Count("OnThePath"), 0);
    Seconds(2.f);
    EXPECT_GT(Count("OnThePath"), 0);
    EXPECT_EQ(Count("FarAway"), 0);
}

TEST_F(MainPlayerTest, NoObjectIsPassedBetweenTwoChecksAtThirtyFramesASecond) {
    // The shipped tuning: a step of moveSpeed / 30 stays within the contact radius.
    MainPlayerController tuned;
    EXPECT_LE(tuned.moveSpeed / 30.f, tuned.overlapRadius);
    player->moveSpeed = tuned.moveSpeed;
    player->overlapRadius = tuned.overlapRadius;
    // Small objects straight on a long path and beside it, up to the contact radius away.
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        names.push_back("Small" + std::to_string(i));
        const float side = (i % 3 - 1) * 0.6f;
        PutObject({-8.f + 1.37f * i, 2.f + side, 0.f}, 0.1f, names.back().c_str());
    }
    SetPath({{-9.f, 1.4f, 0.f}, {9.f, 1.4f, 0.f}});
    player->StartJourney();
    Seconds(5.f, 1.f / 30.f);
    ASSERT_EQ(log.back(), "ended");
    for (const auto& name : names) EXPECT_GT(Count(name), 0) << name << " was passed";
}

TEST_F(MainPlayerTest, ASendBackTravelsBackAlongThePathOnlyBeyondTheThreshold) {
    struct Case {
        const char* name;
        float thresholdOffset; // threshold = travelled distance + offset at the send-back
        bool backAlongThePath;
    };
    const Case cases[] = {
        {"far beyond", -1.5f, true},
        {"just beyond", -1e-4f, true},
        {"exactly at", 0.f, false},
        {"short of", 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        SetPath({{0.f, 0.f, 0.f}, {8.f, 0.f, 0.f}});
        player->StartJourney();
        Seconds(0.66f + 0.5f); // at the first point, then 3 units along the path
        ASSERT_EQ(log.size(), 1u);
        const float travelled = player->TravelledDistance();
        ASSERT_GT(travelled, 2.f);
        player->minTravelledDistanceToReversePath = travelled + c.thresholdOffset;
        player->IncreaseNumber(10);
        bool wayBackDone = false;
        std::vector<Vector3> trail;
        player->MoveBackToStart([&] { wayBackDone = true; });
        for (int i = 0; i < 120; ++i) {
            Frames(1);
            trail.push_back(Position());
        }
        EXPECT_EQ(wayBackDone, c.backAlongThePath) << "the callback runs only after the way back";
        // Back along the path the player passes the path's first point (0, 0); straight home
        // it heads for the start from where it stood.
        bool passedFirstPoint = false;
        for (const auto& p : trail) passedFirstPoint |= std::fabs(p.x) < 1e-3f && std::fabs(p.y) < 0.1f;
        EXPECT_EQ(passedFirstPoint, c.backAlongThePath);
        ExpectNear(Position(), start, 1e-4f, "home");
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[1], "ended back");
        EXPECT_EQ(player->MainPlayerNumber(), 5) << "the start number again";
        TearDown();
        log.clear();
    }
}

TEST_F(MainPlayerTest, NoContactIsCheckedOnTheWayBack) {
    SetPath({{0.f, 0.f, 0.f}, {0.f, 6.f, 0.f}});
    player->StartJourney();
    Seconds(0.66f + 0.8f);
    PutObject({0.f, 1.f, 0.f}, 0.3f, "Behind"); // already passed: met again only going back
    bumped.clear();
    player->MoveBackToStart(nullptr);
    Seconds(3.f);
    EXPECT_EQ(log.back(), "ended back");
    EXPECT_EQ(Count("Behind"), 0);
}

TEST_F(MainPlayerTest, AContactThatStopsThePlayerLeavesItWhereItWas) {
    PutObject({0.f, 3.f, 0.f}, 0.3f, "Final");
    SetPath({{0.f, 0.f, 0.f}, {0.f, 8.f, 0.f}});
    onBump = [this](Platform::Collider&) { player->KillTweenersAssignedToIDs(); };
    player->StartJourney();
    Seconds(3.f);
    EXPECT_EQ(Count("Final"), 1) << "stopped at the first contact";
    EXPECT_LT(Position().y, 3.f);
    EXPECT_EQ(log.size(), 1u) << "no end of movement after the stop";
    EXPECT_FALSE(Platform::Tweens::IsTweening(MainPlayerController::MAIN_PLAYER_TWEENERS_ID));
}

TEST_F(MainPlayerTest, TheNumberSaturatesAtTheThirtyTwoBitLimits) {
    struct Case {
        int start, operand;
        bool multiply;
        int expected;
    };
    const Case cases[] = {
        {5, 7, false, 12},
        {5, -7, false, -2},
        {INT_MAX - 1, 5, false, INT_MAX},
        {INT_MIN + 1, -5, false, INT_MIN},
        {3, 4, true, 12},
        {1 << 20, 1 << 12, true, INT_MAX},
        {-70000, 70000, true, INT_MIN},
        {-70000, -70000, true, INT_MAX},
        {INT_MIN, -1, true, INT_MAX},
    };
    std::vector<int> reported;
    player->OnNumberUpdated.Subscribe([&](int n) { reported.push_back(n); });
    for (const Case& c : cases) {
        player->number = c.start;
        if (c.multiply)
            player->MultiplyNumber(c.operand);
        else
            player->IncreaseNumber(c.operand);
        EXPECT_EQ(player->MainPlayerNumber(), c.expected) << c.start << (c.multiply ? " x " : " + ") << c.operand;
        ASSERT_FALSE(reported.empty());
        EXPECT_EQ(reported.back(), c.expected);
    }
}

TEST_F(MainPlayerTest, TwoQuickAdditionsKeepThePunchGoingAndRestartTheCountUp) {
    player->IncreaseNumber(3); // 5 -> 8
    EXPECT_TRUE(punches->AdditionTweener().IsPlaying());
    Frames(3);
    const float elapsed = punches->AdditionTweener().Elapsed();
    ASSERT_GT(elapsed, 0.f);
    player->IncreaseNumber(2); // 8 -> 10, while the punch still plays
    EXPECT_GE(punches->AdditionTweener().Elapsed(), elapsed) << "the running punch is not restarted";
    Frames(1);
    // The count-up starts again from the previous number, 8, not from 5.
    const std::string shown = generator->ShownText();
    const float value = std::stof(shown.substr(1));
    EXPECT_GE(value, 8.f) << shown;
    EXPECT_LE(value, 10.f) << shown;
    Seconds(0.5f);
    EXPECT_EQ(generator->ShownText(), "$10");
    EXPECT_EQ(player->MainPlayerNumber(), 10);
    ExpectNear(player->GetTransform().LocalScale(), Vector3::One(), 1e-4f, "the punch is over");

    // A finished punch plays again on the next addition.
    player->IncreaseNumber(1);
    EXPECT_TRUE(punches->AdditionTweener().IsPlaying());
}

TEST_F(MainPlayerTest, MixedPunchesNeverLeaveThePlayerLarger) {
    player->IncreaseNumber(1);
    Frames(4);
    player->MultiplyNumber(2);
    EXPECT_TRUE(punches->MultiplicationTweener().IsPlaying());
    Frames(3);
    player->IncreaseNumber(1);
    Seconds(1.f);
    ExpectNear(player->GetTransform().LocalScale(), Vector3::One(), 1e-4f, "back to its own scale");
    player->SetNumber(3);
    EXPECT_FALSE(punches->AdditionTweener().IsPlaying()) << "setting the number punches nothing";
    EXPECT_EQ(player->MainPlayerNumber(), 3);
}

TEST_F(MainPlayerTest, EveryTweenEndsWithThePlayer) {
    SetPath({{0.f, 0.f, 0.f}, {0.f, 8.f, 0.f}});
    player->StartJourney();
    player->IncreaseNumber(4);
    player->MultiplyNumber(3);
    Frames(2);
    ASSERT_GT(Platform::Tweens::ActiveCount(), 0);
    player->Object().Destroy();
    Frames(2);
    EXPECT_EQ(Platform::Tweens::ActiveCount(), 0);
    EXPECT_EQ(log.size(), 1u) << "no end of movement from a destroyed player";
}

TEST_F(MainPlayerTest, APathTravelAllocatesNothing) {
    PutObject({2.73f, 3.f, 0.f}, 0.3f, "Beside"); // met on the way: contacts are part of the travel
    std::vector<Vector3> points;
    for (int i = 0; i <= 80; ++i) points.push_back({std::sin(i * 0.1f) * 3.f, i * 0.12f, 0.f});
    SetPath(points);
    player->StartJourney();
    Seconds(4.f); // warms the pools up
    ASSERT_EQ(log.back(), "ended");
    player->GetTransform().SetPosition(start);
    player->StartJourney();
    Frames(2);
    AllocationCounter::Start();
    Frames(100);
    const long allocations = AllocationCounter::Stop();
    EXPECT_EQ(log.back(), "started") << "still travelling while counted";
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(Count("Beside"), 0);
}

} // namespace
