// Draws the HUD widgets' default looks through OpenGL in a real window and checks the
// screenshot: the counters' dark pills with their icons, the green floating credit and the
// toast card. Needs a display: run under xvfb-run -a -s "-screen 0 1280x1024x24".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/ui/hud/CurrencyHudWidget.h"
#include "core/ui/hud/FadingNotificationWidget.h"
#include "core/ui/hud/LevelMoneyLimitWidget.h"
#include "core/ui/hud/MessageNotificationWidget.h"
#include "core/ui/hud/PowerUpInfoWidget.h"
#include "core/ui/kit/UiTheme.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/UiRenderer.h"
#include "tests/support/ScreenshotImage.h"
#include "tests/support/ScreenshotTest.h"
#include "tests/support/ScreenshotWindow.h"

using namespace Platform;

namespace {

// Pixels in the box where green clearly leads (a fading green text over the dark background).
int CountGreenish(const ScreenshotImage& image, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = image.At(x, y);
            if (p[1] > 90 && p[1] > p[0] + 40 && p[1] > p[2] + 20) ++n;
        }
    return n;
}

class HudScreenshotTest : public ScreenshotTest {
protected:
    void SetUp() override {
        if (!ScreenshotImage::HasDisplay()) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
        ASSERT_TRUE(OpenWindow("hud screenshot test"));
    }
    void TearDown() override {
        Tweens::ResetForTests();
        Scene::Clear(true);
        ScreenshotWindow::Close();
    }
};

TEST_F(HudScreenshotTest, DefaultLooksDraw) {
    SceneObject* canvasObject = SceneObject::Create("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->ReferenceResolution = UiTheme::ReferenceResolution;
    RectTransform& root = RectTransform::Of(*canvasObject);
    Image* background = UiTheme::MakePanel(root, "Background", UiTheme::Background, 0.f);
    background->RaycastTarget = false;

    // Counters along the top, as the HUD bar has them (canvas units; the screen is half that).
    CurrencyHudWidget* money = CurrencyHudWidget::Create(root, CurrencyHudWidget::CurrencyKind::Money, "Money");
    UiTheme::AnchorAt(RectTransform::Of(money->Object()), {0.f, 1.f}, {320.f, 96.f}, {32.f, -40.f});
    money->SetCurrencyAmount(1250000);
    CurrencyHudWidget* gold = CurrencyHudWidget::Create(root, CurrencyHudWidget::CurrencyKind::Gold, "Gold");
    UiTheme::AnchorAt(RectTransform::Of(gold->Object()), {1.f, 1.f}, {320.f, 96.f}, {-32.f, -40.f});
    gold->SetCurrencyAmount(48);

    LevelMoneyLimitWidget* limit = LevelMoneyLimitWidget::Create(root);
    UiTheme::AnchorAt(RectTransform::Of(limit->Object()), {0.5f, 1.f}, {420.f, 72.f}, {0.f, -180.f});
    limit->Initialize();
    limit->SetActiveState(true);
    limit->SetMoneyLimit("10M");

    FadingNotificationWidget* fading = FadingNotificationWidget::Create(root);
    fading->Initialize();
    MessageNotificationWidget* toast = MessageNotificationWidget::Create(root);
    toast->Initialize();
    PowerUpInfoWidget* card = PowerUpInfoWidget::Create(root, {Sprites::Circle(128)});
    card->Initialize();

    FrameLoop::RunFrame(1.0 / 60.0);
    fading->ShowNotification("+$1.2K", {270.f, 300.f}, Vector2::Up());
    MessageNotificationWidget::ShowNotification(MessageNotificationItem::MessageType::Error, "Board at Numbo is full!");
    card->Show(0);
    money->AddCurrencyWithAnimation(500, {270.f, 600.f}, 1.f, 8);
    for (int i = 0; i < 20; ++i) FrameLoop::RunFrame(1.0 / 60.0);

    const std::string path = ::testing::TempDir() + "hud_screenshot.png";
    std::remove(path.c_str());
    ASSERT_TRUE(Renderer::CaptureScreenshot(path));
    std::printf("HUD screenshot: %s\n", path.c_str());
    ScreenshotImage img;
    ASSERT_TRUE(ScreenshotImage::Load(path, img));
    ASSERT_EQ(img.Width, 540);
    ASSERT_EQ(img.Height, 960);

    // The money pill at the top left (16..176 x 20..68 on the half-size screen).
    EXPECT_GT(img.CountNear(16, 20, 176, 68, UiTheme::PanelDark, 20), 1500) << "the dark pill";
    EXPECT_GT(img.CountNear(16, 20, 70, 68, UiTheme::Money), 50) << "the green money icon";
    EXPECT_GT(img.CountNear(16, 20, 176, 68, UiTheme::TextLight, 60), 40) << "the amount text";
    // The floating credit a little above its start (screen y 300 from the bottom).
    EXPECT_GT(CountGreenish(img, 150, 960 - 380, 390, 960 - 270), 150) << "the green credit";
    // The toast card in the upper third, red text on a dark card.
    EXPECT_GT(img.CountNear(60, 200, 480, 380, UiTheme::Danger, 50), 60) << "the error text";
}

} // namespace
