// Attribution milestones and the rating prompt in a headless game through the real screens
// and the pointer, on the shipped data: a player at readable map 3 with money for the next
// maps finishes map 3 through NEXT MAP and CONTINUE (its milestone flag and its attribution,
// app-event and analytics-event lines, once), finishes map 4, and as map 5 is prepared the
// review prompt comes; a tap on a star stores "IsRateUsPopupShown" for good.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game/GameManager.h"
#include "core/game/GameState.h"
#include "core/ui/panels/FinishSuccessPanel.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/NextMapCurrencyButton.h"
#include "core/ui/panels/UIManager.h"
#include "core/wallet/PlayerWallet.h"
#include "marketing/MarketingManager.h"
#include "marketing/Native/NativeManager.h"
#include "marketing/adapters/GoogleNativePlatform.h"
#include "marketing/adapters/LocalReviewService.h"
#include "marketing/adapters/ReviewFlowPanel.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Vector2.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "tests/e2e/GameSession.h"

namespace {

using KaltroGames::Marketing::MarketingManager;
using KaltroGames::Marketing::Native::GoogleNativePlatform;
using KaltroGames::Marketing::Native::ReviewFlowPanel;
using Platform::SettingsStore;
using Platform::Vector2;

UIManager* Ui() { return UIManager::Instance; }
GameplayPanel* Gameplay() { return Ui() != nullptr ? Ui()->gameplayPanel.Get() : nullptr; }
FinishSuccessPanel* FinishSuccess() { return Ui() != nullptr ? Ui()->finishSuccessPanel.Get() : nullptr; }


ReviewFlowPanel* ReviewPanel() {
    auto* native = MarketingManager::Native();
    auto* store = native != nullptr ? dynamic_cast<GoogleNativePlatform*>(native->NativePlatform()) : nullptr;
    return store != nullptr && store->ReviewManager() != nullptr ? &store->ReviewManager()->Panel() : nullptr;
}
bool ReviewPanelShown() { return ReviewPanel() != nullptr && ReviewPanel()->IsShown(); }

int CountLines(const std::vector<std::string>& lines, const std::string& part) {
    int count = 0;
    for (const std::string& line : lines) count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
}

class AppTrackingPlay : public testing::Test {
protected:
    void TearDown() override { _session.Stop(); }

    // NEXT MAP, then CONTINUE on the finish screen: true once the next map is played.
    static bool FinishThisMap() {
        NextMapCurrencyButton* next = Gameplay() != nullptr ? Gameplay()->nextMapCurrencyButton.Get() : nullptr;
        if (next == nullptr || next->button.Get() == nullptr) return false;
        // A map change may carry the balance in units a thousand times larger: keep the price affordable.
        PlayerWallet* money = GameManager::Instance->PlayerWallet.get();
        if (!money->IsFundsEnough(GameManager::Instance->GetNextMapPrice())) money->SetExactCurrency(2000000000);
        if (!GameSession::RunUntil([&] { return next->button->IsInteractable(); }, 3.0)) {
            ADD_FAILURE() << "NEXT MAP stays disabled with " << GameManager::Instance->PlayerWallet->CurrencyAmount()
                          << " for a price of " << GameManager::Instance->GetNextMapPrice();
            return false;
        }
        const int index = GameManager::LinearLevelIndex();
        Platform::ScriptedInput tapNext;
        tapNext.Tap(GameSession::MiddleOnScreen(next->button->Object())).Wait(2);
        if (!GameSession::Play(tapNext)) return false;
        if (!GameSession::RunUntil([] { return FinishSuccess() != nullptr && FinishSuccess()->IsShown(); }, 5.0)) {
            ADD_FAILURE() << "the finish screen does not show";
            return false;
        }
        Platform::ScriptedInput tapContinue;
        tapContinue.Wait(30).Tap(GameSession::MiddleOnScreen(FinishSuccess()->continueButton->Object())).Wait(2);
        if (!GameSession::Play(tapContinue)) return false;
        if (!GameSession::RunUntil([] { return GameSession::OnNormalMap() || ReviewPanelShown(); }, 10.0)) {
            ADD_FAILURE() << "not back in play after CONTINUE";
            return false;
        }
        return GameManager::LinearLevelIndex() == index + 1;
    }

