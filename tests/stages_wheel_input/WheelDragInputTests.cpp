// Dragging wheels through the pointer over a real grid and board slots: the pick-up, the wheel
// following the pointer in front of the drag plane, and every drop result (placed on an empty
// cell, merged on an equal level, swapped with swapping on, sent back with it off, over empty
// space, over the interface, over its own cell, onto a refused or disabled grid cell), and a
// drag ended safely when its slot's wheel is destroyed.
#include <gtest/gtest.h>

#include "platform/physics/Physics.h"
#include "stages/wheel/WheelBoardSlotController.h"
#include "stages/wheel/WheelSystemDragInputManager.h"
#include "tests/stages_wheel_input/WheelInputFixture.h"

using namespace Kaltro::Tallix::WheelSystem;
using Platform::Vector2;
using Platform::Vector3;

namespace {

class WheelDragTest : public WheelInputFixture {
protected:
    void SetUp() override {
        WheelInputFixture::SetUp();
        BuildGrid(3, 2);
        Platform::SceneObject* object = Platform::SceneObject::Create("WheelDragInput");
        object->GetTransform().SetPosition({0.f, 0.f, -0.5f});
        drag = object->AddComponent<WheelSystemDragInputManager>();
        drag->pointerOverUiQuery = [this] { return overUi; };
        drag->Initialize();
        drag->SetActiveState(true);
        Platform::Physics::SyncTransforms();
    }
    // Press over a cell, drag to a point in a few frames, release there.
    void DragTo(const Vector2& from, const Vector2& to) {
        Press(from);
        Frames(1);
        for (int i = 1; i <= 6; ++i) {
            Move(from + (to - from) * (i / 6.f));
            Frames(1);
        }
        Release(to);
        Frames(1);
        Frames(1); // the end-of-frame reports
    }
    int Level(int x, int y) const { return Slot(x, y)->GetLevel(); }

