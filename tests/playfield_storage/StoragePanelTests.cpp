// The storage popup: while open it holds the board's grid (pieces are dragged both ways with
// the drag layer), closing puts the grid back as it was, and the map's unload and the gameplay
// screen's hide close it. The screen hooks reach the storage through StorageScreenLinks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StorageTestFixture.h"
#include "core/ui/kit/GenericButton.h"
#include "core/ui/panels/GameplayScreenLinks.h"
#include "playfield/board/DragInputPanel.h"
#include "playfield/board/DraggableNumber.h"
#include "playfield/storage/StoragePanel.h"
#include "playfield/storage/StorageScreenLinks.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"

namespace StorageTesting {
namespace {

class RecordingLinks : public GameplayScreenLinks {
public:
    std::vector<std::string> Calls;
    void PrepareNormalLevel() override { Calls.push_back("PrepareNormalLevel"); }
    void UnloadLevel() override { Calls.push_back("UnloadLevel"); }
    bool IsMineEventEnabled() override { return true; }
};

class StoragePanelTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        // The board's home: a lower strip of the screen, the grid in its upper part.
        Platform::RectTransform& home = UiTheme::MakeRect(*_screen, "BoardPanel");
        home.SetAnchors({0.f, 0.f}, {1.f, 0.3f});
        home.SetOffsetMin({0.f, 0.f});
        home.SetOffsetMax({0.f, 0.f});
        UiTheme::MakeRect(home, "Before");
        _grid = &UiTheme::MakeRect(home, "Board");
        _grid->SetAnchors({0.f, 0.3f}, {1.f, 1.f});
        _grid->SetOffsetMin({0.f, 8.f});
        _grid->SetOffsetMax({0.f, 0.f});
        UiTheme::MakeRect(home, "After");
        MakeBoard(3, 5, _grid);
        _home = &home;
        _gridSize = _grid->Size();
        _panel = StoragePanel::Create(*_screen, &_grid->Object(), _gridSize);
        _panel->Initialize(nullptr);
        _panel->HidePanel();
        _storage = _panel->slotManager.Get();
    }

    Platform::RectTransform* _home = nullptr;
    Platform::RectTransform* _grid = nullptr;
    Platform::Vector2 _gridSize;
    StoragePanel* _panel = nullptr;
};

TEST_F(StoragePanelTest, OpenPanelHoldsTheBoardGridAndClosingPutsItBack) {
    const Platform::Rect homeRect = _grid->ScreenRect();
    const int sibling = _grid->Object().GetTransform().SiblingIndex();
    ASSERT_EQ(_storage->CellCount(), 6);
    _panel->ShowPanel();
    EXPECT_TRUE(_panel->IsNumberBoardsInside());
    EXPECT_NEAR(_grid->Size().x, _gridSize.x, 0.01f) << "the grid keeps its size inside the popup";
    EXPECT_NEAR(_grid->Size().y, _gridSize.y, 0.01f);

    _panel->closeButton->Press();
    Frame();
    EXPECT_FALSE(_panel->IsShown());
    EXPECT_FALSE(_panel->IsNumberBoardsInside());
    EXPECT_EQ(_grid->Object().Parent(), &_home->Object());
    EXPECT_EQ(_grid->Object().GetTransform().SiblingIndex(), sibling);
    UiTestSetup::ExpectRectNear(_grid->ScreenRect(), homeRect);
}

TEST_F(StoragePanelTest, TheMapsUnloadAndTheScreensHideCloseThePanel) {
    _panel->LevelLoaded();
    StorageCell(0).CreateDraggableNumber(Add, 2);
    _panel->ShowPanel();
    _panel->UnloadLevel();
    EXPECT_FALSE(_panel->IsShown());
    EXPECT_FALSE(_panel->IsNumberBoardsInside());
    EXPECT_EQ(StorageCell(0).ActiveDraggableObject.Get(), nullptr);

    // Through the screen hooks: the wrapped links run first, then the storage's part.
    RecordingLinks inner;
    StorageScreenLinks links(&inner, _panel);
    _panel->ShowPanel();
    links.UnloadLevel();
    EXPECT_FALSE(_panel->IsNumberBoardsInside());
    EXPECT_EQ(inner.Calls, (std::vector<std::string>{"UnloadLevel"}));
    EXPECT_TRUE(links.IsMineEventEnabled());
    // Closing a closed panel does nothing (no second hide event).
    int hidden = 0;
    _panel->OnPanelHidden.Subscribe([&] { ++hidden; });
    links.UnloadLevel();
    EXPECT_EQ(hidden, 0);
}

TEST_F(StoragePanelTest, ANormalMapsShowLoadsTheStorageOnlyWhenItIsOn) {
    StorageScreenLinks links(nullptr, _panel);
    _configs.EnableStoragePanel = false;
    links.PrepareNormalLevel();
    EXPECT_EQ(AcquiredText(), "<absent>");
    _configs.EnableStoragePanel = true;
    links.PrepareNormalLevel();
    EXPECT_EQ(AcquiredText(), "110#0_2_4");
}

TEST_F(StoragePanelTest, PiecesAreDraggedBetweenBoardAndStorage) {
    DragInputPanel* drag = DragInputPanel::Create(*_screen);
    drag->Initialize();
    drag->SetActiveState(true);
    _panel->LevelLoaded();
    _panel->ShowPanel();
    Frame();
    Cell(0).CreateDraggableNumber(Add, 3);
    Drag(ScreenPointOf(Cell(0)), ScreenPointOf(StorageCell(2)));
    EXPECT_EQ(Piece(0), nullptr);
    ASSERT_NE(StorageCell(2).ActiveDraggableObject.Get(), nullptr);
    EXPECT_EQ(StoredText(), "110#+3?2");

    // A cell for sale refuses the piece; a press on it buys it and lifts nothing.
    Drag(ScreenPointOf(StorageCell(2)), ScreenPointOf(StorageCell(1)));
    EXPECT_NE(StorageCell(2).ActiveDraggableObject.Get(), nullptr);
    EXPECT_EQ(StorageCell(1).ActiveDraggableObject.Get(), nullptr);
    EXPECT_TRUE(_purchases.Taps.empty()) << "a release over a cell for sale does not buy it";
    PressAt(ScreenPointOf(StorageCell(1)));
    ReleaseAt(ScreenPointOf(StorageCell(1)));
    EXPECT_EQ(StorageCell(1).GetSlotState(), SlotState::Acquired);
    EXPECT_EQ(_purchases.Taps, (std::vector<std::string>{"StorageSlotUnlock"}));
    EXPECT_FALSE(drag->IsDragging());

    // Back onto the board.
    Drag(ScreenPointOf(StorageCell(2)), ScreenPointOf(Cell(4)));
    ASSERT_NE(Piece(4), nullptr);
    EXPECT_EQ(Piece(4)->Level, 3);
    EXPECT_EQ(StoredText(), "110#");
}

} // namespace
} // namespace StorageTesting
