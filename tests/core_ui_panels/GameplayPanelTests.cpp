// The gameplay screen in a running game: the floating money texts in the configured currency
// sign, the bonus level's reduced screen, the delayed show's handlers subscribed once, the
// next-map price button and the finish-fail screen's retry or continue.
#include "tests/core_ui_panels/PanelsFixture.h"

#include "core/ui/hud/FadingNotificationItem.h"
#include "core/ui/hud/FadingNotificationWidget.h"
#include "core/ui/hud/LevelMoneyLimitWidget.h"
#include "core/ui/kit/UITransitioner.h"
#include "core/ui/panels/BonusLevelPanel.h"
#include "core/ui/panels/FinishFailPanel.h"
#include "core/ui/panels/FinishSuccessPanel.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/NextMapCurrencyButton.h"
#include "core/ui/panels/UIManager.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "playfield/board/DragInputPanel.h"
#include "playfield/boardpanel/AddNumberRewardedButton.h"
#include "playfield/boardpanel/BoardPanel.h"

using namespace Platform;

namespace {

using GameplayPanelTest = PanelsFixture;

// The texts floating now.
std::vector<std::string> FloatingTexts(const FadingNotificationWidget& widget) {
    std::vector<std::string> texts;
    // Both pools are read, credits first and withdrawals after, so the result is ordered by pool
    // and not by the time a text appeared.
    for (const auto& pool : {widget.PositivePool(), widget.NegativePool()})
        for (const auto& ref : pool) {
            const FadingNotificationItem* item = ref.Get();
            // Pools keep their items for reuse, so an item that is inactive is not floating and
            // its old text must not be counted.
            if (item == nullptr || !item->Object().ActiveSelf()) continue;
            if (const Text* text = item->itemText.Get()) texts.push_back(text->GetText());
        }
    return texts;
}

// One wallet movement of 1250 and the texts it should leave floating; an empty Expected means
// none. Withdrawal is looked at first, so WithPosition has no effect in a case that withdraws.
struct MoneyTextCase {
    const char* Name;
    MoneyType Currency;
    bool Withdrawal;
    bool WithPosition;
    std::vector<std::string> Expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of its raw bytes.
void PrintTo(const MoneyTextCase& c, std::ostream* os) { *os << c.Name; }

class FloatingMoneyTextTest : public PanelsFixture, public ::testing::WithParamInterface<MoneyTextCase> {};

TEST_P(FloatingMoneyTextTest, AGrinderCreditWithAPositionFloatsItsAmountInTheCurrencySign) {
    const MoneyTextCase& c = GetParam();
    // The currency is chosen before the game starts, so the screen is built and shown with it.
    editor.CurrencyType = c.Currency;
    StartGame();
    FadingNotificationWidget* widget = ui.Gameplay->fadingNotificationWidget.Get();
    ASSERT_NE(widget, nullptr);
    // Clears what the start of the game may have left floating, so that the comparison at the end
    // sees just the movement under test.
    widget->CollectAllAliveFadingNotificationItem();
    PlayerWallet& wallet = *manager->PlayerWallet;
    if (c.Withdrawal) {
        // Makes sure the wallet can pay the 1250 that follows. The widget is cleared again
        // afterwards, so a text found at the end could come from the withdrawal alone.
        wallet.AddCurrency(2000, "Test");  // no position: nothing floats
        widget->CollectAllAliveFadingNotificationItem();
        ASSERT_TRUE(wallet.TryPurchase(1250, "Test"));
    } else if (c.WithPosition) {
        // The position is what makes the credit float: 1250 is shortened to 1.25k and gets a plus
        // and the currency sign in front. The texts are read without running a frame, so they must
        // appear within the call.
        wallet.AddCurrency(1250, "Grinder", Vector2(270.f, 300.f));
    } else {
        wallet.AddCurrency(1250, "Grinder");
    }
    EXPECT_EQ(FloatingTexts(*widget), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Credits, FloatingMoneyTextTest,
    ::testing::Values(MoneyTextCase{"DollarWithPosition", MoneyType::Dollar, false, true, {"+$1.25k"}},
                      MoneyTextCase{"EuroWithPosition", MoneyType::Euro, false, true, {"+\u20ac1.25k"}},
                      MoneyTextCase{"PoundWithPosition", MoneyType::Pound, false, true, {"+\u00a31.25k"}},
                      MoneyTextCase{"WithoutPosition", MoneyType::Dollar, false, false, {}},
                      MoneyTextCase{"Withdrawal", MoneyType::Dollar, true, true, {}}),
    [](const ::testing::TestParamInfo<MoneyTextCase>& info) { return std::string(info.param.Name); });

TEST_F(GameplayPanelTest, ABonusLevelShowsNoBoardNoDragInputAndNoMoneyLimit) {
    // With index 0 the first map is still a normal one and the bonus level follows it, which lets
    // one test compare both screens.
    config.BonusLevelStartAfterIndex = 0;
    StartGame();
    BoardPanel* board = ui.Gameplay->boardPanel.Get();
    DragInputPanel* drag = ui.Gameplay->dragInputPanel.Get();
    LevelMoneyLimitWidget* limit = ui.Gameplay->levelMoneyLimitWidget.Get();
    BonusLevelPanel* bonus = ui.Gameplay->bonusLevelPanel.Get();
    ASSERT_TRUE(board && drag && limit && bonus);
    // A normal map first.
    EXPECT_TRUE(board->Object().ActiveSelf());
    EXPECT_TRUE(board->IsActive);
    ASSERT_NE(board->addNumberRewardedButton.Get(), nullptr);
    EXPECT_TRUE(board->addNumberRewardedButton->IsActive) << "the random button shows with the board";
    EXPECT_TRUE(drag->IsActive);
    EXPECT_TRUE(limit->IsActive());
    EXPECT_FALSE(bonus->IsActive());
    // The optional is compared with a set value, so a side panel that was never told anything
    // fails as well.
    EXPECT_EQ(screenLinks.SidePanelActive, std::optional<bool>(true));
    EXPECT_EQ(screenLinks.TutorialShows, 1) << "the first-play tutorial is offered on a normal map";

    controller->FinishGameplay(true);
    // Continuing from the success screen loads the next map, and the wait lets it reach the
    // Gameplay state. The two assertions that follow make sure it really is a bonus level, since
    // the checks on hidden widgets would mean little otherwise.
    ui.FinishSuccess->continueButton->Press();
    Seconds(2.1);
    ASSERT_NE(levels->CurrentLevelInstanceAsBonusLevel, nullptr);
    ASSERT_EQ(manager->CurrentGameState, GameState::Gameplay);
    EXPECT_FALSE(board->Object().ActiveSelf());
    EXPECT_FALSE(board->IsActive);
    EXPECT_FALSE(drag->IsActive);
    EXPECT_FALSE(limit->IsActive());
    EXPECT_TRUE(bonus->IsActive());
    // The side panel is switched by the delayed show, which comes some frames after the widgets
    // checked above.
    Frames(2);
    EXPECT_EQ(screenLinks.SidePanelActive, std::optional<bool>(false)) << "after the delayed show";
    EXPECT_EQ(screenLinks.TutorialShows, 1) << "never on a bonus level";
}

TEST_F(GameplayPanelTest, TheDelayedShowRunsAtEveryShowButSubscribesItsHandlersOnce) {
    StartGame();
    EXPECT_TRUE(ui.Gameplay->IsDelayedInitializationDone());
    EXPECT_EQ(ui.Gameplay->DelayedShowCount(), 1);
    // Three retries after the first show make 1 + 3 = 4 delayed shows.
    for (int i = 0; i < 3; ++i) {
        manager->RetryGameplay();
        Frames(2);
    }
    EXPECT_EQ(ui.Gameplay->DelayedShowCount(), 4);
    EXPECT_EQ(screenLinks.WheelTutorialInitializations, 4) << "the tutorials are initialised at every show";
    // Raised after four shows: a handler added at each of them would record four calls here
    // instead of one.
    screenLinks.WheelTutorialCompleted.Raise();
    EXPECT_EQ(screenLinks.WheelTutorialActiveCalls, std::vector<bool>{false}) << "one handler, not one per show";
    EXPECT_EQ(screenLinks.WheelTutorialCompleted.SubscriberCount(), 1);
}

TEST_F(GameplayPanelTest, TheNextMapButtonIsUsableExactlyWhenTheMoneyCoversThePrice) {
    StartGame();
    NextMapCurrencyButton* next = ui.Gameplay->nextMapCurrencyButton.Get();
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(manager->GetNextMapPrice(), 1000);
    EXPECT_FALSE(next->IsAffordable());
    EXPECT_FALSE(next->button->Interactable());
    next->button->Press();
    EXPECT_EQ(manager->CurrentGameState, GameState::Gameplay) << "150 does not pay 1000";

    // 150 + 850 = 1000, exactly the price, so an equal amount has to count as enough.
    manager->PlayerWallet->AddCurrency(850, "Test");
    EXPECT_TRUE(next->IsAffordable());
    EXPECT_NE(next->priceTexts[0]->GetText().find("1"), std::string::npos) << next->priceTexts[0]->GetText();
    next->button->Press();
    EXPECT_EQ(manager->CurrentGameState, GameState::FinishSuccess);
}

TEST_F(GameplayPanelTest, TheMineStageIsEnteredAndLeftBehindTheFullScreenFade) {
    StartGame();
    UITransitioner* fade = ui.Gameplay->mineLiveEventUITransitioner.Get();
    ASSERT_NE(fade, nullptr);
    CanvasGroup* group = fade->CanvasGroup.Get();
    ASSERT_NE(group, nullptr);
    // Alpha covers a range of 1 at TransitionSpeed per second, so the waits below follow the
    // configured speed and need no change when it does.
    const float fadeSeconds = 1.f / fade->TransitionSpeed;
    // The same call goes in both directions: the first round enters the mine stage and the second
    // returns from it. The order matters, because each round expects to start outside its target.
    for (GameplayStage target : {GameplayStage::MineEvent, GameplayStage::Numbo}) {
        SCOPED_TRACE(static_cast<int>(target));
        ui.Gameplay->StartMineStageTransition();
        Seconds(fadeSeconds * 0.5);
        EXPECT_NE(controller->CurrentStage, target) << "the stage waits for the fade";
        EXPECT_GT(group->Alpha, 0.f);
        // This brings the time to 0.1 s past the full fade-in, just after the switch is due.
        Seconds(fadeSeconds * 0.5 + 0.1);
        EXPECT_EQ(controller->CurrentStage, target) << "switched once the fade is opaque";
        // Now 0.9 s after the fade turned opaque, still inside the second it is held.
        Seconds(0.8);
        EXPECT_EQ(group->Alpha, 1.f) << "the fade stays one more second";
        // With F for fadeSeconds, the fade-out should end at 2F + 1 s and this reaches 2F + 1.2 s,
        // which leaves 0.2 s to spare.
        Seconds(0.3 + fadeSeconds);
        EXPECT_EQ(group->Alpha, 0.f);
        EXPECT_FALSE(group->BlocksRaycasts);
    }
}

TEST_F(GameplayPanelTest, AFailedMapOffersRetryOrContinueBySetting) {
    for (bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "retry enabled" : "retry disabled");
        if (!retry) {
            // The second round needs a game that has not started and a fresh configuration, so the
            // fixture is rebuilt by hand. The framework's own SetUp() and TearDown() still frame
            // the whole test, which keeps the calls paired.
            TearDown();
            SetUp();
        }
        config.EnableRetryForBonusLevelFailure = retry;
        StartGame();
        controller->FinishGameplay(false);
        ASSERT_EQ(manager->CurrentGameState, GameState::FinishFail);
        ASSERT_TRUE(ui.FinishFail->IsShown());
        Button* retryButton = ui.FinishFail->retryButton.Get();
        Button* continueButton = ui.FinishFail->continueButton.Get();
        // Exactly one of the two buttons is offered, and the setting decides which.
        EXPECT_EQ(retryButton->Object().ActiveSelf(), retry);
        EXPECT_EQ(continueButton->Object().ActiveSelf(), !retry);
        (retry ? retryButton : continueButton)->Press();
        EXPECT_EQ(manager->CurrentGameState, GameState::Gameplay);
        // The game starts at index 0: a retry stays there, while continue goes to 1 even though
        // the map was failed.
        EXPECT_EQ(GameManager::LinearLevelIndex(), retry ? 0 : 1) << "retry plays the map again; continue moves on";
        EXPECT_FALSE(ui.FinishFail->IsShown());
    }
}

} // namespace
