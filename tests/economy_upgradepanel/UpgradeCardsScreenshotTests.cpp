// Draws the upgrades strip and the two-price card through OpenGL in a real window and checks
// the screenshot: each card's round icon plate in its kind's colour, the green price of an
// affordable card, the orange advertisement mark of one bought by watching, the grey cover of
// one that cannot be bought, and the two-price card's gold-or-advertisement button. Needs a
// display: run under xvfb-run -a -s "-screen 0 1280x1024x24".
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/config/GameConfigs.h"
#include "core/ui/kit/UiTheme.h"
#include "economy/upgradepanel/UpgradeIconArt.h"
#include "economy/upgradepanel/UpgradeItemDoubleCurrencyWidget.h"
#include "economy/upgradepanel/UpgradesPanel.h"
#include "economy/upgrades/MineEventRateOfFireUpgrade.h"
#include "economy/upgrades/NumberLevelUpgrade.h"
#include "economy/upgrades/RateOfFireUpgrade.h"
#include "economy/upgrades/UpgradesController.h"
#include "platform/math/Rect.h"
#include "platform/render/Renderer.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRenderer.h"
#include "tests/support/ScreenshotImage.h"
#include "tests/support/ScreenshotTest.h"
#include "tests/support/ScreenshotWindow.h"

using namespace Platform;

