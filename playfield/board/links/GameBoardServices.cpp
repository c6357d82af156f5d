/*
 * Answers the board's questions by forwarding them to static game manager calls, the current level
 * manager or the analytics manager, keeping no state of its own. Bind has to run before board code
 * reaches these answers through BoardServices.
 */
#include "playfield/board/links/GameBoardServices.h"

#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/maps/LevelManager.h"
#include "marketing/Analytics/AnalyticsManager.h"
#include "marketing/MarketingManager.h"

using KaltroGames::Marketing::MarketingManager;

// The function-local static is built on the first call and lives until the program ends; later
// calls publish the same object again.
void GameBoardServices::Bind() {
    static GameBoardServices services;
    BoardServices::Instance = &services;
}

bool GameBoardServices::IsTutorialCompleted() { return GameManager::IsTutorialCompleted(); }

bool GameBoardServices::IsTrashCanConfirmationPopupDisplayed() {
    return GameManager::IsTrashCanConfirmationPopupDisplayed();
}

void GameBoardServices::SetIsTrashCanConfirmationPopupDisplayed(bool displayed) {
    GameManager::SetIsTrashCanConfirmationPopupDisplayed(displayed);
}

// The level manager's answer comes first. Without a controller or level manager the game manager's
// own flag decides, and without a game manager the answer is false.
bool GameBoardServices::IsBonusLevel() {
    const GameManager* manager = GameManager::Instance;
    if (manager == nullptr) return false;
    if (const GameplayController* controller = manager->gameplayController.Get())
        if (const LevelManager* levels = controller->levelManager) return levels->IsBonusLevel();
    return manager->IsInBonusLevel;
}

bool GameBoardServices::IsPointerOverUIObject() { return GameManager::IsPointerOverUIObject(); }

void GameBoardServices::SendEvent(std::string_view eventName) {
    // Without an analytics manager the event is dropped silently.
    if (auto* analytics = MarketingManager::Analytics())
        analytics->SendEvent(eventName, GameManager::ReadableLinearLevelIndex());
}

void GameBoardServices::PlaySound(std::string_view clipName) { GameManager::PlayMergeBoardSound(clipName); }

void GameBoardServices::DoHaptic(Platform::HapticPreset preset) { GameManager::DoHaptic(preset, true); }
