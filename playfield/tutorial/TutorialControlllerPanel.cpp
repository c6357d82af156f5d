/*
 * Runs a two-step drag tutorial: merge two pieces on the board, then drag the result onto a
 * socket. ShowTutorial picks the step from the number of filled cells, and ChangeState switches
 * the hint, the freezes and the drag rule together. Each board change is judged one frame later,
 * which moves the tutorial on, aims the hint again or ends it. When no move is left it completes,
 * so the player is not held in a frozen game. Initialize must come before ShowTutorial; LeaveLevel
 * takes a running tutorial down without marking it completed.
 */
#include "playfield/tutorial/TutorialControlllerPanel.h"

#include <cmath>

#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/GameplayServices.h"
#include "core/maps/Level.h"
#include "core/maps/LevelManager.h"
#include "core/ui/kit/UiTheme.h"
#include "marketing/Ads/AdsManager.h"
#include "marketing/MarketingManager.h"
#include "platform/render/Camera.h"
#include "platform/routine/Routines.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "playfield/board/BoardSlotControllerBase.h"
#include "playfield/board/BoardSlotManager.h"
#include "playfield/board/DragInputPanel.h"
#include "playfield/boardpanel/BoardPanel.h"
#include "playfield/sockets/DragResult.h"
#include "playfield/sockets/SlotControllerBase.h"
#include "playfield/sockets/SlotManagerBase.h"
#include "playfield/sockets/SlotState.h"
#include "playfield/tutorial/TutorialDragDropWidget.h"

using namespace Platform;

namespace {

// The placement hand follows its socket when the camera moves it this far on the screen.
constexpr float TargetFollowPixels = 4.f;
constexpr float HintTextSize = UiTheme::FontSmall;
constexpr Vector2 HintSize{640.f, 96.f};

// Switches at once, without a transition. With input false only the alpha changes and Interactable
// stays as it was, so lifting a freeze does not enable a group that something else had disabled.
void Fade(const Ref<CanvasGroup>& fader, bool shown, bool input) {
    CanvasGroup* group = fader.Get();
    if (group == nullptr) return;
    group->Alpha = shown ? 1.f : 0.f;
    if (input) group->Interactable = shown;
}

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get()) o->SetActive(active);
}

// Where a playfield point shows on the plane of rect (the canvas's world space); false when
// it cannot be seen.
bool CanvasPointOf(const Vector3& world, const RectTransform& rect, Vector3& canvasPoint) {
    const Camera* camera = Camera::Main();
    if (camera == nullptr) return false;
    const Vector3 screen = camera->WorldToScreenPoint(world);
    // A point behind the camera has a negative depth but can still project to a plausible screen
    // position, so the depth is tested as well as the coordinates.
    if (!std::isfinite(screen.x) || !std::isfinite(screen.y) || screen.z < 0.f) return false;
    return RectTransform::ScreenPointToWorldPointInRectangle(rect, {screen.x, screen.y}, nullptr, canvasPoint);
}

} // namespace

// Copies what the builder wired up, not the running state: the game manager, the current state,
// the board subscription and the pause flags are left out, so a clone does not undo freezes it
// never made. The references still name the original's objects until OnCloned remaps them, so a
// new reference member belongs in both places.
TutorialControlllerPanel::TutorialControlllerPanel(const TutorialControlllerPanel& other)
    : Component(other), boardPanel(other.boardPanel), dragInputPanel(other.dragInputPanel),
      setExtraSidePanelActive(other.setExtraSidePanelActive), currentSockets(other.currentSockets),
      randomAddNumberButtonFader(other.randomAddNumberButtonFader),
      offlineIncomeUpgradeFader(other.offlineIncomeUpgradeFader), upgradesPanelFader(other.upgradesPanelFader),
      wheelModeButtonFader(other.wheelModeButtonFader), storageButtonFader(other.storageButtonFader),
      mineEventButtonFader(other.mineEventButtonFader), nextMapMoneyButtonFader(other.nextMapMoneyButtonFader),
      nextMapTaskButtonFader(other.nextMapTaskButtonFader), goldButtonFader(other.goldButtonFader),
      goldQuickStoreButtonFader(other.goldQuickStoreButtonFader),
      quickBundleShopButtonFaders(other.quickBundleShopButtonFaders),
      mergeTutorialContainer(other.mergeTutorialContainer), mergeDragDropWidget(other.mergeDragDropWidget),
      mergeDropTarget(other.mergeDropTarget), placementTutorialContainer(other.placementTutorialContainer),
      placementDragDropWidget(other.placementDragDropWidget), placementDropTarget(other.placementDropTarget) {}

