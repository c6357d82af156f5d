// The wheel stage's step tutorial over a real grid, spare board and tap input, with the HUD's
// add-wheel button (its click hands a wheel to the board as the HUD does): who sees it, every
// step and what it waits for, the locks while it runs (drops, drags, saves, the free price),
// the end running once, the handlers subscribed once however often the screen initialises
// it, and the hints' placement through the camera.
#include <gtest/gtest.h>

#include <cmath>

#include "core/camera/GameCamera.h"
#include "core/constants/PlayerPrefKeys.h"
#include "core/game/GameManager.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "playfield/tutorial/TutorialDragDropWidget.h"
#include "stages/wheel/WheelSystemInputHandler.h"
#include "stages/wheel/ui/AddWheelButton.h"
#include "stages/wheel/ui/WheelSystemUIPanel.h"
#include "stages/wheel/ui/WheelTutorialControllerPanel.h"
#include "tests/stages_wheel_grid/WheelGridFixture.h"

namespace {

using namespace Kaltro::Tallix::WheelSystem;
using Platform::SettingsStore;
using Step = WheelTutorialControllerPanel::TutorialState;

class WheelTutorialTest : public WheelGridTesting::WheelGridTest {
protected:
    void SetUp() override {
        WheelGridTest::SetUp();
        Build(3, 2, 4);
        // The add-wheel perk would draw higher wheels outside the tutorial.
        _manager->addWheelChanceFactor = [] { return 1000.f; };
        _input = Platform::SceneObject::Create("TapInput", _stage)->AddComponent<WheelSystemInputHandler>();
        _manager->wheelInputHandler = Platform::Ref<WheelSystemInputHandler>(_input);

        Platform::SceneObject* screen = Platform::SceneObject::Create("Screen");
        screen->AddComponent<Platform::Canvas>();
        _screen = &Platform::RectTransform::Of(*screen);
        _hud = Platform::SceneObject::Create("Hud", screen)->AddComponent<WheelSystemUIPanel>();
        _add = Platform::SceneObject::Create("AddWheel", &_hud->Object())->AddComponent<AddWheelButton>();
        _hud->addWheelButton = Platform::Ref<AddWheelButton>(_add);
        _hud->WheelSystemManager = Platform::Ref<WheelSystemManager>(_manager);
        // What the HUD's set-up subscribes (before the tutorial's initialisation).
        _add->OnClick.Subscribe(_hud, [this] { _hud->AddWheelButton_OnClick(); });

        _tutorial = WheelTutorialControllerPanel::Create(*_screen);
        _tutorial->wheelSystemManager = Platform::Ref<WheelSystemManager>(_manager);
        _tutorial->wheelSystemUiPanel = Platform::Ref<WheelSystemUIPanel>(_hud);
        _tutorial->acceptedClickAmount = 5;
        _tutorial->setExtraSidePanelActive = [this](bool active) { _sidePanel.push_back(active); };
        _tutorial->OnTutorialCompleted.Subscribe([this] { ++_completions; });
        _tutorial->Initialize(nullptr);
    }

    // A tap on the add-wheel button as the HUD answers it (a wheel onto the board, then OnClick).
    void ClickAdd() { _add->OnClick.Raise(); }
    void Taps(int count) {
        for (int i = 0; i < count; ++i) _input->DoTap();
    }
    // The board's first wheel dropped onto grid cell (x, y).
    DragResult DropFirstBoardWheel(int x, int y) {
        for (const auto& slot : _board->boardSlotControllers)
            if (slot->IsFull()) return Drop(*slot.Get(), Slot(x, y));
        return DragResult::None;
    }
    bool Shown(const Platform::Ref<Platform::SceneObject>& group) { return group->ActiveSelf(); }
    int ShownHints() {
        return Shown(_tutorial->addNumberTutorialContainer) + Shown(_tutorial->placementTutorialContainer) +
               Shown(_tutorial->accelerateTutorialContainer) + Shown(_tutorial->mergeTutorialContainer);
    }

