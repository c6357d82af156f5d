/*
 * Leads a new player through the wheel stage in five steps: add a wheel, drag it onto cell (0, 0),
 * tap to speed it up, add a second wheel and merge it onto the first. ShowTutorial locks the HUD,
 * drops and saving and enters the first step. From then on the events of the add button, the cell
 * and the tap input move the state forward through ChangeCurrentTutorialState, which shows one
 * hint at a time. EndTutorial undoes the locks, saves the grid and raises OnTutorialCompleted. The
 * handlers stay subscribed after the end, so _ended and the current state decide whether they act.
 */
#include "stages/wheel/ui/WheelTutorialControllerPanel.h"

#include <cmath>
#include <optional>

#include "core/camera/GameCamera.h"
#include "core/game/GameManager.h"
#include "core/game/GameplayLinks.h"
#include "core/gameplay/GameplayController.h"
#include "core/ui/kit/TutorialTapWidget.h"
#include "core/ui/kit/UiTheme.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "playfield/tutorial/TutorialDragDropWidget.h"
#include "stages/wheel/WheelBoardSlotManager.h"
#include "stages/wheel/WheelSlotController.h"
#include "stages/wheel/WheelSlotManager.h"
#include "stages/wheel/WheelSystemInputHandler.h"
#include "stages/wheel/WheelSystemManager.h"
#include "stages/wheel/ui/AddWheelButton.h"
#include "stages/wheel/ui/WheelSystemUIPanel.h"

using namespace Platform;
using Sorvel::UI::Widgets::TutorialTapWidget;

namespace Kaltro::Tallix::WheelSystem {

namespace {

// Lets a hint group be missing without a check at each call.
void SetActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get()) o->SetActive(active);
}

// The anchored position that puts rect's pivot at localPoint of its parent (relative to the
// parent's pivot), for a rectangle anchored at one point of its parent.
Vector2 AnchoredFromParentLocal(const RectTransform& rect, const Vector2& localPoint) {
    const RectTransform* parent = rect.ParentRect();
    // With no parent there is no anchor to correct for, so the point is used as it is.
    if (parent == nullptr) return localPoint;
    const Vector2 size = parent->Size();
    const Vector2 anchor = rect.AnchorMin();
    const Vector2 pivot = parent->Pivot();
    // Moves the origin from the parent's pivot to the anchor. With a parent of 1000 x 600, pivot
    // (0.5, 0.5), anchor (0, 0) and local point (100, 50), the result is (100 + 500, 50 + 300) =
    // (600, 350).
    return {localPoint.x - (anchor.x - pivot.x) * size.x, localPoint.y - (anchor.y - pivot.y) * size.y};
}

// The rectangle's pivot moved onto a screen point (screen-space canvases).
void PlaceAtScreenPoint(RectTransform& rect, const Vector2& screenPoint, const Canvas* canvas) {
    const RectTransform* parent = rect.ParentRect();
    if (parent == nullptr) return;
    Vector2 local;
    // If the point cannot be mapped into the parent, the rectangle stays where it is.
    if (!RectTransform::ScreenPointToLocalPointInRectangle(*parent, screenPoint,
                                                           canvas != nullptr ? canvas->EventCamera() : nullptr, local))
        return;
    rect.SetAnchoredPosition(AnchoredFromParentLocal(rect, local));
}

} // namespace

// Copies what the builder and the scene set, including the side-panel callback. Progress,
// subscriptions and the canvas are left out, so a copy starts from the class's defaults and has to
// be initialised itself.
WheelTutorialControllerPanel::WheelTutorialControllerPanel(const WheelTutorialControllerPanel& other)
    : Component(other), acceptedClickAmount(other.acceptedClickAmount), wheelSystemManager(other.wheelSystemManager),
      wheelSystemUiPanel(other.wheelSystemUiPanel), addNumberTutorialContainer(other.addNumberTutorialContainer),
      addNumberTapWidget(other.addNumberTapWidget), placementTutorialContainer(other.placementTutorialContainer),
      placementDragDropWidget(other.placementDragDropWidget), placementDropTarget(other.placementDropTarget),
      accelerateTutorialContainer(other.accelerateTutorialContainer), accelerateTapWidget(other.accelerateTapWidget),
      mergeTutorialContainer(other.mergeTutorialContainer), mergeDragDropWidget(other.mergeDragDropWidget),
      mergeDropTarget(other.mergeDropTarget), setExtraSidePanelActive(other.setExtraSidePanelActive) {}

