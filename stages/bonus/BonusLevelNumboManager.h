#pragma once
// BonusLevelNumboManager: the rules of the bonus level (the player draws a path for a number
// object that must reach the final number). The drawn path is not part of the game yet:
// the manager keeps the map's materials and the player's number, and only a finished path
// (FinishPath) ends the level, through GameplayController::FinishGameplay.
#include <string>

#include "platform/scene/Component.h"
#include "stages/bonus/MainPlayerController.h"

class GameplayController;

namespace Kaltro::Tallix::BonusLevel {

class BonusLevelNumboManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(BonusLevelNumboManager)

    MainPlayerController mainPlayerController;
    int finalNumber = 0;

    // The map's addition, multiplication and base material pairs (material names).
    void Initialize(std::string additionMaterial, std::string multiplicationMaterial, std::string baseMaterial,
                    GameplayController* gameplayController);
    bool IsInitialized() const { return _isInitialized; }

    // The end of the player's path: FinishGameplay(player number >= final number). Nothing
    // (false) before Initialize or without a gameplay controller.
    bool FinishPath();

private:
    std::string _additionMaterial, _multiplicationMaterial, _baseMaterial;
    GameplayController* _gameplayController = nullptr;
    bool _isInitialized = false;
};

} // namespace Kaltro::Tallix::BonusLevel
