/*
 * Checks the currency counter of the HUD, from the arithmetic that splits an amount to the
 * particles that carry the shares to the icon. The first tests call the widget's static share and
 * count functions with no scene. The others build a widget in a test scene, launch particles and
 * step frames until the arrival event has fired often enough, then compare the amount, the text
 * and the particle pool. Arrivals add up over a whole test, so later waits in a test count the
 * earlier flights as well.
 */
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/AllocationCounter.h"
#include "HudTestScene.h"
#include "core/ui/hud/CurrencyHudParticle.h"
#include "core/ui/hud/CurrencyHudWidget.h"
#include "core/utilities/GenericUtilities.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace Platform;
using HudTest::HudTestScene;

namespace {

// Turns running totals into single shares by taking differences, so the shares add up to the last
// total whatever the rounding. For 7 over 3 the totals 3, 5, 7 give 3, 2, 2.
std::vector<int> Shares(int amount, int count) {
    std::vector<int> shares;
    int previous = 0;
    for (int k = 1; k <= count; ++k) {
        const int cumulative = CurrencyHudWidget::CumulativeShare(amount, k, count);
        shares.push_back(cumulative - previous);
        previous = cumulative;
    }
    return shares;
}

TEST(CurrencyHudShares, AddUpExactlyAndDifferByAtMostOne) {
    struct Case {
        int amount;
        int count;
        std::vector<int> expected;  // empty: only the sum and spread are checked
    };
    // The expected totals are rounded up: 5 over 7 runs 1, 2, 3, 3, 4, 5, 5, so the zeros fall
    // inside the row and not at its end. For -7 over 3, rounding up gives -2, -4, -7, which leaves
    // the larger share for last.
    const Case cases[] = {
        {7, 3, {3, 2, 2}},
        {100, 2, {50, 50}},
        {5, 7, {1, 1, 1, 0, 1, 1, 0}},
        {0, 4, {0, 0, 0, 0}},
        {1, 1, {1}},
        {-7, 3, {-2, -2, -3}},
        // Single-precision products lose these amounts; the shares must still add up.
        {2000000007, 20, {}},
        {INT_MAX, 20, {}},
        {INT_MAX, 3, {}},
        {INT_MIN, 7, {}},
        {16777217, 13, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("amount " + std::to_string(c.amount) + " over " + std::to_string(c.count));
        const std::vector<int> shares = Shares(c.amount, c.count);
        if (!c.expected.empty()) {
            EXPECT_EQ(shares, c.expected);
        }
        long long sum = 0;
        for (int s : shares) sum += s;
        EXPECT_EQ(sum, c.amount);
        // Floor, not integer division, which truncates toward zero: -7 over 3 must give -3 as the
        // lower limit, while -7 / 3 is -2 and would reject the share of -3.
        const long long low = static_cast<long long>(std::floor(static_cast<long double>(c.amount) / c.count));
        for (int s : shares) {
            EXPECT_GE(s, low);
            EXPECT_LE(s, low + 1);
        }
    }
    // Out-of-range arguments stay defined.
    EXPECT_EQ(CurrencyHudWidget::CumulativeShare(10, 5, 0), 10) << "no count counts as one particle";
    // The index is held between 0 and the count: past the end gives the whole amount, and a
    // negative index gives nothing.
    EXPECT_EQ(CurrencyHudWidget::CumulativeShare(10, 9, 4), 10);
    EXPECT_EQ(CurrencyHudWidget::CumulativeShare(10, -1, 4), 0);
}

TEST(CurrencyHudShares, ParticleCountForAnyAmount) {
    struct Case {
        int amount, max, group, expected;
    };
    // The expected count is amount * group / max, rounded up and capped at the group: 51 * 20 /
    // 1000 = 1.02 gives 2, and 5000 gives 20. A max of zero or less sends the whole group, and a
    // negative group sends none. The row near INT_MAX needs a product wider than 32 bits.
    const Case cases[] = {
        {100, 1000, 20, 2},    {1000, 1000, 20, 20},  {5000, 1000, 20, 20}, {999, 1000, 20, 20},
        {50, 1000, 20, 1},     {51, 1000, 20, 2},     {1, 1000, 20, 1},     {0, 1000, 20, 0},
        {-5, 1000, 20, 0},     {INT_MIN, 1000, 20, 0}, {INT_MAX, 1, 20, 20}, {7, 0, 20, 20},
        {7, -3, 20, 20},       {INT_MAX - 1, INT_MAX, INT_MAX, INT_MAX - 1}, {100, 1000, -4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CurrencyHudWidget::ParticleCountFor(c.amount, c.max, c.group), c.expected)
            << c.amount << " of " << c.max << " with a group of " << c.group;
}

// Fixture with one money widget under the scene's root. It counts arrivals and keeps the text seen
// at each, which lets the tests check the order of updates as well as the end state.
class CurrencyHudWidgetTest : public HudTestScene {
protected:
    void SetUp() override {
        HudTestScene::SetUp();
        // The base SetUp runs first, because the widget is created under Root().
        widget = CurrencyHudWidget::Create(Root(), CurrencyHudWidget::CurrencyKind::Money);
        widget->OnCurrencyParticleMovementFinished.Subscribe([this] {
            ++arrivals;
            // Read inside the event, so it records whether the text was already updated when the
            // event fired.
            textAtArrivals.push_back(widget->currencyAmountText->GetText());
        });
    }
    std::string Text() const { return widget->currencyAmountText->GetText(); }
    // Expected texts go through the shared number formatter, so these tests do not depend on how
    // it shortens large amounts.
    static std::string Formatted(int amount) { return GenericUtilities::KiloFormatNumber(static_cast<int32_t>(amount)); }
    // Below the counter, on the screen.
    static constexpr Vector2 Below{540.f, 300.f};

    CurrencyHudWidget* widget = nullptr;
    int arrivals = 0;
    std::vector<std::string> textAtArrivals;
};

TEST_F(CurrencyHudWidgetTest, FactoryBuildsAPoolOfTransparentParticlesWithTheIcon) {
    ASSERT_NE(widget->currencyIconImage.Get(), nullptr);
    ASSERT_NE(widget->particleContainer.Get(), nullptr);
    EXPECT_TRUE(widget->currencyIconImage->GetSprite().IsValid()) << "the inline money icon";
    EXPECT_EQ(Text(), "0");
    ASSERT_EQ(widget->Particles().size(), 20u);
    for (const auto& particle : widget->Particles()) {
        EXPECT_FALSE(particle->IsActive);
        ASSERT_NE(particle->Image.Get(), nullptr);
        EXPECT_EQ(particle->Image->Object().Name(), "CurrencyHudParticle");
        EXPECT_EQ(particle->Image->Object().Parent(), &widget->particleContainer->Object());
        EXPECT_EQ(particle->Image->GetColor().a, 0.f);
        EXPECT_EQ(particle->Image->GetSprite(), widget->currencyIconImage->GetSprite());
        // A particle starts at the size of its sprite times particleScale; the scale given at
        // launch multiplies this later.
        const Vector2 expected = widget->currencyIconImage->GetSprite().Size * widget->particleScale;
        EXPECT_FLOAT_EQ(particle->InitialImageSize().x, expected.x);
        EXPECT_FALSE(particle->Image->RaycastTarget) << "particles must not catch taps";
    }
}

TEST_F(CurrencyHudWidgetTest, TextStepsUpPerArrivalFromOldToFinalAmount) {
    // With 1000 as the amount for a full group of 20, adding 100 launches two particles with 50
    // each.
    widget->maxParticleCurrencyAmount = 1000;
    widget->SetCurrencyAmount(250);
    widget->AddCurrencyWithAnimation(100, Below);
    ASSERT_EQ(widget->ActiveParticleCount(), 2);
    std::vector<int> carried;
    for (const auto& particle : widget->Particles())
        if (particle->IsActive) carried.push_back(particle->CarriedCurrency);
    EXPECT_EQ(carried, (std::vector<int>{50, 50}));
    EXPECT_EQ(Text(), Formatted(250)) << "nothing has arrived yet";

    Frames(5);
    EXPECT_EQ(Text(), Formatted(250));
    ASSERT_TRUE(StepUntil([&] { return arrivals == 2; }));
    // Each text already includes the share that has just landed: 250 + 50, then + 50.
    EXPECT_EQ(textAtArrivals, (std::vector<std::string>{Formatted(300), Formatted(350)}));
    EXPECT_EQ(widget->CurrencyAmount(), 350);
    EXPECT_EQ(widget->ActiveParticleCount(), 0);
    for (const auto& particle : widget->Particles()) EXPECT_EQ(particle->Image->GetColor().a, 0.f);
}

TEST_F(CurrencyHudWidgetTest, LargeAmountsLandExactlyWithTheWholeGroup) {
    widget->maxParticleCurrencyAmount = 1000;
    widget->AddCurrencyWithAnimation(2000000007, Below);
    EXPECT_EQ(widget->ActiveParticleCount(), 20);
    ASSERT_TRUE(StepUntil([&] { return arrivals == 20; }));
    EXPECT_EQ(widget->CurrencyAmount(), 2000000007);
    EXPECT_EQ(Text(), Formatted(2000000007));

    // The counter saturates instead of wrapping.
    widget->AddCurrencyWithAnimation(2000000007, Below, 1.f, 3);
    ASSERT_TRUE(StepUntil([&] { return arrivals == 23; }));
    EXPECT_EQ(widget->CurrencyAmount(), INT_MAX);
}

TEST_F(CurrencyHudWidgetTest, ExactCountFliesThatManyAndThePoolGrowsWhenShort) {
    widget->maxParticleCurrencyAmount = 1000;
    widget->AddCurrencyWithAnimation(3, Below, 1.f, 5);
    EXPECT_EQ(widget->ActiveParticleCount(), 5) << "five fly whatever the amount";
    // 600 over 30 gives 20 to each particle, while the first five carry 0 or 1. The value 20
    // therefore picks out this launch below, where only its particles have double size.
    widget->AddCurrencyWithAnimation(600, Below, 2.f, 30);
    EXPECT_EQ(widget->ActiveParticleCount(), 35);
    EXPECT_EQ(widget->Particles().size(), 35u) << "15 idle ones plus 15 new";
    for (const auto& particle : widget->Particles())
        if (particle->IsActive && particle->CarriedCurrency == 20) {
            EXPECT_FLOAT_EQ(particle->Image->GetRectTransform().SizeDelta().x, particle->InitialImageSize().x * 2.f);
        }
    ASSERT_TRUE(StepUntil([&] { return arrivals == 35; }));
    EXPECT_EQ(widget->CurrencyAmount(), 603);
    EXPECT_EQ(widget->Particles().size(), 35u) << "the pool keeps its particles";

    // Nothing to share still flies one particle, carrying the whole (empty) amount.
    widget->AddCurrencyWithAnimation(0, Below);
    EXPECT_EQ(widget->ActiveParticleCount(), 1);
}

TEST_F(CurrencyHudWidgetTest, SetAmountDuringFlightHidesParticlesAndWins) {
    widget->AddCurrencyWithAnimation(400, Below);
    Frames(3);
    ASSERT_GT(widget->ActiveParticleCount(), 0);
    // Setting an amount drops the shares still in flight: they neither land later nor fire the
    // arrival event, which the 120 frames below confirm.
    widget->SetCurrencyAmount(77);
    EXPECT_EQ(widget->ActiveParticleCount(), 0);
    for (const auto& particle : widget->Particles()) EXPECT_EQ(particle->Image->GetColor().a, 0.f);
    EXPECT_EQ(Text(), "77");
    Frames(120);
    EXPECT_EQ(arrivals, 0);
    EXPECT_EQ(widget->CurrencyAmount(), 77);
}

TEST_F(CurrencyHudWidgetTest, ArrivalPopsTheIconWhichSettlesWithinATenthOfASecond) {
    widget->AddCurrencyWithAnimation(10, Below, 1.f, 1);
    Transform& icon = widget->currencyIconImage->GetTransform();
    ASSERT_TRUE(StepUntil([&] { return arrivals == 1; }));
    EXPECT_NEAR(icon.LocalScale().x, 1.3f, 1e-5f);
    EXPECT_NEAR(icon.LocalScale().z, 1.3f, 1e-5f);
    // Six frames of 1/60 s bring the pop factor to zero; the scale is checked one frame later and
    // must then be exactly one.
    Frames(6);  // 0.1 s
    EXPECT_FLOAT_EQ(widget->IconPopFactor(), 0.f);
    Frames(1);
    EXPECT_EQ(icon.LocalScale(), Vector3::One()) << "back to its size, not left a little large";
}

TEST_F(CurrencyHudWidgetTest, ParticlesStandStillAtTimeScaleZero) {
    widget->AddCurrencyWithAnimation(10, Below, 1.f, 4);
    Frames(2);
    std::vector<Vector2> before;
    for (const auto& particle : widget->Particles())
        if (particle->IsActive) before.push_back(particle->Position());
    // The frames go on while game time stands still, so any movement would come from counting
    // frames instead of scaled time.
    Time::SetTimeScale(0.f);
    Frames(300);
    std::vector<Vector2> after;
    for (const auto& particle : widget->Particles())
        if (particle->IsActive) after.push_back(particle->Position());
    EXPECT_EQ(after, before);
    EXPECT_EQ(arrivals, 0);
    // The flight must pick up where it stopped, with every particle still arriving.
    Time::SetTimeScale(1.f);
    EXPECT_TRUE(StepUntil([&] { return arrivals == 4; }));
}

TEST_F(CurrencyHudWidgetTest, DisablingLandsEveryShareAtOnce) {
    widget->SetCurrencyAmount(1000);
    widget->AddCurrencyWithAnimation(700, Below, 1.f, 7);
    Frames(2);
    // Unlike SetCurrencyAmount, disabling keeps what is in flight: the 700 is added at once, so no
    // currency is lost with the hidden widget.
    widget->Object().SetActive(false);
    EXPECT_EQ(widget->ActiveParticleCount(), 0);
    EXPECT_EQ(widget->CurrencyAmount(), 1700);
    EXPECT_EQ(Text(), Formatted(1700));
}

TEST_F(CurrencyHudWidgetTest, FailedConversionLogsAndLaunchesFromTheContainer) {
    // Turned edge-on to the screen, the container's plane cannot take a screen point.
    widget->particleContainer->GetTransform().SetLocalRotation(Quaternion::Euler(0.f, 90.f, 0.f));
    LogCapture log;
    // With no usable local point the launch still goes ahead from the container's origin, so a
    // failed conversion costs the right starting place but not the currency.
    widget->AddCurrencyWithAnimation(5, {12.f, 34.f}, 1.f, 2);
    EXPECT_TRUE(log.Contains("Currency Hud Widget, ScreenPointToLocalPointInRectangle failed for position (12.00, 34.00)",
                             LogLevel::Error));
    for (const auto& particle : widget->Particles())
        if (particle->IsActive) {
            EXPECT_EQ(particle->Position(), Vector2::Zero());
        }
    EXPECT_EQ(widget->ActiveParticleCount(), 2);
}

TEST_F(CurrencyHudWidgetTest, LaunchPointIsTheScreenPointInTheContainer) {
    widget->AddCurrencyWithAnimation(5, Below, 1.f, 1);
    // No frame has run since the launch, so the particle is still at its starting point. The plain
    // difference of screen points holds only while the container is neither scaled nor turned
    // against the screen.
    Vector2 container;
    ASSERT_TRUE(RectTransform::Of(widget->particleContainer->Object()).GetScreenPoint(container));
    const CurrencyHudParticle& particle = *widget->Particles().front();
    EXPECT_NEAR(particle.Position().x, Below.x - container.x, 1e-3f);
    EXPECT_NEAR(particle.Position().y, Below.y - container.y, 1e-3f);
}

TEST_F(CurrencyHudWidgetTest, AReusedParticleFliesItsWholeBurstWhereverItStarts) {
    // First flight from below: its burst ends with a direction pointing up at the counter.
    widget->AddCurrencyWithAnimation(1, Below, 1.f, 1);
    ASSERT_TRUE(StepUntil([&] { return arrivals == 1; }));
    // The next from above: that old direction must not count it as already past the counter.
    widget->AddCurrencyWithAnimation(1, {540.f, 1700.f}, 1.f, 1);
    const float launched = Time::GameTime();
    ASSERT_TRUE(StepUntil([&] { return arrivals == 2; }));
    // A particle wrongly taken as past the counter would arrive before its burst was over, so the
    // flight time is the test.
    EXPECT_GE(Time::GameTime() - launched, widget->particleBurstDuration);
}

TEST_F(CurrencyHudWidgetTest, LightModeAndDisplayToggle) {
    widget->SetCurrencyAmount(5);
    widget->AddCurrencyLightMode(10);
    // Light mode changes the target amount and pops the icon but launches no text update, so
    // target and text differ on purpose here.
    EXPECT_EQ(widget->TextTarget(), 15);
    EXPECT_EQ(Text(), "5") << "light mode leaves the text";
    EXPECT_FLOAT_EQ(widget->IconPopFactor(), 1.f);
    widget->ToggleDisplayActivateState(false);
    EXPECT_EQ(widget->selfCanvasGroup->Alpha, 0.f);
    widget->ToggleDisplayActivateState(true);
    EXPECT_EQ(widget->selfCanvasGroup->Alpha, 1.f);
}

TEST_F(CurrencyHudWidgetTest, FlightAllocatesNothingPerFrame) {
    widget->AddCurrencyWithAnimation(20, Below);
    // Run before measuring, so that work done once at the start of a flight is not counted.
    Frames(2);
    ASSERT_EQ(widget->ActiveParticleCount(), 20);
    // Frames without an arrival (which rewrites the text) must not allocate, in the burst
    // and in the flight after it.
    int quietFrames = 0, quietFramesAfterBurst = 0;
    long allocatingFrames = 0;
    // The limit on game time ends the loop if a particle never arrives.
    while (widget->ActiveParticleCount() > 0 && Time::GameTime() < 5.f) {
        const int arrivedBefore = arrivals;
        AllocationCounter::Start();
        // The frame is driven by hand so that only the clock and the widget's own work fall
        // between Start and Stop, without the scene helpers or the test macros.
        Time::BeginFrame(1.0 / 60.0);
        widget->OnFrame();
        const long allocations = AllocationCounter::Stop();
        // The count is stopped before this skip, so an arrival frame never leaves counting
        // switched on.
        if (arrivals != arrivedBefore) continue;
        ++quietFrames;
        if (!widget->Particles().front()->IsBurstActive()) ++quietFramesAfterBurst;
        if (allocations != 0) ++allocatingFrames;
    }
    // Without these two minimums, the zero below could pass with no quiet frame measured, or with
    // none after the burst.
    EXPECT_GT(quietFrames, 10);
    EXPECT_GT(quietFramesAfterBurst, 0);
    EXPECT_EQ(allocatingFrames, 0);
}

} // namespace
