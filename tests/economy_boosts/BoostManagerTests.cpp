// The boost manager: the five boosts in button order, driven each frame; one effect event per
// boost state change, in order; the gift draw over the enabled, giftable, Ready boosts; the
// unload; and the steady frames allocating nothing.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "economy/boosts/BoostManager.h"
#include "platform/random/Random.h"
#include "tests/economy_boosts/BoostTestSupport.h"
#include "tests/support/AllocationCounter.h"

using State = BoostBase::State;

namespace {

class BoostManagerTest : public BoostTest {
protected:
    void SetUp() override {
        BoostTest::SetUp();
        manager = Platform::SceneObject::Create("Boosts")->AddComponent<BoostManager>();
    }
    BoostManager* manager = nullptr;
};

TEST_F(BoostManagerTest, MakesTheFiveBoostsInButtonOrderAndDrivesThemEachFrame) {
    int effects = 0;
    manager->OnBoostEffectStateChanged.Subscribe([&](BoostBase*, bool) { ++effects; });
    EXPECT_TRUE(manager->AllBoosts().empty());
    manager->OnFrame(); // nothing before Initialize
    manager->Initialize(controller);
    ASSERT_TRUE(manager->IsInitialized());
    const std::vector<BoostBase*> expected{manager->SpeedBoost(), manager->MoneyBoost(), manager->StartCountBoost(),
                                           manager->SpecialBumperBoost(), manager->AutoTapBoost()};
    ASSERT_EQ(manager->AllBoosts(), expected);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(manager->AllBoosts()[i]->ButtonIndex(), i);
        EXPECT_EQ(manager->AllBoosts()[i]->CurrentState, State::Ready);
        EXPECT_TRUE(manager->AllBoosts()[i]->IsInitialized);
    }
    EXPECT_EQ(effects, 0) << "the first change to Ready raises no effect event";
    manager->Initialize(controller);
    EXPECT_EQ(manager->AllBoosts(), expected) << "once only";

    // The scene's frames drive the boosts (game time).
    ASSERT_TRUE(manager->MoneyBoost()->StartBoostAsClaimed());
    Frames(80);
    EXPECT_EQ(manager->MoneyBoost()->CurrentState, State::Cooldown);

    // Unload: every boost Ready at once, without its end hook.
    ASSERT_TRUE(manager->StartCountBoost()->StartBoostAsClaimed());
    manager->Unload();
    for (BoostBase* boost : manager->AllBoosts()) EXPECT_EQ(boost->CurrentState, State::Ready);
    EXPECT_TRUE(controller->IsStartCountBoostActive) << "Unload does not run the end hook";
}

// Every state change of every boost gives exactly one effect event, in the order of the boosts'
// own events, nested changes (a cooldown of 0) included.
TEST_F(BoostManagerTest, EachStateChangeGivesOneEffectEventInOrder) {
    config.SideRewardMoneyCooldownDuration = 0.f;
    config.SideRewardSpeedDuration = 2.f;
    manager->Initialize(controller);
    std::vector<std::pair<BoostBase*, State>> own;
    for (BoostBase* boost : manager->AllBoosts())
        boost->OnStateChanged.Subscribe([&](BoostBase* b, State s) { own.emplace_back(b, s); });
    std::vector<std::pair<BoostBase*, bool>> effects;
    manager->OnBoostEffectStateChanged.Subscribe([&](BoostBase* b, bool on) { effects.emplace_back(b, on); });

    ASSERT_TRUE(manager->MoneyBoost()->StartBoostAsClaimed());
    Frames(8);
    ASSERT_TRUE(manager->SpeedBoost()->StartBoostAsClaimed());
    Frames(80);  // speed over at 2 s, money at 10 s (then Ready at once)
    Frames(240); // speed's cooldown over
    ASSERT_EQ(own.size(), 6u);
    ASSERT_EQ(effects.size(), own.size());
    for (size_t i = 0; i < own.size(); ++i) {
        EXPECT_EQ(effects[i].first, own[i].first) << i;
        EXPECT_EQ(effects[i].second, own[i].second == State::InUse) << i;
    }
    BoostBase* money = manager->MoneyBoost();
    BoostBase* speed = manager->SpeedBoost();
    const std::vector<std::pair<BoostBase*, State>> order{{money, State::InUse},    {speed, State::InUse},
                                                          {speed, State::Cooldown}, {money, State::Ready},
                                                          {money, State::Cooldown}, {speed, State::Ready}};
    EXPECT_EQ(own, order);

    // Destroyed (kept in memory here to look at it): its listeners are dropped.
    const std::shared_ptr<Platform::SceneObject> keep = manager->Object().shared_from_this();
    manager->Object().Destroy();
    Frames(1);
    EXPECT_FALSE(manager->OnBoostEffectStateChanged.HasSubscribers());
    EXPECT_FALSE(money->OnStateChanged.IsSubscribed(manager));
}