// --- Look-ups -----------------------------------------------------------------------------------------

WheelSlotManager* WheelTutorialControllerPanel::Grid() const {
    // The look-ups go through the manager on each call instead of caching, so a part that was
    // replaced is picked up. A missing manager or part gives null, which the callers test.
    WheelSystemManager* manager = wheelSystemManager.Get();
    return manager != nullptr ? manager->wheelSlotManager.Get() : nullptr;
}

WheelBoardSlotManager* WheelTutorialControllerPanel::Board() const {
    WheelSystemManager* manager = wheelSystemManager.Get();
    return manager != nullptr ? manager->wheelBoardSlotManager.Get() : nullptr;
}

WheelSystemInputHandler* WheelTutorialControllerPanel::TapInput() const {
    WheelSystemManager* manager = wheelSystemManager.Get();
    return manager != nullptr ? manager->wheelInputHandler.Get() : nullptr;
}

WheelSlotController* WheelTutorialControllerPanel::FirstCell() const {
    WheelSlotManager* grid = Grid();
    // Cell (0, 0) is the target of both drags and of the tap hint.
    return grid != nullptr ? grid->GetWheelSlotControllerByIndex(0, 0) : nullptr;
}

::AddWheelButton* WheelTutorialControllerPanel::AddButton() const {
    ::WheelSystemUIPanel* hud = wheelSystemUiPanel.Get();
    return hud != nullptr ? hud->addWheelButton.Get() : nullptr;
}

// --- Life cycle ---------------------------------------------------------------------------------------

void WheelTutorialControllerPanel::Initialize(GameManager* gameManager) {
    _gameManager = gameManager;
    // Looked up here because placing a hint on the screen needs the canvas's event camera.
    _canvas = Ref<Canvas>(RectTransform::Of(Object()).GetCanvas());
    // Called at every delayed show: each handler is subscribed once to its source (again only
    // when the source itself was replaced).
    ::AddWheelButton* add = AddButton();
    // Compares with the source subscribed to last time. If it is the same, nothing happens; if it
    // was replaced, the old one is released first; if it is now null, only the release takes
    // place. The three blocks below follow the same pattern.
    if (_subscribedAddButton.Get() != add) {
        if (::AddWheelButton* old = _subscribedAddButton.Get()) old->OnClick.Unsubscribe(this);
        _subscribedAddButton = Ref<::AddWheelButton>(add);
        if (add != nullptr && !add->OnClick.IsSubscribed(this))
            add->OnClick.Subscribe(this, [this] { AddWheelButton_OnClick(); });
    }
    WheelBoardSlotManager* board = Board();
    if (_subscribedBoard.Get() != board) {
        if (WheelBoardSlotManager* old = _subscribedBoard.Get()) old->OnBoardChanged.Unsubscribe(this);
        _subscribedBoard = Ref<WheelBoardSlotManager>(board);
        if (board != nullptr && !board->OnBoardChanged.IsSubscribed(this))
            board->OnBoardChanged.Subscribe(this, [this] { WheelBoardSlotManager_OnBoardChanged(); });
    }
    WheelSlotController* cell = FirstCell();
    if (_subscribedCell.Get() != cell) {
        if (WheelSlotController* old = _subscribedCell.Get()) old->OnSlotActiveWheelItemChanged.Unsubscribe(this);
        _subscribedCell = Ref<WheelSlotController>(cell);
        if (cell != nullptr && !cell->OnSlotActiveWheelItemChanged.IsSubscribed(this))
            cell->OnSlotActiveWheelItemChanged.Subscribe(this,
                                                         [this](WheelItem*) { SlotController_OnSlotActiveWheelItemChanged(); });
    }
    WheelSystemInputHandler* taps = TapInput();
    if (_subscribedTapInput.Get() != taps) {
        if (WheelSystemInputHandler* old = _subscribedTapInput.Get()) old->OnTapped.Unsubscribe(this);
        _subscribedTapInput = Ref<WheelSystemInputHandler>(taps);
        if (taps != nullptr && !taps->OnTapped.IsSubscribed(this))
            taps->OnTapped.Subscribe(this, [this](int total) { WheelSystemInputHandler_OnTapped(total); });
    }
    // Set even if some sources were missing. A later Initialize subscribes to those once they
    // exist.
    IsInitialized = true;
}

