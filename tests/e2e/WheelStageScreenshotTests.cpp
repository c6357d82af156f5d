// The wheel stage in the game's 540 x 960 window, entered through the board's wheel button:
// a first visit shows the step tutorial's hand over the free add-wheel button; a returning
// player's stage shows its grid with the HUD (back button, add-wheel button with its price,
// the random offer, the speed card) below and beside it, none of it over a grid cell, and
// every control inside the window. Both pictures are written for a look. Needs a display:
// run under xvfb-run -a -s "-screen 0 1280x1024x24".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/game/GameManager.h"
#include "core/game/GameState.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/GameplayStage.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "core/ui/kit/TutorialTapWidget.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/LoadingPanel.h"
#include "core/ui/panels/UIManager.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/math/Rect.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "playfield/boardpanel/BoardPanel.h"
#include "stages/wheel/WheelSlotManager.h"
#include "stages/wheel/WheelSystemManager.h"
#include "stages/wheel/ui/AddWheelButton.h"
#include "stages/wheel/ui/AddWheelRewardedButton.h"
#include "stages/wheel/ui/WheelSystemUIPanel.h"
#include "stages/wheel/ui/WheelTutorialControllerPanel.h"
#include "tests/e2e/GameSession.h"
#include "tests/support/ScreenshotTest.h"

