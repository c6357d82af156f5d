#pragma once
// MysteryBoxGenerator: times and places the mystery box on the main merge board and opens it.
// After MysteryBoxSpawnCycleDuration seconds of qualifying play (no box standing, no popup
// offer, tutorial done, not a bonus level) a box stands on the first free cell for
// MysteryBoxStandDuration seconds, holding an operation and a level drawn when it came close
// to the best piece of that operation. A tap asks for a rewarded advertisement (one request at
// a time) with the box's time paused; an earned reward opens it into an ordinary, saved piece.
// A completion that arrives after its box or map is gone grants and touches nothing. With the
// board full the timer waits at 0 and the spawn is tried again every frame.
#include <functional>
#include <string_view>
#include <utility>

#include "core/savedata/MathOperationType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/SequenceHandle.h"
#include "platform/ui/Sprite.h"

class BoardSlotControllerBase;
class BoardSlotManagerBase;
class DraggableNumber;
class MysteryBoxUI;

class MysteryBoxGenerator : public Platform::Component {
public:
    PLATFORM_CLONEABLE(MysteryBoxGenerator)

    static constexpr std::string_view RewardedOrigin = "MysteryBox";
    static constexpr float ClickScale = 0.85f;
    static constexpr float ClickHalfSeconds = 0.1f;
    static constexpr float ClosedBackgroundSize = 140.f;

    MysteryBoxGenerator() = default;
    MysteryBoxGenerator(const MysteryBoxGenerator& other);

    // --- Set in the scene.
    Platform::Sprite MysteryBoxTexture; // the closed box's background (shown at opacity 0)
    Platform::Sprite DefaultTexture;    // an opened piece's background
    const Platform::SceneObject* mysteryBoxUITemplate = nullptr;
    BoardSlotManagerBase* boardSlotManager = nullptr;
    // What the generator asks of the game (each may be missing: the neutral answer follows).
    // Highest level of an operation over sockets, board and storage; -1 none (missing: -1).
    std::function<int(MathOperationType)> highestItemLevelForOperation;
    // No popup offer shows, the tutorial is completed and the map is not a bonus level
    // (missing: true).
    std::function<bool()> canCountDown;
    // A rewarded request (Gatcha, NormalLevel, origin); the completion runs once
    // (missing: refused at once).
    std::function<void(std::string_view, std::function<void(bool)>)> showRewarded;
    // The analytics button tap (missing: not reported).
    std::function<void(std::string_view)> buttonTapped;

    bool IsInitialized = false;
    bool IsActive = false;

    void Initialize();
    void SetActiveState(bool active);
    // Stops listening to the remembered cell, kills the click tween, destroys a standing box
    // and forgets a pending request. The timer stays.
    void Unload();

    // (operation, level) of a new box.
    std::pair<MathOperationType, int> GetRandomMysteryBoxContent();
    // The level a box of the operation gets from a draw in MinFactor .. MaxFactor. Pure.
    static int ContentLevel(int draw, int highestLevel, int minLevel);
    BoardSlotControllerBase* TryGetEmptyBoardSlotController();
    void SpawnMysteryBoxAtBoardSlotController(BoardSlotControllerBase& cell);
    void OnBoardSlotControllerClicked();
    void UnsubscribeFromAllEventsListening();
    void StartClickTween();

    float Timer() const { return _timer; }
    void SetTimer(float seconds) { _timer = seconds; }
    DraggableNumber* Box() const;
    MysteryBoxUI* Display() const;
    BoardSlotControllerBase* Cell() const;
    bool IsRewardedPending() const { return _pending; }

    void OnFrame() override;
    void OnDestroy() override;

private:
    void OnRewardedCompleted(bool rewardEarned);
    void OpenBox();
    void ListenTo(BoardSlotControllerBase& cell);
    void StopListening();

    float _timer = 0.f;
    Platform::Ref<Platform::Component> _cell;
    Platform::Ref<Platform::Component> _box;
    Platform::Ref<Platform::Component> _display;
    Platform::SequenceHandle _clickTween;
    bool _pending = false;
    // Bumped whenever a box goes or the map unloads: an older completion is stale.
    unsigned _generation = 0;
};