    WheelSystemInputHandler* _input = nullptr;
    Platform::RectTransform* _screen = nullptr;
    WheelSystemUIPanel* _hud = nullptr;
    AddWheelButton* _add = nullptr;
    WheelTutorialControllerPanel* _tutorial = nullptr;
    std::vector<bool> _sidePanel;
    int _completions = 0;
};

TEST_F(WheelTutorialTest, APlayerWhoAlreadyHasWheelsNeverSeesIt) {
    struct Case {
        const char* what;
        bool onBoard;
    };
    for (const Case& c : {Case{"a board wheel", true}, Case{"a grid wheel", false}}) {
        SCOPED_TRACE(c.what);
        SettingsStore::DeleteKey(PlayerPrefKeys::IsWheelTutorialCompleted);
        _board->UnloadLevel();
        _grid->UnloadLevel();
        if (c.onBoard)
            PutOnBoard(2);
        else
            Put(2, 1, 1);
        EXPECT_FALSE(_tutorial->ShowTutorial());
        EXPECT_TRUE(GameManager::IsWheelTutorialCompleted());
        EXPECT_EQ(_tutorial->CurrentTutorialState, Step::None);
        EXPECT_EQ(ShownHints(), 0);
        EXPECT_FALSE(_hud->IsWheelTutorialActive);
        EXPECT_FALSE(_grid->IsSaveDisabled);
        EXPECT_FALSE(_board->IsSaveDisabled);
        EXPECT_FALSE(Slot(1, 0).IsDropOverDisabled);
        EXPECT_FALSE(_add->IsPriceFree);
        EXPECT_TRUE(_sidePanel.empty()) << "the side panel is left alone";
    }
    EXPECT_EQ(_completions, 0) << "nothing to end";
}

TEST_F(WheelTutorialTest, EveryStepWaitsForItsActionAndTheEndRestoresEverything) {
    ASSERT_TRUE(_tutorial->ShowTutorial());
    // Add_First: the locks.
    EXPECT_EQ(_tutorial->CurrentTutorialState, Step::Add_First);
    EXPECT_TRUE(Shown(_tutorial->addNumberTutorialContainer));
    EXPECT_EQ(ShownHints(), 1);
    EXPECT_TRUE(_hud->IsWheelTutorialActive);
    EXPECT_EQ(_sidePanel, std::vector<bool>{false});
    EXPECT_TRUE(_add->IsPriceFree);
    EXPECT_EQ(_add->Price, 0);
    EXPECT_TRUE(_grid->IsSaveDisabled);
    EXPECT_TRUE(_board->IsSaveDisabled);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) EXPECT_EQ(Slot(x, y).IsDropOverDisabled, x != 0 || y != 0) << x << ", " << y;
    EXPECT_TRUE(Slot(0, 0).IsDragDisabled);
    // Events of other steps change nothing.
    Taps(10);
    _board->OnBoardChanged.Raise();
    EXPECT_EQ(_tutorial->CurrentTutorialState, Step::Add_First);

    // The free wheel is of level 1 although the perk would draw higher; no purchase counted.
    ClickAdd();
    EXPECT_EQ(_tutorial->CurrentTutorialState, Step::Placement);
    EXPECT_EQ(BoardLayout(), "1 - - -");
    EXPECT_EQ(AddWheelButton::AddWheelLevel(), 0);
    EXPECT_TRUE(Shown(_tutorial->placementTutorialContainer));
    EXPECT_EQ(ShownHints(), 1);

    // Placement: only (0, 0) takes the wheel; taps here do not count for the next step.
    EXPECT_EQ(DropFirstBoardWheel(1, 0), DragResult::None);
    EXPECT_EQ(_tutorial->CurrentTutorialState, Step::Placement);
    Taps(3);
    EXPECT_EQ(DropFirstBoardWheel(0, 0), DragResult::EmptyPosition);
    EXPECT_EQ(_tutorial->CurrentTutorialState, Step::Accelerate);
    EXPECT_EQ(_tutorial->AccelerateTutorialStartingTapCount(), _input->TotalTapCountInSession);

    // Accelerate: the fifth tap in the step moves on.
    Taps(4);
    EXPECT_EQ(_tutorial->CurrentTutorialState, Step::Accelerate);
    Taps(1);
    EXPECT_EQ(_tutorial->CurrentTutorialState, Step::Add_Second);
    EXPECT_TRUE(Shown(_tutorial->addNumberTutorialContainer));

    // Add_Second, Merge.
    ClickAdd();
    EXPECT_EQ(_tutorial->CurrentTutorialState, Step::Merge);
    EXPECT_TRUE(Shown(_tutorial->mergeTutorialContainer));
    // Quitting now would leave the saves as before the tutorial: nothing was written.
    EXPECT_EQ(GridText(), "<absent>");
    EXPECT_EQ(BoardText(), "<absent>");
    EXPECT_FALSE(GameManager::IsWheelTutorialCompleted());
    EXPECT_EQ(_completions, 0);
    EXPECT_EQ(DropFirstBoardWheel(0, 0), DragResult::Merge);

    // The end.
    EXPECT_EQ(_completions, 1);
    EXPECT_TRUE(_tutorial->HasEnded());
    EXPECT_EQ(ShownHints(), 0);
    EXPECT_TRUE(GameManager::IsWheelTutorialCompleted());
    EXPECT_EQ(GridText(), "110#2?0*0") << "the grid saved at once";
    EXPECT_FALSE(_grid->IsSaveDisabled);
    EXPECT_FALSE(_board->IsSaveDisabled);
    EXPECT_FALSE(Slot(1, 0).IsDropOverDisabled);
    EXPECT_FALSE(Slot(0, 0).IsDragDisabled);
    EXPECT_FALSE(_add->IsPriceFree);
    EXPECT_EQ(AddWheelButton::AddWheelLevel(), 0) << "neither free wheel was a purchase";
    EXPECT_EQ(_sidePanel, (std::vector<bool>{false, true}));

