/*
 * Counts game time while loading, then hands the game manager on to play.
 */
#include "app/StartupSequence.h"

#include "core/game/GameManager.h"
#include "platform/time/Time.h"

void StartupSequence::OnStart() {
    GameManager* gm = GameManager::Instance;
    if (gm == nullptr) return;
    // A change to Loading made before the subscription would go unseen, so the current state is
    // read too.
    _loading = gm->CurrentGameState == GameState::Loading;
    _subscription = gm->OnGameStateChanged.Subscribe(this, [this](GameState, GameState next) {
        if (next == GameState::Loading && !_done) _loading = true;
    });
}

void StartupSequence::OnFrame() {
    if (!_loading || _done) return;
    _elapsed += Platform::Time::Delta();
    if (_elapsed < LoadingDuration) return;
    GameManager* gm = GameManager::Instance;
    if (gm == nullptr) return;
    // Set before the calls, so a state change they raise cannot start the wait again.
    _done = true;
    gm->InitializeAfterLoading();
    gm->PrepareGameplay();
}

void StartupSequence::OnDestroy() {
    if (GameManager::Instance != nullptr) GameManager::Instance->OnGameStateChanged.Unsubscribe(this);
}
