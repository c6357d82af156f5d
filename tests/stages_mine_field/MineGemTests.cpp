// The mine's gems: tiers and scales, value updates, the ignore time, the grinder's single
// payment (also at the rectangle's edge), leaving the rectangle, freezing, and a real fall
// onto a socket's bumper down to the grinder.
#include <cmath>
#include <limits>

#include "MineFieldFixture.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/SettingsStore.h"
#include "stages/mine/MineBumperController.h"
#include "stages/mine/MineGemController.h"
#include "stages/mine/MineGemControllerManager.h"
#include "stages/mine/MineLiveEventManager.h"
#include "stages/mine/MineSlotManager.h"

using namespace Platform;

namespace {
int MineMoney(const MineFieldBuilder::Built& field) { return field.Manager->PlayerWallet()->CurrencyAmount(); }
} // namespace

TEST(MineGemTiers, TierAndScaleFollowTheThresholds) {
    struct Case {
        std::vector<int> thresholds;
        int32_t value;
        int tier;
        float scale;
    };
    const Case cases[] = {
        {{5, 20, 100}, 1, 0, 1.2f},        // (1 - 0) / 5 of the way from 1 to 2
        {{5, 20, 100}, 5, 1, 1.f},         // a tier starts at its lower bound's scale
        {{5, 20, 100}, 20, 2, 1.f},
        {{5, 20, 100}, 150, 2, 1.5f},      // past the last threshold: the last visual at the midpoint
        {{5, 20, 100, 500}, 200, 2, 1.5f}, // more thresholds than visuals: the last visual, midpoint
        {{5, 20, 100}, -40, 0, 1.f},       // below 0 stays at the lowest scale
        {{}, 7, 2, 1.5f},                  // no thresholds: the last visual
        {{20, 5, 100}, 10, 0, 1.5f},       // thresholds out of order: the first one above decides
    };
    for (const Case& c : cases) {
        const auto [tier, scale] = MineGemController::VisualIndexAndScale(c.value, c.thresholds, 3, 1.f, 2.f);
        EXPECT_EQ(tier, c.tier) << "value " << c.value;
        EXPECT_FLOAT_EQ(scale, c.scale) << "value " << c.value;
    }
}

TEST(MineGemValues, BumperNumbersChangeTheValueWithoutOverflow) {
    constexpr int32_t max = std::numeric_limits<int32_t>::max();
    constexpr int32_t min = std::numeric_limits<int32_t>::min();
    const int add = static_cast<int>(MathOperationType::Addition);
    const int mul = static_cast<int>(MathOperationType::Multiplication);
    struct Case {
        int32_t value;
        int operation;
        float number;
        int32_t expected;
    };
    const Case cases[] = {
        {1, add, 3.f, 4},          {4, add, 5.9f, 9},      {4, add, -2.5f, 2},
        {max - 1, add, 10.f, max}, {min + 1, add, -10.f, min},
        {3, mul, 1.5f, 4},         {1000, mul, 3e9f, max}, {-1000, mul, 3e9f, min},
        {7, add, std::nanf(""), 7}, {7, mul, INFINITY, max},
        {7, 0, 100.f, 7}, // no operation: unchanged
    };
    for (const Case& c : cases)
        EXPECT_EQ(MineGemController::ValueAfter(c.value, c.operation, c.number), c.expected)
            << c.value << " op " << c.operation << " by " << c.number;
}

TEST_F(MineFieldTest, HitsWithinTheIgnoreTimeAreLostAndTheGrinderPaysOnce) {
    BuildField();
    int reportedTier = -1, reports = 0;
    _field.Gems->OnHighestGemLevelChanged.Subscribe([&](int tier) {
        reportedTier = tier;
        ++reports;
    });
    MineGemController* gem = MakeGem({-100.f, 30.f, 0.f});
    MineBumperController* plusThree = MakeBumper(0, {-90.f, 40.f, 0.f});
    MineBumperController* plusFive = MakeBumper(1, {-90.f, 40.f, 0.f});
    ASSERT_FLOAT_EQ(plusThree->Number, 3.f);

    gem->HandleBumperHit(plusThree, gem->GetTransform().Position());
    EXPECT_EQ(gem->Value, 4);
    ASSERT_EQ(gem->CurrentVisualIndex, 0);
    gem->HandleBumperHit(plusFive, gem->GetTransform().Position()); // inside the ignore time
    EXPECT_EQ(gem->Value, 4);
    Frames(8); // past collisionDeactiveDuration (0.1 s)
    ASSERT_TRUE(gem->IsCollisionActive);
    gem->HandleBumperHit(plusFive, gem->GetTransform().Position());
    EXPECT_EQ(gem->Value, 9);
    EXPECT_EQ(gem->CurrentVisualIndex, 1);

    gem->HandleGrinderHit();
    gem->HandleGrinderHit(); // a second touch while the sequence runs
    EXPECT_TRUE(gem->body->IsKinematic());
    Frames(60);
    EXPECT_EQ(MineMoney(_field), 9);
    EXPECT_EQ(MineGemControllerManager::TotalEarnedSoftCurrencyAmount(), 9);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(reportedTier, 1);
    EXPECT_EQ(_field.Gems->HighestGemLevel, 1);
    EXPECT_EQ(_field.Gems->MineGemControllers.count(gem), 0u);
}

