// Draws the purchase simulator's sheet through OpenGL in a real 540 x 960 window and checks
// the screenshot: the dimmed backdrop, the white card with its title and blue price, the four
// coloured buttons with their lettering, and, for a purchase waiting for approval, only the
// Approve and Decline buttons. Needs a display: run under xvfb-run -a -s "-screen 0 1280x1024x24".
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "marketing/adapters/LocalStorePurchaseSheet.h"
#include "platform/math/Rect.h"
#include "platform/render/Renderer.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRenderer.h"
#include "tests/support/ScreenshotImage.h"
#include "tests/support/ScreenshotTest.h"
#include "tests/support/ScreenshotWindow.h"

using namespace Platform;
using KaltroGames::Marketing::InAppPurchase::LocalStorePurchaseSheet;
using Choice = LocalStorePurchaseSheet::Choice;

namespace {

class PurchaseSheetScreenshotTest : public ScreenshotTest {
protected:
    void SetUp() override {
        if (!ScreenshotImage::HasDisplay()) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
        ASSERT_TRUE(OpenWindow("purchase sheet screenshot test"));
    }
    void TearDown() override {
        Scene::Clear(true);
        ScreenshotWindow::Close();
    }
    static ScreenshotImage Capture(const char* name) { return ScreenshotTest::Capture(name, "Purchase sheet"); }
};

TEST_F(PurchaseSheetScreenshotTest, TheSheetShowsTheProductItsPriceAndItsButtons) {
    LocalStorePurchaseSheet sheet;
    sheet.ShowOffer("Gold Pack", "A chest of gold", "$4.99");
    Frames(3);
    const ScreenshotImage offer = Capture("purchase_sheet_offer.png");
    ASSERT_EQ(offer.Width, ScreenshotWindow::Width);

    const Color white{1.f, 1.f, 1.f, 1.f};
    EXPECT_GT(offer.CountNear(0, 0, 540, 120, Color(0.f, 0.f, 0.f, 1.f), 30), 20000) << "the dimmed game";
    EXPECT_GT(offer.CountNear(60, 300, 480, 380, white, 12), 8000) << "the card";
    EXPECT_GT(offer.CountNear(60, 300, 480, 420, Color(0.12f, 0.13f, 0.16f, 1.f), 60), 200) << "the title";
    struct ButtonColour {
        Choice Button;
        Color Fill;
    };
    const ButtonColour buttons[] = {{Choice::Buy, Color(0.18f, 0.68f, 0.32f, 1.f)},
                                    {Choice::Pending, Color(0.93f, 0.62f, 0.12f, 1.f)},
                                    {Choice::Fail, Color(0.86f, 0.26f, 0.24f, 1.f)},
                                    {Choice::Cancel, Color(0.55f, 0.57f, 0.61f, 1.f)}};
    for (const ButtonColour& b : buttons) {
        Button* button = sheet.ButtonFor(b.Button);
        ASSERT_NE(button, nullptr);
        const Box box = BoxOf(button->Object());
        const int area = (box.X1 - box.X0) * (box.Y1 - box.Y0);
        EXPECT_GT(offer.CountNear(box.X0, box.Y0, box.X1, box.Y1, b.Fill, 16), area / 2) << "the button's fill";
        EXPECT_GT(offer.CountNear(box.X0, box.Y0, box.X1, box.Y1, white, 40), 60) << "its label";
    }
    // The price in blue between the description and the buttons.
    EXPECT_GT(offer.CountNear(60, 380, 480, 560, Color(0.10f, 0.45f, 0.85f, 1.f), 40), 300) << "the price";

    sheet.ShowWaitingForApproval("Gold Pack", "$4.99");
    Frames(3);
    const ScreenshotImage approval = Capture("purchase_sheet_approval.png");
    const Box approve = BoxOf(sheet.ButtonFor(Choice::Approve)->Object());
    EXPECT_GT(approval.CountNear(approve.X0, approve.Y0, approve.X1, approve.Y1, Color(0.18f, 0.68f, 0.32f, 1.f), 16),
              1000);
    const Box fail = BoxOf(sheet.ButtonFor(Choice::Fail)->Object());
    EXPECT_LT(approval.CountNear(fail.X0, fail.Y0, fail.X1, fail.Y1, Color(0.86f, 0.26f, 0.24f, 1.f), 16), 50)
        << "no Fail button while waiting for approval";
}

} // namespace