TEST_F(BoostManagerTest, WithTheDefaultConfigurationNoBoostIsAGift) {
    manager->Initialize(controller);
    BoostBase* chosen = manager->SpeedBoost();
    EXPECT_FALSE(manager->TryGetRandomBoostForGift(chosen));
    EXPECT_EQ(chosen, nullptr);
    EXPECT_FALSE(manager->GiveRandomBoostAsGift());
    for (BoostBase* boost : manager->AllBoosts()) EXPECT_EQ(boost->CurrentState, State::Ready);
}

// Three giftable boosts, one of them in Cooldown and one more disabled: the two Ready ones are
// drawn about equally often (seeded draws); the gift starts with the plain gift duration.
TEST_F(BoostManagerTest, TheGiftIsDrawnEvenlyAmongTheReadyGiftableEnabledBoosts) {
    config.GiftBoxTriggeredSideRewardSpeedDuration = 6.f;
    config.GiftBoxTriggeredSideRewardMoneyDuration = 6.f;
    config.GiftBoxTriggeredSideRewardStartCountDuration = 6.f;
    config.GiftBoxTriggeredSideRewardBoostBumperDuration = 6.f;
    config.SideRewardBoostBumperActive = false;
    config.SideRewardMoneyDuration = 1.f;
    manager->Initialize(controller);
    ASSERT_TRUE(manager->MoneyBoost()->StartBoostAsClaimed());
    Frames(8);
    ASSERT_EQ(manager->MoneyBoost()->CurrentState, State::Cooldown);

    Platform::Random::Seed(20240607u);
    std::map<BoostBase*, int> drawn;
    constexpr int Draws = 4000;
    for (int i = 0; i < Draws; ++i) {
        BoostBase* boost = nullptr;
        ASSERT_TRUE(manager->TryGetRandomBoostForGift(boost));
        ++drawn[boost];
    }
    EXPECT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[manager->SpeedBoost()] / static_cast<double>(Draws), 0.5, 0.04);
    EXPECT_NEAR(drawn[manager->StartCountBoost()] / static_cast<double>(Draws), 0.5, 0.04);

    const int claims = manager->SpeedBoost()->TotalClaimCount() + manager->StartCountBoost()->TotalClaimCount();
    ASSERT_TRUE(manager->GiveRandomBoostAsGift());
    BoostBase* given =
        manager->SpeedBoost()->IsInUse() ? static_cast<BoostBase*>(manager->SpeedBoost()) : manager->StartCountBoost();
    EXPECT_TRUE(given->IsInUse());
    EXPECT_FLOAT_EQ(given->CurrentEffectTotalDuration, 6.f);
    EXPECT_EQ(manager->SpeedBoost()->TotalClaimCount() + manager->StartCountBoost()->TotalClaimCount(), claims);
    ASSERT_TRUE(manager->GiveRandomBoostAsGift()) << "the other one";
    EXPECT_TRUE(manager->SpeedBoost()->IsInUse());
    EXPECT_TRUE(manager->StartCountBoost()->IsInUse());
    EXPECT_FALSE(manager->GiveRandomBoostAsGift()) << "none Ready";
}

// The per-frame step of the five boosts builds no text and no list: Ready (availability) and
// InUse / Cooldown (timers) frames allocate nothing.
TEST_F(BoostManagerTest, SteadyFramesAllocateNothing) {
    config.SideRewardAutoTapDuration = 10.f;
    manager->Initialize(controller);
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Platform::Time::BeginFrame(1.0 / 60.0);
            manager->OnFrame();
        }
    };
    run(2);
    AllocationCounter::Start();
    run(120);
    EXPECT_EQ(AllocationCounter::Stop(), 0) << "all Ready";
    for (BoostBase* boost : manager->AllBoosts()) ASSERT_TRUE(boost->StartBoostAsClaimed());
    run(2);
    AllocationCounter::Start();
    run(120);
    EXPECT_EQ(AllocationCounter::Stop(), 0) << "all InUse";
    run(600); // into Cooldown
    for (BoostBase* boost : manager->AllBoosts()) ASSERT_EQ(boost->CurrentState, State::Cooldown);
    AllocationCounter::Start();
    run(120);
    EXPECT_EQ(AllocationCounter::Stop(), 0) << "all in Cooldown";
}

} // namespace