    GameSession _session;
};

TEST_F(AppTrackingPlay, MapMilestonesAreSentOnceAndTheReviewPromptComesAtMapFive) {
    // Money for the next two maps' prices, no bonus map between them, no mine event.
    ASSERT_TRUE(_session.Start("app_tracking",
                               {{"LinearLevelIndex", 2}, {"PlayerCurrencyAmount", 2000000000}, {"IsTutorialCompleted", 1}},
                               {}, R"({"BonusLevelStartAfterIndex": -1, "EnableMineLiveEvent": false})"));
    ASSERT_TRUE(GameSession::RunUntil(GameSession::OnNormalMap, 10.0)) << "map 3 after the loading screen";
    ASSERT_EQ(GameManager::ReadableLinearLevelIndex(), 3);
    EXPECT_EQ(SettingsStore::GetInt("AppTrackingLevelCompleted_3", 0), 0);

    ASSERT_TRUE(FinishThisMap()) << "map 3 finished";
    EXPECT_EQ(SettingsStore::GetInt("AppTrackingLevelCompleted_3", 0), 1);
    auto lines = _session.AnalyticsLines();
    EXPECT_EQ(CountLines(lines, R"("kind":"tracking","service":"attribution","token":"lc003")"), 1)
        << "sent at the finish; the unload finds it sent";
    EXPECT_EQ(CountLines(lines, R"("service":"app_event","name":"LevelCompleted","valueToSum":3)"), 1);
    EXPECT_EQ(CountLines(lines, R"("service":"analytics_event","name":"level_completed_3")"), 1);
    EXPECT_FALSE(ReviewPanelShown()) << "map 4 is below the prompt's level";

    ASSERT_TRUE(FinishThisMap()) << "map 4 finished";
    EXPECT_FALSE(SettingsStore::HasKey("AppTrackingLevelCompleted_4")) << "no milestone at 4";
    ASSERT_TRUE(GameSession::RunUntil(ReviewPanelShown, 3.0)) << "the review prompt as map 5 is prepared";
    EXPECT_EQ(GameManager::ReadableLinearLevelIndex(), 5);
    EXPECT_FALSE(SettingsStore::HasKey("IsRateUsPopupShown"));

    Vector2 star;
    ASSERT_TRUE(ReviewPanel()->ButtonScreenPoint(4, star));
    Platform::ScriptedInput tapStar;
    tapStar.Tap(star).Wait(3);
    ASSERT_TRUE(GameSession::Play(tapStar));
    EXPECT_FALSE(ReviewPanelShown());
    EXPECT_EQ(SettingsStore::GetInt("IsRateUsPopupShown", 0), 1);

    // The next map asks nothing more, in this run or the next.
    ASSERT_TRUE(FinishThisMap()) << "map 5 finished";
    EXPECT_FALSE(GameSession::RunUntil(ReviewPanelShown, 2.0));
    ASSERT_TRUE(_session.Restart(1.0));
    ASSERT_TRUE(GameSession::RunUntil(GameSession::OnNormalMap, 10.0));
    ASSERT_TRUE(FinishThisMap()) << "map 6 finished after the restart";
    EXPECT_FALSE(GameSession::RunUntil(ReviewPanelShown, 2.0));
    lines = _session.AnalyticsLines();
    EXPECT_EQ(CountLines(lines, R"("token":"lc003")"), 1);
    EXPECT_EQ(CountLines(lines, R"("token":"lc005")"), 1) << "map 5's milestone";
}

} // namespace
