// Money offer pins over the real game manager, gameplay controller and marketing facade (test
// platforms, a rewarded advertisement ready): the amount and countdown rules, the spawn
// countdown and its gates, the pin's life on a socket (Appear, Ready, Disappear, tap), the free
// spawn, and the references that must read none once their object is gone.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/constants/TagsAndLayers.h"
#include "core/game/GameManager.h"
#include "economy/income/PassiveIncomeCalculator.h"
#include "marketing/Ads/AdsManager.h"
#include "marketing/MarketingManager.h"
#include "offers/pins/MoneyOffersPinController.h"
#include "offers/pins/MoneyOffersPinManager.h"
#include "platform/physics/Collider.h"
#include "platform/scene/FrameLoop.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/scene/Scene.h"
#include "playfield/bumpers/BumperController.h"
#include "playfield/bumpers/BumperMaterialSet.h"
#include "playfield/field/SafePositionFinder.h"
#include "playfield/sockets/SlotController.h"
#include "playfield/sockets/SlotManager.h"
#include "tests/offers_popupoffers/OfferFixture.h"

using namespace Platform;
using State = MoneyOffersPinController::State;

namespace OfferTesting {
namespace {

// Two table-driven tests check the static amount and countdown functions directly, and the fixture
// tests drive a real manager by running simulated frames. Income reports are raised by hand on the
// calculator's event, pass through the manager to the live pin, and raise its raw offer. A claim
// comes back through the manager's request event, whose amounts the fixture records. The fixture
// methods build on each other: sockets are made, the manager is initialised and activated, Prepare
// hands it the sockets, and then enough game time passes for a pin to spawn.
constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// The first five fields are the arguments of ProcessedAmount in its own order, so a row reads as a
// call followed by its result.
struct AmountCase {
    float ready;
    int32_t raw;
    float percentage;
    int32_t min, max;
    int32_t expected;
};

// The expected value is ready x raw x percentage / 100, rounded and then clamped: 20 x 30 x 40 /
// 100 = 240. The minimum is tested before the maximum, which only shows when the two are crossed:
// with min 500 and max 400, an amount of 240 gives 500, while 800 passes the minimum and is cut to
// 400.
TEST(MoneyPinAmount, EightTimesTheRawOfferWithinTheClampsAndSaturatingOutsideTheRange) {
    const AmountCase cases[] = {
        {20.f, 0, 40.f, 200, 400, 200},        // a new pin: the minimum
        {20.f, 30, 40.f, 200, 400, 240},
        {20.f, 50, 40.f, 200, 400, 400},
        {20.f, 51, 40.f, 200, 400, 400},
        {20.f, 25, 40.f, 200, 400, 200},
        {20.f, 31, 40.f, 0, 1000, 248},
        {1.f, 5, 10.f, 0, 1000, 0},            // 0.5 rounds half to even
        {1.f, 15, 10.f, 0, 1000, 2},           // 1.5 -> 2
        {20.f, 2147483647, 40.f, 200, 400, 400},               // past 32 bits: the maximum
        {Inf, 30, 40.f, 200, 400, 400},                        // infinite: the maximum
        {20.f, 2147483647, 40.f, 0, 2147483647, 2147483647},   // never wraps to the minimum
        {NaN, 30, 40.f, 200, 400, 200},                        // not a number: the minimum
        {Inf, 0, 40.f, 200, 400, 200},                         // inf x 0 is not a number
        {20.f, -2147483647, 40.f, 200, 400, 200},
        {20.f, 30, 40.f, 500, 400, 500},                       // min above max: below min wins
        {20.f, 100, 40.f, 500, 400, 400},
    };
    for (const AmountCase& c : cases)
        EXPECT_EQ(MoneyOffersPinController::ProcessedAmount(c.ready, c.raw, c.percentage, c.min, c.max), c.expected)
            << "ready " << c.ready << " raw " << c.raw << " min " << c.min << " max " << c.max;
}

// Fractions are cut, not rounded, so 19.9 shows 19. Hours are dropped: 3661 s is 61 minutes and 1
// second, and the minutes wrap to 01. Negative, infinite and not-a-number times all show zero.
TEST(MoneyPinCountdown, MinutesAndWholeSecondsOfTheTimeLeft) {
    const std::pair<float, const char*> cases[] = {{19.9f, "00:19"}, {20.f, "00:20"}, {75.5f, "01:15"},
                                                    {0.4f, "00:00"}, {-3.f, "00:00"}, {NaN, "00:00"},
                                                    {Inf, "00:00"}, {3661.f, "01:01"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(MoneyOffersPinController::CountdownText(seconds), text) << seconds;
}

// The pins' neighbours: the offer fixture's services with a passive-income calculator.
class IncomeServices : public OfferServices {
public:
    // Stays null until a test sets it; the object is borrowed, not owned.
    PassiveIncomeCalculator* Income = nullptr;
    PassiveIncomeCalculator* PassiveIncome() const override { return Income; }
};

// Holds a manager that is created but not yet initialised, so a test can still change the
// configuration or the tutorial flag before it calls StartPins.
class MoneyPinTest : public OfferTest {
protected:
    void SetUp() override {
        OfferTest::SetUp();
        // Forced interstitials would hold game time at 0 during the long waits.
        KaltroGames::Marketing::MarketingManager::Ads()->SetInterstitialAdsSuspended(true);
        TagsAndLayers::DefineGameLayers(); // the pin's own layer and those a free spawn avoids
        GameConfigs& c = Live();
        c.EnabledMoneyOffersPinControllers = true;
        c.MoneyOffersPinControllersFreeSpawn = false;
        c.SlotPurchaseTypes = {0}; // every socket owned
        // The spawn countdown stands still without this flag, so it is set for all tests here and
        // the first one clears it itself.
        GameManager::SetIsTutorialCompleted(true);
        income = SceneObject::Create("Income")->AddComponent<PassiveIncomeCalculator>();
        pins = SceneObject::Create("Pins")->AddComponent<MoneyOffersPinManager>();
        // The handler captures the fixture and records each requested amount in order, so a test
        // can check both that a claim happened and what it asked for.
        pins->OnRequestMoneyOfferPopup.Subscribe([this](int amount) { requested.push_back(amount); });
        bumperTemplate = BumperController::CreateTemplate();
    }

    // Initialise as the gameplay controller does (its services reached for the income).
    void StartPins(SafePositionFinder* finder = nullptr) {
        // This object lives on the stack, so the controller may point at it only during
        // Initialize. The former pointer must be put back before the method returns, or the
        // controller would keep a dangling one.
        IncomeServices withIncome;
        withIncome.Income = income;
        GameplayServices* own = controller->services;
        controller->services = &withIncome;
        pins->Initialize(controller, finder);
        controller->services = own;
        // Without this the countdown does not run and no pin would appear, however long a test
        // waits.
        pins->SetActiveState(true);
    }

    // The sockets are children of the map object, so destroying the map takes them with it. They
    // stand 6 units apart along x, and the list is filled before Initialize is called on it.
    SlotManager* MakeSockets(int count) {
        SceneObject* root = SceneObject::Create("Map");
        sockets = root->AddComponent<SlotManager>();
        for (int i = 0; i < count; ++i) {
            SceneObject* socket = SceneObject::Create("Slot" + std::to_string(i), root);
            socket->GetTransform().SetPosition({6.f * static_cast<float>(i), 10.f, 0.f});
            sockets->slotControllers.push_back(SlotController::AddTo(*socket, bumperTemplate));
        }
        sockets->Initialize(1, BumperMaterialSet{});
        return sockets;
    }

    // Game time in frames of 0.1 s.
    static void Advance(double seconds) {
        // Taking 0.1 away repeatedly leaves a tiny binary remainder, and the 1e-9 limit keeps that
        // from running as one more frame. A remainder below 0.1 gets its own shorter frame: 120.05
        // ends with one of about 0.05 s.
        for (; seconds > 1e-9; seconds -= 0.1) FrameLoop::RunFrame(seconds < 0.1 ? seconds : 0.1);
    }

    // A pin on the first socket, brought to the given state (the first spawn waits 120 s).
    MoneyOffersPinController* PinIn(State state) {
        // Returns null when no pin has spawned, so callers assert on the result before using it.
        // The extra 0.05 s in each wait carries the pin just past a boundary without using up much
        // of the next state.
        MakeSockets(2);
        StartPins();
        pins->Prepare(sockets);
        Advance(120.05);
        MoneyOffersPinController* pin = pins->ActivePin();
        if (pin == nullptr) return nullptr;
        // The waits add up: Disappear is reached through Ready, so it needs this wait as well as
        // the 20 s one below.
        if (state != State::Appear) Advance(MoneyOffersPinController::AppearSeconds + 0.05);
        if (state == State::Disappear) Advance(20.05);
        return pin;
    }

    PassiveIncomeCalculator* income = nullptr;
    MoneyOffersPinManager* pins = nullptr;
    SlotManager* sockets = nullptr;
    SceneObject* bumperTemplate = nullptr;
    std::vector<int> requested;
};

TEST_F(MoneyPinTest, TheFirstPinComesAfter120SecondsOnlyOnceTheTutorialIsDoneAndWhileActive) {
    MakeSockets(2);
    GameManager::SetIsTutorialCompleted(false);
    StartPins();
    pins->Prepare(sockets);
    // Longer than the whole 120 s wait, so a countdown that ran in spite of the flag would show.
    Advance(200.0);
    EXPECT_FLOAT_EQ(pins->SpawnTimer(), 120.f) << "no countdown before the first-play tutorial is over";
    GameManager::SetIsTutorialCompleted(true);
    pins->SetActiveState(false); // the mine stage
    Advance(50.0);
    EXPECT_FLOAT_EQ(pins->SpawnTimer(), 120.f);
    pins->SetActiveState(true);
    // Together with the next step this makes 120.1 s, which brackets the spawn between 119.8 and
    // 120.1.
    Advance(119.8);
    EXPECT_FALSE(pins->HasPin());
    Advance(0.3);
    MoneyOffersPinController* pin = pins->ActivePin();
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->OccupiedSlotController(), sockets->slotControllers[0]);
    EXPECT_FALSE(sockets->slotControllers[0]->CanAttach()) << "the pin takes its socket";
    EXPECT_TRUE(sockets->slotControllers[1]->CanAttach());
    // The first wait is 120 s, but the timer is already set to the shorter 60 s for the next pin.
    EXPECT_FLOAT_EQ(pins->SpawnTimer(), 60.f);
    EXPECT_EQ(pin->CurrentState(), State::Appear);
    // No income has been reported yet, so the raw offer is 0 and the amount is lifted to the
    // minimum.
    EXPECT_EQ(pin->OfferAmountTextValue(), "$200");
    EXPECT_EQ(pin->InfoTextValue(), "00:20");
    EXPECT_EQ(pin->Object().Layer(), TagsAndLayers::MoneyOffersPinControllerLayerIndex());
    EXPECT_TRUE(pin->meshCollider->IsTrigger()) << "balls pass through unless MoneyOffersPinControllerCanCollide";
    // Appear lasts about 5 s and Ready 20 s, so after 30 s the pin is in Disappear and still
    // alive.
    Advance(30.0);
    EXPECT_FLOAT_EQ(pins->SpawnTimer(), 60.f) << "the countdown waits while a pin lives";
}

TEST_F(MoneyPinTest, APinRipensCountsDownAndGoesGivingItsSocketBackAndOnlyWhileAnAdvertisementIsReady) {
    MoneyOffersPinController* pin = PinIn(State::Appear);
    ASSERT_NE(pin, nullptr);
    income->OnIntervalAverageIncomeCalculated.Raise(30); // during Appear: kept silently
    EXPECT_EQ(pin->RawOfferAmount(), 30);
    EXPECT_EQ(pin->OfferAmountTextValue(), "$200");
    // The pin may already have lived for a moment when PinIn returns, so the check stops a little
    // short of the 5 s boundary, and the next step crosses it.
    Advance(4.8);
    EXPECT_EQ(pin->CurrentState(), State::Appear);
    Advance(0.2);
    ASSERT_EQ(pin->CurrentState(), State::Ready);
    income->OnIntervalAverageIncomeCalculated.Raise(31);
    // 31 x 8 = 248, which lies between the limits of 200 and 400.
    EXPECT_EQ(pin->OfferAmountTextValue(), "$248") << "rebuilt in Ready";
    income->OnIntervalAverageIncomeCalculated.Raise(10); // only grows
    EXPECT_EQ(pin->RawOfferAmount(), 31);
    Advance(10.0);
    // Slightly more than 10 of the 20 s have passed, so the time left is just under 10 and is cut
    // to 9.
    EXPECT_EQ(pin->InfoTextValue(), "00:09");
    EXPECT_NEAR(pin->radialSliderWaitInnerFillImage->FillAmount(), 0.5f, 0.02f);
    Advance(10.1);
    ASSERT_EQ(pin->CurrentState(), State::Disappear);
    EXPECT_FALSE(pin->radialSliderWaitInnerFillImage->Object().ActiveSelf());
    EXPECT_TRUE(pin->claimText->Object().ActiveSelf());

    SetRewardedReady(false);
    // Taken after the advertisement is withdrawn, so the 60 s below must leave exactly this value.
    const float left = pin->DisappearanceDurationTimer();
    Advance(60.0);
    EXPECT_FLOAT_EQ(pin->DisappearanceDurationTimer(), left) << "stands still without a ready advertisement";
    ASSERT_EQ(pins->ActivePin(), pin);
    SetRewardedReady(true);
    Advance(15.1);
    EXPECT_FALSE(pins->HasPin());
    EXPECT_TRUE(sockets->slotControllers[0]->CanAttach()) << "the socket is given back";
    EXPECT_TRUE(requested.empty()) << "a pin that runs out asks for nothing";
    // The countdown starts again somewhere within the last Advance, so up to half a second may
    // already be gone.
    EXPECT_NEAR(pins->SpawnTimer(), 60.f, 0.5f);
    Advance(60.1);
    EXPECT_TRUE(pins->HasPin()) << "the next pin 60 s after the last one went";
}

TEST_F(MoneyPinTest, OnlyATapInDisappearWithAReadyAdvertisementClaimsItAtTheCurrentRawOffer) {
    MoneyOffersPinController* pin = PinIn(State::Appear);
    ASSERT_NE(pin, nullptr);
    pin->OnTapDown({});
    Advance(MoneyOffersPinController::AppearSeconds + 0.05);
    ASSERT_EQ(pin->CurrentState(), State::Ready);
    income->OnIntervalAverageIncomeCalculated.Raise(30);
    pin->OnTapDown({});
    EXPECT_TRUE(requested.empty()) << "Appear and Ready take no taps";
    Advance(20.05);
    ASSERT_EQ(pin->CurrentState(), State::Disappear);
    // 51 x 8 = 408, cut to the maximum of 400. The label keeps the 240 built from 30 in Ready,
    // while the claim below works from the newer raw offer.
    income->OnIntervalAverageIncomeCalculated.Raise(51); // silent in Disappear
    EXPECT_EQ(pin->OfferAmountTextValue(), "$240");
    SetRewardedReady(false);
    pin->OnTapDown({});
    EXPECT_TRUE(requested.empty()) << "no ready advertisement: no claim";
    SetRewardedReady(true);
    pin->OnTapDown({});
    EXPECT_EQ(requested, std::vector<int>{400}) << "the amount of the raw offer now, more than the one shown";
    EXPECT_FALSE(pins->HasPin());
    // The socket is free as soon as the tap is handled, before the pin's object is destroyed.
    EXPECT_TRUE(sockets->slotControllers[0]->CanAttach());
    Frame(); // the pin goes at the end of the frame
    EXPECT_EQ(Scene::Find("MoneyOffersPinController"), nullptr);
}

TEST_F(MoneyPinTest, AnUnloadDestroysTheLivePinAndRestartsTheCountdownAtSixtySeconds) {
    MoneyOffersPinController* pin = PinIn(State::Ready);
    ASSERT_NE(pin, nullptr);
    // The plain pointer would dangle after the unload, whereas this reference reads as empty once
    // the pin is destroyed.
    const Ref<MoneyOffersPinController> ref(pin);
    pins->Unload();
    Frame();
    EXPECT_FALSE(ref) << "destroyed";
    EXPECT_FALSE(pins->HasPin());
    EXPECT_FLOAT_EQ(pins->SpawnDuration, 60.f);
    income->OnIntervalAverageIncomeCalculated.Raise(40); // no pin: dropped, no crash
}

TEST_F(MoneyPinTest, GoneSocketsAreNeverOfferedNorWrittenTo) {
    // A pin on a socket whose map goes without an unload; then a bonus map binds nothing.
    MoneyOffersPinController* pin = PinIn(State::Disappear);
    ASSERT_NE(pin, nullptr);
    // This destroys the slot manager and its sockets together, so the fixture's sockets pointer
    // must not be used afterwards.
    sockets->Object().Destroy();
    Frame();
    EXPECT_EQ(pin->OccupiedSlotController(), nullptr);
    SlotControllerBase* slot = nullptr;
    EXPECT_FALSE(pins->TryGetAvailableSlotController(slot));
    EXPECT_EQ(slot, nullptr);
    pin->OnTapDown({}); // gives back a socket that is gone: nothing is written
    // The claim still goes through without a socket, and a raw offer of 0 asks for the minimum.
    EXPECT_EQ(requested, std::vector<int>{200});
    // Longer than the 60 s wait, so a pin would be due if a socket could still be found.
    Advance(70.0);
    EXPECT_FALSE(pins->HasPin()) << "no socket of the destroyed map is offered";
}

TEST_F(MoneyPinTest, AFreeSpawnTakesAClearPointAndNoSocketAndNeedsAFinder) {
    Live().MoneyOffersPinControllersFreeSpawn = true;
    MakeSockets(1);
    StartPins(nullptr);
    pins->Prepare(sockets);
    Advance(125.0);
    EXPECT_FALSE(pins->HasPin()) << "no safe-position finder: no pin";

    SafePositionFinder* finder = SceneObject::Create("Finder")->AddComponent<SafePositionFinder>();
    finder->Initialize();
    // A zone centred on (40, 30) and 10 wide and high spans 35 to 45 in x and 25 to 35 in y, the
    // bounds checked below.
    finder->UpdateSafeZone({40.f, 30.f}, {10.f, 10.f});
    StartPins(finder);
    Advance(120.1);
    MoneyOffersPinController* pin = pins->ActivePin();
    ASSERT_NE(pin, nullptr);
    const Vector3 at = pin->GetTransform().Position();
    EXPECT_GE(at.x, 35.f);
    EXPECT_LE(at.x, 45.f);
    EXPECT_GE(at.y, 25.f);
    EXPECT_LE(at.y, 35.f);
    EXPECT_FLOAT_EQ(at.z, 0.f);
    EXPECT_EQ(pin->OccupiedSlotController(), nullptr);
    EXPECT_TRUE(sockets->slotControllers[0]->CanAttach()) << "a free pin takes no socket";
}

TEST_F(MoneyPinTest, ASolidPinWhenConfiguredAndTheManagerLetsGoOfTheIncomeWhenDestroyed) {
    // Set before PinIn, so that the pin is created with the setting in force.
    Live().MoneyOffersPinControllerCanCollide = true;
    MoneyOffersPinController* pin = PinIn(State::Appear);
    ASSERT_NE(pin, nullptr);
    EXPECT_FALSE(pin->meshCollider->IsTrigger());
    EXPECT_TRUE(pin->HasCollision());
    EXPECT_TRUE(income->OnIntervalAverageIncomeCalculated.HasSubscribers());
    // The calculator and the pin both outlive the manager here, so a handler left on either event
    // would call into a destroyed object.
    pins->Object().Destroy();
    Frame();
    EXPECT_FALSE(income->OnIntervalAverageIncomeCalculated.HasSubscribers());
    EXPECT_FALSE(pin->OnUnlocked.HasSubscribers());
}

} // namespace
} // namespace OfferTesting
