// The game manager's links to the stand-in gameplay controller.
#include "core/game/GameplayLinks.h"

#include "stages/mine/MineLiveEventManager.h"
#include "tests/core_game/FakeGameplayController.h"

std::function<std::string(int)> BoundNumberFormatter;

void GameplayLinks::Initialize(GameplayController& c) { ++c.InitializeCount; }

void GameplayLinks::PrepareGameplay(GameplayController& c, int index, bool bonus) {
    c.Prepared.emplace_back(index, bonus);
    c.MapIndex = index;
    c.BonusLoaded = bonus;
    c.CurrentStage = bonus ? GameplayStage::Bonus : GameplayStage::Numbo;
}

void GameplayLinks::StartGameplay(GameplayController& c) { ++c.StartCount; }

// The Prepared list stays, so a test can compare the whole sequence of maps at its end.
void GameplayLinks::UnloadGameplay(GameplayController& c) {
    ++c.UnloadCount;
    c.MapIndex = -1;
    c.BonusLoaded = false;
    c.CurrentStage = GameplayStage::None;
}

Platform::Event<bool>& GameplayLinks::OnGameplayFinished(GameplayController& c) { return c.OnGameplayFinished; }
GameplayStage GameplayLinks::CurrentStage(const GameplayController& c) { return c.CurrentStage; }
GameCamera GameplayLinks::GameCameraOf(GameplayController&) { return GameCamera(); }
int GameplayLinks::CurrentLevelUniqueId(const GameplayController& c) { return c.UniqueId(); }
bool GameplayLinks::IsBonusLevelLoaded(const GameplayController& c) { return c.BonusLoaded; }
// A number left from an earlier bonus level reads as 0 on an ordinary map.
int GameplayLinks::BonusPlayerNumber(const GameplayController& c) { return c.BonusLoaded ? c.BonusNumber : 0; }
LiveEventManagerBase* GameplayLinks::MineEvent(const GameplayController& c) { return c.Mine; }
void GameplayLinks::BindNumberFormatter(std::function<std::string(int)> formatter) {
    BoundNumberFormatter = std::move(formatter);
}
int GameplayLinks::MineLastFinishAtLevelIndex() { return MineLiveEventManager::MineLastFinishAtLevelIndex(); }
bool GameplayLinks::IsMineEventEverPlayed() { return MineLiveEventManager::IsMineEventEverPlayed(); }