// --- Queries ------------------------------------------------------------------------------------------

BoardSlotManagerBase* TutorialControlllerPanel::Board() const {
    // Looked up on each call instead of being kept, so a replaced board is picked up. Null when
    // any link is missing, which callers treat as an empty board.
    BoardPanel* panel = boardPanel.Get();
    return panel != nullptr ? panel->boardSlotManager.Get() : nullptr;
}

Level* TutorialControlllerPanel::CurrentLevel() const {
    GameplayController* controller = gameManager != nullptr ? gameManager->gameplayController.Get() : nullptr;
    LevelManager* levels = controller != nullptr ? controller->levelManager : nullptr;
    return levels != nullptr ? levels->CurrentLevelInstanceAsLevel : nullptr;
}

// First in the board's own order. CanPlace and the placement hint both start from this cell, so
// the check and the hand speak of the same piece.
BoardSlotControllerBase* TutorialControlllerPanel::FirstFilledCell() const {
    BoardSlotManagerBase* board = Board();
    if (board == nullptr) return nullptr;
    for (const auto& ref : board->boardSlotControllers)
        if (BoardSlotControllerBase* cell = ref.Get(); cell != nullptr && cell->IsFull()) return cell;
    return nullptr;
}

// Tries each pair of filled cells once, the lower index first: filled cells 0, 3 and 5 give (0,3),
// (0,5), (3,5). One working direction is enough, because one of the two pieces may not be
// draggable. The outputs are written only when the result is true.
bool TutorialControlllerPanel::FindMergePair(const BoardSlotManagerBase& board, BoardSlotControllerBase*& first,
                                              BoardSlotControllerBase*& second) {
    const auto& cells = board.boardSlotControllers;
    for (size_t i = 0; i < cells.size(); ++i) {
        BoardSlotControllerBase* a = cells[i].Get();
        if (a == nullptr || !a->IsFull()) continue;
        for (size_t j = i + 1; j < cells.size(); ++j) {
            BoardSlotControllerBase* b = cells[j].Get();
            if (b == nullptr || !b->IsFull()) continue;
            const bool aOntoB = a->IsDraggable() && b->CalculateDragResult(a) == DragResult::Merge;
            const bool bOntoA = b->IsDraggable() && a->CalculateDragResult(b) == DragResult::Merge;
            if (aOntoB || bOntoA) {
                first = a;
                second = b;
                return true;
            }
        }
    }
    return false;
}

// Prefers the free socket that lies below the first spout and nearest to it sideways, then the
// first free socket, then the first one whose piece would merge. Only bought sockets count, and
// null means the piece has nowhere to go.
SlotControllerBase* TutorialControlllerPanel::FindPlacementSocket(SlotManagerBase& sockets, BoardSlotControllerBase& cell,
                                                                  const Level* level) {
    if (!cell.IsFull() || !cell.IsDraggable()) return nullptr;
    const SceneObject* spout = nullptr;
    if (level != nullptr && !level->Spouts().empty()) spout = level->SpoutObject(level->Spouts().front().Index);
    // The zero point is only a filler: without a spout the loop skips the position test before
    // reading it.
    const Vector3 spoutPoint = spout != nullptr ? spout->GetTransform().Position() : Vector3::Zero();
    SlotControllerBase* bestBelow = nullptr;
    SlotControllerBase* anyFree = nullptr;
    SlotControllerBase* merge = nullptr;
    float bestDx = 0.f, bestY = 0.f;
    for (SlotControllerBase* slot : sockets.slotControllers) {
        if (slot == nullptr || slot->IsDestroyed() || slot->GetSlotState() != SlotState::Acquired) continue;
        const DragResult result = slot->CalculateDragResult(&cell);
        if (result == DragResult::Merge) {
            // Only remembered as a last resort; the search goes on because a free socket is
            // preferred.
            if (merge == nullptr) merge = slot;
            continue;
        }
        if (result != DragResult::EmptyPosition) continue;
        if (anyFree == nullptr) anyFree = slot;
        if (spout == nullptr) continue;
        const Vector3 p = slot->GetTransform().Position();
        if (p.y >= spoutPoint.y) continue;
        const float dx = std::abs(p.x - spoutPoint.x);
        // Sideways distances within 0.01 count as one column, where the higher socket wins. With a
        // best of dx 0.50 at y -3, a socket with dx 0.505 at y -1 is not nearer than 0.49 but lies
        // under 0.51 and higher, so it takes over.
        if (bestBelow == nullptr || dx < bestDx - 0.01f || (dx < bestDx + 0.01f && p.y > bestY)) {
            bestBelow = slot;
            bestDx = dx;
            bestY = p.y;
        }
    }
    if (bestBelow != nullptr) return bestBelow;
    return anyFree != nullptr ? anyFree : merge;
}

