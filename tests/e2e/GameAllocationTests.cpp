// The whole game headless on the first map, with a couple of hundred balls bouncing through the
// pegs and counted up by bumpers in every socket: once warm, a frame in which nothing is made,
// destroyed or paid allocates nothing, so balls in flight cost no allocation however many there
// are. Frames with those events (a new ball cloned from its template, a ground ball's object
// destroyed, a payout's fly-to-counter effect and analytics record, an effect's first play) are
// counted and reported beside them. A quiet frame that allocates prints the call stacks of its allocations.
#include <gtest/gtest.h>

#include "GameSession.h"

#include <cstdio>
#include <iostream>
#include <random>
#include <unordered_map>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "core/maps/Level.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/log/Log.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/random/Random.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "playfield/balls/NumboControllerBase.h"
#include "playfield/balls/NumboManager.h"
#include "playfield/sockets/SlotControllerBase.h"
#include "playfield/sockets/SlotManager.h"
#include "tests/support/AllocationCounter.h"

// The sanitizers bring their own allocator; the count is taken in the plain build only.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define GAME_COUNTS_ALLOCATIONS 0
#else
#define GAME_COUNTS_ALLOCATIONS 1
#endif

namespace {

constexpr double Frame = 1.0 / 60.0;

// What the frames under test did, so a quiet stretch cannot pass for a steady one.
struct Activity {
    int BallsMade = 0;     // new balls seen, the spout's and the test's
    int SpoutBalls = 0;    // new balls seen that the test did not make
    int Counted = 0;       // balls whose number changed (bumper hits)
    int MoneyRises = 0;    // frames in which the wallet grew (balls paid)
    long Allocations = 0;  // in every measured frame
    int AllocatingFrames = 0;
    int QuietFrames = 0;   // frames in which no component was made or destroyed and nothing paid
    int QuietCounted = 0;  // balls counted up in those frames
    long QuietAllocations = 0;
};

class GameAllocationTest : public testing::Test {
protected:
    void SetUp() override {
        Platform::Random::Seed(2929u);
        ASSERT_TRUE(_game.Start("allocations", {{"LinearLevelIndex", 0}, {"IsTutorialCompleted", 1}}));
        ASSERT_TRUE(GameSession::RunUntil([] { return GameSession::OnNormalMap() && GameSession::Services(); }, 60.0));
        _services = GameSession::Services();
        _balls = _services->numboManager;
        ASSERT_NE(_balls, nullptr);
        PlaceBumpers();
        // The grinder's money report to analytics, sent once a minute, is an event like a payout:
        // it is put off past the test's end rather than told apart from quiet frames.
        ASSERT_NE(GameConfigs::Instance, nullptr);
        GameConfigs::Instance->GrinderTransactionSendEventInterval = 86400.f;
        _logSink = Platform::Log::AddSink([this](Platform::LogLevel, const std::string&) { ++_logLines; });
    }
    void TearDown() override {
        Platform::Log::RemoveSink(_logSink);
        _game.Stop();
    }

    // An addition bumper in every visible socket, as a player far into the map has them.
    void PlaceBumpers() {
        SlotManager* slots = _services->CurrentSlotManager();
        Level* map = GameSession::CurrentMap();
        ASSERT_NE(slots, nullptr);
        ASSERT_NE(map, nullptr);
        int placed = 0;
        for (const SocketPoint& s : map->Sockets()) {
            SlotControllerBase* slot = slots->GetSlotControllerAtIndex(s.Index);
            if (s.Hidden || slot == nullptr || slot->GetSlotState() == SlotState::Hidden) continue;
            if (slot->GetSlotState() != SlotState::Acquired) slot->ChangeSlotState(SlotState::Acquired, true);
            if (slot->SpawnBumperController(MathOperationType::Addition, 1) != nullptr) ++placed;
        }
        ASSERT_GT(placed, 0) << "no socket took a bumper";
    }

    // Tops the balls up to count at random points of the upper part of the map (between frames).
    int TopUp(int count) {
        int live = 0;
        for (const auto& ref : _balls->ActiveNumboControllers)
            if (ref.Get() != nullptr) ++live;
        const Platform::Rect& r = _balls->SafeRectConstraint();
        std::uniform_real_distribution<float> x(r.XMin() + 0.05f * r.width, r.XMax() - 0.05f * r.width);
        std::uniform_real_distribution<float> y(r.YMin() + 0.5f * r.height, r.YMax() - 0.05f * r.height);
        int made = 0;
        for (; live < count; ++live, ++made)
            if (_balls->CreateNumboController(1.f, 0.f, Platform::Vector3(0.f, -1.f, 0.f),
                                              Platform::Vector3(x(_random), y(_random), 0.f)) == nullptr)
                break;
        return made;
    }

