#pragma once
// GameplayLinks: what the game manager reads from the gameplay controller and the managers it
// owns (the end-of-map event, the camera, the current map, the bonus level's player, the mine event),
// gathered in one place so the game manager does not depend on how those are held. It is
// its own library (core_game_links), so the game manager's tests can drive a stand-in controller.
#include "core/camera/GameCamera.h"
#include "core/gameplay/GameplayStage.h"
#include "platform/events/Event.h"

#include <functional>
#include <string>

class GameplayController;
class LiveEventManagerBase;

class GameplayLinks {
public:
    static void Initialize(GameplayController& controller);
    static void PrepareGameplay(GameplayController& controller, int linearLevelIndex, bool isInBonusLevel);
    static void StartGameplay(GameplayController& controller);
    static void UnloadGameplay(GameplayController& controller);
    static Platform::Event<bool>& OnGameplayFinished(GameplayController& controller);
    static GameplayStage CurrentStage(const GameplayController& controller);
    // The camera rig's game camera; none without a rig.
    static GameCamera GameCameraOf(GameplayController& controller);
    // The current map's unique id; -1 without map data.
    static int CurrentLevelUniqueId(const GameplayController& controller);
    static bool IsBonusLevelLoaded(const GameplayController& controller);
    // The bonus level's player number; 0 when no bonus level is loaded.
    static int BonusPlayerNumber(const GameplayController& controller);
    static LiveEventManagerBase* MineEvent(const GameplayController& controller);
    // The kilo text the gameplay controller uses for operation labels (the map's symbol shift).
    static void BindNumberFormatter(std::function<std::string(int)> formatter);
    static int MineLastFinishAtLevelIndex();
    static bool IsMineEventEverPlayed();
};
