#include "offers/popups/PopupOffersController.h"

#include <cmath>

#include "platform/store/SettingsStore.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"

PopupOffersController::PopupOffersController(const PopupOffersController& other) : Platform::Component(other) {}

PopupOffersController::~PopupOffersController() {
    Platform::Application::OnPause().Unsubscribe(this);
    Platform::Application::OnQuit().Unsubscribe(this);
}

void PopupOffersController::Initialize(GameplayController* gameplayController) {
    _gameplayController = gameplayController;
    if (_isInitialized) return;
    _offers.push_back(std::make_unique<PermanentStartCountPopupOffer>());
    const float stored = Platform::SettingsStore::GetFloat(PopupGlobalLifeTimeKey, 0.f);
    _globalLifeTime = std::isfinite(stored) && stored > 0.f ? stored : 0.f;
    Platform::Application::OnPause().Subscribe(this, &PopupOffersController::Application_OnPause);
    Platform::Application::OnQuit().Subscribe(this, &PopupOffersController::Application_OnQuit);
    _isInitialized = true;
}

void PopupOffersController::LevelChangeReset() {
    for (auto& offer : _offers) offer->LevelChangeReset();
}

void PopupOffersController::OnFrame() {
    if (!_isInitialized) return;
    _globalLifeTime += Platform::Time::Delta();
    // No offer panel is built, so none is ever showing.
    _isPopupOfferActive = false;
}

void PopupOffersController::SaveGlobalLifeTime() const {
    if (_isInitialized) Platform::SettingsStore::SetFloat(PopupGlobalLifeTimeKey, _globalLifeTime);
}

void PopupOffersController::Application_OnPause(bool paused) {
    if (paused) SaveGlobalLifeTime();
}

void PopupOffersController::Application_OnQuit() { SaveGlobalLifeTime(); }

void PopupOffersController::OnDestroy() {
    Platform::Application::OnPause().Unsubscribe(this);
    Platform::Application::OnQuit().Unsubscribe(this);
}
