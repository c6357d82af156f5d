// The wheel stage's HUD and step tutorial in a headless game through the real screens and the
// pointer, from a fresh store: after the first-play tutorial the board's wheel button takes the
// camera to the stage, and the step tutorial's hands are followed with taps and drags: a free
// wheel, its drag onto grid cell (0, 0), taps on the stage, a second free wheel, the merge.
// Neither free wheel is a purchase; the merged level-2 wheel is saved when the tutorial ends.
// Then a paid add-wheel on the first map costs 50 and counts, and the back button returns to
// the main stage, whose next ball starts at 3 (1 + the level-2 wheel's 2).
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "core/game/GameManager.h"
#include "core/game/GameState.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/GameplayStage.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/LoadingPanel.h"
#include "core/ui/panels/UIManager.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "playfield/boardpanel/BoardPanel.h"
#include "stages/wheel/WheelBoardSlotManager.h"
#include "stages/wheel/WheelItem.h"
#include "stages/wheel/WheelSlotManager.h"
#include "stages/wheel/WheelSystemInputHandler.h"
#include "stages/wheel/WheelSystemManager.h"
#include "stages/wheel/ui/AddWheelButton.h"
#include "stages/wheel/ui/WheelSystemUIPanel.h"
#include "stages/wheel/ui/WheelTutorialControllerPanel.h"
#include "tests/e2e/GameSession.h"