// Works on the remembered sources, not on fresh look-ups, because those may name other objects by
// now. Clearing them makes a later Initialize subscribe again.
void WheelTutorialControllerPanel::Unsubscribe() {
    if (::AddWheelButton* add = _subscribedAddButton.Get()) add->OnClick.Unsubscribe(this);
    if (WheelBoardSlotManager* board = _subscribedBoard.Get()) board->OnBoardChanged.Unsubscribe(this);
    if (WheelSlotController* cell = _subscribedCell.Get()) cell->OnSlotActiveWheelItemChanged.Unsubscribe(this);
    if (WheelSystemInputHandler* taps = _subscribedTapInput.Get()) taps->OnTapped.Unsubscribe(this);
    _subscribedAddButton = {};
    _subscribedBoard = {};
    _subscribedCell = {};
    _subscribedTapInput = {};
}

void WheelTutorialControllerPanel::SetActiveState(bool isActive) {
    if (IsActive != isActive) IsActive = isActive;
}

// One value drives four controls. true disables the back button, the offer and the speed card and
// makes the add button free; false does the reverse. Whether the add button can be tapped is not
// decided here: the steps switch that themselves.
void WheelTutorialControllerPanel::SetHudLocked(bool locked) {
    ::WheelSystemUIPanel* hud = wheelSystemUiPanel.Get();
    if (hud == nullptr) return;
    hud->SetInteractabilityOfBackButton(!locked);
    hud->SetInteractabilityOfRewardedAddWheelButton(!locked);
    hud->SetInteractabilityOfSpeedUpgradeButton(!locked);
    // Free while locked; paid again (with its one click handler) afterwards.
    hud->SetInteractabilityOfAddWheelButton(locked);
}

// Returns true if the tutorial runs after the call. A false result has marked it as completed, but
// without raising OnTutorialCompleted and without changing the HUD, so the caller has to go on by
// the return value.
bool WheelTutorialControllerPanel::ShowTutorial() {
    // Already running (a second entry before its end): it goes on where it is.
    if (CurrentTutorialState != TutorialState::None && !_ended) return true;
    // Both are needed: the board receives the new wheels and the grid is where they are placed.
    WheelSlotManager* grid = Grid();
    WheelBoardSlotManager* board = Board();
    // 1. A player who already has wheels never sees it.
    if (grid == nullptr || board == nullptr || !board->IsEveryBoardSlotEmpty() || !grid->IsEverySlotEmpty()) {
        GameManager::SetIsWheelTutorialCompleted(true);
        return false;
    }
    // Handlers of an earlier show in this run (the controller may be shown before Initialize).
    if (!IsInitialized) Initialize(_gameManager != nullptr ? _gameManager : GameManager::Instance);
    // The handlers return early while this is set, so it is cleared before the first step. The
    // state is None at this point, so the change below is not taken for a repeat.
    _ended = false;
    // 2.
    ChangeCurrentTutorialState(TutorialState::Add_First);
    ::WheelSystemUIPanel* hud = wheelSystemUiPanel.Get();
    // Set before the controls are locked, since OnFrame would otherwise overwrite them on the next
    // frame.
    if (hud != nullptr) hud->SetIsWheelTutorialActive(true);
    if (setExtraSidePanelActive) setExtraSidePanelActive(false);
    SetHudLocked(true);
    // The HUD's per-frame interactability is suspended while the tutorial runs: the free button
    // is made usable here, else a player short of the paid price at entry would be stuck.
    if (hud != nullptr) hud->SetAddWheelButtonInteractability(true);
    // With cell (0, 0) as the only one that takes a drop, the first wheel has to land there and
    // the second can only merge onto it. Its own drag is off so that the first wheel cannot be
    // carried away again.
    grid->DisableAllSlotDropOverExcept(0, 0);
    grid->DisableSlotDrag(0, 0);
    // Saving is held back on grid and board until EndTutorial, so the half-finished layout of a
    // tutorial cut short is not stored.
    grid->IsSaveDisabled = true;
    board->SetSaveDisabledState(true);
    return true;
}

