#pragma once
// BoardSlotController: a cell of the main merge board. Timed pieces (the mystery box's) vanish
// from it when their time runs out, without touching the saved board.
#include "playfield/board/BoardSlotControllerBase.h"
#include "playfield/sockets/IMergeBoardCell.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

class BoardSlotController : public BoardSlotControllerBase, public IMergeBoardCell {
public:
    PLATFORM_CLONEABLE(BoardSlotController)

    // The cell's own look: a rounded, darker square the piece lies on.
    Platform::Ref<Platform::Image> backgroundImage;

    // A timed piece ran out and left the cell.
    Platform::Event<> OnTimedBumperDestructed;

    BoardSlotController() = default;
    BoardSlotController(const BoardSlotController& other);

    // A cell under parent: a rectangle of the given size with the rounded background (which
    // catches the pointer, so presses find the cell), using the piece template given.
    static BoardSlotController* Create(Platform::RectTransform& parent, const Platform::SceneObject* pieceTemplate,
                                       const std::string& name = "BoardSlot",
                                       Platform::Vector2 size = {180.f, 180.f});

    void OnInitialized() override {}
    // Binds the piece's OnDestroyTimedBumper: the cell's reference is cleared; when the cell
    // still held that piece its object is destroyed and OnTimedBumperDestructed raised.
    void OnDraggableNumberCreated(DraggableNumber& piece) override;

    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;
};
