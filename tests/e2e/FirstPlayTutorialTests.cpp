// The first-play tutorial, headless, through the real screens and the pointer: what it freezes
// while it runs, the merge and the placement the hand shows, older saves it never freezes, and
// a map left while it runs.
#include <gtest/gtest.h>

#include <string>

#include "core/game/GameManager.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "core/maps/Level.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/UIManager.h"
#include "marketing/Ads/AdsManager.h"
#include "marketing/MarketingManager.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Vector2.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "playfield/balls/NumboManager.h"
#include "playfield/board/BoardSlotControllerBase.h"
#include "playfield/board/BoardSlotManager.h"
#include "playfield/board/DragInputPanel.h"
#include "playfield/board/DraggableNumber.h"
#include "playfield/boardpanel/BoardPanel.h"
#include "playfield/mysterybox/MysteryBoxGenerator.h"
#include "playfield/sockets/SlotControllerBase.h"
#include "playfield/sockets/SlotManager.h"
#include "playfield/tutorial/TutorialControlllerPanel.h"
#include "playfield/tutorial/TutorialDragDropWidget.h"
#include "tests/e2e/GameSession.h"

namespace {

using Platform::Vector2;
using Platform::Vector3;
using State = TutorialControlllerPanel::State;

GameplayPanel* Gameplay() { return UIManager::Instance != nullptr ? UIManager::Instance->gameplayPanel.Get() : nullptr; }
TutorialControlllerPanel* Tutorial() { return GameSession::Tutorial(); }
BoardPanel* Board() { return Gameplay() != nullptr ? Gameplay()->boardPanel.Get() : nullptr; }
BoardSlotManager* Cells() { return Board() != nullptr ? Board()->boardSlotManager.Get() : nullptr; }
BoardSlotControllerBase* Cell(int i) { return Cells()->GetBoardSlotControllerAtIndex(i); }
SlotManager* Sockets() { return GameSession::Services() != nullptr ? GameSession::Services()->CurrentSlotManager() : nullptr; }
size_t BallCount() {
    SceneGameplayServices* services = GameSession::Services();
    return services != nullptr && services->numboManager != nullptr ? services->numboManager->ActiveNumboControllers.size()
                                                                     : 0;
}
KaltroGames::Marketing::Ads::AdsManager* Ads() { return KaltroGames::Marketing::MarketingManager::Ads(); }
bool Completed() { return Platform::SettingsStore::GetInt("IsTutorialCompleted", 0) == 1; }

Vector2 ScreenPointOf(Platform::SceneObject& object) {
    Vector2 point;
    Platform::RectTransform::Of(object).GetScreenPoint(point);
    return point;
}
Vector2 PieceOn(int cell) { return ScreenPointOf(Cell(cell)->ActiveDraggableObject->Object()); }
Vector2 SocketOnScreen(const SlotControllerBase& socket) {
    const Vector3 p = Platform::Camera::Main()->WorldToScreenPoint(socket.GetTransform().Position());
    return {p.x, p.y};
}
bool Drag(Vector2 from, Vector2 to) {
    Platform::ScriptedInput drag;
    drag.Press(from).Wait(2).DragTo(to, 14).Wait(1).Release().Wait(2);
    return GameSession::Play(drag);
}
float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }

// Remote values are applied once per process: ctest runs every test case in a process of its own.

// Every freeze of the tutorial, on (true) or off (false), as the player meets it.
void ExpectFrozen(bool frozen, const char* when) {
    SCOPED_TRACE(when);
    TutorialControlllerPanel* tutorial = Tutorial();
    ASSERT_NE(tutorial, nullptr);
    if (Level* map = GameSession::CurrentMap()) {
        EXPECT_EQ(map->AreFaucetsPaused(), frozen) << "spouts";
    }
    EXPECT_EQ(Board()->IsAddButtonsEnabled, !frozen) << "add buttons";
    for (const auto* fader : {&tutorial->storageButtonFader, &tutorial->nextMapMoneyButtonFader,
                              &tutorial->randomAddNumberButtonFader}) {
        ASSERT_NE(fader->Get(), nullptr);
        EXPECT_EQ((*fader)->Alpha, frozen ? 0.f : 1.f);
        EXPECT_EQ((*fader)->Interactable, !frozen);
    }
    EXPECT_EQ(Ads()->IsRewardedAdsSuspended(), frozen) << "rewarded advertisements";
    EXPECT_EQ(Gameplay()->dragInputPanel->DisableDragToSlot, tutorial->CurrentState == State::Merge);
}

class FirstPlayTutorial : public testing::Test {
protected:
    void TearDown() override { _session.Stop(); }