// Uses the same search as PositionPlacementTutorialWidget, so the Place step is entered only when
// there is a socket to point at.
bool TutorialControlllerPanel::CanPlace() const {
    BoardSlotControllerBase* cell = FirstFilledCell();
    SlotManagerBase* sockets = currentSockets ? currentSockets() : nullptr;
    return cell != nullptr && sockets != nullptr && FindPlacementSocket(*sockets, *cell, CurrentLevel()) != nullptr;
}

// --- Life cycle ---------------------------------------------------------------------------------------

void TutorialControlllerPanel::Initialize(GameManager* manager) {
    // A show without the hide before it: the old map's freezes go first.
    if (CurrentState != State::None) LeaveLevel();
    // Replaced only after LeaveLevel, which reaches the old map's level and services through the
    // previous manager.
    gameManager = manager;
    BoardSlotManagerBase* board = Board();
    // Showing the panel again on the same board keeps the existing subscription; a second one
    // would run the handler twice per change.
    if (_subscribedBoard.Get() != board) {
        Unsubscribe();
        if (board != nullptr) {
            board->OnBoardChanged.Subscribe(this, [this] { BoardChanged(); });
            _subscribedBoard = Ref<BoardSlotManagerBase>(board);
        }
    }
    CurrentState = State::None;
    SetActive(mergeTutorialContainer, false);
    SetActive(placementTutorialContainer, false);
    IsInitialized = true;
}

void TutorialControlllerPanel::ShowTutorial() {
    if (!IsInitialized) return;
    BoardSlotManagerBase* board = Board();
    const int filled = board != nullptr ? board->GetActiveBoardSlotCount() : 0;
    BoardSlotControllerBase* first = nullptr;
    BoardSlotControllerBase* second = nullptr;
    // A count of 2 already proves that the board exists, since a missing board counts as 0, so the
    // dereference is covered.
    if (filled == 2 && FindMergePair(*board, first, second)) {
        ChangeState(State::Merge);
    } else if (filled == 1 && CanPlace()) {
        ChangeState(State::Place);
    } else {
        // Any other board (an older save, a board without a move): nothing to show, for good.
        Complete();
    }
}

// Goes through ChangeState even when no step is running, so the controls and the drag rule are
// back to normal before the tutorial is marked completed.
void TutorialControlllerPanel::Complete() {
    ChangeState(State::None);
    GameManager::SetIsTutorialCompleted(true);
}

// May run twice in a row with frozen true, as when Merge passes to Place. The fades and switches
// can simply be repeated, while the spout pause and the ad suspension are guarded by flags so that
// each is taken once and given back once.
void TutorialControlllerPanel::ApplyFreezes(bool frozen) {
    // The spouts stop through the map's flag (the gameplay services follow it every frame).
    if (Level* level = CurrentLevel()) {
        // The flag records that the pause is this panel's own. Spouts already paused by something
        // else stay paused when the freeze is lifted.
        if (frozen && !level->AreFaucetsPaused()) {
            level->PauseFaucets();
            _pausedFaucets = true;
        } else if (!frozen && _pausedFaucets) {
            level->UnpauseFaucets();
        }
    }
    // Cleared even when there is no level, so a pause made on a map that is gone is not lifted
    // from the next one.
    if (!frozen) _pausedFaucets = false;
    if (BoardPanel* board = boardPanel.Get()) board->SetAddButtonsEnabled(!frozen);
    Fade(randomAddNumberButtonFader, !frozen, true);
    // This group and the next lose only their visibility; their input setting is left alone.
    Fade(offlineIncomeUpgradeFader, !frozen, false);
    Fade(upgradesPanelFader, !frozen, false);
    Fade(wheelModeButtonFader, !frozen, true);
    Fade(storageButtonFader, !frozen, true);
    Fade(mineEventButtonFader, !frozen, true);
    Fade(nextMapMoneyButtonFader, !frozen, true);
    Fade(nextMapTaskButtonFader, !frozen, true);
    Fade(goldButtonFader, !frozen, true);
    Fade(goldQuickStoreButtonFader, !frozen, true);
    for (const auto& fader : quickBundleShopButtonFaders) Fade(fader, !frozen, true);
    if (setExtraSidePanelActive) setExtraSidePanelActive(!frozen);
    // The mystery box: off while frozen; afterwards on again only while the map is played.
    GameplayController* controller = gameManager != nullptr ? gameManager->gameplayController.Get() : nullptr;
    if (controller != nullptr && controller->services != nullptr)
        controller->services->SetMysteryBoxesActive(!frozen && controller->IsActive);
    namespace Ads = KaltroGames::Marketing::Ads;
    if (Ads::AdsManager* ads = KaltroGames::Marketing::MarketingManager::Ads()) {
        if (frozen && !_suspendedRewarded) {
            ads->SetRewardedAdsSuspended(true);
            _suspendedRewarded = true;
        } else if (!frozen && _suspendedRewarded) {
            ads->SetRewardedAdsSuspended(false);
            _suspendedRewarded = false;
        }
    }
}

