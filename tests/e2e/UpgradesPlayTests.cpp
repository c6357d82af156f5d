// The upgrades strip in a headless game through the real pointer: after the first-play
// tutorial the player earns until the speed card is affordable and taps it (a level, the map's
// spouts faster, the money paid with the source "Speed"), then taps the card again while short
// of money and watches the test rewarded advertisement, which buys the next level; the store
// and the analytics reports hold both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game/GameManager.h"
#include "core/maps/Level.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/UIManager.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/upgradepanel/UpgradeItemWidget.h"
#include "economy/upgradepanel/UpgradesPanel.h"
#include "economy/upgrades/OfflineIncomeUpgrade.h"
#include "economy/upgrades/RateOfFireUpgrade.h"
#include "marketing/Ads/AdsManager.h"
#include "marketing/MarketingManager.h"
#include "marketing/dummy/RewardedDummyPanel.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "playfield/boardpanel/BoardPanel.h"
#include "tests/e2e/GameSession.h"

namespace {

using Platform::SettingsStore;
using Platform::Vector2;

BoardPanel* Board() {
    GameplayPanel* gameplay = UIManager::Instance != nullptr ? UIManager::Instance->gameplayPanel.Get() : nullptr;
    return gameplay != nullptr ? gameplay->boardPanel.Get() : nullptr;
}
UpgradesPanel* Strip() {
    BoardPanel* board = Board();
    Platform::SceneObject* object = board != nullptr ? board->upgradesPanel.Get() : nullptr;
    return object != nullptr ? object->GetComponent<UpgradesPanel>() : nullptr;
}
int Money() { return GameManager::Instance->PlayerWallet->CurrencyAmount(); }
bool TapCard(UpgradeItemWidget& card) {
    Vector2 point;
    Platform::RectTransform::Of(card.Button()->Object()).GetScreenPoint(point);
    Platform::ScriptedInput tap;
    tap.Tap(point).Wait(3);
    return GameSession::Play(tap);
}
bool HasLine(const std::vector<std::string>& lines, std::initializer_list<const char*> parts) {
    return GameSession::HasLine(lines, parts);
}

class UpgradesPlay : public testing::Test {
protected:
    // The strip stands beside the board only without the wheel stage (its button takes the place).
    void SetUp() override { ASSERT_TRUE(_session.Start("upgrades_play", {}, {}, R"({"WheelSystemEnabled": false})")); }
    void TearDown() override { _session.Stop(); }
    GameSession _session;
};

TEST_F(UpgradesPlay, ThePlayerBuysTheSpeedWithMoneyThenWithAnAdvertisement) {
    ASSERT_TRUE(GameSession::PlayFirstPlayTutorial());
    UpgradesPanel* strip = Strip();
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip->Object().ActiveInHierarchy());
    UpgradeItemWidget* speed = strip->GetUpgradeItem<RateOfFireUpgrade>();
    ASSERT_NE(speed, nullptr);
    auto* offline = dynamic_cast<UpgradeItemWidget*>(Board()->offlineUpgradeItemWidget.Get());
    ASSERT_NE(offline, nullptr);
    EXPECT_NE(dynamic_cast<OfflineIncomeUpgrade*>(offline->UpgradeItem()), nullptr) << "the board's offline card";

    // Earn the price and tap the card.
    const int price = speed->UpgradeItem()->Price();
    ASSERT_TRUE(GameSession::RunUntil([&] { return Money() >= price; }, 300.0)) << "money for the speed";
    ASSERT_TRUE(GameSession::RunUntil([&] { return speed->Button()->IsInteractable(); }, 1.0));
    ASSERT_TRUE(TapCard(*speed));
    EXPECT_EQ(SettingsStore::GetInt("RateOfFireUpgrade", 1), 2);
    EXPECT_EQ(speed->levelText->GetText(), "Level 2");
    ASSERT_NE(GameSession::CurrentMap(), nullptr);
    EXPECT_FLOAT_EQ(GameSession::CurrentMap()->FaucetAnimatorSpeed(), 1.1f) << "the spouts drop faster";

    // Short of the next price with an advertisement ready: the card shows the mark; the test
    // rewarded panel's reward buys the level for nothing.
    auto* ads = KaltroGames::Marketing::MarketingManager::Ads();
    ASSERT_TRUE(GameSession::RunUntil([&] { return ads->IsRewardedAdsReady(); }, 30.0));
    ASSERT_TRUE(GameSession::RunUntil(
        [&] { return speed->IsRewardedActive() && speed->Button()->IsInteractable(); }, 5.0))
        << "the advertisement mark while short of " << speed->UpgradeItem()->Price() << " (money " << Money() << ")";
    ASSERT_TRUE(TapCard(*speed));
    ASSERT_TRUE(GameSession::RunUntil([&] { return ads->RewardedPanel().IsShown(); }, 5.0)) << "the rewarded panel";
    const int moneyBefore = Money();
    ads->RewardedPanel().GetReward();
    ASSERT_TRUE(GameSession::RunUntil([&] { return SettingsStore::GetInt("RateOfFireUpgrade", 1) == 3; }, 2.0));
    EXPECT_GE(Money(), moneyBefore) << "nothing paid";

    std::vector<std::string> lines;
    ASSERT_TRUE(GameSession::RunUntil(
        [&] {
            lines = _session.AnalyticsLines();
            return HasLine(lines, {"rw_successful", "Upgrade_Speed"});
        },
        5.0));
    EXPECT_TRUE(HasLine(lines, {"button_tapped", "Upgrade_Speed"}));
    EXPECT_TRUE(HasLine(lines, {"\"transaction\"", "\"money\"", "\"Speed\""})) << "the price paid with its source";
}

} // namespace