    // A fresh store whose mystery box comes every 5 s once allowed.
    void StartFresh(const std::string& name) {
        ASSERT_TRUE(_session.Start(name, {}, {}, R"({"MysteryBoxSpawnCycleDuration": 5})"));
        ASSERT_TRUE(GameSession::RunUntil([] { return Tutorial() != nullptr && Tutorial()->CurrentState == State::Merge; },
                                          15.0))
            << "the merge hint on a new player's first map";
    }

    GameSession _session;
};

TEST_F(FirstPlayTutorial, FreezesTheMapUntilTheMergedPieceIsPlaced) {
    StartFresh("tutorial_flow");
    TutorialControlllerPanel* tutorial = Tutorial();
    ExpectFrozen(true, "merge");
    EXPECT_TRUE(tutorial->mergeTutorialContainer->ActiveInHierarchy());
    EXPECT_FALSE(tutorial->placementTutorialContainer->ActiveInHierarchy());
    EXPECT_FALSE(Completed());
    // The hand from the first piece to the second.
    EXPECT_LT(Distance(tutorial->mergeDragDropWidget->GetTransform().Position(), Cell(0)->GetTransform().Position()), 0.5f);
    EXPECT_LT(Distance(tutorial->mergeDropTarget->GetTransform().Position(), Cell(1)->GetTransform().Position()), 0.5f);
    // Nothing runs meanwhile: no ball, no mystery box past its 5 s cycle.
    ASSERT_FALSE(GameSession::RunUntil([] { return BallCount() > 0; }, 8.0)) << "no ball while the spouts are stopped";
    EXPECT_EQ(GameSession::Services()->mysteryBoxGenerator->Box(), nullptr) << "no mystery box during the tutorial";

    // A piece dropped on a socket goes back in Merge; moved to an empty cell it keeps two
    // pieces, and the hand follows one frame later.
    SlotControllerBase* free = nullptr;
    for (SlotControllerBase* s : Sockets()->slotControllers)
        if (s->GetSlotState() == SlotState::Acquired && !s->ActiveBumperController) free = s;
    ASSERT_NE(free, nullptr);
    ASSERT_TRUE(Drag(PieceOn(0), SocketOnScreen(*free)));
    EXPECT_EQ(Cells()->GetActiveBoardSlotCount(), 2);
    EXPECT_EQ(free->ActiveBumperController.Get(), nullptr) << "no bumper from a drop in Merge";
    EXPECT_EQ(tutorial->CurrentState, State::Merge);
    ASSERT_NE(Cell(0)->ActiveDraggableObject.Get(), nullptr) << "the piece went back to its cell";
    ASSERT_TRUE(Drag(PieceOn(0), ScreenPointOf(Cell(5)->Object())));
    ASSERT_NE(Cell(5)->ActiveDraggableObject.Get(), nullptr) << "moved to an empty cell";
    EXPECT_EQ(tutorial->CurrentState, State::Merge);
    EXPECT_LT(Distance(tutorial->mergeDragDropWidget->GetTransform().Position(), Cell(1)->GetTransform().Position()), 0.5f);
    EXPECT_LT(Distance(tutorial->mergeDropTarget->GetTransform().Position(), Cell(5)->GetTransform().Position()), 0.5f);

    // The merge: Place, the hand from the merged piece to the socket below the spout.
    ASSERT_TRUE(Drag(PieceOn(1), PieceOn(5)));
    ASSERT_EQ(Cells()->GetActiveBoardSlotCount(), 1);
    ASSERT_TRUE(GameSession::RunUntil([&] { return tutorial->CurrentState == State::Place; }, 0.1));
    ExpectFrozen(true, "place");
    EXPECT_FALSE(tutorial->mergeTutorialContainer->ActiveInHierarchy());
    EXPECT_TRUE(tutorial->placementTutorialContainer->ActiveInHierarchy());
    SlotControllerBase* target = TutorialControlllerPanel::FindPlacementSocket(*Sockets(), *Cell(5), GameSession::CurrentMap());
    ASSERT_NE(target, nullptr);
    const Vector2 shown = ScreenPointOf(*tutorial->placementDropTarget);
    const Vector2 socket = SocketOnScreen(*target);
    EXPECT_NEAR(shown.x, socket.x, 5.f);
    EXPECT_NEAR(shown.y, socket.y, 5.f);
    EXPECT_LT(Distance(tutorial->placementDragDropWidget->GetTransform().Position(), Cell(5)->GetTransform().Position()),
              0.5f);
    // Within one pass of the gesture the hand reaches the socket (it is not restarted meanwhile).
    Platform::Transform& hand = tutorial->placementDragDropWidget->handImage->GetTransform();
    const Vector3 targetPoint = tutorial->placementDropTarget->GetTransform().Position();
    EXPECT_TRUE(GameSession::RunUntil([&] { return Distance(hand.Position(), targetPoint) < 1.f; },
                                      tutorial->placementDragDropWidget->CycleDuration()))
        << "the hand moves onto the socket";

    // The placement: done for good, everything runs again.
    ASSERT_TRUE(Drag(PieceOn(5), socket));
    ASSERT_NE(target->ActiveBumperController.Get(), nullptr);
    ASSERT_TRUE(GameSession::RunUntil([&] { return tutorial->CurrentState == State::None; }, 0.1));
    EXPECT_TRUE(Completed());
    ExpectFrozen(false, "after");
    EXPECT_FALSE(tutorial->placementTutorialContainer->ActiveInHierarchy());
    EXPECT_TRUE(GameSession::RunUntil([] { return BallCount() > 0; }, 5.0)) << "the spouts run";
    EXPECT_TRUE(GameSession::RunUntil([] { return GameSession::Services()->mysteryBoxGenerator->Box() != nullptr; }, 10.0))
        << "the mystery box comes after the tutorial";
}

