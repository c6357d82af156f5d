// The drag layer with the board, the playfield sockets and the trash can on one screen: picks
// through the interface and through the main camera, the drop results on sockets and cells,
// the refusals, swapping, the trash path with its one-time confirmation, and the ghost.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "BoardTestFixture.h"
#include "playfield/board/DragInputPanel.h"
#include "playfield/board/DragItem.h"
#include "playfield/board/UITrashCan.h"
#include "playfield/bumpers/BumperController.h"
#include "playfield/sockets/SlotController.h"
#include "playfield/sockets/SlotManager.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"

namespace BoardTesting {
namespace {

using Platform::Vector2;
using Platform::Vector3;

// Adds the drag layer and its targets to the board fixture. Saved pieces are not loaded here, so
// each test stores its text and calls LoadData before it drags.
class DragTest : public BoardTest {
public:
    void SetUp() override {
        BoardTest::SetUp();
        BuildScreen();
    }

    // The board in the middle of the screen, the trash can at the bottom, the drag layer over
    // all, and three playfield sockets above the board (owned, for sale, owned).
    void BuildScreen() {
        using namespace Platform;
        // A band 700 high on the 1920 high screen leaves (1920 - 700) / 2 = 610 above and below
        // it, room for the sockets and the trash can.
        RectTransform& area = RectTransform::Of(*SceneObject::Create("BoardArea", &_screen->Object()));
        area.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        area.SetSizeDelta({1080.f, 700.f});
        MakeBoard(3, 5, &area);
        _trash = UITrashCan::Create(*_screen, *_screen);
        _trash->Initialize();
        // The panel is given the trash can, so the trash can has to be created first.
        _panel = DragInputPanel::Create(*_screen, _trash);
        _panel->Initialize();
        _panel->SetActiveState(true);

        SceneObject* camera = SceneObject::Create("Main Camera");
        // The camera is not handed to the panel. It carries the main camera's tag because sockets
        // are picked through the main camera.
        camera->SetTag("MainCamera");
        camera->GetTransform().SetPosition({0.f, 0.f, -10.f});
        _camera = camera->AddComponent<Camera>();
        // Made once per test: Rebuild clears the scene but keeps templates, so the pointer stays
        // valid across the cases of a table.
        if (_bumperTemplate == nullptr) _bumperTemplate = BumperController::CreateTemplate();
        SceneObject* map = SceneObject::Create("Map");
        _sockets = map->AddComponent<SlotManager>();
        for (int i = 0; i < 3; ++i) {
            SceneObject* place = SceneObject::Create("Slot" + std::to_string(i), map);
            // The sockets stand at x = -3, 0 and 3, all at y = 3.5 and z = 0, ten units in front
            // of the camera.
            place->GetTransform().SetPosition({-3.f + 3.f * static_cast<float>(i), 3.5f, 0.f});
            _sockets->slotControllers.push_back(SlotController::AddTo(*place, _bumperTemplate));
        }
        // Called only when all three sockets are in the list, so that the manager sets up each of
        // them.
        _sockets->Initialize(1, BumperMaterialSet{});
    }
    // Replaces the board, panel, trash can and sockets, so pointers taken before this call must
    // not be used after it.
    void Rebuild() {
        ResetScene();
        BuildScreen();
    }

    SlotControllerBase& Socket(int i) { return *_sockets->slotControllers[static_cast<size_t>(i)]; }
    BumperController* Bumper(int i) { return Socket(i).ActiveBumperController.Get(); }
    // Sockets live in the world and cells on the canvas. Both helpers return screen points, so a
    // drag can start at one and end at the other.
    Vector2 SocketPoint(int i) {
        const Vector3 p = _camera->WorldToScreenPoint(Socket(i).GetTransform().Position());
        return {p.x, p.y};
    }
    Vector2 CellPoint(int i) { return ScreenPointOf(Cell(i)); }
    Vector2 TrashPoint() { return ScreenPointOf(*_trash); }
    // False both for an empty cell and for a piece that is hidden while lifted. Tests that need to
    // tell these apart also check IsFull.
    bool PieceShown(int i) { return Piece(i) != nullptr && Piece(i)->Object().ActiveSelf(); }
    // A missing key reads as 0, that is, not answered yet.
    static bool Answered() { return Platform::SettingsStore::GetInt("TrashCanConfrimationKey", 0) == 1; }

