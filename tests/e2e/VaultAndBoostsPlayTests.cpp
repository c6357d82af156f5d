// The vault, a boost and the measured income in a headless game through the real pointer: with
// 500 gold (and the vault on, as shipped) the HUD's vault button shows with its glow; the player
// opens the vault, unlocks the first perk (the Abacus, 50 gold), opens its popup and buys a level
// (20 gold), then closes both. The money boost bought for gold through the boost manager (10
// gold, one claim) doubles every grinder credit for its 10 s, during which no income figure is
// taken; it cools down and is Ready again, and the next figure is folded into the stored
// average offline income, written as a whole number. The store, the log and the analytics
// reports hold it all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/UIManager.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/boosts/BoostManager.h"
#include "economy/income/PassiveIncomeCalculator.h"
#include "economy/vault/MultiplyChanceVaultItem.h"
#include "economy/vaultpanel/VaultItemPopup.h"
#include "economy/vaultpanel/VaultItemWidget.h"
#include "economy/vaultpanel/VaultPanel.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/e2e/GameSession.h"

namespace {

using Platform::SettingsStore;

GameplayPanel* Screen() { return UIManager::Instance != nullptr ? UIManager::Instance->gameplayPanel.Get() : nullptr; }
int Gold() { return SettingsStore::GetInt("PlayerIAPCurrencyAmountKey", 0); }
bool Tap(const Platform::Button* button) {
    if (button == nullptr || !button->Object().ActiveInHierarchy()) return false;
    Platform::Vector2 point;
    Platform::RectTransform::Of(button->Object()).GetScreenPoint(point);
    Platform::ScriptedInput tap;
    tap.Tap(point).Wait(3);
    return GameSession::Play(tap);
}

class VaultAndBoostsPlay : public testing::Test {
protected:
    void SetUp() override {
        // A returning player with gold, and balls that start at 10 (so the income is steady); no
        // gold nuggets, so the gold moves only by the player's purchases.
        ASSERT_TRUE(_session.Start("vault_boosts_play",
                                   {{"IsTutorialCompleted", 1}, {"PlayerIAPCurrencyAmountKey", 500}, {"NumberLevelUpgrade", 10}},
                                   {}, R"({"FaucetProbabilityOfGoldOreDrop": 0, "WheelSystemEnabled": false})"));
    }
    void TearDown() override { _session.Stop(); }
    GameSession _session;
};

TEST_F(VaultAndBoostsPlay, ThePlayerUnlocksAndUpgradesAPerkThenRunsTheMoneyBoost) {
    ASSERT_TRUE(GameSession::RunUntil([] { return Screen() != nullptr && Screen()->vaultButton.Get() != nullptr &&
                                                  Screen()->vaultButton->Object().ActiveInHierarchy(); },
                                      30.0))
        << "the vault button in the HUD";
    EXPECT_EQ(SettingsStore::GetInt("CanShowVaultPanel", 0), 1) << "the gold covers the first unlock";
    auto* vault = dynamic_cast<VaultPanel*>(Screen()->vaultPanel.Get());
    ASSERT_NE(vault, nullptr);

    // Open the vault and unlock the first perk.
    ASSERT_TRUE(Tap(Screen()->vaultButton.Get()));
    ASSERT_TRUE(vault->IsShown());
    ASSERT_TRUE(Tap(vault->unlockNewButton.Get()));
    EXPECT_EQ(Gold(), 450);
    EXPECT_EQ(SettingsStore::GetInt("MultiplyChanceVaultItem_AcquiredState", 0), 1) << "the Abacus comes first";

    // Its card opens the popup; buy a level.
    ASSERT_FALSE(vault->Widgets().empty());
    VaultItemWidget* abacus = vault->Widgets().front().Get();
    ASSERT_NE(abacus, nullptr);
    ASSERT_NE(dynamic_cast<MultiplyChanceVaultItem*>(abacus->VaultItem()), nullptr);
    ASSERT_TRUE(Tap(abacus->Button()));
    VaultItemPopup* popup = vault->itemPopup.Get();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsShown());
    EXPECT_EQ(popup->titleText->GetText(), "Abacus");
    ASSERT_TRUE(Tap(popup->upgradeButton.Get()));
    EXPECT_EQ(Gold(), 430);
    EXPECT_EQ(SettingsStore::GetInt("MultiplyChanceVaultItem", 1), 2);
    EXPECT_EQ(popup->levelText->GetText(), "Level 2");
    ASSERT_TRUE(Tap(popup->closeButton.Get()));
    EXPECT_FALSE(popup->IsShown());
    ASSERT_TRUE(Tap(vault->closeButton.Get()));
    EXPECT_FALSE(vault->IsShown());