namespace {

// The colour of c under a cover of the given colour and opacity.
Color Covered(const Color& c, const Color& cover) {
    // A plain alpha blend per channel: a red of 0.8 under a cover with red 0.2 and opacity 0.5
    // gives 0.8 * 0.5 + 0.2 * 0.5 = 0.5. Opacity 0 returns c's channels and opacity 1 the cover's.
    // The result is opaque, as it is compared with finished pixels.
    const float a = cover.a;
    return Color(c.r * (1.f - a) + cover.r * a, c.g * (1.f - a) + cover.g * a, c.b * (1.f - a) + cover.b * a, 1.f);
}

// Holds what the drawn cards need: a window, a configuration with prices and sprite names, and the
// upgrades controller. The test builds the scene, puts each card into one state by direct calls,
// runs frames, saves a picture and counts pixels near expected colours inside each card's box.
class UpgradeCardsScreenshotTest : public ScreenshotTest {
protected:
    // These cards' checks take a wider tolerance by default.
    static int Count(const ScreenshotImage& image, const Box& box, const Color& color, int tolerance = 30) {
        // The base class has to be named here. This function hides the inherited one, so an
        // unqualified call with four arguments would call itself without end.
        return ScreenshotTest::Count(image, box, color, tolerance);
    }
    void SetUp() override {
        // A skip leaves SetUp at once and the test body does not run, but TearDown still does,
        // with no window opened and an empty controller pointer.
        if (!ScreenshotImage::HasDisplay()) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
        ASSERT_TRUE(OpenWindow("upgrade cards screenshot test"));
        // One entry per table is enough, since nothing is bought here and the cards stay at their
        // first level.
        config.RateOfFireUpgradePriceMultiplier = {40};
        config.RateOfFireUpgradeGoldPriceMultiplier = {5};
        config.NumberLevelUpgradePriceMultiplier = {20};
        config.MineEventRateOfFireUpgradePriceMultiplier = {50};
        config.RateOfFireIcon = "Sprites/Upgrades/RateOfFireIcon";
        config.RateOfFireBackground = "Sprites/Upgrades/RateOfFireBackground";
        config.NumberLevelIcon = "Sprites/Upgrades/NumberLevelIcon";
        config.NumberLevelBackground = "Sprites/Upgrades/NumberLevelBackground";
        config.MineEventRateOfFireIcon = "Sprites/Upgrades/MineRateOfFireIcon";
        config.MineEventRateOfFireBackground = "Sprites/Upgrades/MineRateOfFireBackground";
        // Comes after the prices and sprite names are filled in and before the test creates the
        // controller and the cards.
        config.Initialize();
    }
    void TearDown() override {
        Tweens::ResetForTests();
        // The scene goes before the controller, because the strip was given a raw pointer to it
        // and the cards refer to its items. The window closes last, after everything that was
        // drawn in it.
        Scene::Clear(true);
        upgrades.reset();
        // The configuration is a member of this fixture and dies with it, so the global pointer
        // must not outlive the test.
        GameConfigs::Instance = nullptr;
        ScreenshotWindow::Close();
    }
    GameConfigs config;
    std::unique_ptr<UpgradesController> upgrades;
};

TEST_F(UpgradeCardsScreenshotTest, TheCardsShowTheirIconsPricesAndStates) {
    SceneObject* canvasObject = SceneObject::Create("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->ReferenceResolution = UiTheme::ReferenceResolution;
    RectTransform& root = RectTransform::Of(*canvasObject);
    UiTheme::MakePanel(root, "Background", UiTheme::PanelDark, 0.f)->RaycastTarget = false;

    // The strip as wide as the board's upgrades area, in the upper half.
    RectTransform& stripArea = UiTheme::MakeRect(root, "StripArea");
    UiTheme::AnchorAt(stripArea, {0.5f, 0.5f}, {345.f, 420.f}, {0.f, 400.f});
    upgrades = std::make_unique<UpgradesController>();
    UpgradesPanel* strip = UpgradesPanel::Create(stripArea);
    strip->Initialize(upgrades.get());
    // The two-price card in gold-or-advertisement mode below it.
    RectTransform& doubleArea = UiTheme::MakeRect(root, "DoubleArea");
    // The two areas' centres are 500 units apart (400 and -100) and half their heights come to 210
    // + 62 = 272, so the areas stay clear of each other and each box holds one card's pixels.
    UiTheme::AnchorAt(doubleArea, {0.5f, 0.5f}, {620.f, 124.f}, {0.f, -100.f});
    UpgradeItemDoubleCurrencyWidget* twoPrice = UpgradeItemDoubleCurrencyWidget::Create(doubleArea);
    // The card needs a layout pass between Create and Initialize, because its two-part button
    // takes its widths from the laid-out rectangles.
    for (int i = 0; i < 2; ++i) FrameLoop::RunFrame(1.0 / 60.0);
    // The same upgrade item also stands behind the strip's speed card, so both cards show one
    // level and its prices.
    twoPrice->Initialize(*upgrades->GetUpgradeItem<RateOfFireUpgrade>());
    twoPrice->SetButtonMode(false);

    UpgradeItemWidget& mine = *strip->GetUpgradeItem<MineEventRateOfFireUpgrade>();
    UpgradeItemWidget& speed = *strip->GetUpgradeItem<RateOfFireUpgrade>();
    UpgradeItemWidget& start = *strip->GetUpgradeItem<NumberLevelUpgrade>();
    // The states are set on the cards directly. There is no wallet or advertisement service in
    // this fixture to derive them from.
    mine.SetActive(false);           // cannot be bought
    speed.SetRewardedActive(false);  // affordable
    start.SetRewardedActive(true);   // bought by watching
    // Thirty frames of 1/60 second give layout and tweens half a second before the picture is
    // taken.
    for (int i = 0; i < 30; ++i) FrameLoop::RunFrame(1.0 / 60.0);

    const std::string path = ::testing::TempDir() + "upgrade_cards_screenshot.png";
    // A picture left from an earlier run is removed, so that it cannot be loaded in place of the
    // new one.
    std::remove(path.c_str());
    ASSERT_TRUE(Renderer::CaptureScreenshot(path));
    std::printf("Upgrade cards screenshot: %s\n", path.c_str());
    ScreenshotImage img;
    ASSERT_TRUE(ScreenshotImage::Load(path, img));
    // The boxes are looked up in the picture, so a picture of another size would make the counts
    // below meaningless.
    ASSERT_EQ(img.Width, ScreenshotWindow::Width);
    ASSERT_EQ(img.Height, ScreenshotWindow::Height);

    const Box speedBox = BoxOf(speed.Object());
    // The counts are loose lower limits, because the icon covers part of the plate and smoothed
    // edges blend into other colours.
    EXPECT_GT(Count(img, speedBox, UpgradeIconArt::BackgroundColor("RateOfFireBackground")), 300) << "the blue plate";
    EXPECT_GT(Count(img, speedBox, UiTheme::TextLight, 40), 60) << "the white chevrons and title";
    EXPECT_GT(Count(img, speedBox, UiTheme::Money, 50), 30) << "the green price";
    // A few blended pixels may come near the orange by chance, so the limit is 10 and not zero.
    EXPECT_LT(Count(img, speedBox, UiTheme::ButtonRewarded, 30), 10) << "no advertisement mark";

    const Box startBox = BoxOf(start.Object());
    EXPECT_GT(Count(img, startBox, UpgradeIconArt::BackgroundColor("NumberLevelBackground")), 200) << "the purple plate";
    EXPECT_GT(Count(img, startBox, UiTheme::ButtonRewarded, 30), 150) << "the orange advertisement mark";

    const Box mineBox = BoxOf(mine.Object());
    const Color minePlate = UpgradeIconArt::BackgroundColor("MineRateOfFireBackground");
    // The narrow tolerance of 12 keeps the dimmed plate from being counted as the bare one.
    EXPECT_LT(Count(img, mineBox, minePlate, 12), 20) << "the plate is under the grey cover";
    // The low count above would also pass if no plate were drawn at all. Finding the blended
    // colour shows that the plate is there, beneath a translucent cover.
    EXPECT_GT(Count(img, mineBox, Covered(minePlate, UiTheme::DisabledOverlay), 25), 200) << "seen through it";

    const Box twoPriceBox = BoxOf(twoPrice->Object());
    // Finding both colours in one box shows that the two parts are visible at the same time.
    EXPECT_GT(Count(img, twoPriceBox, UiTheme::ButtonRewarded, 30), 300) << "the advertisement part";
    EXPECT_GT(Count(img, twoPriceBox, UiTheme::Gold, 40), 100) << "the gold part";
}

} // namespace