TEST_F(MineFieldTest, AGemSinkingPastTheRectangleInItsDestructionIsStillPaid) {
    BuildField();
    // 0.5 above the rectangle's lower edge: the sequence's move of 1 down takes it out.
    MineGemController* gem = MakeGem({-100.f, -3.5f, 0.f});
    const Ref<MineGemController> life(gem);
    gem->HandleGrinderHit();
    Frames(60);
    EXPECT_FALSE(life);
    EXPECT_EQ(MineMoney(_field), 1);
}

TEST_F(MineFieldTest, AGemOutsideItsRectangleGoesUnpaid) {
    BuildField();
    int reports = 0;
    _field.Gems->OnHighestGemLevelChanged.Subscribe([&](int) { ++reports; });
    MineGemController* gem = MakeGem({-100.f, 30.f, 0.f});
    const Ref<MineGemController> life(gem);
    Frames(1);
    gem->body->SetPosition({-60.f, 30.f, 0.f}); // past the field's right edge
    Frames(2);
    EXPECT_FALSE(life);
    EXPECT_EQ(_field.Gems->MineGemControllers.count(gem), 0u);
    EXPECT_EQ(MineMoney(_field), 0);
    EXPECT_EQ(reports, 0);
}

TEST_F(MineFieldTest, AGemOfNoValuePaysNothingAndKeepsTheEarnedTotal) {
    BuildField();
    MineGemControllerManager::SetTotalEarnedSoftCurrencyAmount(7);
    for (int32_t value : {-5, 0}) {
        MineGemController* gem = MakeGem({-100.f, 30.f, 0.f});
        gem->Value = value;
        gem->HandleGrinderHit();
    }
    Frames(60);
    EXPECT_EQ(MineMoney(_field), 0);
    EXPECT_EQ(MineGemControllerManager::TotalEarnedSoftCurrencyAmount(), 7);
    EXPECT_EQ(LinesWith("Negative add currency"), 0);
}

TEST_F(MineFieldTest, TheEarnedTotalSaturates) {
    BuildField();
    MineGemControllerManager::SetTotalEarnedSoftCurrencyAmount(std::numeric_limits<int32_t>::max() - 2);
    MineGemController* gem = MakeGem({-100.f, 30.f, 0.f});
    gem->Value = 1000;
    gem->HandleGrinderHit();
    Frames(60);
    EXPECT_EQ(MineGemControllerManager::TotalEarnedSoftCurrencyAmount(), std::numeric_limits<int32_t>::max());
}

TEST_F(MineFieldTest, LeavingTheMineFreezesGemsInMidAirAndReturningResumesThem) {
    BuildField();
    MineGemController* gem = MakeGem({-100.f, 30.f, 0.f});
    Frames(10);
    const Vector3 velocity = gem->body->Velocity();
    ASSERT_LT(velocity.y, -1.f);
    _field.Gems->SetActiveState(false);
    const Vector3 frozenAt = gem->GetTransform().Position();
    gem->IsCollisionActive = false; // an ignore time that must stand still
    Frames(60);
    EXPECT_TRUE(gem->IsFreeze);
    EXPECT_NEAR(gem->GetTransform().Position().y, frozenAt.y, 1e-4f);
    EXPECT_FALSE(gem->IsCollisionActive);
    _field.Gems->SetActiveState(true);
    EXPECT_FALSE(gem->body->IsKinematic());
    EXPECT_NEAR(gem->body->Velocity().y, velocity.y, 1e-3f);
    Frames(2);
    EXPECT_LT(gem->GetTransform().Position().y, frozenAt.y);
}

TEST_F(MineFieldTest, AGemFallingOntoASocketsBumperReachesTheGrinderWithItsNumber) {
    BuildField();
    SlotControllerBase* socket = _field.Sockets->slotControllers[0]; // free: owned from the start
    ASSERT_EQ(socket->GetSlotState(), SlotState::Acquired);
    socket->SpawnBumperController(MathOperationType::Addition, 2); // +10
    const Vector3 above = socket->GetTransform().Position() + Vector3(0.1f, 3.f, 0.f);
    MineGemController* gem = MakeGem(above);
    const Ref<MineGemController> life(gem);
    int32_t paidValue = -1;
    gem->OnProcessed.Subscribe([&](MineGemController* g, bool inside) { paidValue = inside ? g->Value : -2; });
    for (int i = 0; i < 60 * 20 && life; ++i) Frames(1);
    EXPECT_FALSE(life) << "the gem never reached the grinder";
    // 1 and +10 for each counted hit (it may bounce on the bumper more than once).
    EXPECT_GT(paidValue, 1);
    EXPECT_EQ(paidValue % 10, 1);
    EXPECT_EQ(MineMoney(_field), paidValue);
}