    // The money boost for gold.
    SceneGameplayServices* services = GameSession::Services();
    ASSERT_NE(services, nullptr);
    BoostManager* boosts = services->boostManager;
    PassiveIncomeCalculator* income = services->passiveIncomeCalculator;
    ASSERT_NE(boosts, nullptr);
    ASSERT_NE(income, nullptr);
    MoneyBoost* money = boosts->MoneyBoost();
    ASSERT_NE(money, nullptr);
    ASSERT_EQ(money->CurrentState, BoostBase::State::Ready);
    int figures = 0;
    income->OnIntervalAverageIncomeCalculated.Subscribe([&](int) { ++figures; });
    // Each grinder credit (the wallet's change) against its raw amount (the game manager's event).
    int lastCredit = 0, doubled = 0, plain = 0;
    GameManager* manager = GameManager::Instance;
    manager->PlayerWallet->OnCurrencyChanged.Subscribe(
        [&](int32_t, int32_t change, const std::string& source, auto, auto) {
            if (source == "Grinder") lastCredit = change;
        });
    manager->OnRawMoneyCollectedFromGrinder.Subscribe([&](int raw) {
        if (raw <= 0) return;
        if (lastCredit == 2 * raw) ++doubled;
        else if (lastCredit == raw) ++plain;
    });

    ASSERT_TRUE(money->TryStartWithGold());
    const float started = Platform::Time::GameTime();
    EXPECT_EQ(Gold(), 420);
    EXPECT_EQ(SettingsStore::GetInt("SideReward_Money_TotalClaimedCount", 0), 1);
    EXPECT_EQ(money->GoldPrice, 20) << "the next claim costs more";
    ASSERT_TRUE(GameSession::RunUntil([&] { return money->CurrentState == BoostBase::State::Cooldown; }, 12.0));
    EXPECT_NEAR(Platform::Time::GameTime() - started, 10.f, 0.05f) << "the shipped 10 s";
    EXPECT_GT(doubled, 3) << "grinder credits while the boost ran";
    EXPECT_EQ(plain, 0) << "none of them plain";
    EXPECT_EQ(figures, 0) << "no income figure while the money boost runs";
    EXPECT_NE(GameSession::CurrentMap(), nullptr);

    ASSERT_TRUE(GameSession::RunUntil([&] { return money->CurrentState == BoostBase::State::Ready; }, 31.0))
        << "the 30 s cooldown";
    EXPECT_GT(figures, 0);

    // The next figure is folded into the stored average, as a whole number.
    Platform::LogCapture log;
    SettingsStore::SetString("OfflineIncomeAverageKey", "0");
    income->ResetTimerAndSaveIndex();
    const int before = figures;
    ASSERT_TRUE(GameSession::RunUntil([&] { return figures > before; }, 6.0));
    const std::string stored = SettingsStore::GetString("OfflineIncomeAverageKey", "");
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(stored.find_first_not_of("0123456789"), std::string::npos) << stored;
    EXPECT_GT(std::stoi(stored), 0) << "the grinder pays every second";
    EXPECT_TRUE(log.Contains("Passive income calculated => Old <color=red>0</color>, New <color=green>" + stored + "</color>"));

    std::vector<std::string> lines;
    ASSERT_TRUE(GameSession::RunUntil(
        [&] {
            lines = _session.AnalyticsLines();
            return GameSession::HasLine(lines, {"\"transaction\"", "gold_ore", "\"SideReward_Money\""});
        },
        5.0));
    EXPECT_TRUE(GameSession::HasLine(lines, {"button_tapped", "\"VaultPanelButton\""}));
    EXPECT_TRUE(GameSession::HasLine(lines, {"button_tapped", "\"VaultItemUpgrade_MultiplyChanceVaultItem\""}));
    EXPECT_TRUE(GameSession::HasLine(lines, {"vault_item_unlocked", "MultiplyChanceVaultItem"}));
    EXPECT_TRUE(GameSession::HasLine(lines, {"vault_item_upgraded", "MultiplyChanceVaultItem"}));
    EXPECT_TRUE(GameSession::HasLine(lines, {"\"transaction\"", "gold_ore", "\"Vault_NewUnlock\""}));
    EXPECT_TRUE(GameSession::HasLine(lines, {"\"transaction\"", "gold_ore", "\"Vault_MultiplyChanceVaultItem_Upgrade\""}));
}

} // namespace