namespace {

using Kaltro::Tallix::WheelSystem::WheelSystemManager;
using Kaltro::Tallix::WheelSystem::WheelTutorialControllerPanel;
using Platform::SettingsStore;
using Step = WheelTutorialControllerPanel::TutorialState;

// The manager owns the wallet and this hands out a borrowed pointer, so it is null before the
// manager exists and must not outlive it.
PlayerWallet* Money() { return GameManager::Instance != nullptr ? GameManager::Instance->PlayerWallet.get() : nullptr; }
WheelTutorialControllerPanel* WheelTutorial() { return Platform::Scene::FindComponent<WheelTutorialControllerPanel>(true); }
WheelSystemUIPanel* Hud() { return Platform::Scene::FindComponent<WheelSystemUIPanel>(true); }

// Projects through the main camera as it stands at the moment of the call. A point taken while the
// camera is still travelling would be stale by the time it is pressed, so callers first wait for
// the camera to arrive.
Platform::Vector2 ScreenPointOf(const Platform::Vector3& world) {
    const Platform::Vector3 p = Platform::Camera::Main()->WorldToScreenPoint(world);
    return {p.x, p.y};
}
// The button shown and taking taps (its own flag and every group above it).
bool Tappable(const Platform::Button* button) {
    return button != nullptr && button->Object().ActiveInHierarchy() && button->IsInteractable();
}
// Checks only that the button is shown, not that it accepts taps. True therefore means the pointer
// script was played, not that the button reacted, and callers check the effect themselves.
bool Tap(const Platform::Button* button) {
    if (button == nullptr || !button->Object().ActiveInHierarchy()) return false;
    // A finger taps a button's middle: its pivot can be a corner (the back button's is), which a
    // pressed button's shrink leaves outside it.
    const Platform::Vector2 point = GameSession::MiddleOnScreen(button->Object());
    Platform::ScriptedInput tap;
    // The pointer rests on the point before it presses, and the last wait lets the game handle the
    // click, because callers read the new state straight after this returns.
    tap.MoveTo(point).Wait(2).Tap(point).Wait(3);
    return GameSession::Play(tap);
}
// A drag with the pointer from the first filled board slot onto grid cell (0, 0).
bool DragBoardWheelOntoFirstCell(WheelSystemManager& wheels) {
    auto* board = wheels.wheelBoardSlotManager.Get();
    auto* grid = wheels.wheelSlotManager.Get();
    const Kaltro::Tallix::WheelSystem::WheelBoardSlotController* from = nullptr;
    // Takes the first filled slot in list order and skips null entries. In the tutorial the board
    // holds one wheel at a time, so this is the wheel just added.
    for (const auto& slot : board->boardSlotControllers)
        if (slot.Get() != nullptr && slot->IsFull()) {
            from = slot.Get();
            break;
        }
    // With no wheel on the board nothing is played, and the caller's assertion stops the test here
    // instead of at a later step.
    if (from == nullptr) return false;
    Platform::ScriptedInput drag;
    // Both screen points are worked out while the script is being built, before any of it plays,
    // so the camera must stay still for the whole drag.
    drag.Press(ScreenPointOf(from->GetTransform().Position()))
        .Wait(2)
        .DragTo(ScreenPointOf(grid->GetWheelSlotControllerByIndex(0, 0)->GetTransform().Position()), 20)
        .Wait(2)
        .Release()
        .Wait(3);
    return GameSession::Play(drag);
}
// Gives the enumerator's number as text, so failure messages show a step as a number.
std::string StepName(Step step) { return std::to_string(static_cast<int>(step)); }

class WheelHudPlay : public testing::Test {
protected:
    void SetUp() override {
        // Both store maps are empty, which leaves the first-play tutorial and the wheel tutorial
        // still to be done. A fatal failure here makes the test framework skip the test body,
        // while TearDown still runs.
        ASSERT_TRUE(_session.Start("wheel_hud_play", {}, {}, R"({"WheelSystemEnabled": true, "EnableInterstitialBreak": false})"));
    }
    void TearDown() override { _session.Stop(); }
    GameSession _session;
};

// One long session in which each stage builds on the state the previous one left. ASSERT guards
// what later steps need, such as the tutorial step reached, and EXPECT covers side results that
// can fail without stopping the run.
TEST_F(WheelHudPlay, AFirstTimePlayerFollowsTheWheelTutorialBuysAWheelAndGoesBack) {
    ASSERT_TRUE(GameSession::PlayFirstPlayTutorial());
    // The button can already be active under the loading panel, so the wait also requires that
    // panel to be gone before the tap. The streamed text is built only on failure and tells a
    // missing button from a hidden or a locked one.
    ASSERT_TRUE(GameSession::RunUntil(
        [] {
            return GameManager::Instance->CurrentGameState == GameState::Gameplay && GameSession::Board() != nullptr &&
                   GameSession::Board()->wheelSystemButton.Get() != nullptr &&
                   Tappable(GameSession::Board()->wheelSystemButton.Get()) && UIManager::Instance->loadingPanel &&
                   !UIManager::Instance->loadingPanel->IsShown();
        },
        30.0))
        << "the board's wheel button after the first-play tutorial: state "
        << static_cast<int>(GameManager::Instance->CurrentGameState) << ", button "
        << (GameSession::Board() != nullptr && GameSession::Board()->wheelSystemButton.Get() != nullptr
                ? (GameSession::Board()->wheelSystemButton->Object().ActiveInHierarchy() ? "shown" : "hidden")
                : "none")
        << (GameSession::Board() != nullptr && Tappable(GameSession::Board()->wheelSystemButton.Get())
                ? ", tappable"
                : ", not tappable");
    // These pointers are kept for the rest of the test, through the move to the wheel stage and
    // back.
    WheelSystemManager* wheels = GameSession::Wheels();
    ASSERT_NE(wheels, nullptr);
    ASSERT_TRUE(wheels->IsWheelSystemEnabled());
    WheelTutorialControllerPanel* tutorial = WheelTutorial();
    WheelSystemUIPanel* hud = Hud();
    ASSERT_NE(tutorial, nullptr) << "the step tutorial is part of the gameplay screen";
    ASSERT_NE(hud, nullptr);
    // The tutorial must be idle until the stage is entered. The default of 0 lets a missing key
    // pass as not completed.
    EXPECT_EQ(tutorial->CurrentTutorialState, Step::None);
    EXPECT_EQ(SettingsStore::GetInt("IsWheelTutorialCompleted", 0), 0);

    // Into the stage: the tutorial starts with its first step and the HUD's other controls locked.
    ASSERT_TRUE(Tap(GameSession::Board()->wheelSystemButton.Get()));
    const float stageHeight = wheels->cameraPoint->GetTransform().Position().y;
    ASSERT_TRUE(GameSession::RunUntil(
        [&] {
            // The stage value alone is not enough: the camera must also be within 0.01 of its
            // target height, since the drags and stage taps below are aimed through it.
            return GameSession::Controller()->CurrentStage == GameplayStage::Wheel &&
                   std::fabs(Platform::Camera::Main()->GetTransform().Position().y - stageHeight) < 0.01f;
        },
        3.0));
    ASSERT_TRUE(GameSession::RunUntil([&] { return tutorial->CurrentTutorialState == Step::Add_First; }, 1.0))
        << "step " << StepName(tutorial->CurrentTutorialState);
    EXPECT_TRUE(tutorial->addNumberTutorialContainer->ActiveSelf()) << "the hand over the add-wheel button";
    EXPECT_TRUE(hud->IsWheelTutorialActive);
    AddWheelButton* add = hud->addWheelButton.Get();
    ASSERT_NE(add, nullptr);
    // The flag and the price are checked as a pair here and again after the tutorial, when the
    // flag is down and the price is 50.
    EXPECT_TRUE(add->IsPriceFree);
    EXPECT_EQ(add->Price, 0);
    EXPECT_FALSE(Tappable(hud->backToGameButton.Get())) << "no way back while the tutorial runs";
    auto* grid = wheels->wheelSlotManager.Get();
    auto* board = wheels->wheelBoardSlotManager.Get();
    // Both flags must be up during the steps and down again at the end, when the stored text is
    // expected to hold the merged wheel.
    EXPECT_TRUE(grid->IsSaveDisabled);
    EXPECT_TRUE(board->IsSaveDisabled);
    // Samples two cells: the neighbour refuses drops, while (0, 0), the target of both drags,
    // stays open.
    EXPECT_TRUE(grid->GetWheelSlotControllerByIndex(1, 0)->IsDropOverDisabled);
    EXPECT_FALSE(grid->GetWheelSlotControllerByIndex(0, 0)->IsDropOverDisabled);

    // 1. The free wheel (level 1: no perk draw while the tutorial runs).
    ASSERT_TRUE(Tap(add->addWheelButton.Get()));
    // Read once without polling, so the step has to advance within the short wait at the end of
    // the tap.
    ASSERT_EQ(tutorial->CurrentTutorialState, Step::Placement) << "step " << StepName(tutorial->CurrentTutorialState);
    EXPECT_EQ(board->GetHighestWheelItemLevel(), 1);
    EXPECT_TRUE(tutorial->placementTutorialContainer->ActiveSelf());
    EXPECT_FALSE(tutorial->addNumberTutorialContainer->ActiveSelf());
    EXPECT_FALSE(Tappable(add->addWheelButton.Get())) << "one wheel at a time";

    // 2. Its drag onto (0, 0).
    ASSERT_TRUE(DragBoardWheelOntoFirstCell(*wheels));
    ASSERT_EQ(tutorial->CurrentTutorialState, Step::Accelerate) << "step " << StepName(tutorial->CurrentTutorialState);
    // A filled cell together with the empty board below shows that the wheel was moved, not
    // copied.
    ASSERT_NE(grid->GetWheelSlotControllerByIndex(0, 0)->ActiveWheelItem.Get(), nullptr);
    EXPECT_TRUE(board->IsEveryBoardSlotEmpty());
    // The second wheel is later dropped on this same cell, so the first one has to remain there
    // for the merge.
    EXPECT_TRUE(grid->GetWheelSlotControllerByIndex(0, 0)->IsDragDisabled) << "the first wheel stays";

    // 3. Taps on the stage (beside the grid, over no slot) until the step moves on.
    const Platform::Vector3 beside = grid->GetWheelSlotControllerByIndex(grid->xCount - 1, 2)->GetTransform().Position() +
                                     Platform::Vector3(6.f, 0.f, 0.f);
    const int taps = tutorial->acceptedClickAmount;
    // With an amount of 0 the loop below would not run and would prove nothing.
    ASSERT_GT(taps, 0);
    auto* input = wheels->wheelInputHandler.Get();
    // The counter runs for the whole session, so the taps made here are measured as a difference.
    const int before = input->TotalTapCountInSession;
    for (int i = 0; i < taps; ++i) {
        // Checked before each tap, so the step may change only on the last one. With an amount of
        // 3 it must still hold after 0, 1 and 2 taps, and the third moves it to Add_Second.
        EXPECT_EQ(tutorial->CurrentTutorialState, Step::Accelerate) << "after " << i << " taps";
        Platform::ScriptedInput tap;
        tap.Tap(ScreenPointOf(beside)).Wait(2);
        ASSERT_TRUE(GameSession::Play(tap));
    }
    EXPECT_EQ(input->TotalTapCountInSession - before, taps) << "every tap counted";
    ASSERT_EQ(tutorial->CurrentTutorialState, Step::Add_Second) << "step " << StepName(tutorial->CurrentTutorialState);
    EXPECT_TRUE(Tappable(add->addWheelButton.Get()));

    // 4. The second free wheel, 5. merged onto the first.
    ASSERT_TRUE(Tap(add->addWheelButton.Get()));
    ASSERT_EQ(tutorial->CurrentTutorialState, Step::Merge) << "step " << StepName(tutorial->CurrentTutorialState);
    // Level 1 again, equal to the wheel in the grid, which is what lets the two merge into level
    // 2.
    EXPECT_EQ(board->GetHighestWheelItemLevel(), 1);
    EXPECT_TRUE(tutorial->mergeTutorialContainer->ActiveSelf());
    // The first drag emptied the board, so the same helper now picks up the second wheel.
    ASSERT_TRUE(DragBoardWheelOntoFirstCell(*wheels));
    ASSERT_TRUE(tutorial->HasEnded()) << "step " << StepName(tutorial->CurrentTutorialState);
    // The condition is never true, so this simply runs the game for the full 0.1 and its result is
    // ignored. The checks below depend on what the handler does in that time.
    GameSession::RunUntil([] { return false; }, 0.1); // the panel's completion handler

    EXPECT_EQ(SettingsStore::GetInt("IsWheelTutorialCompleted", 0), 1);
    // The 2 is the merged wheel's level and 0*0 is its cell.
    EXPECT_EQ(SettingsStore::GetString("WheelSlotSaveData", ""), "110#2?0*0");
    EXPECT_EQ(SettingsStore::GetInt("AddWheelButtonLevelData", 0), 0) << "the free wheels were no purchase";
    EXPECT_FALSE(hud->IsWheelTutorialActive);
    EXPECT_FALSE(add->IsPriceFree);
    EXPECT_FALSE(grid->IsSaveDisabled);
    EXPECT_FALSE(board->IsSaveDisabled);
    EXPECT_FALSE(grid->GetWheelSlotControllerByIndex(1, 0)->IsDropOverDisabled);
    EXPECT_FALSE(tutorial->mergeTutorialContainer->ActiveSelf());
    // This snapshot has to be taken before the paid purchase, which does report a transaction with
    // this source.
    std::vector<std::string> lines = _session.AnalyticsLines();
    EXPECT_FALSE(GameSession::HasLine(lines, {"\"transaction\"", "\"source\":\"AddWheelButton\""}));

    // A paid wheel on the first map: 50, counted.
    EXPECT_EQ(add->Price, 50);
    PlayerWallet* money = Money();
    ASSERT_NE(money, nullptr);
    // The money comes from normal play, hence the long limit. Both conditions must hold in the
    // same pass: with 49 in the wallet the wait goes on even if the button is already tappable.
    ASSERT_TRUE(GameSession::RunUntil([&] { return money->CurrencyAmount() >= add->Price && Tappable(add->addWheelButton.Get()); },
                                      240.0))
        << "the grinders never paid " << add->Price << " (" << money->CurrencyAmount() << ")";
    ASSERT_TRUE(Tap(add->addWheelButton.Get()));
    EXPECT_EQ(SettingsStore::GetInt("AddWheelButtonLevelData", 0), 1);
    EXPECT_FALSE(board->IsEveryBoardSlotEmpty()) << "the paid wheel is on the board";
    // The price has already moved on by now, so the report checked at the end is matched against
    // the 50 that was paid.
    EXPECT_GT(add->Price, 50) << "the next one costs more";
    EXPECT_EQ(SettingsStore::GetInt("IsWheelTutorialCompleted", 0), 1);

    // Back to the main stage.
    ASSERT_TRUE(Tappable(hud->backToGameButton.Get()));
    ASSERT_TRUE(Tap(hud->backToGameButton.Get()));
    ASSERT_TRUE(GameSession::RunUntil([] { return GameSession::Controller()->CurrentStage == GameplayStage::Numbo; }, 3.0))
        << [&] {
               // This lambda runs only when the wait has failed. It puts the pointer back over the
               // button and reports which UI object is hit there, to show what may be covering it.
               Platform::Vector2 p;
               Platform::RectTransform::Of(hud->backToGameButton->Object()).GetScreenPoint(p);
               Platform::ScriptedInput move;
               move.MoveTo(p).Wait(2);
               GameSession::Play(move);
               Platform::SceneObject* hit = nullptr;
               const bool over = GameManager::IsPointerOverUIObject(hit);
               std::string path;
               // Climbs from the hit object to the root and puts each parent in front, so a hit B
               // inside A reads A/B/.
               for (Platform::SceneObject* o = hit; o != nullptr; o = o->Parent()) path = o->Name() + "/" + path;
               std::string tail;
               const std::vector<std::string> all = _session.AnalyticsLines();
               // Keeps the last six reports. The size is compared first because the subtraction is
               // unsigned: 10 lines start at index 4, while 4 lines start at 0 instead of wrapping
               // round.
               for (size_t i = all.size() > 6 ? all.size() - 6 : 0; i < all.size(); ++i) tail += all[i] + "\n";
               return tail + "stage " + std::to_string(static_cast<int>(GameSession::Controller()->CurrentStage)) + ", over " +
                      std::to_string(over) + " " + path;
           }();
    // The paid wheel is still on the board, not in the grid, and adds nothing to the sum.
    EXPECT_EQ(GameSession::Controller()->CalculateStartNumber(), 3) << "1 + the level-2 wheel's 2";

    // Waits for the report of the last button tapped and refreshes the lines on every pass, so the
    // checks below read the same snapshot that contained it.
    ASSERT_TRUE(GameSession::RunUntil(
        [&] {
            lines = _session.AnalyticsLines();
            return GameSession::HasLine(lines, {"button_tapped", "ReturnToNumboFromWheelButton"});
        },
        5.0));
    // The comma after -50 is part of the match, so an amount such as -500 does not pass.
    EXPECT_TRUE(GameSession::HasLine(
        lines, {"\"transaction\"", "\"money\"", "\"source\":\"AddWheelButton\"", "\"amount\":-50,"}));
    EXPECT_TRUE(GameSession::HasLine(lines, {"button_tapped", "AddWheel_Standard"}));
    // HasKey proves the values were really written, which a read with a default cannot show by
    // itself.
    EXPECT_TRUE(SettingsStore::HasKey("IsWheelTutorialCompleted"));
    EXPECT_TRUE(SettingsStore::HasKey("AddWheelButtonLevelData"));
}

} // namespace