    UITrashCan* _trash = nullptr;
    DragInputPanel* _panel = nullptr;
    Platform::Camera* _camera = nullptr;
    SlotManager* _sockets = nullptr;
    const Platform::SceneObject* _bumperTemplate = nullptr;
};

TEST_F(DragTest, ScriptedDragFromACellOntoABoughtSocketPutsABumperThere) {
    SetSavedText("110#+2_%1");
    _board->LoadData();
    // Socket 1 is the one for sale and would refuse the drop, so it is bought before the drag.
    ASSERT_EQ(Socket(1).GetSlotState(), SlotState::Buyable);
    ASSERT_TRUE(Socket(1).HandlePurchaseTap()) << "bought with money";
    ASSERT_EQ(Socket(1).GetSlotState(), SlotState::Acquired);
    ASSERT_GT(SocketPoint(1).y, CellPoint(0).y + 300.f) << "the sockets stand above the board";

    bool liftedMidway = false;
    std::string ghostLabel;
    // Starts negative so that the later check for at least 0 fails if the script never reached the
    // step that measures it.
    float ghostOffset = -1.f;
    Platform::ScriptedInput script;
    // The pointer rests for two frames, travels to the socket in six and is still down when the
    // callback runs. The lifted state can only be seen there, as the release ends the drag.
    script.Press(CellPoint(0))
        .Wait(2)
        .DragTo(SocketPoint(1), 6)
        .Call([&] {
            // The results go into locals captured by reference and are checked after the script.
            // They outlive it because the frames are run within this same scope.
            liftedMidway = _panel->IsDragging() && !PieceShown(0);
            ghostLabel = _panel->dragItem->infoText->GetText();
            const Vector2 ghost = ScreenPointOf(*_panel->dragItem);
            const Vector2 pointer = Platform::Input::PointerPosition();
            ghostOffset = std::abs(ghost.x - pointer.x) + std::abs(ghost.y - pointer.y);
        })
        .Release();
    script.Play();
    // The script advances with the frames: 14 leave room for the 2 of the wait, the 6 of the move
    // and the steps around them. Finished() is asserted first so that a script cut short is not
    // taken for a failed drop.
    Frames(14);
    ASSERT_TRUE(script.Finished());

    EXPECT_TRUE(liftedMidway) << "while held the ghost shows and the piece is hidden at its cell";
    EXPECT_EQ(ghostLabel, "+4");
    EXPECT_GE(ghostOffset, 0.f);
    EXPECT_LT(ghostOffset, 1.f) << "the ghost follows the pointer";
    EXPECT_FALSE(_panel->IsDragging());
    ASSERT_NE(Bumper(1), nullptr);
    EXPECT_EQ(Bumper(1)->Operation, Add);
    EXPECT_EQ(Bumper(1)->Level, 2);
    EXPECT_EQ(Layout().substr(0, 5), "- %1 ");
    // One drop changes both saves: the piece leaves the board's text and appears in the sockets'
    // text.
    EXPECT_EQ(SavedText(), "110#%1");
    EXPECT_EQ(Platform::SettingsStore::GetString(SlotManager::DataKey), "110#+2?1");
}

struct SocketDropCase {
    const char* Name;
    // Runs after the board is loaded and before the drag; empty when the case needs no
    // preparation.
    std::function<void(DragTest&)> Arrange;
    int Socket;
    const char* CellAfter;   // cell 0 after the drop ("-" empty)
    const char* SocketAfter; // the socket's bumper after the drop ("-" none)
};

// Each case drags the same piece, addition level 2, from cell 0. An equal bumper takes it in and
// rises to level 3. A different one is exchanged only if swapping is on, and a refused piece goes
// back to its cell.
TEST_F(DragTest, DropResultsOnSockets) {
    const std::vector<SocketDropCase> cases = {
        {"empty owned socket: EmptyPosition", {}, 0, "-", "+2"},
        {"equal bumper: Merge", [](DragTest& t) { t.Socket(0).SpawnBumperController(Add, 2); }, 0, "-", "+3"},
        {"other bumper, swapping off: Swap, both stay",
         [](DragTest& t) { t.Socket(0).SpawnBumperController(Mul, 1); }, 0, "+2", "%1"},
        {"other bumper, swapping on: exchanged",
         [](DragTest& t) {
             t._configs.EnableDragDropSwap = true;
             t.Socket(0).SpawnBumperController(Mul, 1);
         },
         0, "%1", "+2"},
        {"socket for sale: None", {}, 1, "+2", "-"},
        {"drops on sockets disabled", [](DragTest& t) { t._panel->SetDisableDragToSlot(true); }, 0, "+2", "-"},
        {"obstacle in front of the socket",
         [](DragTest& t) {
             Platform::SceneObject* wall = Platform::SceneObject::Create("Wall");
             wall->SetLayer(TagsAndLayers::ObstacleLayerIndex());
             // The wall stands at z = -2, between the camera at z = -10 and the socket at z = 0. A
             // perspective ray to the socket crosses that depth at (-2.4, 2.8) and a parallel one
             // at (-3, 3.5); both lie within the wall's x range of -4 to -2 and y range of 2.5 to
             // 4.5.
             wall->GetTransform().SetPosition({-3.f, 3.5f, -2.f});
             wall->AddComponent<Platform::BoxCollider>()->SetSize({2.f, 2.f, 0.5f});
         },
         0, "+2", "-"},
    };
    for (const SocketDropCase& c : cases) {
        Rebuild();
        // Rebuild leaves the configuration alone, so the swap case would otherwise switch swapping
        // on for the cases after it.
        _configs.EnableDragDropSwap = false;
        SetSavedText("110#+2");
        _board->LoadData();
        if (c.Arrange) c.Arrange(*this);
        Drag(CellPoint(0), SocketPoint(c.Socket));
        Frame();
        // Two characters are enough for the occupied cell because the levels here have one digit;
        // an empty cell would give "- " and is cut to "-".
        const std::string cell = Layout().substr(0, 2) == "- " ? "-" : Layout().substr(0, 2);
        BumperController* bumper = Bumper(c.Socket);
        const std::string socket =
            bumper == nullptr ? "-" : (bumper->Operation == Add ? "+" : "%") + std::to_string(bumper->Level);
        EXPECT_EQ(cell, c.CellAfter) << c.Name;
        EXPECT_EQ(socket, c.SocketAfter) << c.Name;
        // Either the piece has left the cell or it must be visible. A piece still in its cell but
        // hidden would mean the refused drop never put it back.
        EXPECT_TRUE(Piece(0) == nullptr || PieceShown(0)) << c.Name << ": a piece that stays is shown again";
        EXPECT_FALSE(_panel->IsDragging()) << c.Name;
    }
    _configs.EnableDragDropSwap = false;
}

// The steps share one board, and each starts from the layout the one before it left, so their
// order matters.
TEST_F(DragTest, DropsOnBoardCells) {
    SetSavedText("110#+2_+2_%1");
    _board->LoadData();

    Drag(CellPoint(0), CellPoint(0));
    EXPECT_EQ(Layout().substr(0, 8), "+2 +2 %1") << "released over its own cell: unchanged";
    EXPECT_TRUE(PieceShown(0));

    // The bar is on the piece and not on the target: cell 3 is empty and would take it otherwise.
    // It is lifted again below so that the same piece can merge.
    Piece(0)->CanBeDraggedToBoard = false;
    Drag(CellPoint(0), CellPoint(3));
    EXPECT_EQ(Layout().substr(0, 11), "+2 +2 %1 - ") << "a piece barred from the board stays";
    EXPECT_TRUE(PieceShown(0));
    Piece(0)->CanBeDraggedToBoard = true;

    Drag(CellPoint(0), CellPoint(1));
    EXPECT_EQ(Layout().substr(0, 8), "- +3 %1 ") << "merged in the target cell";
    // The text does not follow the cells: +3 sits in cell 1, ahead of %1 in cell 2, yet it is
    // written last. It holds no cell numbers either, so a load places the pieces in the first
    // cells in the order of the text.
    EXPECT_EQ(SavedText(), "110#%1_+3");

    Drag(CellPoint(1), CellPoint(4));
    EXPECT_EQ(Layout().substr(0, 11), "- - %1 - +3") << "moved to an empty cell";
    // Moving +3 from cell 1 to cell 4 leaves the text as it was, since positions are not part of
    // it.
    EXPECT_EQ(SavedText(), "110#%1_+3");

    Cell(4).SetCanAttach(false);
    Drag(CellPoint(2), CellPoint(4));
    EXPECT_EQ(Layout().substr(0, 11), "- - %1 - +3") << "a cell that takes no drops refuses";
}

TEST_F(DragTest, SwapExchangesTwoCellsWhenEnabled) {
    _configs.EnableDragDropSwap = true;
    SetSavedText("110#+2_%1");
    _board->LoadData();
    // Only one of the two pieces is marked, so the checks below can tell a flag that travels with
    // its piece from one that stays with the cell.
    Piece(1)->SetAsGift();
    Drag(CellPoint(0), CellPoint(1));
    EXPECT_EQ(Layout().substr(0, 6), "%1 +2 ");
    // The swap makes copies, so the pieces are looked up again by cell; a pointer taken before the
    // drag may no longer be valid.
    EXPECT_TRUE(Piece(0)->IsGift) << "each copy keeps its piece's flags";
    EXPECT_FALSE(Piece(1)->IsGift);
    Frame();
    EXPECT_EQ(SavedText(), "110#%1_+2");
    _configs.EnableDragDropSwap = false;
}

TEST_F(DragTest, PressOnAPieceThatCannotBeLiftedClicksOnly) {
    SetSavedText("110#+2");
    _board->LoadData();
    int clicks = 0;
    // The handler refers to a local of this test, so no press may reach the cell after the test
    // body ends.
    Cell(0).OnClicked.Subscribe([&clicks] { ++clicks; });
    // Barring the lift does not silence the press: the cell still reports the click, but no drag
    // begins.
    Piece(0)->CanBeDragged = false;
    PressAt(CellPoint(0));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(_panel->IsDragging());
    ReleaseAt(CellPoint(0));
    PressAt(CellPoint(1));
    EXPECT_EQ(clicks, 1) << "an empty cell is pressed, not this one";
    EXPECT_FALSE(_panel->IsDragging()) << "an empty cell lifts nothing";
    ReleaseAt(CellPoint(1));
}

TEST_F(DragTest, FirstTrashDropAsksOnceAndTheQuestionIsModal) {
    // The store was emptied in SetUp, so the question counts as never answered and the first drop
    // has to ask it.
    SetSavedText("110#+2_%1_+0");
    _board->LoadData();

    PressAt(CellPoint(0));
    EXPECT_TRUE(_trash->IsActive) << "a recyclable piece reveals the trash can";
    MoveTo(TrashPoint());
    ReleaseAt(TrashPoint());
    // The release only opens the question. The piece keeps its cell and the save stays the same
    // until a button is pressed.
    ASSERT_TRUE(_trash->IsConfirmationPopupOpen());
    EXPECT_EQ(_trash->confirmationLabel->GetText(), "Throw this piece away?");
    EXPECT_FALSE(_trash->IsActive) << "the trash can hides at the release; the question stays";
    EXPECT_TRUE(Cell(0).IsFull());
    EXPECT_FALSE(PieceShown(0)) << "the piece stays lifted until the answer";
    EXPECT_EQ(SavedText(), "110#+2_%1_+0");

    // While the question is open no other piece can be lifted.
    PressAt(CellPoint(1));
    // Cell 3 is empty and would accept the piece, so the unchanged layout below comes from the
    // open question and not from a refused target.
    MoveTo(CellPoint(3));
    EXPECT_FALSE(_panel->IsDragging());
    ReleaseAt(CellPoint(3));
    EXPECT_EQ(Layout().substr(0, 11), "+2 %1 +0 - ");
    EXPECT_TRUE(PieceShown(1));

    // Cancelling does three things: it closes the question, shows the piece again and stores the
    // answer. The last means that the next drop on the trash can throws the piece away without
    // asking.
    _trash->cancelButton->Press();
    EXPECT_FALSE(_trash->IsConfirmationPopupOpen());
    EXPECT_TRUE(PieceShown(0)) << "cancel puts it back";
    EXPECT_TRUE(Answered()) << "cancelling still marks the question as answered";
    EXPECT_TRUE(_services.Events.empty());
    _trash->confirmButton->Press();
    EXPECT_TRUE(PieceShown(0)) << "an answer with nothing waiting does nothing";

    Drag(CellPoint(0), TrashPoint());
    EXPECT_FALSE(_trash->IsConfirmationPopupOpen()) << "asked once per installation";
    EXPECT_FALSE(Cell(0).IsFull());
    EXPECT_EQ(SavedText(), "110#%1_+0");
    // The list covers the whole test, so a single entry also shows that the confirm press with
    // nothing waiting sent no event.
    EXPECT_EQ(_services.Events, (std::vector<std::string>{"ThrashCanUsed"}));
    EXPECT_EQ(_services.Sounds.back(), "trash");
}

TEST_F(DragTest, ConfirmedFirstDropThrowsTheLiftedPieceAwayOnce) {
    SetSavedText("110#+2_%1");
    _board->LoadData();
    Drag(CellPoint(0), TrashPoint());
    ASSERT_EQ(_trash->PendingDecisionCount(), 1u);
    _trash->confirmButton->Press();
    // The first press uses up the waiting decision, so the second finds none. Were it kept, the
    // event would be sent twice.
    _trash->confirmButton->Press();
    EXPECT_EQ(Layout().substr(0, 5), "- %1 ");
    EXPECT_EQ(_services.Events.size(), 1u) << "the decision ran once";
    EXPECT_EQ(_trash->PendingDecisionCount(), 0u);
}

TEST_F(DragTest, PendingDecisionActsOnlyOnItsOwnPiece) {
    SetSavedText("110#+2_%1");
    _board->LoadData();
    Drag(CellPoint(0), TrashPoint());
    ASSERT_TRUE(_trash->IsConfirmationPopupOpen());
    // Something else replaces the lifted piece before the answer (a reward, a product).
    Cell(0).Unload();
    // The waiting decision belongs to the piece that was dropped and not to cell 0. If it went by
    // the cell, this new piece would be thrown away in its place.
    Cell(0).CreateDraggableNumber(Mul, 5);
    _trash->confirmButton->Press();
    EXPECT_EQ(Layout().substr(0, 6), "%5 %1 ") << "the new piece is not thrown away";
    EXPECT_TRUE(_services.Events.empty());
}

struct TrashRuleCase {
    const char* Name;
    // Sets the one condition that should keep the piece from being thrown away.
    std::function<void(DragTest&)> Arrange;
};

TEST_F(DragTest, ReleaseOverAShownTrashCanFollowsTheRevealRule) {
    const std::vector<TrashRuleCase> cases = {
        {"bonus level", [](DragTest& t) { t._services.BonusLevel = true; }},
        {"tutorial not completed", [](DragTest& t) { t._services.TutorialCompleted = false; }},
        {"storage panel on", [](DragTest& t) { t._configs.EnableStoragePanel = true; }},
        {"trash can off", [](DragTest& t) { t._configs.TrashCanEnabled = false; }},
        {"piece not recyclable", [](DragTest& t) { t.Piece(0)->CanBeRecycable = false; }},
    };
    for (const TrashRuleCase& c : cases) {
        Rebuild();
        // Rebuild does not touch the services or the configuration, so both are put back to values
        // that allow the trash can; each case then breaks just one rule.
        _services = FakeBoardServices{};
        _configs.EnableStoragePanel = false;
        _configs.TrashCanEnabled = true;
        // Stored after Rebuild, which empties the store. With the question already answered, a
        // piece that survives was saved by the rule under test and is not merely waiting for a
        // decision.
        Platform::SettingsStore::SetInt("TrashCanConfrimationKey", 1);
        SetSavedText("110#+2");
        _board->LoadData();
        _trash->SetActiveStateImmediate(true); // shown by the screen, over the release point
        // Comes after the trash can is shown, because showing it is ignored while the tutorial is
        // not completed, and after the load, because one case changes the piece in cell 0.
        c.Arrange(*this);
        PressAt(CellPoint(0));
        MoveTo(TrashPoint());
        Platform::Input::FeedPointer(TrashPoint(), false);
        Frame();
        EXPECT_TRUE(Cell(0).IsFull()) << c.Name << ": not thrown away";
        EXPECT_TRUE(PieceShown(0)) << c.Name << ": back at its cell";
        EXPECT_TRUE(_services.Events.empty()) << c.Name;
    }
    _services = FakeBoardServices{};
    _configs.EnableStoragePanel = false;
    _configs.TrashCanEnabled = true;
}

TEST_F(DragTest, TrashCanRevealsGlowsAndHides) {
    SetSavedText("110#+2");
    _board->LoadData();
    PressAt(CellPoint(0));
    // The reveal is a fade, so it is given time to reach full alpha before it is checked.
    Frames(30);
    EXPECT_FLOAT_EQ(_trash->canvasGroup->Alpha, 1.f) << "revealed";
    EXPECT_TRUE(_trash->canvasGroup->BlocksRaycasts);
    Platform::PointerEventData pointer;
    // The handlers are called directly; the pointer itself stays down at cell 0, so the drag goes
    // on.
    _trash->OnPointerEnter(pointer);
    Frames(10);
    EXPECT_GT(_trash->glowingBackgroundImage->GetColor().a, 0.f) << "glows while the pointer is over it";
    _trash->OnPointerExit(pointer);
    // Checked without a frame in between: leaving must darken the glow at once. The five frames
    // that follow show that no glow animation is still running and would raise it again.
    EXPECT_FLOAT_EQ(_trash->glowingBackgroundImage->GetColor().a, 0.f);
    Frames(5);
    EXPECT_FLOAT_EQ(_trash->glowingBackgroundImage->GetColor().a, 0.f) << "and stays dark once left";
    ReleaseAt(CellPoint(0));
    EXPECT_FALSE(_trash->IsActive);
    // Hiding is complete after the single frame of the release, unlike the reveal. Raycasts are
    // let through again too, so the invisible can does not catch the pointer.
    EXPECT_FLOAT_EQ(_trash->canvasGroup->Alpha, 0.f);
    EXPECT_FALSE(_trash->canvasGroup->BlocksRaycasts);

    _services.TutorialCompleted = false;
    _trash->SetActiveStateImmediate(true);
    EXPECT_FALSE(_trash->IsActive) << "ignored before the tutorial is completed";
    PressAt(CellPoint(0));
    EXPECT_FALSE(_trash->IsActive) << "and no drag reveals it then";
    ReleaseAt(CellPoint(0));
}

TEST_F(DragTest, SwitchingTheLayerOffMidDragPutsThePieceBack) {
    SetSavedText("110#+2");
    _board->LoadData();
    PressAt(CellPoint(0));
    ASSERT_TRUE(_panel->IsDragging());
    // The pointer is still down here, so the layer itself has to end the drag; no release will do
    // it once the layer is off.
    _panel->SetActiveState(false);
    EXPECT_FALSE(_panel->IsDragging());
    EXPECT_TRUE(PieceShown(0));
    // Socket 0 is owned and empty, so an active layer would have put a bumper there.
    ReleaseAt(SocketPoint(0));
    EXPECT_EQ(Bumper(0), nullptr) << "an inactive layer drops nothing";
}

struct GhostColorCase {
    MathOperationType Operation;
    bool Negative;
    // Index of a colour pair. Pair p takes entries 2p for the inner image and 2p + 1 for the outer
    // one, so multiplication (1) uses entries 2 and 3.
    size_t Pair; // addition, multiplication, subtraction, division
};

// A plain test without the fixture: it needs no board or services, but it must clear the scene
// itself at the end.
TEST(DragItemTest, GhostColoursFollowTheOperationAndSign) {
    DragItem ghost;
    Platform::SceneObject* holder = Platform::SceneObject::Create("Ghost");
    auto* inner = Platform::SceneObject::Create("Inner", holder)->AddComponent<Platform::Image>();
    auto* outer = Platform::SceneObject::Create("Outer", holder)->AddComponent<Platform::Image>();
    ghost.innerImage = Platform::Ref<Platform::Image>(inner);
    ghost.outerImage = Platform::Ref<Platform::Image>(outer);
    DragItem::ColorSet harmony;
    // Each entry gets its own red value, 0.0, 0.1, 0.2 and so on, so reading red alone shows which
    // entry was used.
    for (size_t i = 0; i < harmony.size(); ++i) harmony[i] = Platform::Color{0.1f * static_cast<float>(i), 0.f, 0.f, 1.f};
    ghost.AssignLevelDataColorHarmony(harmony);
    const std::vector<GhostColorCase> cases = {
        {Add, false, 0}, {Mul, false, 1}, {Add, true, 2}, {Mul, true, 3}};
    for (const GhostColorCase& c : cases) {
        // A negative addition takes the subtraction pair and a negative multiplication the
        // division pair; the sign is passed separately from the operation.
        ghost.UpdateInnerAndOuterImageColor(c.Operation, c.Negative);
        EXPECT_FLOAT_EQ(inner->GetColor().r, harmony[c.Pair * 2].r) << c.Pair;
        EXPECT_FLOAT_EQ(outer->GetColor().r, harmony[c.Pair * 2 + 1].r) << c.Pair;
    }
    ghost.UpdateInnerAndOuterImageColor(MathOperationType::None, false);
    // The last case of the table was a negative multiplication, which set the inner image to entry
    // 6, so that colour must still be there.
    EXPECT_FLOAT_EQ(inner->GetColor().r, harmony[6].r) << "another operation leaves the colours";
    // The new red values, 0.9 and 0.8, occur in none of the four original pairs, which end at 0.7,
    // so they cannot be mistaken for an old colour.
    ghost.ModifyAdditionColorSet(Platform::Color{0.9f, 0.f, 0.f, 1.f}, Platform::Color{0.8f, 0.f, 0.f, 1.f});
    ghost.UpdateInnerAndOuterImageColor(Add, false);
    EXPECT_FLOAT_EQ(inner->GetColor().r, 0.9f);
    EXPECT_FLOAT_EQ(outer->GetColor().r, 0.8f);
    ghost.UpdateInnerAndOuterImageColor(Mul, false);
    EXPECT_FLOAT_EQ(inner->GetColor().r, harmony[2].r) << "only the addition pair changed";
    Platform::Scene::Clear(true);
}

} // namespace
} // namespace BoardTesting
