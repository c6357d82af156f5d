// The wheel HUD over the stage as the game builds it: the add-wheel button's prices, free mode
// and full-board taps; the offer's level draws, countdown and grants; the auto-tap hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/wallet/PlayerWallet.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/random/Random.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "playfield/boardpanel/BoardPanelServices.h"
#include "stages/wheel/WheelBoardSlotManager.h"
#include "stages/wheel/WheelStageBuilder.h"
#include "stages/wheel/WheelSystemInputHandler.h"
#include "stages/wheel/WheelSystemManager.h"
#include "stages/wheel/ui/AddWheelButton.h"
#include "stages/wheel/ui/AddWheelRewardedButton.h"
#include "stages/wheel/ui/UIAutoTapping.h"
#include "stages/wheel/ui/WheelSystemUIPanel.h"
#include "tests/playfield_addnumber/AddNumberTestFixture.h"
#include "tests/support/UiTestSetup.h"
#include "tests/support/WheelTestScene.h"

using namespace Kaltro::Tallix::WheelSystem;

namespace {

// The board panel's test services with the wheel stage switched on.
class HudServices : public FakeBoardPanelServices {
public:
    HudServices() { WheelEnabled = true; }

    // Counts entries of the call record that equal the whole string, so a call recorded with a
    // suffix such as "tap:AddWheel_Standard" must be given in full.
    int Count(const std::string& call) const { return static_cast<int>(std::count(Calls.begin(), Calls.end(), call)); }
};

// Builds the real stage and HUD over fake services and two wallets. Input is replaced by pressing
// buttons or calling their handlers, and time passes only through Frames, so a test decides
// exactly when the per-frame state is refreshed.
class WheelHudTest : public ::testing::Test {
protected:
    // The order matters: the configuration and the services are in place before the stage is
    // built, and the HUD is initialised last because it is handed the finished manager.
    void SetUp() override {
        configs = WheelTestScene::Start();
        UiTestSetup::Begin();
        configs.WheelSystemEnabled = true;
        // Short tables keep the sums easy to follow and let tests run past the end, where a list
        // goes on by its last step: 50, 65, 84 is followed by 103.
        configs.AddWheelButtonPriceMultiplier = {50, 65, 84};
        configs.AddFreeWheelGoldPriceList = {1, 2, 3};
        configs.RandomAddWheelButtonRefreshDuration = 30.f;
        configs.IsAddNewWheelButtonRewarded = false;
        configs.Initialize();
        _logSink = WheelTestScene::CollectErrors(errors);
        // A fixed seed gives the same level draws in each run, so a test over many draws cannot
        // fail by chance now and then.
        Platform::Random::Seed(777);

        money = std::make_unique<PlayerWallet>("PlayerCurrencyAmount", 0, 0, false);
        gold = std::make_unique<PlayerWallet>("PlayerIAPCurrencyAmountKey", 0, 2, false);
        // The services get plain pointers; the fixture owns both wallets and keeps them alive for
        // the whole test.
        services.Money = money.get();
        services.Gold = gold.get();
        BoardPanelServices::Instance = &services;

        manager = WheelStageBuilder::Build();
        manager->Initialize();
        board = manager->wheelBoardSlotManager.Get();

        Platform::Canvas* canvas = UiTestSetup::MakeCanvas("HudCanvas");
        hud = WheelSystemUIPanel::Create(Platform::RectTransform::Of(canvas->Object()));
        add = hud->addWheelButton.Get();
        offer = hud->addWheelRewardedButton.Get();
        // Subscribed before the HUD is initialised, so a draw made during start-up would count
        // too. Tests therefore compare with a count they took themselves and not with zero.
        offer->ChangeWheelValue.Subscribe([this] { ++draws; });
        hud->Initialize(manager);
        hud->SetActiveState(true);
        Frames(2);
    }
    void TearDown() override {
        // The global pointer leads to a member of this fixture, so it is cleared before the
        // fixture is destroyed and nothing can reach the services through it afterwards.
        BoardPanelServices::Instance = nullptr;
        UiTestSetup::End();
        WheelTestScene::Stop(_logSink);
    }

