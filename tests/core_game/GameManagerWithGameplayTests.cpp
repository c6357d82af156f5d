// The game manager with the real gameplay controller and map manager (maps from data/maps),
// through the real links: the first map's state and reports, the map change to the next map
// and into a bonus level, a bonus level left without its rules paying nothing, and bonus maps
// built with their rules: a win at the final number pays it, a loss or a negative number nothing.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/game/TimeScaleHolds.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/GameplayServices.h"
#include "core/maps/BonusLevel.h"
#include "core/maps/LevelManager.h"
#include "core/wallet/PlayerWallet.h"
#include "marketing/MarketingConfigs.h"
#include "marketing/MarketingManager.h"
#include "marketing/Utilities/TimeScaleHooks.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"
#include "stages/bonus/BonusLevelNumboManager.h"
#include "stages/bonus/BonusLevelStageBuilder.h"
#include "stages/bonus/LastNumboController.h"
#include "stages/bonus/MainPlayerController.h"
#include "tests/support/GameManagerFixture.h"
#include "tests/support/GameplayTestScene.h"
#include "tests/support/NeutralGameplayServices.h"

using namespace Platform;

namespace {

// Neighbouring managers that are all absent; the grinder's raw money still reaches the game
// manager's event.
class AbsentServices : public NeutralGameplayServices {
public:
    void RaiseRawMoneyCollected(int amount) override {
        if (GameManager::Instance != nullptr) GameManager::Instance->OnRawMoneyCollectedFromGrinder.Raise(amount);
    }
};

class GameManagerWithGameplayTest : public GameManagerFixture {
protected:
    void SetUp() override {
        GameManagerFixture::SetUp();
        config.FaucetProbabilityOfGoldOreDrop = 0.f;
        config.LevelUpPriceMultiplier = {1000, 2000};
        config.BonusLevelStartAfterIndex = 1;

        const GameplayTestScene scene = GameplayTestScene::Build(services, config);
        levels = scene.Levels;
        controller = scene.Controller;
        manager = scene.Manager;
        manager->OnGameStateChanged.Subscribe([this](GameState, GameState to) { states.push_back(to); });
    }