void WheelTutorialControllerPanel::ChangeCurrentTutorialState(TutorialState state) {
    // A repeat of the current state does nothing, so a visible hint is neither moved nor
    // restarted. The groups are hidden before the new one is shown, so two steps never show
    // together.
    if (state == CurrentTutorialState) return;
    SetActive(addNumberTutorialContainer, false);
    SetActive(placementTutorialContainer, false);
    SetActive(accelerateTutorialContainer, false);
    SetActive(mergeTutorialContainer, false);
    CurrentTutorialState = state;
    switch (state) {
    case TutorialState::Add_First:
    case TutorialState::Add_Second: {
        // The hand over the add-wheel button.
        ::AddWheelButton* add = AddButton();
        TutorialTapWidget* hand = addNumberTapWidget.Get();
        if (add != nullptr && hand != nullptr) {
            Vector2 point;
            // If the button has no screen point, the hand keeps its last place, but the hint is
            // still shown.
            if (RectTransform::Of(add->Object()).GetScreenPoint(point))
                PlaceAtScreenPoint(RectTransform::Of(hand->Object()), point, _canvas.Get());
        }
        SetActive(addNumberTutorialContainer, true);
        break;
    }
    case TutorialState::Placement:
        // The add button's click leads here, possibly before the new wheel is on the board.
        // PositionDragHint then finds no full slot and moves nothing; the board's change event
        // places the hint afterwards.
        PositionDragHint(placementDragDropWidget.Get(), placementDropTarget.Get());
        SetActive(placementTutorialContainer, true);
        break;
    case TutorialState::Accelerate: {
        WheelSystemInputHandler* taps = TapInput();
        // The session's count includes taps from before this step, so the count at entry is kept
        // as the zero point.
        _accelerateTutorialStartingTapCount = taps != nullptr ? taps->TotalTapCountInSession : 0;
        // The hand over the first cell's wheel.
        if (TutorialTapWidget* hand = accelerateTapWidget.Get())
            if (WheelSlotController* cell = FirstCell()) {
                RectTransform& rect = RectTransform::Of(hand->Object());
                // The cell is a world object and the hand a UI rectangle, so the position goes
                // through the camera.
                rect.SetAnchoredPosition(CalculateAnchoredPositionForWorldPosition(rect, cell->GetTransform().Position()));
            }
        SetActive(accelerateTutorialContainer, true);
        break;
    }
    case TutorialState::Merge:
        // The first wheel is on the grid by now, so the full board slot found here is the second
        // wheel's.
        PositionDragHint(mergeDragDropWidget.Get(), mergeDropTarget.Get());
        SetActive(mergeTutorialContainer, true);
        break;
    case TutorialState::None:
        break;
    }
}

void WheelTutorialControllerPanel::EndTutorial() {
    // The end runs once: later changes of cell (0, 0) restore, save and announce nothing.
    if (_ended) return;
    // Set before any of the clean-up, so that an event raised by the steps below cannot start the
    // end again or move the state.
    _ended = true;
    // 1.
    SetActive(mergeTutorialContainer, false);
    if (setExtraSidePanelActive) setExtraSidePanelActive(true);
    // 2.
    SetHudLocked(false);
    // 3.
    if (WheelSlotManager* grid = Grid()) {
        // The drag and drop limits come off and saving is allowed again before SaveData, so the
        // save is made in the normal state. It stores the merged wheel, which was not saved during
        // the tutorial.
        grid->ResetAllDisabledDragDropProperties();
        grid->IsSaveDisabled = false;
        grid->SaveData();
    }
    if (WheelBoardSlotManager* board = Board()) board->SetSaveDisabledState(false);
    // Every hint hidden; the handlers ignore everything from here on.
    ChangeCurrentTutorialState(TutorialState::None);
    // 4.
    GameManager::SetIsWheelTutorialCompleted(true);
    // Raised last, so listeners find the controls unlocked, the hints hidden and the completion
    // already recorded.
    OnTutorialCompleted.Raise();
}

