#pragma once
// MineBoardPanel: the mine's board of addition pieces with its two buy buttons (standard, paid
// with mine money; random, paid by a rewarded advertisement). Pieces are merged on it and
// dragged onto the mine's sockets by the drag layer. The mine in-stage screen initialises it
// once per run; the event's finish empties it (ResetSaveData: cleared in store too, and loaded
// again as a first board of two level-0 pieces).
#include "core/savedata/MathOperationType.h"
#include "platform/math/Rect.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class CanvasGroup;
class RectTransform;
} // namespace Platform

class GameplayController;
class MineAddNumberButton;
class MineAddNumberRewardedButton;
class MineBoardSlotManager;
class MineLiveEventManager;
class PlayerWallet;

class MineBoardPanel : public Platform::Component {
public:
    PLATFORM_CLONEABLE(MineBoardPanel)

    MineBoardPanel() = default;
    MineBoardPanel(const MineBoardPanel& other);

    // --- Set by the builder.
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Ref<MineAddNumberButton> addNumberButton;
    Platform::Ref<MineAddNumberRewardedButton> addNumberRewardedButton;
    Platform::Ref<Platform::CanvasGroup> numberBoardsCanvasGroup;
    Platform::Ref<MineBoardSlotManager> boardSlotManager;
    // The mine event (its wallet pays the standard button; its levels set the random offer).
    Platform::Ref<MineLiveEventManager> mineLiveEventManager;

    // --- State.
    bool IsInitialized = false;
    bool IsActive = false;
    bool IsAddButtonsEnabled = true;
    int TempRewardedDraggableLevel() const { return _tempRewardedDraggableLevel; }
    MathOperationType TempRewardedDraggableOperation() const { return _tempRewardedDraggableOperation; }

    // Once per run: cells initialised and the stored board loaded, both buttons initialised
    // and listened to.
    void Initialize(GameplayController* gameplayController);
    void SetActiveState(bool isActive);
    // Random button shown per EnableMineRandomAddNumberButton, a new offer, countdown restarted.
    void OnShown();
    // A non-gift piece in the first empty cell; nothing when the board is full.
    void AddNewNumber(MathOperationType operation, int level);
    // An addition piece of level 0.
    void ApplyAddNumberOperation();
    // The finish of an event: the pieces removed, the stored text cleared, then the board
    // loaded again as a first board.
    void ResetSaveData();
    void SetAddButtonsEnabled(bool enabled) { IsAddButtonsEnabled = enabled; }
    void SetVisibilityOfMergeBoard(bool visible);
    // Cells and both buttons unloaded.
    void UnloadLevel();
    void MainPlayerCurrencyUpdated(int) {}

    // The random offer: level = a draw from MineRandomAddNumberMinFactor to ..MaxFactor (swapped,
    // with an error line, when min is above max) plus the mine's highest addition level, at
    // least MineRandomAddNumberMinLevel and at least 0.
    void AddNumberRewardedButton_ChangeNumber();
    void AddNumberRewardedButton_AddNumber();
    static int RandomOfferLevel(int draw, int highestLevel, int minLevel);
    bool HasRoom() const;
    PlayerWallet* MineWallet() const;

    // The default look in area (the parent's space, from its lower-left corner): the grid on
    // top, the two buttons below. Not initialised.
    static MineBoardPanel* Create(Platform::RectTransform& parent, const Platform::Rect& area);

    void OnCloned(const Platform::CloneContext& context) override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    GameplayController* _gameplayController = nullptr;
    int _tempRewardedDraggableLevel = 0;
    MathOperationType _tempRewardedDraggableOperation = MathOperationType::Addition;
    bool _warnedInvertedRange = false;
};
