#pragma once
// TutorialControlllerPanel: the first-play tutorial of the gameplay screen. A new player's
// first map starts with two equal pieces on the merge board: a hand shows how to merge them,
// then how to drag the merged piece onto a socket. Meanwhile everything else is faded and
// frozen: the spouts stop, the add buttons and the listed HUD buttons do nothing, the side
// panel of boosts is off, rewarded advertisements are suspended and no mystery box comes.
//
// The tutorial follows only the number of filled board cells: two that can merge -> Merge,
// one that a socket can take -> Place, none left after Place -> done for good
// ("IsTutorialCompleted" 1). It never freezes a game with no move left: a start or a board
// change that leaves no merge (in Merge) or no placement (in Place) completes it at once.
// Leaving the map while it runs undoes every freeze without completing it; the next normal map
// shows it again.
#include <functional>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class CanvasGroup;
class RectTransform;
class SceneObject;
class Text;
} // namespace Platform

class BoardPanel;
class BoardSlotControllerBase;
class BoardSlotManagerBase;
class DragInputPanel;
class GameManager;
class Level;
class SlotControllerBase;
class SlotManagerBase;
class TutorialDragDropWidget;

class TutorialControlllerPanel : public Platform::Component {
public:
    PLATFORM_CLONEABLE(TutorialControlllerPanel)

    enum class State { None = 0, Merge = 1, Place = 2 };

    // --- Set by the builder.
    Platform::Ref<BoardPanel> boardPanel;
    Platform::Ref<DragInputPanel> dragInputPanel;
    // The side panel of boosts, made active exactly when no tutorial runs (none: skipped).
    std::function<void(bool)> setExtraSidePanelActive;
    // The current normal map's sockets, where the merged piece goes (none: no placement).
    std::function<SlotManagerBase*()> currentSockets;
    // The faded groups (each its own group on the button's object; none: that screen is not
    // part of the game, skipped). The offline-income upgrade and the upgrades panel fade only;
    // the others also stop taking taps.
    Platform::Ref<Platform::CanvasGroup> randomAddNumberButtonFader;
    Platform::Ref<Platform::CanvasGroup> offlineIncomeUpgradeFader;
    Platform::Ref<Platform::CanvasGroup> upgradesPanelFader;
    Platform::Ref<Platform::CanvasGroup> wheelModeButtonFader;
    Platform::Ref<Platform::CanvasGroup> storageButtonFader;
    Platform::Ref<Platform::CanvasGroup> mineEventButtonFader;
    Platform::Ref<Platform::CanvasGroup> nextMapMoneyButtonFader;
    Platform::Ref<Platform::CanvasGroup> nextMapTaskButtonFader;
    Platform::Ref<Platform::CanvasGroup> goldButtonFader;
    Platform::Ref<Platform::CanvasGroup> goldQuickStoreButtonFader;
    std::vector<Platform::Ref<Platform::CanvasGroup>> quickBundleShopButtonFaders;
    // The merge hint: its hand and the marker the hand moves to; the same for the placement.
    Platform::Ref<Platform::SceneObject> mergeTutorialContainer;
    Platform::Ref<TutorialDragDropWidget> mergeDragDropWidget;
    Platform::Ref<Platform::SceneObject> mergeDropTarget;
    Platform::Ref<Platform::SceneObject> placementTutorialContainer;
    Platform::Ref<TutorialDragDropWidget> placementDragDropWidget;
    Platform::Ref<Platform::SceneObject> placementDropTarget;

    // --- State.
    bool IsInitialized = false;
    State CurrentState = State::None;
    GameManager* gameManager = nullptr;

    TutorialControlllerPanel() = default;
    // A copy takes the scene settings only (not initialised, no listener).
    TutorialControlllerPanel(const TutorialControlllerPanel& other);

    // At every show of the gameplay screen, one frame after a map start: listens to the
    // board's changes (once), state None, both hints hidden.
    void Initialize(GameManager* manager);
    // Only while the tutorial is not completed, on a normal map: Merge, Place or done, by the
    // board (see the top of this file).
    void ShowTutorial();
    // Applies the state's freezes and hints (in the order the screen expects), then stores it.
    void ChangeState(State state);
    // The merge hand from the first to the second of the two pieces that merge.
    void PositionMergeTutorialWidget();
    // The placement hand from the first filled cell to the socket the piece can go to.
    void PositionPlacementTutorialWidget();
    // The map is left: the pending board check stops, every freeze is undone and the hints
    // hide; the tutorial is not completed.
    void LeaveLevel();

    // The first two cells, in cell order, whose pieces merge (a dragged onto b); false when none.
    static bool FindMergePair(const BoardSlotManagerBase& board, BoardSlotControllerBase*& first,
                              BoardSlotControllerBase*& second);
    // The owned socket the cell's piece can go to (an empty one, or one whose bumper it merges
    // with): free sockets first, the one nearest below the first spout (closest in x, then the
    // highest), then any free one, then a merge; null when none.
    static SlotControllerBase* FindPlacementSocket(SlotManagerBase& sockets, BoardSlotControllerBase& cell,
                                                   const Level* level);

    // The default look: both hints (hidden) over parent, the size of the screen; each has its
    // hand, its marker and a line of text centred at hintPosition (parent's units, from its
    // lower-left corner).
    static TutorialControlllerPanel* Create(Platform::RectTransform& parent, Platform::Vector2 hintPosition);

    void OnLateFrame() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    BoardSlotManagerBase* Board() const;
    Level* CurrentLevel() const;
    BoardSlotControllerBase* FirstFilledCell() const;
    bool CanPlace() const;
    void Complete();
    void ApplyFreezes(bool frozen);
    void BoardChanged();
    Platform::Routine BoardChangedNextFrame();
    void Unsubscribe();
    bool PlacementTargetMoved() const;

    Platform::Ref<BoardSlotManagerBase> _subscribedBoard;
    bool _boardCheckPending = false;
    // Rewarded advertisements were suspended by the tutorial (resumed when it ends or goes).
    bool _suspendedRewarded = false;
    // The spouts were paused by the tutorial (resumed when it ends or goes).
    bool _pausedFaucets = false;
};