namespace {

using Kaltro::Tallix::WheelSystem::WheelSystemManager;
using Kaltro::Tallix::WheelSystem::WheelTutorialControllerPanel;

// Looked up anew on every call and never cached, because the game manager only exists while a
// session runs. The result is null before that, and the stage wait below dereferences it only
// after the loading wait has seen the manager.
GameplayController* Controller() {
    return GameManager::Instance != nullptr ? GameManager::Instance->gameplayController.Get() : nullptr;
}
// Both links are checked since this is polled while the game is still loading; null simply means
// the board is not there yet, so the wait goes on.
BoardPanel* Board() {
    GameplayPanel* panel = UIManager::Instance != nullptr ? UIManager::Instance->gameplayPanel.Get() : nullptr;
    return panel != nullptr ? panel->boardPanel.Get() : nullptr;
}
WheelSystemManager* Wheels() {
    SceneGameplayServices* services = GameSession::Services();
    return services != nullptr ? services->wheelSystemManager : nullptr;
}
// The comparisons are strict, so rectangles that merely share an edge do not overlap: with x 0,
// width 10 against x 10, the test 10 < 10 fails. A control may therefore touch a grid cell.
bool Overlap(const Platform::Rect& a, const Platform::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
// An empty rectangle is rejected, so a collapsed control cannot pass. Half a unit of slack on each
// side absorbs rounding: in a window 540 wide, a right edge at 540.4 passes and one at 541 does
// not.
bool InsideWindow(const Platform::Rect& r) {
    return r.width > 0.f && r.height > 0.f && r.x >= -0.5f && r.y >= -0.5f &&
           r.x + r.width <= ScreenshotWindow::Width + 0.5f && r.y + r.height <= ScreenshotWindow::Height + 0.5f;
}
// A grid cell's square on the screen (its centre +- half a cell, projected).
Platform::Rect CellOnScreen(const Kaltro::Tallix::WheelSystem::WheelSlotManager& grid, int x, int y) {
    const Platform::Vector3 c = grid.CalculateCellWorldPosition(x, y);
    const Platform::Vector3 half(grid.xCellSize * 0.5f, grid.yCellSize * 0.5f, 0.f);
    const Platform::Camera* camera = Platform::Camera::Main();
    const Platform::Vector3 a = camera->WorldToScreenPoint(c - half);
    const Platform::Vector3 b = camera->WorldToScreenPoint(c + half);
    // The projection may swap which corner is left or lower, so the minimum and the absolute
    // difference give a positive size either way: corners at x 120 and 80 become x 80, width 40.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

class WheelStageScreenshot : public ScreenshotTest {
protected:
    // Skipping here keeps the test body from running, but TearDown still follows, so Stop is also
    // reached with a session that was never started.
    void SetUp() override {
        if (!ScreenshotImage::HasDisplay()) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    }
    void TearDown() override { _session.Stop(); }

    // The game in its window on the stored values, taken into the wheel stage with the pointer.
    void EnterTheStage(const char* name, const std::vector<std::pair<std::string, int>>& ints,
                       const std::vector<std::pair<std::string, std::string>>& texts) {
        _session.SetWindowed(true);
        // The ASSERT macros return from the enclosing function without a value, so this helper has
        // to stay void.
        ASSERT_TRUE(_session.Start(name, ints, texts, R"({"WheelSystemEnabled": true, "EnableInterstitialBreak": false})"));
        ASSERT_TRUE(GameSession::RunUntil(
            [] {
                // The null checks come before the dereferences and rely on short-circuit
                // evaluation. The button must be active and the loading panel hidden before the
                // tap is aimed.
                return GameManager::Instance != nullptr &&
                       GameManager::Instance->CurrentGameState == GameState::Gameplay && Board() != nullptr &&
                       Board()->wheelSystemButton.Get() != nullptr &&
                       Board()->wheelSystemButton->Object().ActiveInHierarchy() && UIManager::Instance->loadingPanel &&
                       !UIManager::Instance->loadingPanel->IsShown();
            },
            30.0));
        // The condition never holds, so this runs for the whole second, and its result is not
        // checked.
        GameSession::RunUntil([] { return false; }, 1.0); // the screen settled
        Platform::Vector2 point;
        // Read after the settling second, so the tap goes to where the button has come to rest.
        Platform::RectTransform::Of(Board()->wheelSystemButton->Object()).GetScreenPoint(point);
        Platform::ScriptedInput tap;
        tap.Tap(point).Wait(3);
        ASSERT_TRUE(GameSession::Play(tap));
        WheelSystemManager* wheels = Wheels();
        ASSERT_NE(wheels, nullptr);
        // The stage's camera point gives the height the camera has to reach; the wait below
        // measures against it.
        const float stageHeight = wheels->cameraPoint->GetTransform().Position().y;
        ASSERT_TRUE(GameSession::RunUntil(
            [&] {
                // The stage value alone does not show that the camera has arrived, and the
                // pictures and projected grid cells depend on its position. A height within 0.01
                // of the point counts as arrived.
                return Controller()->CurrentStage == GameplayStage::Wheel &&
                       std::fabs(Platform::Camera::Main()->GetTransform().Position().y - stageHeight) < 0.01f;
            },
            3.0))
            << "stage " << static_cast<int>(Controller()->CurrentStage) << ", camera height "
            << Platform::Camera::Main()->GetTransform().Position().y << ", point " << stageHeight << ", tap at "
            << point.x << ", " << point.y;
        GameSession::RunUntil([] { return false; }, 1.0); // the HUD faded in, the hands moving
    }

    GameSession _session;
};

TEST_F(WheelStageScreenshot, AFirstVisitShowsTheHandOverTheFreeAddWheelButton) {
    // Capturing begins before the session starts, so errors logged during loading and stage entry
    // count in the final check too.
    Platform::LogCapture log;
    // Only IsTutorialCompleted is stored; leaving out IsWheelTutorialCompleted, which the other
    // test sets, is what makes this a first visit.
    EnterTheStage("wheel_tutorial_screenshot", {{"IsTutorialCompleted", 1}}, {});
    auto* tutorial = Platform::Scene::FindComponent<WheelTutorialControllerPanel>(true);
    auto* hud = Platform::Scene::FindComponent<WheelSystemUIPanel>(true);
    ASSERT_NE(tutorial, nullptr);
    ASSERT_NE(hud, nullptr);
    ASSERT_EQ(tutorial->CurrentTutorialState, WheelTutorialControllerPanel::TutorialState::Add_First);
    const ScreenshotImage image = Capture("wheel_tutorial.png", "wheel tutorial");

    // The hand stands over the add-wheel button, which shows its free price.
    const Platform::Rect add = Platform::RectTransform::Of(hud->addWheelButton->Object()).ScreenRect();
    const Platform::Rect hand =
        Platform::RectTransform::Of(tutorial->addNumberTapWidget->HandImage->Object()).ScreenRect();
    ASSERT_TRUE(InsideWindow(add));
    // Only the centre has to lie on the button, so the hand's picture may reach past its edge. A
    // hand at x 200, width 60 is tested at 230.
    const Platform::Vector2 handCentre{hand.x + hand.width * 0.5f, hand.y + hand.height * 0.5f};
    EXPECT_TRUE(add.Contains(handCentre)) << "hand at " << handCentre.x << ", " << handCentre.y;
    // A rectangle exists even for an image that never got drawn, so near-white pixels in the
    // captured picture are counted as well.
    EXPECT_GT(Count(image, BoxOf(tutorial->addNumberTapWidget->HandImage->Object()), Platform::Color(0.95f, 0.95f, 0.95f), 40),
              50)
        << "the white hand is drawn";
    // The wallet builds the expected text itself, so the check follows its price format instead of
    // a fixed string.
    EXPECT_EQ(hud->addWheelButton->addWheelPriceLabel->GetText(),
              GameManager::Instance->PlayerWallet->CreateTextWithIcon(0, PlayerWallet::IconPlacement::After));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(WheelStageScreenshot, TheHudLeavesTheGridFreeAndStaysInTheWindow) {
    Platform::LogCapture log;
    EnterTheStage("wheel_stage_screenshot", {{"IsTutorialCompleted", 1}, {"IsWheelTutorialCompleted", 1}},
                  {{"WheelSlotSaveData", "110#3?0*0_2?1*0_1?0*1"}, {"WheelBoardSlotSaveData", "110#1_2"}});
    auto* hud = Platform::Scene::FindComponent<WheelSystemUIPanel>(true);
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->IsActive);
    EXPECT_FALSE(hud->IsWheelTutorialActive);
    const ScreenshotImage image = Capture("wheel_stage.png", "wheel stage");

    const Platform::SceneObject* controls[] = {&hud->backToGameButton->Object(), &hud->addWheelButton->Object(),
                                               &hud->addWheelRewardedButton->Object()};
    const auto* grid = Wheels()->wheelSlotManager.Get();
    for (const Platform::SceneObject* control : controls) {
        SCOPED_TRACE(control->Name());
        // The cast is there because the array holds const pointers; the transform is only read.
        const Platform::Rect r = Platform::RectTransform::Of(const_cast<Platform::SceneObject&>(*control)).ScreenRect();
        EXPECT_TRUE(InsideWindow(r)) << r.x << ", " << r.y << " " << r.width << " x " << r.height;
        for (int x = 0; x < grid->xCount; ++x)
            for (int y = 0; y < grid->yCount; ++y)
                EXPECT_FALSE(Overlap(r, CellOnScreen(*grid, x, y))) << "over grid cell " << x << ", " << y;
        // Drawn: the control's box is not one flat colour.
        const Box box = BoxOf(*control);
        // The sample lies two pixels inside the box's corner, clamped to the image: X0 of -5 gives
        // -3, then column 0.
        const uint8_t* first = image.At(std::clamp(box.X0 + 2, 0, image.Width - 1), std::clamp(box.Y0 + 2, 0, image.Height - 1));
        const Platform::Color flat(first[0] / 255.f, first[1] / 255.f, first[2] / 255.f);
        const int area = (box.X1 - box.X0) * (box.Y1 - box.Y0);
        // A box of 100 x 40 has 4000 pixels, so fewer than 3600 may match the sampled colour. A
        // control missing over a plain background would match nearly everywhere and fail.
        EXPECT_LT(Count(image, box, flat, 6), area * 9 / 10) << "the control is drawn";
    }
    // The paid price of the first map's first wheel.
    EXPECT_EQ(hud->addWheelButton->Price, 50);
    // The label is compared apart from Price, since a correct price could still sit behind
    // outdated text.
    EXPECT_EQ(hud->addWheelButton->addWheelPriceLabel->GetText(),
              GameManager::Instance->PlayerWallet->CreateTextWithIcon(50, PlayerWallet::IconPlacement::After));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

} // namespace