    // Later changes of (0, 0) run no second end.
    SettingsStore::DeleteKey(PlayerPrefKeys::IsWheelTutorialCompleted);
    PutOnBoard(2);
    EXPECT_EQ(DropFirstBoardWheel(0, 0), DragResult::Merge);
    ClickAdd();
    EXPECT_EQ(_completions, 1);
    EXPECT_FALSE(SettingsStore::HasKey(PlayerPrefKeys::IsWheelTutorialCompleted));
    EXPECT_EQ(_sidePanel.size(), 2u);
    EXPECT_EQ(ShownHints(), 0);
    EXPECT_TRUE(_errors.empty()) << _errors.front();
}

TEST_F(WheelTutorialTest, InitialisingAtEveryShowSubscribesEachHandlerOnce) {
    const int clicks = _add->OnClick.SubscriberCount();
    const int boards = _board->OnBoardChanged.SubscriberCount();
    const int cells = Slot(0, 0).OnSlotActiveWheelItemChanged.SubscriberCount();
    const int taps = _input->OnTapped.SubscriberCount();
    for (int i = 0; i < 3; ++i) _tutorial->Initialize(nullptr);
    EXPECT_EQ(_add->OnClick.SubscriberCount(), clicks);
    EXPECT_EQ(_board->OnBoardChanged.SubscriberCount(), boards);
    EXPECT_EQ(Slot(0, 0).OnSlotActiveWheelItemChanged.SubscriberCount(), cells);
    EXPECT_EQ(_input->OnTapped.SubscriberCount(), taps);
    EXPECT_TRUE(_add->OnClick.IsSubscribed(_tutorial));
    EXPECT_TRUE(_input->OnTapped.IsSubscribed(_tutorial));

    // Gone with the panel: the stage's events reach no dead handler.
    _tutorial->Object().Destroy();
    Frames(1);
    EXPECT_FALSE(_add->OnClick.IsSubscribed(_tutorial));
    EXPECT_FALSE(_board->OnBoardChanged.IsSubscribed(_tutorial));
    Taps(1);
    ClickAdd();
}

TEST_F(WheelTutorialTest, TheDragHintsGoFromTheFirstBoardWheelToTheFirstCellOnTheScreen) {
    Platform::Screen::SetSize(540, 960);
    Platform::SceneObject* cameraObject = Platform::SceneObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetPosition({0.f, 0.f, -30.f});
    auto* camera = cameraObject->AddComponent<Platform::Camera>();
    Frames(1);

    ASSERT_TRUE(_tutorial->ShowTutorial());
    _board->UnloadLevel();
    ClickAdd(); // a wheel in board slot 0
    // Moved to slot 2: the hint follows the board's change.
    PutOnBoard(1);
    Drop(BoardSlot(0), BoardSlot(2));
    ASSERT_EQ(BoardLayout(), "- 1 1 -");
    ASSERT_EQ(_tutorial->CurrentTutorialState, Step::Placement);

    const GameCamera view(camera);
    auto screenOf = [&](const Platform::Vector3& world) {
        const auto p = view.WorldToScreenPoint2D(world);
        return p.value_or(Platform::Vector2(-1.f, -1.f));
    };
    auto pivotOnScreen = [](const Platform::SceneObject& object) {
        Platform::Vector2 p;
        EXPECT_TRUE(Platform::RectTransform::Of(const_cast<Platform::SceneObject&>(object)).GetScreenPoint(p));
        return p;
    };
    const Platform::Vector2 from = screenOf(BoardSlot(1).GetTransform().Position());
    const Platform::Vector2 to = screenOf(Slot(0, 0).GetTransform().Position());
    const Platform::Vector2 hand = pivotOnScreen(_tutorial->placementDragDropWidget->Object());
    const Platform::Vector2 target = pivotOnScreen(_tutorial->placementDropTarget->Object());
    EXPECT_NEAR(hand.x, from.x, 0.5f);
    EXPECT_NEAR(hand.y, from.y, 0.5f);
    EXPECT_NEAR(target.x, to.x, 0.5f);
    EXPECT_NEAR(target.y, to.y, 0.5f);
    EXPECT_EQ(_tutorial->placementDragDropWidget->dropTarget.Get(), &_tutorial->placementDropTarget->Object());

    // A point behind the camera cannot be shown: the rectangle keeps its place.
    Platform::RectTransform& rect = Platform::RectTransform::Of(_tutorial->mergeDragDropWidget->Object());
    rect.SetAnchoredPosition({12.f, 34.f});
    const Platform::Vector2 kept =
        _tutorial->CalculateAnchoredPositionForWorldPosition(rect, Platform::Vector3(0.f, 0.f, -60.f));
    EXPECT_FLOAT_EQ(kept.x, 12.f);
    EXPECT_FLOAT_EQ(kept.y, 34.f);
    Platform::Screen::ResetForTests();
}

} // namespace