// The container is shown before its hint is placed, so the widget is switched back on under an
// active parent. Passing None hides both containers and lifts the freezes.
void TutorialControlllerPanel::ChangeState(State state) {
    const bool frozen = state != State::None;
    SetActive(mergeTutorialContainer, state == State::Merge);
    SetActive(placementTutorialContainer, state == State::Place);
    ApplyFreezes(frozen);
    // In Merge a piece dropped on a socket goes back to its cell.
    if (DragInputPanel* drag = dragInputPanel.Get()) drag->SetDisableDragToSlot(state == State::Merge);
    if (state == State::Merge) PositionMergeTutorialWidget();
    if (state == State::Place) PositionPlacementTutorialWidget();
    // Assigned last: while a step is being entered from None, BoardChanged still sees None and
    // ignores changes raised along the way.
    CurrentState = state;
}

void TutorialControlllerPanel::PositionMergeTutorialWidget() {
    BoardSlotManagerBase* board = Board();
    TutorialDragDropWidget* widget = mergeDragDropWidget.Get();
    if (board == nullptr || widget == nullptr) return;
    BoardSlotControllerBase* first = nullptr;
    BoardSlotControllerBase* second = nullptr;
    if (!FindMergePair(*board, first, second)) return;
    // Off while both ends move and on again afterwards, so whatever the widget does on being
    // enabled finds the new start and target.
    widget->Object().SetActive(false);
    widget->GetTransform().SetPosition(first->GetTransform().Position());
    if (SceneObject* target = mergeDropTarget.Get()) target->GetTransform().SetPosition(second->GetTransform().Position());
    widget->Object().SetActive(true);
}

void TutorialControlllerPanel::PositionPlacementTutorialWidget() {
    TutorialDragDropWidget* widget = placementDragDropWidget.Get();
    BoardSlotControllerBase* cell = FirstFilledCell();
    if (widget == nullptr || cell == nullptr) return;
    widget->Object().SetActive(false);
    widget->GetTransform().SetPosition(cell->GetTransform().Position());
    SlotManagerBase* sockets = currentSockets ? currentSockets() : nullptr;
    SlotControllerBase* socket = sockets != nullptr ? FindPlacementSocket(*sockets, *cell, CurrentLevel()) : nullptr;
    SceneObject* target = placementDropTarget.Get();
    Vector3 point;
    // The socket lives in the playfield and the target on the canvas, so its position has to be
    // projected, whereas the board cell's is used directly above. If the socket cannot be seen,
    // the target keeps its previous place.
    if (socket != nullptr && target != nullptr && CanvasPointOf(socket->GetTransform().Position(), RectTransform::Of(*target), point))
        target->GetTransform().SetPosition(point);
    widget->Object().SetActive(true);
}

// Compares where the socket appears now with where the target is shown, on each axis separately.
// With the limit of 4 pixels a socket at x 305 against a target at 300 counts as moved, one at 303
// does not.
bool TutorialControlllerPanel::PlacementTargetMoved() const {
    BoardSlotControllerBase* cell = FirstFilledCell();
    SlotManagerBase* sockets = currentSockets ? currentSockets() : nullptr;
    SceneObject* target = placementDropTarget.Get();
    const Camera* camera = Camera::Main();
    if (cell == nullptr || sockets == nullptr || target == nullptr || camera == nullptr) return false;
    SlotControllerBase* socket = FindPlacementSocket(*sockets, *cell, CurrentLevel());
    if (socket == nullptr) return false;
    const Vector3 screen = camera->WorldToScreenPoint(socket->GetTransform().Position());
    Vector2 shown;
    // A target with no screen point cannot be compared, so it is reported as moved and gets placed
    // again.
    if (!RectTransform::Of(*target).GetScreenPoint(shown)) return true;
    return std::abs(shown.x - screen.x) > TargetFollowPixels || std::abs(shown.y - screen.y) > TargetFollowPixels;
}

