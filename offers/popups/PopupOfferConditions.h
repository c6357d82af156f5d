#pragma once
// PopupOfferConditions: the questions the popup offers ask before they request a show (is a
// rewarded advertisement ready, is the game in play, which stage, is this a bonus level) and
// the neighbours they reach through the gameplay controller. Every answer is false or none
// when the thing asked about is missing, so an offer without its neighbour never asks.
#include <cstdint>

#include "core/gameplay/GameplayStage.h"

class GameplayController;
class GameplayServices;
struct GameConfigs;

struct PopupOfferConditions {
    // The working configuration, or the built-in defaults while none is published.
    static const GameConfigs& Configs();
    // The controller's neighbouring services (none without a controller or services).
    static GameplayServices* Services(const GameplayController* controller);
    // The advertisement manager has a rewarded advertisement loaded.
    static bool IsRewardedAdsReady();
    // The game manager's state is Gameplay.
    static bool IsGameStateGameplay();
    // The current map is a bonus level (also true without a controller or map manager).
    static bool IsBonusLevel(const GameplayController* controller);
    // The current stage is exactly this one.
    static bool IsStage(const GameplayController* controller, GameplayStage stage);
    // Not a bonus level, game state Gameplay and the stage exactly this one.
    static bool IsPlayingInStage(const GameplayController* controller, GameplayStage stage);
    // level - interval at least 0, formed without overflow.
    static int32_t OfferedLevel(int32_t level, int32_t interval);
    // amount * multiplier (when multiplied) in 64 bits, brought into 0 .. 2147483646.
    static int32_t SaturatedPayment(int32_t amount, int32_t multiplier, bool multiplied);
};
