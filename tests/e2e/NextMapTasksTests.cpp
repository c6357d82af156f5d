// The next-map task mode headless through the real screens and the pointer: the task button and
// its popup on map 1 ("Level Tasks (0/1)", move-on disabled), the speed card bought ("1/1"), the
// move to map 2 through the popup, the carried money stored, and map 2's previous earnings
// paying every 5 s of game time with their floating text; then what the analytics reports hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game/GameManager.h"
#include "core/game/GameState.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "core/ui/hud/PreviousEarningsWidget.h"
#include "core/ui/nextmap/NextMapAchievementButton.h"
#include "core/ui/nextmap/NextMapAchievementPopup.h"
#include "core/ui/nextmap/NextMapAchievementPopupItem.h"
#include "core/ui/panels/FinishSuccessPanel.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/NextMapCurrencyButton.h"
#include "core/ui/panels/UIManager.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/income/PreviousEarningsManager.h"
#include "economy/upgradepanel/UpgradeItemWidget.h"
#include "economy/upgrades/RateOfFireUpgrade.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Vector2.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/e2e/GameSession.h"

namespace {

using Platform::SettingsStore;
using Platform::Vector2;

GameplayPanel* Gameplay() { return UIManager::Instance != nullptr ? UIManager::Instance->gameplayPanel.Get() : nullptr; }
FinishSuccessPanel* FinishSuccess() { return UIManager::Instance->finishSuccessPanel.Get(); }
PlayerWallet& Money() { return *GameManager::Instance->PlayerWallet; }
NextMapAchievementButton* TaskButton() { return Gameplay()->nextMapAchievementButton.Get(); }
NextMapAchievementPopup* TaskPopup() { return Gameplay()->nextMapAchievementPopup.Get(); }
bool Tap(Platform::SceneObject& object) {
    Platform::ScriptedInput tap;
    tap.Tap(GameSession::MiddleOnScreen(object)).Wait(3);
    return GameSession::Play(tap);
}
bool HasLine(const std::vector<std::string>& lines, std::initializer_list<const char*> parts) {
    return GameSession::HasLine(lines, parts);
}
// The strip's card of the drop-rate upgrade.
UpgradeItemWidget* SpeedCard() {
    std::vector<UpgradeItemWidget*> cards;
    Gameplay()->Object().GetComponentsInChildren<UpgradeItemWidget>(cards);
    for (UpgradeItemWidget* card : cards)
        if (dynamic_cast<RateOfFireUpgrade*>(card->UpgradeItem()) != nullptr) return card;
    return nullptr;
}

class NextMapTasksSession : public testing::Test {
protected:
    void SetUp() override {
        // The task mode with one task on every map: the speed upgrade at level 2 (remote values
        // apply once per process: ctest runs each test case in its own).
        ASSERT_TRUE(_session.Start("next_map_tasks", {{"IsTutorialCompleted", 1}}, {},
                                   R"({"NextMapBehaviourType": 1, "NextMapAchievementsPerLevel": "4*2", "WheelSystemEnabled": false})"));
        ASSERT_TRUE(GameSession::RunUntil(GameSession::OnNormalMap, 10.0)) << "the first map after the loading screen";
    }
    void TearDown() override { _session.Stop(); }
    GameSession _session;
};

TEST_F(NextMapTasksSession, TheTaskPopupOpensTheWayToMapTwoWherePreviousEarningsPay) {
    // Map 1: the task button instead of the price, its popup with one open task.
    // The button is prepared one frame after the screen shows.
    ASSERT_TRUE(GameSession::RunUntil(
        [] { return TaskButton()->Object().ActiveInHierarchy() && TaskButton()->progressText->GetText() == "0/1"; }, 2.0))
        << TaskButton()->progressText->GetText();
    EXPECT_FALSE(Gameplay()->nextMapCurrencyButton->Object().ActiveSelf());
    ASSERT_TRUE(Tap(TaskButton()->Object()));
    ASSERT_TRUE(TaskPopup()->IsShown()) << "a tap on the task button opens the popup";
    EXPECT_EQ(TaskPopup()->achievementProgressText->GetText(), "Level Tasks (0/1)");
    ASSERT_EQ(TaskPopup()->PopupItems().size(), 1u);
    EXPECT_EQ(TaskPopup()->PopupItems()[0]->achievementText->GetText(), "Upgrade speed to level 2");
    EXPECT_FALSE(TaskPopup()->moveToNextMapButton->IsInteractable());
    ASSERT_TRUE(Tap(TaskPopup()->moveToNextMapButton->Object()));
    EXPECT_EQ(GameManager::Instance->CurrentGameState, GameState::Gameplay) << "move-on is disabled";
    ASSERT_TRUE(Tap(TaskPopup()->closeButton->Object()));
    EXPECT_FALSE(TaskPopup()->IsShown());

    // Earn until the speed card is affordable and tap it: the task is achieved.
    UpgradeItemWidget* card = SpeedCard();
    ASSERT_NE(card, nullptr) << "the speed card in the upgrades strip";
    UpgradeItemBase* speed = card->UpgradeItem();
    ASSERT_TRUE(GameSession::RunUntil([&] { return Money().CurrencyAmount() >= speed->Price(); }, 150.0))
        << "money for the speed level: " << speed->Price();
    ASSERT_TRUE(GameSession::RunUntil([&] { return card->Button() != nullptr && card->Button()->IsInteractable(); }, 1.0));
    ASSERT_TRUE(Tap(card->Object()));
    EXPECT_EQ(SettingsStore::GetInt("RateOfFireUpgrade", 0), 2);
    EXPECT_EQ(TaskButton()->progressText->GetText(), "1/1");
    EXPECT_TRUE(TaskButton()->notificationImage->Object().ActiveSelf()) << "the marker once all are achieved";

    // The popup's move-on finishes the map; CONTINUE goes on to map 2.
    ASSERT_TRUE(Tap(TaskButton()->Object()));
    ASSERT_TRUE(TaskPopup()->IsShown());
    EXPECT_EQ(TaskPopup()->achievementProgressText->GetText(), "Level Tasks (1/1)");
    EXPECT_TRUE(TaskPopup()->PopupItems()[0]->checkImage->Object().ActiveSelf());
    ASSERT_TRUE(Tap(TaskPopup()->moveToNextMapButton->Object()));
    ASSERT_TRUE(GameSession::RunUntil([] { return FinishSuccess()->IsShown(); }, 5.0)) << "the finish screen";
    Platform::ScriptedInput wait;
    wait.Wait(30);
    ASSERT_TRUE(GameSession::Play(wait));
    ASSERT_TRUE(Tap(FinishSuccess()->continueButton->Object()));
    ASSERT_TRUE(GameSession::RunUntil(GameSession::OnNormalMap, 10.0)) << "map 2";
    EXPECT_EQ(GameManager::LinearLevelIndex(), 1);
    ASSERT_TRUE(GameSession::RunUntil([] { return Gameplay()->DelayedShowCount() >= 2; }, 1.0));
    EXPECT_TRUE(SettingsStore::HasKey("MoneyTransferedAtLastMapChange")) << "the carried money is stored";
    EXPECT_EQ(TaskButton()->progressText->GetText(), "0/1") << "map 2's own task";
    EXPECT_FALSE(TaskButton()->notificationImage->Object().ActiveSelf());

    // Map 2 earns a little from map 1: 10 every 5 s, floated by the previous-earnings marker.
    SceneGameplayServices* services = GameSession::Services();
    ASSERT_TRUE(services->previousEarningsManager->IsActive());
    std::vector<int> payments;
    Money().OnCurrencyChanged.Subscribe(&payments, [&](int32_t, int32_t added, const std::string& source,
                                                       std::optional<Vector2>, std::optional<Vector2>) {
        if (source == "PreviousEarnings") payments.push_back(added);
    });
    ASSERT_TRUE(GameSession::RunUntil([&] { return payments.size() >= 2; }, 11.0));
    Money().OnCurrencyChanged.Unsubscribe(&payments);
    EXPECT_EQ(payments, (std::vector<int>{10, 10}));
    PreviousEarningsWidget* marker = Gameplay()->previousEarningsWidget.Get();
    ASSERT_TRUE(marker->HasAmount());
    EXPECT_NE(marker->amountText->GetText().find("10"), std::string::npos) << marker->amountText->GetText();

    const std::vector<std::string> lines = _session.AnalyticsLines();
    EXPECT_TRUE(HasLine(lines, {"button_tapped", "NextMapAchievementPopupCloseButton"}));
    EXPECT_TRUE(HasLine(lines, {"button_tapped", "NextMapAchievementPopupMoveToNextMapButton"}));
    EXPECT_TRUE(HasLine(lines, {"button_tapped", "Upgrade_Speed"}));
    EXPECT_TRUE(HasLine(lines, {"\"transaction\"", "\"Speed\""}));
    EXPECT_TRUE(HasLine(lines, {"\"transaction\"", "\"PreviousEarnings\""}));
}

} // namespace