// Several changes in one frame lead to a single check. The return for a disabled or inactive panel
// comes before the flag is set; otherwise the flag could stay up with no routine to clear it and
// block later checks.
void TutorialControlllerPanel::BoardChanged() {
    if (CurrentState == State::None || _boardCheckPending) return;
    if (!Enabled() || !Object().ActiveInHierarchy()) return;
    _boardCheckPending = true;
    Routines::Start(this, BoardChangedNextFrame());
}

Routine TutorialControlllerPanel::BoardChangedNextFrame() {
    // Waiting a frame lets the move that raised the change finish, so the board is not judged
    // halfway through it.
    co_await NextFrame();
    // Cleared before the check, so a change caused by the code below can schedule another one.
    _boardCheckPending = false;
    BoardSlotManagerBase* board = Board();
    const int filled = board != nullptr ? board->GetActiveBoardSlotCount() : 0;
    if (CurrentState == State::Place) {
        // In Place an empty board means the piece has left it, which ends the tutorial.
        if (filled == 0) {
            Complete();
        } else if (CanPlace()) {
            PositionPlacementTutorialWidget();
        } else {
            Complete(); // no socket takes the piece any more: never a frozen game
        }
    } else if (CurrentState == State::Merge) {
        BoardSlotControllerBase* first = nullptr;
        BoardSlotControllerBase* second = nullptr;
        // The usual course: two pieces merge into one, which leads to Place, and dropping that one
        // on a socket empties the board and completes. More than two pieces are accepted here,
        // unlike in ShowTutorial, as long as some pair still merges.
        if (filled == 1 && CanPlace()) {
            ChangeState(State::Place);
        } else if (filled >= 2 && FindMergePair(*board, first, second)) {
            PositionMergeTutorialWidget();
        } else {
            Complete();
        }
    }
}

// Does not mark the tutorial completed, so a later ShowTutorial can start it again.
void TutorialControlllerPanel::LeaveLevel() {
    Routines::StopAll(this);
    // StopAll also ends a waiting check, which can then no longer clear its own flag. Left set, it
    // would make BoardChanged ignore every later change.
    _boardCheckPending = false;
    SetActive(mergeTutorialContainer, false);
    SetActive(placementTutorialContainer, false);
    // The hints are hidden in any case, but freezes are lifted only if a step was running;
    // otherwise leaving would switch on controls this panel had not frozen.
    if (CurrentState == State::None) return;
    ApplyFreezes(false);
    if (DragInputPanel* drag = dragInputPanel.Get()) drag->SetDisableDragToSlot(false);
    CurrentState = State::None;
}

void TutorialControlllerPanel::OnLateFrame() {
    if (CurrentState == State::None) return;
    // A stage change of the map's start may resume the spouts after the tutorial began.
    if (Level* level = CurrentLevel(); level != nullptr && !level->AreFaucetsPaused()) {
        level->PauseFaucets();
        // The pause now belongs to this panel, even if another party had paused the spouts at
        // first, so ending the tutorial resumes them.
        _pausedFaucets = true;
    }
    // Placing the hint switches its widget off and on, so it is done only once the target has
    // drifted past the limit, not every frame.
    if (CurrentState == State::Place && PlacementTargetMoved()) PositionPlacementTutorialWidget();
}

// Works on the remembered board, not on Board(), which may already return a different one.
void TutorialControlllerPanel::Unsubscribe() {
    if (BoardSlotManagerBase* board = _subscribedBoard.Get()) board->OnBoardChanged.Unsubscribe(this);
    _subscribedBoard.Reset();
}

void TutorialControlllerPanel::OnDestroy() {
    Unsubscribe();
    // The suspension is held by the ads manager and not by this panel, so it would otherwise
    // remain after the panel is gone.
    if (_suspendedRewarded)
        if (auto* ads = KaltroGames::Marketing::MarketingManager::Ads()) ads->SetRewardedAdsSuspended(false);
    _suspendedRewarded = false;
}