    WheelSystemDragInputManager* drag = nullptr;
    bool overUi = false;
};

TEST_F(WheelDragTest, TheDragPlaneStandsWhereTheManagerStoodAtInitialize) {
    EXPECT_NEAR(drag->SurfacePlane().GetDistanceToPoint({5.f, 3.f, -0.5f}), 0.f, 1e-5f);
    drag->GetTransform().SetPosition({0.f, 0.f, 7.f});
    EXPECT_NEAR(drag->SurfacePlane().GetDistanceToPoint({1.f, 1.f, -0.5f}), 0.f, 1e-5f) << "the plane stays";
}

TEST_F(WheelDragTest, APickedUpWheelFollowsThePointerInFrontOfThePlane) {
    WheelItem* wheel = Place(2, 0, 0);
    Frames(1);
    Press(ScreenOfCell(0, 0));
    Frames(1);
    ASSERT_TRUE(drag->IsDragging());
    EXPECT_EQ(drag->DraggedWheelSlot(), static_cast<IDraggableWheel*>(Slot(0, 0)));
    EXPECT_TRUE(Slot(0, 0)->IsDragging);
    const Vector3 over = grid->CalculateCellWorldPosition(2, 1);
    Move(ScreenOf(over));
    Frames(30);
    const Vector3 at = wheel->GetTransform().Position();
    EXPECT_NEAR(at.x, over.x, 0.05f);
    EXPECT_NEAR(at.y, over.y, 0.05f);
    EXPECT_NEAR(at.z, -0.5f - WheelSystemDragInputManager::HoverHeight, 0.05f) << "one unit in front of the plane";
    Release(ScreenOf(over));
    Frames(2);
    EXPECT_FALSE(drag->IsDragging());
}

TEST_F(WheelDragTest, ReleasesAnswerTheirDropResult) {
    struct Case {
        const char* name;
        int draggedLevel, targetLevel; // 0: empty target
        bool swap;
        int sourceAfter, targetAfter;
    };
    const Case cases[] = {
        {"onto an empty cell", 3, 0, false, 0, 3},
        {"onto an equal level: merged", 4, 4, false, 0, 5},
        {"onto another level, swapping off: back", 3, 5, false, 3, 5},
        {"onto another level, swapping on: levels exchanged", 2, 3, true, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        configs.EnableDragDropSwap = c.swap;
        Place(c.draggedLevel, 0, 1);
        if (c.targetLevel > 0) Place(c.targetLevel, 2, 1);
        Frames(1);
        DragTo(ScreenOfCell(0, 1), ScreenOfCell(2, 1));
        EXPECT_FALSE(drag->IsDragging());
        EXPECT_FALSE(Slot(0, 1)->IsDragging);
        EXPECT_EQ(Level(0, 1), c.sourceAfter);
        EXPECT_EQ(Level(2, 1), c.targetAfter);
        if (WheelItem* w = Slot(0, 1)->GetWheelItem()) {
            EXPECT_NEAR((w->GetTransform().Position() - Slot(0, 1)->GetTransform().Position()).Magnitude(), 0.f, 1e-4f);
        }
        Slot(0, 1)->DestroyActiveWheelItem();
        Slot(2, 1)->DestroyActiveWheelItem();
        Frames(1);
    }
}

TEST_F(WheelDragTest, AWheelGoesBackFromEmptySpaceTheInterfaceItsOwnCellAndRefusedCells) {
    WheelItem* wheel = Place(3, 0, 0);
    Frames(1);
    const Vector3 home = Slot(0, 0)->GetTransform().Position();
    auto expectHome = [&](const char* what) {
        EXPECT_EQ(Slot(0, 0)->GetWheelItem(), wheel) << what;
        EXPECT_FALSE(Slot(0, 0)->IsDragging) << what;
        EXPECT_NEAR((wheel->GetTransform().Position() - home).Magnitude(), 0.f, 1e-4f) << what;
    };
    DragTo(ScreenOfCell(0, 0), ScreenOf({30.f, 30.f, 0.f}));
    expectHome("empty space");
    DragTo(ScreenOfCell(0, 0), ScreenOfCell(0, 0));
    expectHome("its own cell");

    // Released over the interface: no slot is under the pointer.
    Press(ScreenOfCell(0, 0));
    Frames(1);
    ASSERT_TRUE(drag->IsDragging());
    Move(ScreenOfCell(1, 0));
    Frames(3);
    overUi = true;
    Release(ScreenOfCell(1, 0));
    Frames(2);
    overUi = false;
    expectHome("the interface");
    EXPECT_TRUE(Slot(1, 0)->IsEmpty());

    // A cell that refuses every drop, and grid drops switched off.
    Slot(1, 0)->SetDropOverDisabledState(true);
    DragTo(ScreenOfCell(0, 0), ScreenOfCell(1, 0));
    expectHome("a refusing cell");
    Slot(1, 0)->SetDropOverDisabledState(false);
    drag->SetDisableDragToSlot(true);
    DragTo(ScreenOfCell(0, 0), ScreenOfCell(1, 0));
    expectHome("grid drops disabled");
    EXPECT_TRUE(Slot(1, 0)->IsEmpty());
}

TEST_F(WheelDragTest, ABoardWheelDropsIntoTheGridAndNothingIsPickedUpWhileInactive) {
    Platform::SceneObject* boardObject = Platform::SceneObject::Create("BoardSlot");
    boardObject->SetLayer(TagsAndLayers::WheelLayerIndex());
    boardObject->GetTransform().SetPosition({6.f, 1.f, 0.f});
    boardObject->AddComponent<Platform::BoxCollider>()->SetSize({1.8f, 1.8f, 0.5f});
    auto* board = boardObject->AddComponent<WheelBoardSlotController>();
    board->Initialize();
    board->SetActiveState(true);
    board->AssignWheelItemToSlot(Wheel(1));
    Platform::Physics::SyncTransforms();
    const Vector2 boardAt = ScreenOf(boardObject->GetTransform().Position());

    drag->SetActiveState(false);
    Press(boardAt);
    Frames(1);
    EXPECT_FALSE(drag->IsDragging()) << "inactive: no pick-up";
    Release(boardAt);
    Frames(1);
    drag->SetActiveState(true);

    DragTo(boardAt, ScreenOfCell(0, 0));
    EXPECT_TRUE(board->IsEmpty());
    EXPECT_EQ(Level(0, 0), 1);
}

TEST_F(WheelDragTest, ADragWhoseWheelIsDestroyedEndsWithoutTouchingIt) {
    Place(2, 0, 0);
    Frames(1);
    Press(ScreenOfCell(0, 0));
    Frames(1);
    ASSERT_TRUE(drag->IsDragging());
    // A progress reset: the slots unload their wheels mid-drag.
    drag->CancelDrag();
    Slot(0, 0)->UnloadLevel();
    Move(ScreenOfCell(1, 0));
    Frames(2);
    Release(ScreenOfCell(1, 0));
    Frames(2);
    EXPECT_FALSE(drag->IsDragging());
    EXPECT_TRUE(Slot(0, 0)->IsEmpty());
    EXPECT_TRUE(Slot(1, 0)->IsEmpty());

    // Destroyed without the cancel: the next frame forgets the drag.
    Place(2, 0, 0);
    Frames(1);
    Press(ScreenOfCell(0, 0));
    Frames(1);
    ASSERT_TRUE(drag->IsDragging());
    Slot(0, 0)->UnloadLevel();
    Frames(1);
    EXPECT_FALSE(drag->IsDragging());
    Release(ScreenOfCell(1, 0));
    Frames(2);
    EXPECT_TRUE(Slot(1, 0)->IsEmpty());
}

} // namespace
