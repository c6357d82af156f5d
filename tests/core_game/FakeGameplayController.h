#pragma once
// A stand-in for the gameplay controller, so the game manager's map-to-map flow can be driven
// without building maps. It records what the game manager asks of it.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/gameplay/GameplayStage.h"
#include "platform/events/Event.h"
#include "platform/scene/Component.h"

class LiveEventManagerBase;

class GameplayController : public Platform::Component {
public:
    PLATFORM_CLONEABLE(GameplayController)

    Platform::Event<bool> OnGameplayFinished;
    GameplayStage CurrentStage = GameplayStage::None;

    int InitializeCount = 0;
    int StartCount = 0;
    int UnloadCount = 0;
    std::vector<std::pair<int, bool>> Prepared; // (map index, bonus)
    bool BonusLoaded = false;
    int BonusNumber = 0;
    int MapIndex = -1;
    LiveEventManagerBase* Mine = nullptr;

    // Unique id of the loaded map: 100 + index for maps, 1000 + index for bonus levels.
    int UniqueId() const { return MapIndex < 0 ? -1 : (BonusLoaded ? 1000 : 100) + MapIndex; }
    void FinishGameplay(bool success) { OnGameplayFinished.Raise(success); }
};

// What the game manager bound as the operation-label number text.
extern std::function<std::string(int)> BoundNumberFormatter;
