#include "stages/bonus/BonusLevelNumboManager.h"

#include "core/gameplay/GameplayController.h"

namespace Kaltro::Tallix::BonusLevel {

void BonusLevelNumboManager::Initialize(std::string additionMaterial, std::string multiplicationMaterial,
                                        std::string baseMaterial, GameplayController* gameplayController) {
    _additionMaterial = std::move(additionMaterial);
    _multiplicationMaterial = std::move(multiplicationMaterial);
    _baseMaterial = std::move(baseMaterial);
    _gameplayController = gameplayController;
    _isInitialized = true;
}

bool BonusLevelNumboManager::FinishPath() {
    if (!_isInitialized || _gameplayController == nullptr) return false;
    _gameplayController->FinishGameplay(mainPlayerController.number >= finalNumber);
    return true;
}

} // namespace Kaltro::Tallix::BonusLevel