    // The step can be made longer than a sixtieth of a second for tests where the number of frames
    // should stay small.
    static void Frames(int count, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) Platform::FrameLoop::RunFrame(seconds);
    }
    int WheelsOnBoard() const { return static_cast<int>(board->boardSlotControllers.size()) - board->EmptyBoardSlotCount(); }
    // The assertion also ends the loop: if a wheel could not be added, the count of empty slots
    // would never reach zero. It returns from this helper alone, not from the calling test.
    void FillBoard() {
        while (board->EmptyBoardSlotCount() > 0) ASSERT_TRUE(manager->AddNewWheelToBoard(1));
    }

    GameConfigs configs;
    std::vector<std::string> errors;
    HudServices services;
    std::unique_ptr<PlayerWallet> money;
    std::unique_ptr<PlayerWallet> gold;
    WheelSystemManager* manager = nullptr;
    WheelBoardSlotManager* board = nullptr;
    WheelSystemUIPanel* hud = nullptr;
    AddWheelButton* add = nullptr;
    AddWheelRewardedButton* offer = nullptr;
    int draws = 0;

private:
    int _logSink = -1;
};

// --- The add-wheel button -------------------------------------------------------------------------------

TEST(AddWheelPrice, IsTheTableEntryTimesTheMultiplierRoundedHalfToEvenAndSaturated) {
    // Level 3 lies one past the end and goes on by the last step: 84 + (84 - 65) = 103. A negative
    // level such as -4 takes the first entry.
    const std::vector<int> table{50, 65, 84};
    // With a table of 1 the multiplier is the price before rounding, which shows halves going to
    // the even neighbour: 1.5 and 2.5 both give 2, while 3.5 gives 4.
    const std::vector<int> one{1};
    // Four times INT_MAX does not fit the 32-bit price, so the result stops at INT_MAX instead of
    // wrapping. A multiplier that is not a number gives 0.
    const std::vector<int> huge{INT_MAX};
    struct Case {
        float multiplier;
        const std::vector<int>* table;
        int level;
        int32_t price;
    } cases[] = {
        {1.f, &table, 0, 50},      {1.f, &table, 2, 84},      {1.f, &table, 3, 103}, // continued by the last step
        {1.f, &table, -4, 50},     {2.5f, &one, 0, 2},        {1.5f, &one, 0, 2},
        {3.5f, &one, 0, 4},        {4.f, &huge, 0, INT_MAX},  {1e30f, &table, 0, INT_MAX},
        {NAN, &table, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddWheelButton::PriceFor(c.multiplier, *c.table, c.level), c.price)
            << c.multiplier << " x table at " << c.level;
    // With no entry there is also no last step to continue from, and the price is 0.
    EXPECT_EQ(AddWheelButton::PriceFor(1.f, std::vector<int>{}, 0), 0);
}

TEST_F(WheelHudTest, APaidWheelCostsTheNextPriceRaisesTheCountAndGoesOnTheBoard) {
    // 100 pays for the first wheel at 50 and leaves 50, which is short of the second price of 65.
    money->AddCurrency(100, "Test");
    Frames(1);
    EXPECT_EQ(add->Price, 50);
    ASSERT_TRUE(add->addWheelButton->Interactable());
    add->addWheelButton->Press();
    EXPECT_EQ(money->CurrencyAmount(), 50);
    EXPECT_EQ(AddWheelButton::AddWheelLevel(), 1);
    // The price moves on within the press, while the button's usable state waits for the next
    // frame.
    EXPECT_EQ(add->Price, 65);
    EXPECT_EQ(WheelsOnBoard(), 1);
    EXPECT_EQ(services.Count("tap:AddWheel_Standard"), 1);
    EXPECT_EQ(services.Count("haptic"), 1);

    // Short of the next price: no longer interactable, the cover shows; a tap that still comes
    // charges nothing but is reported.
    Frames(1);
    EXPECT_FALSE(add->addWheelButton->Interactable());
    EXPECT_TRUE(add->disabledImage->Object().ActiveSelf());
    // Calls the handler directly, past the disabled button, so the check of the money inside the
    // handler is what is tested.
    add->ClickAddWheelButton();
    EXPECT_EQ(money->CurrencyAmount(), 50);
    EXPECT_EQ(AddWheelButton::AddWheelLevel(), 1);
    EXPECT_EQ(WheelsOnBoard(), 1);
    EXPECT_EQ(services.Count("tap:AddWheel_Standard"), 2);
}

TEST_F(WheelHudTest, AFreeWheelCostsNothingAndSwitchingFreeOffLeavesExactlyOneClickHandler) {
    money->AddCurrency(1000, "Test");
    hud->SetIsWheelTutorialActive(true);
    hud->SetInteractabilityOfAddWheelButton(true);
    // Free mode shows as a price of 0, reached here with the tutorial active and the call above
    // set to true.
    EXPECT_EQ(add->Price, 0);
    EXPECT_NE(add->addWheelPriceLabel->GetText().find('0'), std::string::npos);
    hud->SetAddWheelButtonInteractability(true);
    add->addWheelButton->Press();
    EXPECT_EQ(money->CurrencyAmount(), 1000);
    // A free wheel does not raise the count, so the first paid one still costs 50 and not 65.
    EXPECT_EQ(AddWheelButton::AddWheelLevel(), 0);
    EXPECT_EQ(WheelsOnBoard(), 1);

    // On and off again several times: still one handler, so one tap buys one wheel.
    for (int i = 0; i < 3; ++i) {
        hud->SetInteractabilityOfAddWheelButton(false);
        hud->SetInteractabilityOfAddWheelButton(true);
    }
    hud->SetInteractabilityOfAddWheelButton(false);
    hud->SetIsWheelTutorialActive(false);
    EXPECT_EQ(add->Price, 50);
    Frames(1);
    // A second handler left over from the switching would buy twice in one press, 50 + 65 = 115,
    // and leave 885 instead of 950.
    add->addWheelButton->Press();
    EXPECT_EQ(money->CurrencyAmount(), 950);
    EXPECT_EQ(AddWheelButton::AddWheelLevel(), 1);
    EXPECT_EQ(WheelsOnBoard(), 2);
}

TEST_F(WheelHudTest, ATapWithAFullBoardChargesNothingEvenWhenTheButtonStillLooksUsable) {
    money->AddCurrency(1000, "Test");
    gold->AddCurrency(100, "Test");
    Frames(1);
    ASSERT_TRUE(add->addWheelButton->Interactable());
    // The board fills within the frame: the buttons' state is a frame old.
    FillBoard();
    const int wheels = WheelsOnBoard();
    // The button still counts as usable here, so the handler has to look at the board itself
    // before it takes money. The two offer handlers below are called directly for the same reason.
    add->addWheelButton->Press();
    offer->CurrencyOrRewardedButton_OnCurrencyButtonClicked(offer->GoldPrice());
    offer->CurrencyOrRewardedButton_OnRewardedButtonClicked();
    EXPECT_EQ(money->CurrencyAmount(), 1000);
    EXPECT_EQ(gold->CurrencyAmount(), 100);
    EXPECT_EQ(AddWheelButton::AddWheelLevel(), 0);
    // No advertisement may even be requested, since the wheel it earns would have no slot to go
    // to.
    EXPECT_TRUE(services.PendingRewarded.empty());
    EXPECT_EQ(WheelsOnBoard(), wheels);
    // The next frame makes both unusable.
    Frames(1);
    EXPECT_FALSE(add->addWheelButton->Interactable());
    EXPECT_FALSE(offer->canvasGroup->Interactable);
}

TEST_F(WheelHudTest, AProgressResetStartsThePriceAgainFromTheFirstEntry) {
    AddWheelButton::SetAddWheelLevel(2);
    add->UpdatePrice();
    EXPECT_EQ(add->Price, 84);
    // The reset also refreshes the price, with no UpdatePrice and no frame in between.
    manager->UnloadLevelOfRelatives();
    EXPECT_EQ(AddWheelButton::AddWheelLevel(), 0);
    EXPECT_EQ(add->Price, 50);
}

TEST_F(WheelHudTest, TheMoneyMultiplierOfTheMapScalesThePrice) {
    services.SoftMultiplier = 2.5f;
    add->UpdatePrice();
    // 50 x 2.5 is exactly 125, so rounding plays no part here.
    EXPECT_EQ(add->Price, 125);
}

// --- The rewarded add-wheel offer ---------------------------------------------------------------------

TEST_F(WheelHudTest, TheOfferedLevelFollowsTheHighestWheelWithinItsBoundsAndItsGoldPrice) {
    // The draw runs from three below the highest wheel to one above it, but not under 2: a highest
    // of 4 gives 1 to 5, raised to 2 to 5. The gold price is the list entry at that level, counted
    // from 0, so level 2 costs 3 and level 11 costs 12.
    struct Case {
        int highest;
        int lowest, highestOffered;
        int cheapest, dearest;
    } cases[] = {
        {0, 2, 2, 3, 3},    // no wheel: the lower bound
        {1, 2, 2, 3, 3},
        {4, 2, 5, 3, 6},
        {10, 7, 11, 8, 12}, // the gold list continued by its last step
    };
    for (const Case& c : cases) {
        // Empties the board first, so the highest wheel is the one of this case and not one left
        // from the case before.
        board->UnloadLevel();
        if (c.highest > 0) {
            ASSERT_TRUE(manager->AddNewWheelToBoard(c.highest));
        }
        int low = INT_MAX, high = INT_MIN, cheap = INT_MAX, dear = INT_MIN;
        // At most four levels are possible in a case, so 200 draws are ample to meet both ends;
        // the checks after the loop ask for the exact lowest and highest.
        for (int i = 0; i < 200; ++i) {
            hud->AddWheelRewardedButton_ChangeWheelValue();
            low = std::min(low, offer->CurrentLevel);
            high = std::max(high, offer->CurrentLevel);
            cheap = std::min(cheap, offer->GoldPrice());
            dear = std::max(dear, offer->GoldPrice());
            // Levels are worth their number here.
            EXPECT_EQ(offer->wheelValueLabel->GetText(), std::to_string(offer->CurrentLevel));
        }
        EXPECT_EQ(low, c.lowest) << "highest " << c.highest;
        EXPECT_EQ(high, c.highestOffered) << "highest " << c.highest;
        EXPECT_EQ(cheap, c.cheapest) << "highest " << c.highest;
        EXPECT_EQ(dear, c.dearest) << "highest " << c.highest;
    }
    EXPECT_EQ(AddWheelRewardedButton::LevelFor(-1, -3, 0), 0); // never negative
    // One above INT_MAX would overflow, so the level stays at INT_MAX.
    EXPECT_EQ(AddWheelRewardedButton::LevelFor(INT_MAX, 1, 2), INT_MAX);
}

TEST_F(WheelHudTest, TheCountdownRunsOnlyWhileAnAdvertisementIsReadyThenDrawsAnewWithAFullRing) {
    services.RewardedReady = false;
    offer->ResetTimer();
    const int before = draws;
    EXPECT_FLOAT_EQ(offer->CooldownFillImage->FillAmount(), 1.f);
    // Forty seconds, longer than the whole countdown of 30, so a timer that ran without an
    // advertisement would have drawn by now.
    Frames(60 * 40);
    EXPECT_EQ(draws, before);
    EXPECT_FLOAT_EQ(offer->Timer(), 30.f);

    services.RewardedReady = true;
    Frames(60 * 15);
    EXPECT_EQ(draws, before);
    EXPECT_NEAR(offer->CooldownFillImage->FillAmount(), 0.5f, 0.01f);
    // The other 15 seconds plus five frames to spare for rounding in the summed steps. Those
    // frames may already come off the new ring: 5/60 of 30 seconds is under 0.3 percent, hence the
    // bound of 0.99.
    Frames(60 * 15 + 5);
    EXPECT_EQ(draws, before + 1);
    EXPECT_GT(offer->CooldownFillImage->FillAmount(), 0.99f);

    // Hidden, it stands still.
    hud->SetActiveState(false);
    const float timer = offer->Timer();
    Frames(120);
    EXPECT_FLOAT_EQ(offer->Timer(), timer);
}

TEST_F(WheelHudTest, ARefreshDurationOfZeroOrLessLeavesTheRingEmpty) {
    for (float duration : {0.f, -5.f}) {
        // Changed after the HUD was initialised; ResetTimer has to take up the new duration.
        configs.RandomAddWheelButtonRefreshDuration = duration;
        offer->ResetTimer();
        EXPECT_FLOAT_EQ(offer->CooldownFillImage->FillAmount(), 0.f) << duration;
        Frames(3);
        // A fill worked out as time left over duration would be 0 / 0 here, which is not a number
        // and would fail this check.
        EXPECT_FALSE(std::isnan(offer->CooldownFillImage->FillAmount()));
        EXPECT_FLOAT_EQ(offer->CooldownFillImage->FillAmount(), 0.f) << duration;
    }
}

TEST_F(WheelHudTest, GoldOrAWatchedAdvertisementGrantsTheOfferedLevelAndDrawsAnew) {
    gold->AddCurrency(10, "Test");
    board->UnloadLevel();
    ASSERT_TRUE(manager->AddNewWheelToBoard(1));
    // With a highest wheel of 1 the offer can only be level 2, so the gold price of 3 and the
    // level granted below are certain whatever the random draw gives.
    hud->AddWheelRewardedButton_ChangeWheelValue();
    Frames(1);
    ASSERT_TRUE(offer->canvasGroup->Interactable);
    const int drawsBefore = draws;
    ASSERT_EQ(offer->GoldPrice(), 3);
    offer->CurrencyOrRewardedButton_OnCurrencyButtonClicked(offer->GoldPrice());
    // 10 - 3 = 7, and the new highest level of 2 shows that the wheel granted was the one on
    // offer.
    EXPECT_EQ(gold->CurrencyAmount(), 7);
    EXPECT_EQ(WheelsOnBoard(), 2);
    EXPECT_EQ(board->GetHighestWheelItemLevel(), 2);
    EXPECT_EQ(draws, drawsBefore + 1);
    EXPECT_EQ(services.Count("tap:AddWheel_RandomRewarded"), 1);

    // Too little gold: nothing, but the tap is reported.
    offer->CurrencyOrRewardedButton_OnCurrencyButtonClicked(50);
    EXPECT_EQ(gold->CurrencyAmount(), 7);
    EXPECT_EQ(WheelsOnBoard(), 2);
    EXPECT_EQ(services.Count("tap:AddWheel_RandomRewarded"), 2);

    // An advertisement not watched to the end grants nothing and keeps the level.
    const int level = offer->CurrentLevel;
    offer->CurrencyOrRewardedButton_OnRewardedButtonClicked();
    ASSERT_EQ(services.PendingRewarded.size(), 1u);
    EXPECT_EQ(services.Calls.back(), "sound");
    // The completion is taken out of the list before it runs, so the next request stands alone
    // there and back() cannot pick up this one again.
    auto skipped = std::move(services.PendingRewarded.back());
    services.PendingRewarded.clear();
    // False stands for an advertisement that was broken off.
    skipped(false);
    EXPECT_EQ(WheelsOnBoard(), 2);
    EXPECT_EQ(offer->CurrentLevel, level);
    // Watched: the level goes on the board.
    offer->CurrencyOrRewardedButton_OnRewardedButtonClicked();
    auto watched = std::move(services.PendingRewarded.back());
    services.PendingRewarded.clear();
    // Counted after the request was made, so the one further draw must come from the completion.
    const int drawsBeforeWatch = draws;
    watched(true);
    EXPECT_EQ(WheelsOnBoard(), 3);
    EXPECT_EQ(draws, drawsBeforeWatch + 1);
}

TEST_F(WheelHudTest, ACompletionAfterTheOfferWentDoesNothing) {
    Frames(1);
    offer->CurrencyOrRewardedButton_OnRewardedButtonClicked();
    ASSERT_EQ(services.PendingRewarded.size(), 1u);
    offer->Object().Destroy();
    // Lets the destruction finish, so the completion runs when the offer is really gone while the
    // services still hold the callback.
    Frames(1);
    auto completion = std::move(services.PendingRewarded.back());
    completion(true);
    EXPECT_EQ(WheelsOnBoard(), 0);
}

TEST_F(WheelHudTest, WithoutAReadyPaymentTheOfferIsNotUsable) {
    // Just the payment of the current mode counts: with gold the store must be ready, in rewarded
    // mode the advertisement. In each case the two are set opposite, so looking at the wrong one
    // gives the wrong answer.
    struct Case {
        bool rewardedMode, adReady, storeReady, usable;
    } cases[] = {
        {false, false, true, true}, {false, true, false, false}, {true, true, false, true}, {true, false, true, false},
    };
    for (const Case& c : cases) {
        configs.IsAddNewWheelButtonRewarded = c.rewardedMode;
        services.RewardedReady = c.adReady;
        services.PurchaseManagerReady = c.storeReady;
        Frames(1);
        EXPECT_EQ(offer->canvasGroup->Interactable, c.usable) << c.rewardedMode << c.adReady << c.storeReady;
        EXPECT_EQ(offer->disabledImage->Object().ActiveSelf(), !c.usable);
    }
}

// --- The HUD and the auto-tap hand ----------------------------------------------------------------------

TEST_F(WheelHudTest, TheHudShowsOnlyWhileActiveAndTheHandFollowsAutoTapping) {
    EXPECT_FLOAT_EQ(hud->canvasGroup->Alpha, 1.f);
    hud->SetActiveState(false);
    EXPECT_FLOAT_EQ(hud->canvasGroup->Alpha, 0.f);
    EXPECT_FALSE(hud->canvasGroup->BlocksRaycasts);
    // The offer has a canvas group of its own, which must be hidden along with that of the panel.
    EXPECT_FLOAT_EQ(offer->canvasGroup->Alpha, 0.f);
    hud->SetActiveState(true);

    UIAutoTapping* hand = hud->uiAutoTapping.Get();
    EXPECT_FALSE(hand->IsVisible);
    // Raises the input handler's event directly, so the hand is tested without any tapping.
    manager->wheelInputHandler->OnAutoTapStatusChange.Raise(true);
    EXPECT_TRUE(hand->IsVisible);
    EXPECT_FLOAT_EQ(hand->canvasGroup->Alpha, 1.f);
    manager->wheelInputHandler->OnAutoTapStatusChange.Raise(false);
    EXPECT_FALSE(hand->IsVisible);
}

TEST_F(WheelHudTest, TheHandChangesFramesEveryFifthOfASecondAndBurstsOncePerCycle) {
    UIAutoTapping* hand = hud->uiAutoTapping.Get();
    // Three pictures at 0.2 seconds each make a cycle of 0.6 seconds, so the 0.8 seconds below
    // pass through picture 0 again, where the burst is expected.
    hand->Sprites = {Platform::Sprites::Circle(64), Platform::Sprites::Ring(64, 8.f), Platform::Sprites::White()};
    hand->SetVisibility(true);
    std::vector<int> indices;
    bool burstSeen = false;
    for (int i = 0; i < 8; ++i) {
        Frames(1, 0.1);
        indices.push_back(hand->CurrentImageIndex());
        if (hand->CurrentImageIndex() == 0 && hand->tappingParticleSystem->IsPlaying()) burstSeen = true;
    }
    // One change per 0.2 s: 0.1 s steps change every second frame.
    int changes = 0;
    for (size_t i = 1; i < indices.size(); ++i) changes += indices[i] != indices[i - 1] ? 1 : 0;
    // Changes are due at 0.2, 0.4, 0.6 and 0.8 seconds. The last falls on the final step, where
    // rounding in the summed time may push it past the end, so three are accepted as well.
    EXPECT_GE(changes, 3);
    EXPECT_LE(changes, 4);
    EXPECT_TRUE(burstSeen);
    hand->SetVisibility(false);
    const int index = hand->CurrentImageIndex();
    // Half a second would bring at least two changes if the hidden hand still ran.
    Frames(5, 0.1);
    EXPECT_EQ(hand->CurrentImageIndex(), index);
    EXPECT_FALSE(hand->tappingParticleSystem->IsPlaying());
    // Hiding also removes the particles already in flight and does not just stop new ones.
    EXPECT_EQ(hand->tappingParticleSystem->ParticleCount(), 0);

    // Without sprites nothing changes and nothing divides by zero.
    hand->Sprites.clear();
    hand->SetVisibility(true);
    Frames(5, 0.1);
    EXPECT_EQ(hand->CurrentImageIndex(), index);
}

} // namespace