    AbsentServices services;
    LevelManager* levels = nullptr;
    GameplayController* controller = nullptr;
    GameManager* manager = nullptr;
    std::vector<GameState> states;
};

TEST_F(GameManagerWithGameplayTest, MapsFollowEachOtherAndABonusLevelWithoutRulesPaysNothing) {
    LogCapture log;
    FrameLoop::RunFrame(1.0 / 60.0);
    manager->InitializeAfterLoading();
    ASSERT_TRUE(controller->IsInitialized);
    manager->PrepareGameplay();
    ASSERT_NE(levels->CurrentLevelInstanceAsLevel, nullptr);
    EXPECT_EQ(controller->CurrentStage, GameplayStage::Numbo);
    EXPECT_TRUE(controller->IsActive);
    EXPECT_EQ(states, (std::vector<GameState>{GameState::Loading, GameState::Gameplay}));
    const int firstId = levels->CurrentLevelUniqueID();
    EXPECT_TRUE(log.Contains("LevelID:" + std::to_string(firstId))) << "the map's id goes with the level start";

    manager->PlayerWallet->SetExactCurrency(2500);
    controller->FinishGameplay(true);
    EXPECT_EQ(manager->CurrentGameState, GameState::FinishSuccess);
    manager->FullyFinishGameplay(true);
    EXPECT_EQ(GameManager::LinearLevelIndex(), 1);
    EXPECT_EQ(manager->PlayerWallet->CurrencyAmount(), 2) << "1500 left, carried as 2 at the next symbol step";
    ASSERT_NE(levels->CurrentLevelInstanceAsLevel, nullptr);
    EXPECT_FALSE(manager->IsInBonusLevel);

    controller->FinishGameplay(true);
    manager->FullyFinishGameplay(true);
    EXPECT_TRUE(manager->IsInBonusLevel);
    ASSERT_NE(levels->CurrentLevelInstanceAsBonusLevel, nullptr);
    EXPECT_EQ(controller->CurrentStage, GameplayStage::Bonus);
    EXPECT_TRUE(log.Contains("Send event request for bonus_level_started"));

    const int balance = manager->PlayerWallet->CurrencyAmount();
    controller->FinishGameplay(true);
    EXPECT_TRUE(log.Contains("Send event request for bonus_level_completed"));
    manager->FullyFinishGameplay(true);
    EXPECT_EQ(manager->PlayerWallet->CurrencyAmount(), balance) << "no bonus rules ran: nothing was won";
    EXPECT_FALSE(manager->IsInBonusLevel);
    EXPECT_EQ(GameManager::LinearLevelIndex(), 2);
    EXPECT_NE(levels->CurrentLevelInstanceAsLevel, nullptr);
}

// The bonus map's rules, built by the bonus stage's builder, ended at the final object.
struct BonusStageInstalled {
    BonusStageInstalled() { Kaltro::Tallix::BonusLevel::BonusLevelStageBuilder::Install(); }
    ~BonusStageInstalled() { BonusLevel::StageBuilder = nullptr; }
};

// Touches the current bonus map's final object with the player's number set to
// (final number + offset); the final number. A given final number replaces the map's.
int ReachFinalObject(LevelManager& levels, int offset, std::optional<int> finalNumber = std::nullopt) {
    if (levels.CurrentLevelInstanceAsBonusLevel == nullptr) return -1;
    auto* rules = levels.CurrentLevelInstanceAsBonusLevel->Object().GetComponentInChildren<BonusLevelNumboManager>(true);
    if (rules == nullptr || !rules->IsInitialized) return -1;
    for (const auto& ref : rules->baseNumboControllers)
        if (auto* last = dynamic_cast<Kaltro::Tallix::BonusLevel::LastNumboController*>(ref.Get())) {
            if (finalNumber) last->number = *finalNumber;
            rules->mainPlayerController->SetNumber(last->number + offset);
            auto* collider = last->Object().GetComponentInChildren<Collider>(true);
            if (collider == nullptr) return -1;
            rules->PlayerBumpedIntoSomething(*collider);
            return last->number;
        }
    return -1;
}

TEST_F(GameManagerWithGameplayTest, AWonBonusLevelPaysThePlayersNumberThroughItsRules) {
    BonusStageInstalled installed;
    GameConfigs::Instance = nullptr;
    config.BonusLevelStartAfterIndex = 0;
    config.EnableMoneyTransferBetweenLevels = false;
    FrameLoop::RunFrame(1.0 / 60.0);
    manager->InitializeAfterLoading();
    manager->PrepareGameplay();
    controller->FinishGameplay(true);
    manager->FullyFinishGameplay(true);
    ASSERT_NE(levels->CurrentLevelInstanceAsBonusLevel, nullptr);
    EXPECT_EQ(manager->PlayerWallet->CurrencyAmount(), 0);

    // An equal number wins and is paid.
    const int finalNumber = ReachFinalObject(*levels, 0);
    ASSERT_GT(finalNumber, 0) << "the bonus map built its rules and its final object";
    EXPECT_EQ(manager->CurrentGameState, GameState::FinishSuccess);
    manager->FullyFinishGameplay(true);
    EXPECT_EQ(manager->PlayerWallet->CurrencyAmount(), finalNumber);
    EXPECT_FALSE(manager->IsInBonusLevel);

    controller->FinishGameplay(true);
    manager->FullyFinishGameplay(true); // map 1 -> bonus level 1
    ASSERT_NE(levels->CurrentLevelInstanceAsBonusLevel, nullptr);
    ASSERT_GT(ReachFinalObject(*levels, -1), 0); // short of the final number
    EXPECT_EQ(manager->CurrentGameState, GameState::FinishFail);
    manager->FullyFinishGameplay(false);
    EXPECT_EQ(manager->PlayerWallet->CurrencyAmount(), 0) << "the map change reset the money; a lost bonus pays nothing";

    // A win with a negative number (a map whose final number is below it) credits nothing.
    controller->FinishGameplay(true);
    manager->FullyFinishGameplay(true); // map 2 -> bonus level 2
    ASSERT_NE(levels->CurrentLevelInstanceAsBonusLevel, nullptr);
    ASSERT_EQ(ReachFinalObject(*levels, 5, INT_MIN + 10), INT_MIN + 10);
    EXPECT_EQ(manager->CurrentGameState, GameState::FinishSuccess);
    manager->FullyFinishGameplay(true);
    EXPECT_EQ(manager->PlayerWallet->CurrencyAmount(), 0);
}

} // namespace
