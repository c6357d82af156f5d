// The mine event's screens as the game installs them: the HUD button's hidden, locked, spinner
// and countdown states with its taps, the countdown texts, the popup's rows, progress, claim,
// enter and exit with the fade into the mine and back, and the in-stage screen's board and
// speed card.
#include <string>
#include <vector>

#include "core/ui/hud/MessageNotificationItem.h"
#include "core/ui/hud/MessageNotificationWidget.h"
#include "core/ui/kit/UITransitioner.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/upgradepanel/UpgradeItemWidget.h"
#include "economy/upgrades/MineEventRateOfFireUpgrade.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/log/Log.h"
#include "stages/mine/MineAddNumberButton.h"
#include "stages/mine/MineAddNumberRewardedButton.h"
#include "stages/mine/MineBoardPanel.h"
#include "stages/mine/MineBoardSlotManager.h"
#include "stages/mine/ui/MineLiveEventPopupItem.h"
#include "tests/stages_mine_ui/MineUiFixture.h"

using namespace Platform;
using State = MineLiveEventButton::State;

namespace {

// Pure text functions, so this needs no running game and no fixture.
TEST(MineCountdownText, PicksTheTwoLargestUnits) {
    struct Case {
        long long Seconds;
        const char* Text;
    };
    // What lies below the second unit is cut off, not rounded: 3 h 59 min 59 s stays "3h 59m". A
    // second unit of zero is still written ("1h 0m"), under a minute there is one unit, and a
    // negative time is passed through as "-5s" and not clamped to zero.
    const Case cases[] = {
        {2 * 86400 + 3 * 3600 + 10 * 60, "2d 3h"}, {3 * 3600 + 59 * 60, "3h 59m"}, {3 * 3600 + 59 * 60 + 59, "3h 59m"},
        {59, "59s"},  {61, "1m 1s"}, {3600, "1h 0m"}, {86400, "1d 0h"}, {0, "0s"}, {-5, "-5s"},
        {72LL * 3600, "3d 0h"},
    };
    for (const Case& c : cases) EXPECT_EQ(MineLiveEventButton::DisplayInAppropriateFormat(c.Seconds), c.Text) << c.Seconds;
    // The argument is a map index counted from 0 and the text counts from 1, so index 4 reads "Map
    // 5".
    EXPECT_EQ(MineLiveEventButton::LockedText(4), "Reach\nMap 5");
    EXPECT_EQ(MineLiveEventButton::LockedToastText(4), "Reach Map 5 to Unlock\nSpecial Mine Event!");
}

// Adds short readers for what the player sees on the button and the toast, and the step that
// brings the game to the event's map. Each test starts the game itself, since some must change the
// configuration first.
class MineScreensTest : public MineUiFixture {
protected:
    float ButtonAlpha() const { return installed.Button->canvasGroup->Alpha; }
    std::string Duration() const { return installed.Button->durationTitleText->GetText(); }
    // Gives an empty text when there is no toast widget or it shows no item, so a toast that did
    // not appear fails the comparison instead of crashing the test.
    std::string ToastInfo() const {
        const MessageNotificationWidget* toast = MessageNotificationWidget::Instance;
        return toast != nullptr && toast->Item() != nullptr ? toast->Item()->infoText->GetText() : "";
    }
    // Starts the event on its map once the clock is dated: map index 2 for a new player.
    void StartEventOnItsMap() {
        // Index 2 is the map the locked button calls "Map 3". Retrying the gameplay applies the
        // new index, and the frames let the start go through. Without DateTheClock before it, the
        // start stays pending, which the spinner test relies on.
        GameManager::SetLinearLevelIndex(2);
        manager->RetryGameplay();
        Frames(3);
    }
};

TEST_F(MineScreensTest, SwitchedOffTheButtonIsHiddenAndItsObjectInactive) {
    // The configuration has to be changed before the game starts, as the screens are set up from
    // it.
    config.EnableMineLiveEvent = false;
    StartMineGame();
    Frame();
    EXPECT_FALSE(ui.Gameplay->mineLiveEventButton->Object().ActiveSelf());
    EXPECT_EQ(Button().CurrentState(), State::Hidden);
}

TEST_F(MineScreensTest, ANewPlayerSeesItLockedAtMapThreeAndATapOnlyShowsTheToast) {
    StartMineGame();
    Frame();
    EXPECT_TRUE(ui.Gameplay->mineLiveEventButton->Object().ActiveSelf());
    EXPECT_EQ(Button().CurrentState(), State::Locked);
    EXPECT_EQ(installed.Button->lockedTitleText->GetText(), "Reach\nMap 3");
    EXPECT_TRUE(installed.Button->lockImage->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(ButtonAlpha(), 1.f);
    // Counts the requests as well as checking the popup: a request that was raised but not
    // answered would otherwise go unnoticed.
    int requests = 0;
    Button().OnRequestMineLiveEventPopup.Subscribe([&] { ++requests; });
    installed.Button->button->Press();
    Frame();
    EXPECT_EQ(requests, 0);
    EXPECT_FALSE(Popup().IsShown()) << "no popup while locked";
    EXPECT_EQ(ToastInfo(), "Reach Map 3 to Unlock\nSpecial Mine Event!");
}

TEST_F(MineScreensTest, BeforeTheFirstPlayTutorialIsDoneTheButtonIsInvisible) {
    StartMineGame(false);
    Frame();
    // The state is still Locked; it is the canvas group that hides the button. Alpha 0 alone would
    // leave an invisible button that takes taps, so raycasts are switched off too.
    EXPECT_EQ(Button().CurrentState(), State::Locked);
    EXPECT_FLOAT_EQ(ButtonAlpha(), 0.f);
    EXPECT_FALSE(installed.Button->canvasGroup->BlocksRaycasts);
}

TEST_F(MineScreensTest, AStartWaitingForTheWorldTimeShowsTheSpinnerAndOpensNothing) {
    StartMineGame();
    StartEventOnItsMap();
    // No DateTheClock in this test, so the start has no world time to be dated with and has to
    // wait.
    ASSERT_TRUE(mine->IsStartPending()) << "no world time in this run";
    Button().InitializeState();
    EXPECT_EQ(Button().CurrentState(), State::OnGoing);
    EXPECT_TRUE(Button().IsLoadingImageDisplaying());
    // There is no finish time to count down to yet, so the text stays empty beside the spinner.
    EXPECT_EQ(Duration(), "");
    // The angle is compared for change and not for a value, so the spinner's speed and direction
    // can be altered without touching this test.
    const float before = installed.Button->loadingImage->GetTransform().LocalRotation().EulerAngles().z;
    Frames(10);
    EXPECT_NE(installed.Button->loadingImage->GetTransform().LocalRotation().EulerAngles().z, before) << "it turns";
    installed.Button->button->Press();
    Frame();
    EXPECT_FALSE(Popup().IsShown());
}

TEST_F(MineScreensTest, ARunningEventCountsDownOpensThePopupAndFadesIntoTheMineAndBack) {
    // Three addition tasks: levels 1 and 2 pay 10 and 20 money, level 3 pays a piece. Both reward
    // kinds are needed for the row checks below.
    config.MineLiveEventAchievementsAndReward = "1*1>1*10 _ 1*2>1*20 _ 1*3>2*2";
    StartMineGame();
    // The clock is dated before the event's map is reached, so the start takes effect at once and
    // is not left pending.
    DateTheClock();
    StartEventOnItsMap();
    ASSERT_TRUE(LiveEventManagerBase::IsLiveEventOnGoing());
    EXPECT_EQ(Button().CurrentState(), State::OnGoing);
    EXPECT_FALSE(Button().IsLoadingImageDisplaying());
    EXPECT_EQ(Duration(), "3d 0h") << "72 h from the start";
    EXPECT_TRUE(Button().IsRevealAnimating()) << "the start glow";
    // One frame of an hour: 72 - 1 = 71 h, which is 2 x 24 + 23. The extra frame lets the button
    // show the new time.
    Frame(3600.0);
    Frame();
    EXPECT_EQ(Duration(), "2d 23h");

    // The tap asks for the popup; the gameplay screen shows it with a row per task.
    installed.Button->button->Press();
    Frame();
    ASSERT_TRUE(Popup().IsShown());
    EXPECT_FALSE(Button().IsRevealAnimating()) << "a tap stops the glow";
    // Asserted because the rows are indexed up to 2 below.
    ASSERT_EQ(Popup().PopupItems().size(), 3u);
    EXPECT_EQ(Popup().achievementProgressText->GetText(), "0 / 3");
    MineLiveEventPopupItem& row = *Popup().PopupItems()[0];
    EXPECT_EQ(row.achievementText->GetText(), "Unlock the x1.5 bumper");
    // The task is not achieved yet, so the row offers no claim.
    EXPECT_FALSE(row.button->Interactable());
    EXPECT_TRUE(row.claimDisabledImage->Object().ActiveSelf());
    EXPECT_TRUE(row.moneyRewardSection->ActiveSelf());
    // A row shows either its money section or its piece section, chosen by the reward type; the
    // third task is the one with a piece.
    EXPECT_FALSE(Popup().PopupItems()[2]->moneyRewardSection->ActiveSelf());
    EXPECT_TRUE(Popup().PopupItems()[2]->bumperRewardSection->ActiveSelf());

    // A task achieved while the popup is open can be claimed at once; its badge shows.
    mine->OnHighestLevelChanged.Raise(MathOperationType::Addition, 1);
    // Level 1 reaches the first target and not those of 2 and 3, so exactly one claim is open and
    // one claim clears the badge again.
    EXPECT_TRUE(row.button->Interactable());
    EXPECT_TRUE(row.claimActiveImage->Object().ActiveSelf());
    EXPECT_TRUE(installed.Button->notificationImage->Object().ActiveSelf());
    EXPECT_TRUE(Button().IsWiggling());
    // Read right before the press, so the difference is the claim's 10 and nothing earned earlier.
    const int money = manager->PlayerWallet->CurrencyAmount();
    row.button->Press();
    EXPECT_EQ(manager->PlayerWallet->CurrencyAmount(), money + 10);
    EXPECT_EQ(Popup().achievementProgressText->GetText(), "1 / 3");
    EXPECT_TRUE(row.checkImage->Object().ActiveSelf());
    EXPECT_FALSE(row.claimSection->ActiveSelf());
    // Nothing is left to claim, so the badge goes out although two tasks are still open.
    EXPECT_FALSE(installed.Button->notificationImage->Object().ActiveSelf());

    // Enter: the fade comes in, the stage changes, the in-stage screen shows with its board.
    EXPECT_TRUE(Popup().enterButton->Object().ActiveSelf());
    EXPECT_FALSE(Popup().exitButton->Object().ActiveSelf());
    Popup().enterButton->Press();
    // Long enough for the whole fade: the stage changes under the cover, and the alpha of exactly
    // 1 checked below needs the screen's own fade to be over too.
    Seconds(3.0);
    EXPECT_EQ(controller->CurrentStage, GameplayStage::MineEvent);
    EXPECT_FALSE(Popup().IsShown());
    EXPECT_TRUE(StageScreen().Object().ActiveSelf());
    EXPECT_TRUE(StageScreen().IsActive());
    EXPECT_FLOAT_EQ(StageScreen().canvasGroup->Alpha, 1.f);
    MineBoardSlotManager& board = *StageScreen().boardPanel->boardSlotManager;
    EXPECT_EQ(board.ActiveDraggableNumbers.size(), 2u) << "a first mine board";

    // Exit from the popup in the mine.
    installed.Button->button->Press();
    Frame();
    ASSERT_TRUE(Popup().IsShown());
    // The popup picks its button by the current stage: exit in the mine, enter outside it.
    EXPECT_TRUE(Popup().exitButton->Object().ActiveSelf());
    EXPECT_FALSE(Popup().enterButton->Object().ActiveSelf());
    Popup().exitButton->Press();
    Seconds(3.0);
    EXPECT_EQ(controller->CurrentStage, GameplayStage::Numbo);
    EXPECT_FALSE(StageScreen().Object().ActiveSelf());
}

TEST_F(MineScreensTest, TheFinishInTheMineHidesThePopupAndTakesThePlayerBack) {
    StartMineGame();
    DateTheClock();
    StartEventOnItsMap();
    installed.Button->button->Press();
    Frame();
    Popup().enterButton->Press();
    Seconds(3.0);
    ASSERT_EQ(controller->CurrentStage, GameplayStage::MineEvent);
    // Opens the popup again inside the mine, so the finish has both an open popup to close and a
    // stage to leave.
    installed.Button->button->Press();
    Frame();
    ASSERT_TRUE(Popup().IsShown());

    // 80 steps of an hour pass the 72 h of the event by 8. The frame after them lets the screens
    // answer the finish.
    for (int hour = 0; hour < 80; ++hour) Frame(3600.0);
    Frame();
    // At the finish the time left still holds a value, zero or below. It is asserted first because
    // the next line dereferences it.
    ASSERT_TRUE(mine->TimeLeftToFinish().has_value());
    EXPECT_LE(*mine->TimeLeftToFinish(), 0) << *mine->TimeLeftToFinish() / Second;
    EXPECT_FALSE(LiveEventManagerBase::IsLiveEventOnGoing());
    EXPECT_FALSE(Popup().IsShown());
    // The way back takes a fade as well, so the stage is checked after it and not in the frame of
    // the finish.
    Seconds(3.0);
    EXPECT_EQ(controller->CurrentStage, GameplayStage::Numbo);
    // Which state follows is left open; the button must just no longer count as running.
    EXPECT_NE(Button().CurrentState(), State::OnGoing);
}

TEST_F(MineScreensTest, TheMineBoardBuysWithMineMoneyAndTheSpeedCardFollowsTheMineWallet) {
    StartMineGame();
    MineBoardPanel& board = *StageScreen().boardPanel;
    ASSERT_TRUE(board.IsInitialized);
    PlayerWallet& wallet = *mine->PlayerWallet();
    UpgradeItemWidget& speed = *StageScreen().mineEventRateOfFireUpgradeItemWidget;

    // Even while the screen is hidden the card follows the wallet.
    EXPECT_FALSE(speed.Button()->Interactable()) << "0 mine money, price 50";
    wallet.AddCurrency(60, "MineGrinder");
    // The card's button turns on through the wallet's change alone, with no refresh call from the
    // test.
    EXPECT_TRUE(speed.Button()->Interactable());
    StageScreen().UpgradeWidgetClicked(false);
    // 60 - 50 leaves 10, short of the next price of 75, so the button must turn off again. Those
    // 10 are also what the add button below costs at its first sale.
    EXPECT_EQ(wallet.CurrencyAmount(), 10);
    EXPECT_EQ(mine->MineEventRateOfFireUpgrade()->Level(), 2);
    EXPECT_FALSE(speed.Button()->Interactable()) << "the next price is 75";

    // The standard button: the table's entry at the sale count, paid from the mine wallet.
    EXPECT_EQ(MineAddNumberButton::PriceFor(0), 10);
    EXPECT_EQ(MineAddNumberButton::PriceFor(2), 16);
    EXPECT_EQ(MineAddNumberButton::PriceFor(4), 24) << "continued past the end";
    // Taken just before the click, so the check does not depend on how many pieces the first board
    // has.
    const size_t pieces = board.boardSlotManager->ActiveDraggableNumbers.size();
    board.addNumberButton->OnButtonClicked();
    EXPECT_EQ(board.boardSlotManager->ActiveDraggableNumbers.size(), pieces + 1);
    // The sale takes the last 10, equal to the price at sale count 0, so a wallet that just covers
    // the price is accepted. The stored count then becomes 1, which sets the next price.
    EXPECT_EQ(wallet.CurrencyAmount(), 0);
    EXPECT_EQ(SettingsStore::GetInt("MineAddNumberButtonLevelData", 0), 1);

    // The finish's reset: the board cleared in store and loaded again as a first board.
    board.ResetSaveData();
    EXPECT_EQ(board.boardSlotManager->ActiveDraggableNumbers.size(), 2u);
    // A first board holds two pieces of level 0, so a bought piece or a kept level would show
    // here.
    for (const auto& piece : board.boardSlotManager->ActiveDraggableNumbers) EXPECT_EQ(piece->Level, 0);
}

TEST_F(MineScreensTest, TheRandomOfferIsNearTheHighestLevelAndNeverBelowTheMinimum) {
    struct Case {
        int Draw, Highest, MinLevel, Level;
    };
    // Draw is added to the highest level and the result is raised to the minimum: 6 - 3 = 3 stays,
    // while -1 - 3 = -4 becomes 2. The last case adds 1 to the largest int and must stay there,
    // not wrap to a negative level that the minimum would then replace.
    const Case cases[] = {{-3, 6, 2, 3}, {1, 6, 2, 7}, {-3, -1, 2, 2}, {1, -1, 2, 2}, {0, 0, -5, 0}, {1, 2147483647, 2, 2147483647}};
    for (const Case& c : cases)
        EXPECT_EQ(MineBoardPanel::RandomOfferLevel(c.Draw, c.Highest, c.MinLevel), c.Level)
            << c.Draw << " " << c.Highest << " " << c.MinLevel;

    // Min above max: swapped (with an error line), never an inverted range.
    config.MineRandomAddNumberMinFactor = 1;
    config.MineRandomAddNumberMaxFactor = -3;
    StartMineGame();
    MineBoardPanel& board = *StageScreen().boardPanel;
    // Opened after the game has started, so it counts the errors of the offers below and not those
    // of the start.
    LogCapture log;
    for (int i = 0; i < 20; ++i) {
        board.AddNumberRewardedButton_ChangeNumber();
        EXPECT_GE(board.TempRewardedDraggableLevel(), 2);
        EXPECT_EQ(board.TempRewardedDraggableOperation(), MathOperationType::Addition);
    }
    // One line for twenty offers: the swapped range is reported once and not at each draw.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // The label must come from the level drawn last, or the button would promise another piece
    // than the one it gives.
    EXPECT_EQ(board.addNumberRewardedButton->numberText->GetText(),
              MineLiveEventManager::GetOperationString(MathOperationType::Addition, board.TempRewardedDraggableLevel()));
}

} // namespace
