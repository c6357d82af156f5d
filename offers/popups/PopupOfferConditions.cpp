/*
 * Answers the offers' questions by reading the game manager, the gameplay controller and the
 * advertisement manager anew on each call, and does the bounded arithmetic for levels and
 * payments. It keeps no state of its own, and IsPlayingInStage combines three of the simpler
 * answers.
 */
#include "offers/popups/PopupOfferConditions.h"

#include <algorithm>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/maps/LevelManager.h"
#include "marketing/Ads/AdsManager.h"
#include "marketing/MarketingManager.h"

const GameConfigs& PopupOfferConditions::Configs() { return GameConfigs::Current(); }

GameplayServices* PopupOfferConditions::Services(const GameplayController* controller) {
    return controller != nullptr ? controller->services : nullptr;
}

bool PopupOfferConditions::IsRewardedAdsReady() {
    const KaltroGames::Marketing::Ads::AdsManager* ads = KaltroGames::Marketing::MarketingManager::Ads();
    return ads != nullptr && ads->IsRewardedAdsReady();
}

bool PopupOfferConditions::IsGameStateGameplay() {
    return GameManager::Instance != nullptr && GameManager::Instance->CurrentGameState == GameState::Gameplay;
}

bool PopupOfferConditions::IsBonusLevel(const GameplayController* controller) {
    // Without a map the answer is true on purpose: IsPlayingInStage negates it, so a missing
    // neighbour blocks the offer.
    if (controller == nullptr || controller->levelManager == nullptr) return true;
    return controller->levelManager->IsBonusLevel();
}

bool PopupOfferConditions::IsStage(const GameplayController* controller, GameplayStage stage) {
    return controller != nullptr && controller->CurrentStage == stage;
}

bool PopupOfferConditions::IsPlayingInStage(const GameplayController* controller, GameplayStage stage) {
    return !IsBonusLevel(controller) && IsGameStateGameplay() && IsStage(controller, stage);
}

int32_t PopupOfferConditions::OfferedLevel(int32_t level, int32_t interval) {
    // Level 10 with interval 3 gives 7, and level 2 with interval 5 gives -3, which becomes 0.
    const int64_t offered = static_cast<int64_t>(level) - static_cast<int64_t>(interval);
    return static_cast<int32_t>(std::clamp<int64_t>(offered, 0, INT32_MAX));
}

int32_t PopupOfferConditions::SaturatedPayment(int32_t amount, int32_t multiplier, bool multiplied) {
    int64_t payment = amount;
    if (multiplied) payment *= multiplier; // both fit 32 bits: the product fits 64
    // 2000000000 times 3 is 6000000000, which is cut to 2147483646; a negative amount pays 0.
    return static_cast<int32_t>(std::clamp<int64_t>(payment, 0, 2147483646));
}