// --- Handlers -----------------------------------------------------------------------------------------

void WheelTutorialControllerPanel::AddWheelButton_OnClick() {
    if (_ended) return;
    ::WheelSystemUIPanel* hud = wheelSystemUiPanel.Get();
    if (CurrentTutorialState == TutorialState::Add_First) {
        // The button is free during the tutorial, so it is disabled at once: a second tap could
        // otherwise add another wheel before the first is placed. The Accelerate step enables it
        // again.
        if (hud != nullptr) hud->SetAddWheelButtonInteractability(false);
        ChangeCurrentTutorialState(TutorialState::Placement);
    } else if (CurrentTutorialState == TutorialState::Add_Second) {
        // Disabled for the same reason, now for the rest of the tutorial, since only one wheel is
        // needed for the merge.
        if (hud != nullptr) hud->SetAddWheelButtonInteractability(false);
        ChangeCurrentTutorialState(TutorialState::Merge);
    }
}

void WheelTutorialControllerPanel::WheelBoardSlotManager_OnBoardChanged() {
    if (_ended) return;
    if (CurrentTutorialState == TutorialState::Placement) {
        // A wheel that appears or moves on the board while a drag hint is up changes where the
        // drag starts. The animation is restarted only if a full slot was found, so an empty board
        // leaves the hint as it was.
        if (PositionDragHint(placementDragDropWidget.Get(), placementDropTarget.Get()))
            RestartDragHint(placementDragDropWidget.Get());
    } else if (CurrentTutorialState == TutorialState::Merge) {
        if (PositionDragHint(mergeDragDropWidget.Get(), mergeDropTarget.Get())) RestartDragHint(mergeDragDropWidget.Get());
    }
}

// The same event means two things: during Placement the first wheel has arrived in cell (0, 0),
// during Merge the second has joined it. Changes in the other steps are ignored.
void WheelTutorialControllerPanel::SlotController_OnSlotActiveWheelItemChanged() {
    if (_ended) return;
    if (CurrentTutorialState == TutorialState::Placement) {
        ChangeCurrentTutorialState(TutorialState::Accelerate);
    } else if (CurrentTutorialState == TutorialState::Merge) {
        EndTutorial();
    }
}

void WheelTutorialControllerPanel::WheelSystemInputHandler_OnTapped(int totalTapCount) {
    // Taps count only in this step; those made during the other steps are dropped by the starting
    // count.
    if (_ended || CurrentTutorialState != TutorialState::Accelerate) return;
    // In 64 bits: a count near the 32-bit limit does not wrap.
    if (static_cast<int64_t>(totalTapCount) - _accelerateTutorialStartingTapCount < acceptedClickAmount) return;
    // Undoes the disabling from the first click, so that the second wheel can be added.
    if (::WheelSystemUIPanel* hud = wheelSystemUiPanel.Get()) hud->SetAddWheelButtonInteractability(true);
    ChangeCurrentTutorialState(TutorialState::Add_Second);
}

// --- Drag hints ---------------------------------------------------------------------------------------

