#pragma once
// ShowcaseScreenshotTest: the base of a showcase's window test: the showcase opened by its
// name in the game's 540 x 960 window on a fresh store (GameSession::StartShowcase), run until
// its map is in play and the loading screen gone, then settled; the window's picture through
// ScreenshotTest::Capture. Skips without a display (run under xvfb-run -a -s "-screen 0
// 1280x1024x24").
#include <gtest/gtest.h>

#include <string>

#include "core/game/GameManager.h"
#include "core/game/GameState.h"
#include "core/ui/panels/LoadingPanel.h"
#include "core/ui/panels/UIManager.h"
#include "platform/render/Camera.h"
#include "tests/e2e/GameSession.h"
#include "tests/support/ScreenshotTest.h"

class ShowcaseScreenshotTest : public ScreenshotTest {
protected:
    void SetUp() override {
        if (!ScreenshotImage::HasDisplay()) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    }
    void TearDown() override { _session.Stop(); }

    // The showcase in the window, in play, after settleSeconds more of game frames.
    void OpenShowcase(const std::string& showcase, double settleSeconds = 1.0) {
        _session.SetWindowed(true);
        ASSERT_TRUE(_session.StartShowcase(showcase, showcase + "_screenshot"));
        ASSERT_TRUE(GameSession::RunUntil(
            [] {
                return GameManager::Instance != nullptr &&
                       GameManager::Instance->CurrentGameState == GameState::Gameplay &&
                       GameSession::CurrentMap() != nullptr && UIManager::Instance != nullptr &&
                       UIManager::Instance->loadingPanel && !UIManager::Instance->loadingPanel->IsShown();
            },
            30.0))
            << "the showcase " << showcase << " never came into play";
        GameSession::RunUntil([] { return false; }, settleSeconds);
    }

    // The picture's box of half pixels each way around a world point of the main camera's view.
    static Box Around(const Platform::Vector3& world, int half) {
        const Platform::Vector3 s = Platform::Camera::Main()->WorldToScreenPoint(world);
        const int x = static_cast<int>(s.x);
        const int y = ScreenshotWindow::Height - static_cast<int>(s.y);
        return {x - half, y - half, x + half, y + half};
    }

    GameSession _session;
};