// Turns references into the original's hierarchy into the clone's own. The two callbacks are not
// remapped and keep reaching whatever they were set up with.
void TutorialControlllerPanel::OnCloned(const CloneContext& context) {
    context.Remap(boardPanel);
    context.Remap(dragInputPanel);
    context.Remap(randomAddNumberButtonFader);
    context.Remap(offlineIncomeUpgradeFader);
    context.Remap(upgradesPanelFader);
    context.Remap(wheelModeButtonFader);
    context.Remap(storageButtonFader);
    context.Remap(mineEventButtonFader);
    context.Remap(nextMapMoneyButtonFader);
    context.Remap(nextMapTaskButtonFader);
    context.Remap(goldButtonFader);
    context.Remap(goldQuickStoreButtonFader);
    for (auto& fader : quickBundleShopButtonFaders) context.Remap(fader);
    context.Remap(mergeTutorialContainer);
    context.Remap(mergeDragDropWidget);
    context.Remap(mergeDropTarget);
    context.Remap(placementTutorialContainer);
    context.Remap(placementDragDropWidget);
    context.Remap(placementDropTarget);
}

// --- Look ---------------------------------------------------------------------------------------------

namespace {

// Plain pointers that only carry the built parts from MakeHint to Create, which stores them as
// Ref.
struct Hint {
    SceneObject* Container = nullptr;
    TutorialDragDropWidget* Widget = nullptr;
    SceneObject* Target = nullptr;
};

Hint MakeHint(RectTransform& root, const std::string& name, const std::string& text, Vector2 position) {
    RectTransform& container = UiTheme::MakeRect(root, name);
    UiTheme::Stretch(container);
    RectTransform& line = UiTheme::MakeRect(container, "Hint");
    // Anchored to the lower left corner with a centred pivot, so position is the middle of the
    // hint line measured from that corner.
    line.SetAnchors({0.f, 0.f}, {0.f, 0.f});
    line.SetPivot({0.5f, 0.5f});
    line.SetSizeDelta(HintSize);
    line.SetAnchoredPosition(position);
    // The background takes no touches, so it cannot block a drag that passes over it.
    UiTheme::MakePanel(line, "Background", UiTheme::PanelDark.WithAlpha(0.9f), UiTheme::RadiusPill)->RaycastTarget =
        false;
    RectTransform& label = UiTheme::MakeRect(line, "Text");
    UiTheme::Stretch(label, UiTheme::Spacing);
    UiTheme::MakeLineLabel(label, "Label", text, HintTextSize, UiTheme::TextLight);
    RectTransform& target = UiTheme::MakeRect(container, "DropTarget");
    // The target only marks a point for the widget; its small size has no part in the layout.
    UiTheme::AnchorCenter(target, {10.f, 10.f});
    TutorialDragDropWidget* widget = TutorialDragDropWidget::Create(container);
    widget->dropTarget = Ref<SceneObject>(&target.Object());
    // Starts hidden; ChangeState shows the container when its step begins.
    container.Object().SetActive(false);
    return {&container.Object(), widget, &target.Object()};
}

} // namespace

// Wires only the parts built here. The board panel, drag input, faders and callbacks are the
// caller's to set, and the board panel must be there before Initialize, which subscribes to its
// board. Both hints can share one position because ChangeState shows at most one at a time.
TutorialControlllerPanel* TutorialControlllerPanel::Create(RectTransform& parent, Vector2 hintPosition) {
    RectTransform& root = UiTheme::MakeRect(parent, "TutorialControlllerPanel");
    UiTheme::Stretch(root);
    auto* panel = root.Object().AddComponent<TutorialControlllerPanel>();
    const Hint merge = MakeHint(root, "MergeTutorial", "Drag a number onto its twin to merge", hintPosition);
    panel->mergeTutorialContainer = Ref<SceneObject>(merge.Container);
    panel->mergeDragDropWidget = Ref<TutorialDragDropWidget>(merge.Widget);
    panel->mergeDropTarget = Ref<SceneObject>(merge.Target);
    const Hint place = MakeHint(root, "PlacementTutorial", "Drag the number onto a socket", hintPosition);
    panel->placementTutorialContainer = Ref<SceneObject>(place.Container);
    panel->placementDragDropWidget = Ref<TutorialDragDropWidget>(place.Widget);
    panel->placementDropTarget = Ref<SceneObject>(place.Target);
    return panel;
}