bool WheelTutorialControllerPanel::PositionDragHint(TutorialDragDropWidget* widget, RectTransform* dropTarget) {
    WheelBoardSlotManager* board = Board();
    WheelSlotController* cell = FirstCell();
    // The cell is not required: without it the start of the drag can still be placed.
    if (widget == nullptr || board == nullptr) return false;
    const WheelBoardSlotController* from = nullptr;
    // Takes the first full slot in the board's order and stops, so with several wheels the hint
    // starts at the earliest one.
    for (const auto& ref : board->boardSlotControllers)
        if (const WheelBoardSlotController* slot = ref.Get(); slot != nullptr && slot->IsFull()) {
            from = slot;
            break;
        }
    // Nothing has been moved up to here. The false result tells the board handler not to restart
    // the animation.
    if (from == nullptr) return false;
    RectTransform& rect = RectTransform::Of(widget->Object());
    rect.SetAnchoredPosition(CalculateAnchoredPositionForWorldPosition(rect, from->GetTransform().Position()));
    // Start and target have different parents and anchors to allow for, so each is converted with
    // its own rectangle.
    if (dropTarget != nullptr && cell != nullptr)
        dropTarget->SetAnchoredPosition(
            CalculateAnchoredPositionForWorldPosition(*dropTarget, cell->GetTransform().Position()));
    if (dropTarget != nullptr && widget->dropTarget.Get() != &dropTarget->Object())
        widget->dropTarget = Ref<SceneObject>(&dropTarget->Object());
    // true means that the start was placed. The target may have been skipped if it or the cell is
    // missing.
    return true;
}

// Switching the widget off and on makes it begin again, so that the animation does not go on from
// the old positions. One that is already off is left off.
void WheelTutorialControllerPanel::RestartDragHint(TutorialDragDropWidget* widget) {
    if (widget == nullptr) return;
    SceneObject& object = widget->Object();
    if (!object.ActiveSelf()) return;
    object.SetActive(false);
    object.SetActive(true);
}

// Goes from the world to the screen, from there to the parent's local space and then to an
// anchored position. On failure anchored is not touched, and
// CalculateAnchoredPositionForWorldPosition relies on that.
bool WheelTutorialControllerPanel::AnchoredPositionForWorldPosition(const GameCamera& camera, const Canvas* canvas,
                                                                    const RectTransform& rect,
                                                                    const Vector3& worldPosition, Vector2& anchored) {
    const std::optional<Vector3> screen = camera.WorldToScreenPoint(worldPosition);
    // A point behind the camera has a negative depth but can still give screen coordinates that
    // look valid, which would put the hint in a wrong place. Infinite or NaN values would spoil
    // the layout in the same way.
    if (!screen.has_value() || !std::isfinite(screen->x) || !std::isfinite(screen->y) || screen->z < 0.f) return false;
    const RectTransform* parent = rect.ParentRect();
    if (parent == nullptr) return false;
    Vector2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(*parent, {screen->x, screen->y},
                                                           canvas != nullptr ? canvas->EventCamera() : nullptr, local))
        return false;
    anchored = AnchoredFromParentLocal(rect, local);
    return true;
}

Vector2 WheelTutorialControllerPanel::CalculateAnchoredPositionForWorldPosition(const RectTransform& rect,
                                                                                const Vector3& worldPosition) const {
    GameplayController* controller =
        _gameManager != nullptr ? _gameManager->gameplayController.Get() : nullptr;
    GameCamera camera = controller != nullptr ? GameplayLinks::GameCameraOf(*controller) : GameCamera();
    // The gameplay camera comes first; the main camera stands in when there is no controller or
    // its camera is gone.
    if (!camera.HasCamera()) camera = GameCamera::Main();
    // Starts with the present position. If the conversion below fails, this value is returned and
    // the caller's SetAnchoredPosition leaves the rectangle where it is, which is why the result
    // is not checked.
    Vector2 anchored = rect.AnchoredPosition();
    AnchoredPositionForWorldPosition(camera, _canvas.Get(), rect, worldPosition, anchored);
    return anchored;
}

// --- Look ---------------------------------------------------------------------------------------------

