/*
 * Builds a main-board cell as a scene object with its background and lets timed pieces expire from
 * it. The base class calls OnDraggableNumberCreated once a new piece has become the cell's piece,
 * and that hook subscribes to the piece's expiry. When the expiry fires, the cell empties itself
 * first and raises OnTimedBumperDestructed last.
 */
#include "playfield/board/BoardSlotController.h"

#include "core/ui/kit/UiTheme.h"

BoardSlotController::BoardSlotController(const BoardSlotController& other)
    : BoardSlotControllerBase(other), IMergeBoardCell(), backgroundImage(other.backgroundImage) {}

void BoardSlotController::OnCloned(const Platform::CloneContext& context) { context.Remap(backgroundImage); }

BoardSlotController* BoardSlotController::Create(Platform::RectTransform& parent,
                                                 const Platform::SceneObject* pieceTemplate, const std::string& name,
                                                 Platform::Vector2 size) {
    Platform::RectTransform& rect = UiTheme::MakeRect(parent, name);
    UiTheme::AnchorCenter(rect, size);
    auto* cell = rect.Object().AddComponent<BoardSlotController>();
    cell->draggableNumberTemplate = pieceTemplate;
    Platform::Image* background = UiTheme::MakePanel(rect, "Background", UiTheme::PanelLight, UiTheme::RadiusMedium);
    background->RaycastTarget = true;
    cell->backgroundImage = Platform::Ref<Platform::Image>(background);
    return cell;
}

void BoardSlotController::OnDraggableNumberCreated(DraggableNumber& piece) {
    Platform::Ref<BoardSlotController> self(this);
    // The handler holds a Ref instead of a bare this, so an expiry raised after the cell is gone
    // finds null and returns. A piece the cell no longer holds is ignored too.
    piece.OnDestroyTimedBumper.Subscribe(this, [self](BumperBase* timed) {
        BoardSlotController* cell = self.Get();
        if (cell == nullptr || timed == nullptr || cell->ActiveDraggableObject.Get() != timed) return;
        DraggableNumber* piece = cell->ActiveDraggableObject.Get();
        // Cleared before the events, so their listeners already find the cell empty.
        cell->ActiveDraggableObject.Reset();
        // Timed pieces are not saveable, so the saved board is not touched; should one be
        // listed after all, it leaves the list like any other piece instead of lingering there.
        if (piece->IsSaveable) cell->OnDestroyDraggableData.Raise(piece);
        piece->Object().Destroy();
        cell->OnTimedBumperDestructed.Raise();
    });
}

void BoardSlotController::OnDestroy() {
    BoardSlotControllerBase::OnDestroy();
    OnTimedBumperDestructed.Clear();
}