TEST_F(FirstPlayTutorial, LeavingTheMapUndoesEveryFreezeAndTheNextShowStartsOver) {
    StartFresh("tutorial_leave");
    Gameplay()->HidePanel();
    TutorialControlllerPanel* tutorial = Tutorial();
    EXPECT_EQ(tutorial->CurrentState, State::None);
    ExpectFrozen(false, "left");
    EXPECT_FALSE(tutorial->mergeTutorialContainer->ActiveInHierarchy());
    EXPECT_FALSE(Completed()) << "left, not completed";
    // A board change after leaving sets nothing off.
    Cells()->SaveNumberData();
    GameSession::RunUntil([] { return false; }, 0.1);
    EXPECT_EQ(tutorial->CurrentState, State::None);

    Gameplay()->ShowPanel();
    EXPECT_TRUE(GameSession::RunUntil([&] { return tutorial->CurrentState == State::Merge; }, 0.5)) << "shown again";
    ExpectFrozen(true, "shown again");
}

// Older saves with "IsTutorialCompleted" 0 and any board: the tutorial only runs where there
// is a move, and otherwise completes at once without freezing anything.
struct OldSave {
    const char* Name;
    const char* Board;
    const char* Sockets; // bumpers standing in sockets ("" none)
    State Expected;
};

// Map 1's owned sockets (0, 2, 4, 7, 9 and 10 to 14) all hold bumpers of another operation;
// in the second text the one in socket 4 is the board's piece again, so the piece can merge there.
constexpr const char* EveryOwnedSocketTaken = "110#%3?0_%4?2_%5?4_%6?7_%7?9_%8?10_%9?11_%10?12_%11?13_%12?14";
constexpr const char* OneOwnedSocketMerges = "110#%3?0_%4?2_+2?4_%6?7_%7?9_%8?10_%9?11_%10?12_%11?13_%12?14";

class FirstPlayTutorialOnOldSaves : public testing::TestWithParam<OldSave> {
protected:
    void TearDown() override { _session.Stop(); }
    GameSession _session;
};

TEST_P(FirstPlayTutorialOnOldSaves, RunsOnlyWithAMove) {
    const OldSave& save = GetParam();
    std::vector<std::pair<std::string, std::string>> texts{{"LastSavedMathOperatorOnBoardData", save.Board}};
    if (*save.Sockets != '\0') texts.emplace_back("LastSavedInGameOperatorData", save.Sockets);
    ASSERT_TRUE(_session.Start(std::string("tutorial_old_") + save.Name, {{"IsTutorialCompleted", 0}}, texts));
    ASSERT_TRUE(GameSession::RunUntil(
        [] { return Tutorial() != nullptr && Tutorial()->IsInitialized && Gameplay()->IsDelayedInitializationDone(); }, 15.0));
    GameSession::RunUntil([] { return false; }, 0.2);
    EXPECT_EQ(Tutorial()->CurrentState, save.Expected);
    EXPECT_EQ(Completed(), save.Expected == State::None);
    ExpectFrozen(save.Expected != State::None, save.Name);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, FirstPlayTutorialOnOldSaves,
    testing::Values(OldSave{"TwoUnequal", "110#+0_+1", "", State::None}, OldSave{"Three", "110#+0_+0_+0", "", State::None},
                    OldSave{"Empty", "110#", "", State::None}, OldSave{"One", "110#+2", "", State::Place},
                    OldSave{"OneWithEveryOwnedSocketTaken", "110#+2", EveryOwnedSocketTaken, State::None},
                    OldSave{"OneMergingWithASocket", "110#+2", OneOwnedSocketMerges, State::Place}),
    [](const testing::TestParamInfo<OldSave>& info) { return std::string(info.param.Name); });

} // namespace
