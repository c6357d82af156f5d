/*
 * Passes the game manager's calls on to the controller it is given and answers questions about the
 * running map. The lifecycle calls go straight to the controller, map and bonus questions go
 * through its level manager, and the camera rig and mine event are looked up in the scene on every
 * call. No state is kept here, so an answer follows whatever map is open at that moment. Absent
 * objects give a neutral value such as -1, 0 or false.
 */
#include "core/game/GameplayLinks.h"

#include "core/camera/CameraController.h"
#include "core/gameplay/GameplayController.h"
#include "core/maps/LevelManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "stages/bonus/BonusLevelNumboManager.h"
#include "stages/mine/MineLiveEventManager.h"

void GameplayLinks::Initialize(GameplayController& controller) { controller.Initialize(); }

void GameplayLinks::PrepareGameplay(GameplayController& controller, int linearLevelIndex, bool isInBonusLevel) {
    controller.PrepareGameplay(linearLevelIndex, isInBonusLevel);
}

void GameplayLinks::StartGameplay(GameplayController& controller) { controller.StartGameplay(); }

void GameplayLinks::UnloadGameplay(GameplayController& controller) { controller.UnloadGameplay(); }

// Returns the controller's own event by reference, so a subscription made through it lands on the
// controller.
Platform::Event<bool>& GameplayLinks::OnGameplayFinished(GameplayController& controller) {
    return controller.OnGameplayFinished;
}

GameplayStage GameplayLinks::CurrentStage(const GameplayController& controller) { return controller.CurrentStage; }

GameCamera GameplayLinks::GameCameraOf(GameplayController&) {
    if (auto* rig = Platform::Scene::FindComponent<CameraController>(true)) return rig->GetGameCamera();
    return GameCamera();
}

int GameplayLinks::CurrentLevelUniqueId(const GameplayController& controller) {
    return controller.levelManager != nullptr ? controller.levelManager->CurrentLevelUniqueID() : -1;
}

bool GameplayLinks::IsBonusLevelLoaded(const GameplayController& controller) {
    return controller.levelManager != nullptr && controller.levelManager->CurrentLevelInstanceAsBonusLevel != nullptr;
}

int GameplayLinks::BonusPlayerNumber(const GameplayController& controller) {
    // This check also covers a null level manager, which the chain below dereferences unchecked.
    if (!IsBonusLevelLoaded(controller)) return 0;
    // Without the bonus stage's rules nobody played the path: nothing is won.
    // The rules under the current bonus map (a map left in this frame may not be gone yet).
    auto* rules =
        controller.levelManager->CurrentLevelInstanceAsBonusLevel->Object().GetComponentInChildren<BonusLevelNumboManager>(true);
    // Rules that exist but have not been initialised count as not played, so they give 0 too.
    if (rules == nullptr || !rules->IsInitialized) return 0;
    // A negative number (a map that multiplies below zero) credits nothing.
    const int number = rules->MainPlayerNumber();
    return number > 0 ? number : 0;
}

LiveEventManagerBase* GameplayLinks::MineEvent(const GameplayController&) {
    return Platform::Scene::FindComponent<MineLiveEventManager>(true);
}

// An empty function is accepted: the controller then goes back to its default kilo text.
void GameplayLinks::BindNumberFormatter(std::function<std::string(int)> formatter) {
    GameplayController::SetNumberFormatter(std::move(formatter));
}

int GameplayLinks::MineLastFinishAtLevelIndex() { return MineLiveEventManager::MineLastFinishAtLevelIndex(); }

bool GameplayLinks::IsMineEventEverPlayed() { return MineLiveEventManager::IsMineEventEverPlayed(); }
