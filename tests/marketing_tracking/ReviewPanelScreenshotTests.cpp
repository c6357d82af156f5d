// Draws the local review service's prompt through OpenGL in a real 540 x 960 window and checks
// the screenshot: the dimmed game, the white card with its dark title, five yellow stars in a
// row inside the card, and the grey "Not now" button with its white lettering. Needs a
// display: run under xvfb-run -a -s "-screen 0 1280x1024x24".
#include <gtest/gtest.h>

#include "marketing/adapters/ReviewFlowPanel.h"
#include "platform/math/Color.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "tests/support/ScreenshotTest.h"

using namespace Platform;
using KaltroGames::Marketing::Native::ReviewFlowPanel;

namespace {

class ReviewPanelScreenshotTest : public ScreenshotTest {
protected:
    void SetUp() override {
        if (!ScreenshotImage::HasDisplay()) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
        ASSERT_TRUE(OpenWindow("review panel screenshot test"));
    }
    void TearDown() override {
        Scene::Clear(true);
        ScreenshotWindow::Close();
    }
};

TEST_F(ReviewPanelScreenshotTest, ThePromptShowsItsQuestionFiveStarsAndNotNow) {
    ReviewFlowPanel panel;
    panel.Show();
    Frames(3);
    const ScreenshotImage image = Capture("review_panel.png", "Review panel");
    ASSERT_EQ(image.Width, ScreenshotWindow::Width);

    EXPECT_GT(image.CountNear(0, 0, 540, 120, Color(0.f, 0.f, 0.f, 1.f), 30), 20000) << "the dimmed game";
    const Color white{1.f, 1.f, 1.f, 1.f};
    EXPECT_GT(image.CountNear(60, 320, 480, 380, white, 12), 8000) << "the card";
    EXPECT_GT(image.CountNear(60, 320, 480, 400, Color(0.12f, 0.13f, 0.16f, 1.f), 60), 200) << "the title";

    const Color star{1.f, 0.76f, 0.11f, 1.f};
    Vector2 previous{-1.f, -1.f};
    Vector2 firstStar;
    for (int i = 0; i < ReviewFlowPanel::StarCount; ++i) {
        Vector2 point;
        ASSERT_TRUE(panel.ButtonScreenPoint(i, point)) << i;
        EXPECT_GT(point.x, previous.x) << "left to right";
        if (i > 0) {
            EXPECT_FLOAT_EQ(point.y, previous.y) << "in one row";
        }
        previous = point;
        if (i == 0) firstStar = point;
        const int x = static_cast<int>(point.x);
        const int y = ScreenshotWindow::Height - static_cast<int>(point.y);
        EXPECT_GT(image.CountNear(x - 25, y - 25, x + 25, y + 25, star, 30), 600) << "star " << i + 1;
    }
    Vector2 notNow;
    ASSERT_TRUE(panel.ButtonScreenPoint(ReviewFlowPanel::NotNowIndex, notNow));
    const int x = static_cast<int>(notNow.x);
    const int y = ScreenshotWindow::Height - static_cast<int>(notNow.y);
    EXPECT_GT(image.CountNear(x - 80, y - 20, x + 80, y + 20, Color(0.55f, 0.57f, 0.61f, 1.f), 16), 2500)
        << "the button's fill";
    EXPECT_GT(image.CountNear(x - 80, y - 20, x + 80, y + 20, white, 40), 60) << "its label";

    panel.Hide();
    Frames(2);
    const ScreenshotImage hidden = Capture("review_panel_hidden.png", "Review panel");
    const int sx = static_cast<int>(firstStar.x);
    const int sy = ScreenshotWindow::Height - static_cast<int>(firstStar.y);
    EXPECT_LT(hidden.CountNear(sx - 25, sy - 25, sx + 25, sy + 25, star, 30), 50) << "nothing left once hidden";
}

} // namespace