    // Frames with count balls kept in play; the frames themselves counted when measured.
    Activity Play(int frames, int count, bool measured) {
        Activity a;
        PlayerWallet* wallet = GameManager::Instance != nullptr ? GameManager::Instance->PlayerWallet.get() : nullptr;
        for (int frame = 0; frame < frames; ++frame) {
            const int made = TopUp(count);
            Look(a, made);
            const int money = wallet != nullptr ? wallet->CurrencyAmount() : 0;
            const size_t components = Platform::Scene::LiveComponentCount();
            const uint64_t madeBefore = Platform::Scene::ComponentsMade();
            const uint64_t buffersBefore = Platform::ParticleSystem::BuffersMade();
            const int logLines = _logLines;
            const int counted = a.Counted;
            long allocated = 0;
            const int stacks = AllocationCounter::RecordedStacks();
            if (measured) {
                const long before = AllocationCounter::Count();
                AllocationCounter::PauseStacks(false);
                Platform::FrameLoop::RunFrame(Frame);
                AllocationCounter::PauseStacks(true);
                allocated = AllocationCounter::Count() - before;
            } else {
                Platform::FrameLoop::RunFrame(Frame);
            }
            const bool paid = wallet != nullptr && wallet->CurrencyAmount() != money;
            if (paid) ++a.MoneyRises;
            const int fresh = Look(a, 0);
            if (!measured) continue;
            a.Allocations += allocated;
            if (allocated > 0) ++a.AllocatingFrames;
            // Quiet: no component made in it or in the frame before (a new object's bodies join
            // the world on its first step), none destroyed, nothing paid, no line logged (the
            // timed income report) and no effect played for its first time (which makes its
            // particle array: a bumper first hit late in the run).
            const bool madeNow = made > 0 || fresh > 0 || Platform::Scene::ComponentsMade() != madeBefore ||
                                 Platform::ParticleSystem::BuffersMade() != buffersBefore;
            const bool madeJustBefore = _madeLastFrame;
            _madeLastFrame = madeNow;
            if (!madeNow && !madeJustBefore && !paid && _logLines == logLines &&
                Platform::Scene::LiveComponentCount() == components) {
                ++a.QuietFrames;
                a.QuietCounted += a.Counted - counted;
                a.QuietAllocations += allocated;
            } else {
                AllocationCounter::ForgetStacksAfter(stacks); // only the quiet frames' stacks are of interest
            }
        }
        return a;
    }

    // Notes new balls (made: how many of them the test made just now) and changed numbers;
    // returns how many balls were new.
    int Look(Activity& a, int made) {
        int fresh = 0;
        for (const auto& ref : _balls->ActiveNumboControllers) {
            const NumboControllerBase* ball = ref.Get();
            if (ball == nullptr) continue;
            Seen& entry = _seen[ball];
            if (entry.Ball.Get() != ball) {
                entry = Seen{ref, ball->Number, false};
                ++fresh;
            } else if (!entry.Changed && ball->Number != entry.First) {
                entry.Changed = true;
                ++a.Counted;
            }
        }
        a.BallsMade += fresh;
        a.SpoutBalls += fresh > made ? fresh - made : 0;
        return fresh;
    }

    struct Seen {
        Platform::Ref<NumboControllerBase> Ball;
        float First = 0.f;
        bool Changed = false;
    };
    GameSession _game;
    int _logSink = -1;
    int _logLines = 0;
    bool _madeLastFrame = true;
    SceneGameplayServices* _services = nullptr;
    NumboManager* _balls = nullptr;
    std::mt19937 _random{29};
    std::unordered_map<const NumboControllerBase*, Seen> _seen;
};

TEST_F(GameAllocationTest, QuietFramesAllocateNothingOnceWarm) {
    if (!GAME_COUNTS_ALLOCATIONS) GTEST_SKIP() << "allocations are counted without the sanitizers";
    for (const int count : {200, 60}) {
        SCOPED_TRACE(testing::Message() << count << " balls");
        // Warm-up: the pools, lists and texts reach their working sizes.
        Play(60 * 20, count, false);
        // The stacks of the quiet frames' allocations are kept for the report below.
        AllocationCounter::RecordStacks(AllocationCounter::MaxStacks);
        AllocationCounter::PauseStacks(true);
        const Activity a = Play(60 * 15, count, true);
        std::cout << count << " balls: " << a.BallsMade << " balls made (" << a.SpoutBalls << " by the spout), "
                  << a.Counted << " counted up, " << a.MoneyRises << " frames paid; " << a.Allocations
                  << " allocations in " << a.AllocatingFrames << " of " << 60 * 15 << " frames; " << a.QuietFrames
                  << " quiet frames (" << a.QuietCounted << " counted up in them) with " << a.QuietAllocations
                  << " allocations\n";
        EXPECT_GT(a.BallsMade, 0);
        EXPECT_GT(a.Counted, 0) << "no bumper counted a ball up";
        EXPECT_GT(a.MoneyRises, 0) << "no ball was paid";
        EXPECT_GT(a.QuietFrames, 60) << "too few frames without events to tell";
        EXPECT_GT(a.QuietCounted, 0) << "no bumper hit in a quiet frame";
        EXPECT_EQ(a.QuietAllocations, 0);
        if (a.QuietAllocations > 0) AllocationCounter::PrintStacks(stderr);
        AllocationCounter::RecordStacks(0);
    }
}

} // namespace
