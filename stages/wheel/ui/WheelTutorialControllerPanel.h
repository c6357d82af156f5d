#pragma once
// WheelTutorialControllerPanel: the wheel stage's step tutorial. The first time a player
// enters the stage with an empty grid and an empty spare-wheel board, hand hints walk them
// through it: buy a first wheel (free), drag it onto grid cell (0, 0), tap the stage to speed
// the wheels up, buy a second wheel (free) and merge it onto the first. While it runs the
// HUD's other controls are locked, only cell (0, 0) takes drops and neither the grid nor the
// board is saved (quitting half-way brings the tutorial back next time). The end runs once:
// controls back, the grid saved, "IsWheelTutorialCompleted" 1 and OnTutorialCompleted.
#include <functional>

#include "platform/events/Event.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Canvas;
class RectTransform;
class SceneObject;
} // namespace Platform

namespace Sorvel::UI::Widgets {
class TutorialTapWidget;
}

class AddWheelButton;
class GameCamera;
class GameManager;
class TutorialDragDropWidget;
class WheelSystemUIPanel;

namespace Kaltro::Tallix::WheelSystem {

class WheelBoardSlotManager;
class WheelSlotController;
class WheelSlotManager;
class WheelSystemInputHandler;
class WheelSystemManager;

class WheelTutorialControllerPanel : public Platform::Component {
public:
    PLATFORM_CLONEABLE(WheelTutorialControllerPanel)

    enum class TutorialState { None = 0, Add_First = 1, Placement = 2, Accelerate = 3, Add_Second = 4, Merge = 5 };

    // --- Set in the scene (Create, or the installer).
    // Taps needed in the Accelerate step.
    int acceptedClickAmount = 5;
    Platform::Ref<WheelSystemManager> wheelSystemManager;
    Platform::Ref<::WheelSystemUIPanel> wheelSystemUiPanel;
    // The add-wheel hint (both Add steps): its group and the hand over the add-wheel button.
    Platform::Ref<Platform::SceneObject> addNumberTutorialContainer;
    Platform::Ref<Sorvel::UI::Widgets::TutorialTapWidget> addNumberTapWidget;
    // The placement hint: its group, the hand and the point the hand moves to.
    Platform::Ref<Platform::SceneObject> placementTutorialContainer;
    Platform::Ref<TutorialDragDropWidget> placementDragDropWidget;
    Platform::Ref<Platform::RectTransform> placementDropTarget;
    // The tap hint over the wheels.
    Platform::Ref<Platform::SceneObject> accelerateTutorialContainer;
    Platform::Ref<Sorvel::UI::Widgets::TutorialTapWidget> accelerateTapWidget;
    // The merge hint.
    Platform::Ref<Platform::SceneObject> mergeTutorialContainer;
    Platform::Ref<TutorialDragDropWidget> mergeDragDropWidget;
    Platform::Ref<Platform::RectTransform> mergeDropTarget;
    // The boost side panel, hidden while the tutorial runs (none: no side panel).
    std::function<void(bool)> setExtraSidePanelActive;

    // --- State.
    TutorialState CurrentTutorialState = TutorialState::None;
    bool IsActive = false;
    bool IsInitialized = false;
    // The tutorial has ended in this run (its end does not run again).
    bool HasEnded() const { return _ended; }
    int AccelerateTutorialStartingTapCount() const { return _accelerateTutorialStartingTapCount; }
    GameManager* Manager() const { return _gameManager; }

    Platform::Event<> OnTutorialCompleted;

    WheelTutorialControllerPanel() = default;
    // A copy takes the scene settings only (not initialised, no subscription).
    WheelTutorialControllerPanel(const WheelTutorialControllerPanel& other);

    // At every delayed show of the gameplay screen: keeps the manager, finds the canvas above,
    // subscribes (once per source) to the add-wheel button's click, the board's changes, grid
    // cell (0, 0)'s wheel and the stage's taps.
    void Initialize(GameManager* gameManager);
    // On entering the wheel stage while the tutorial is not completed: false (and completed for
    // good) when the grid or board already holds a wheel; else the first step with the locks on.
    bool ShowTutorial();
    // Nothing when unchanged; else every hint hidden, the step stored and its hint shown.
    void ChangeCurrentTutorialState(TutorialState state);
    // Controls back, drag and drop limits cleared, saves back on (the grid saved at once),
    // "IsWheelTutorialCompleted" 1 and OnTutorialCompleted. Runs once per run.
    void EndTutorial();
    // Stores the flag (on a change).
    void SetActiveState(bool isActive);

    // Where the world point shows on the rectangle's parent, as the rectangle's anchored
    // position: through the game camera to the screen, then through the canvas's camera into
    // the parent. The rectangle's anchored position as it is when the point cannot be seen.
    Platform::Vector2 CalculateAnchoredPositionForWorldPosition(const Platform::RectTransform& rect,
                                                                const Platform::Vector3& worldPosition) const;
    static bool AnchoredPositionForWorldPosition(const GameCamera& camera, const Platform::Canvas* canvas,
                                                 const Platform::RectTransform& rect,
                                                 const Platform::Vector3& worldPosition, Platform::Vector2& anchored);

    // The default look over parent (the size of the screen): the four hint groups (hidden), the
    // hands and the drop targets.
    static WheelTutorialControllerPanel* Create(Platform::RectTransform& parent);

    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    WheelSlotManager* Grid() const;
    WheelBoardSlotManager* Board() const;
    WheelSystemInputHandler* TapInput() const;
    WheelSlotController* FirstCell() const;
    ::AddWheelButton* AddButton() const;
    void Unsubscribe();
    void SetHudLocked(bool locked);
    // Moves the step's drag hint from the first filled board slot to cell (0, 0); false when
    // the board holds no wheel.
    bool PositionDragHint(TutorialDragDropWidget* widget, Platform::RectTransform* dropTarget);
    void RestartDragHint(TutorialDragDropWidget* widget);

    void AddWheelButton_OnClick();
    void WheelBoardSlotManager_OnBoardChanged();
    void SlotController_OnSlotActiveWheelItemChanged();
    void WheelSystemInputHandler_OnTapped(int totalTapCount);

    GameManager* _gameManager = nullptr;
    Platform::Ref<Platform::Canvas> _canvas;
    int _accelerateTutorialStartingTapCount = 0;
    bool _ended = false;
    // What the four handlers are subscribed to (re-subscribed only when a source changes).
    Platform::Ref<::AddWheelButton> _subscribedAddButton;
    Platform::Ref<WheelBoardSlotManager> _subscribedBoard;
    Platform::Ref<WheelSlotController> _subscribedCell;
    Platform::Ref<WheelSystemInputHandler> _subscribedTapInput;
};

} // namespace Kaltro::Tallix::WheelSystem