WheelTutorialControllerPanel* WheelTutorialControllerPanel::Create(RectTransform& parent) {
    RectTransform& root = UiTheme::MakeRect(parent, "WheelTutorial");
    root.StretchToParent();
    // Each step gets a container over the full parent, so one SetActive call hides all that
    // belongs to it.
    auto group = [&root](const char* name) -> RectTransform& {
        RectTransform& rect = UiTheme::MakeRect(root, name);
        rect.StretchToParent();
        rect.SetPivot({0.5f, 0.5f});
        return rect;
    };
    // A small marker of 8 x 8 with no image added. Its position matters, as the end point of the
    // drag animation.
    auto target = [](RectTransform& container, const char* name) -> RectTransform& {
        RectTransform& rect = UiTheme::MakeRect(container, name);
        UiTheme::AnchorCenter(rect, {8.f, 8.f});
        return rect;
    };
    RectTransform& add = group("AddNumberTutorial");
    TutorialTapWidget* addHand = TutorialTapWidget::Create(add);
    RectTransform& placement = group("PlacementTutorial");
    RectTransform& placementTarget = target(placement, "PlacementDropTarget");
    TutorialDragDropWidget* placementHand = TutorialDragDropWidget::Create(placement);
    RectTransform& accelerate = group("AccelerateTutorial");
    TutorialTapWidget* accelerateHand = TutorialTapWidget::Create(accelerate);
    RectTransform& merge = group("MergeTutorial");
    RectTransform& mergeTarget = target(merge, "MergeDropTarget");
    TutorialDragDropWidget* mergeHand = TutorialDragDropWidget::Create(merge);
    // The hints never take a tap: the taps and drags they show go to the stage below.
    for (TutorialTapWidget* hand : {addHand, accelerateHand})
        for (const auto& image : {hand->HandImage, hand->TapImage})
            if (Image* i = image.Get()) i->RaycastTarget = false;
    // The drag widgets are handled apart from the tap widgets because they keep their image in a
    // different field.
    for (TutorialDragDropWidget* hand : {placementHand, mergeHand})
        if (Image* tap = hand->tapImage.Get()) tap->RaycastTarget = false;
    placementHand->dropTarget = Ref<SceneObject>(&placementTarget.Object());
    mergeHand->dropTarget = Ref<SceneObject>(&mergeTarget.Object());

    // The manager, the HUD and the side-panel callback are not set here and are left to the
    // caller. Without the manager, ShowTutorial finds neither grid nor board and returns false.
    auto* panel = root.Object().AddComponent<WheelTutorialControllerPanel>();
    panel->addNumberTutorialContainer = Ref<SceneObject>(&add.Object());
    panel->addNumberTapWidget = Ref<TutorialTapWidget>(addHand);
    panel->placementTutorialContainer = Ref<SceneObject>(&placement.Object());
    panel->placementDragDropWidget = Ref<TutorialDragDropWidget>(placementHand);
    panel->placementDropTarget = Ref<RectTransform>(&placementTarget);
    panel->accelerateTutorialContainer = Ref<SceneObject>(&accelerate.Object());
    panel->accelerateTapWidget = Ref<TutorialTapWidget>(accelerateHand);
    panel->mergeTutorialContainer = Ref<SceneObject>(&merge.Object());
    panel->mergeDragDropWidget = Ref<TutorialDragDropWidget>(mergeHand);
    panel->mergeDropTarget = Ref<RectTransform>(&mergeTarget);
    // At creation the four hint groups are hidden.
    add.Object().SetActive(false);
    placement.Object().SetActive(false);
    accelerate.Object().SetActive(false);
    merge.Object().SetActive(false);
    return panel;
}

// The sources hold this panel as their subscriber and may live longer than it does.
void WheelTutorialControllerPanel::OnDestroy() { Unsubscribe(); }

// Points the copied references at the clone's own objects. Otherwise the clone would show and move
// the hints of the original.
void WheelTutorialControllerPanel::OnCloned(const CloneContext& context) {
    context.Remap(wheelSystemManager);
    context.Remap(wheelSystemUiPanel);
    context.Remap(addNumberTutorialContainer);
    context.Remap(addNumberTapWidget);
    context.Remap(placementTutorialContainer);
    context.Remap(placementDragDropWidget);
    context.Remap(placementDropTarget);
    context.Remap(accelerateTutorialContainer);
    context.Remap(accelerateTapWidget);
    context.Remap(mergeTutorialContainer);
    context.Remap(mergeDragDropWidget);
    context.Remap(mergeDropTarget);
    // The canvas and the subscriptions belong to one instance. Cleared, they make the clone's
    // Initialize find its own canvas and subscribe the clone itself.
    _canvas = {};
    _subscribedAddButton = {};
    _subscribedBoard = {};
    _subscribedCell = {};
    _subscribedTapInput = {};
}

} // namespace Kaltro::Tallix::WheelSystem
