// An open popup offer in the game's 540 x 960 window: a returning player plays until the money
// boost's popup comes after a short quiet period; the picture shows the popup's card over the
// dimmed screen, with its title, value, the two-part claim and (after its fade-in) the decline
// button, all inside the window and inside the card. The picture is written for a look. Needs a
// display: run under xvfb-run -a -s "-screen 0 1280x1024x24".
#include <gtest/gtest.h>

#include "core/ui/buttons/CurrencyOrRewardedButton.h"
#include "core/ui/kit/UiTheme.h"
#include "offers/panels/DoubleMoneyPopupOfferPanel.h"
#include "offers/panels/NoThanksButton.h"
#include "offers/panels/PopupOffersMainPanel.h"
#include "platform/math/Rect.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/e2e/GameSession.h"
#include "tests/support/ScreenshotTest.h"

namespace {

DoubleMoneyPopupOfferPanel* MoneyPopup() {
    PopupOffersMainPanel* main = Platform::Scene::FindComponent<PopupOffersMainPanel>();
    return main != nullptr ? main->doubleMoneyPopupOfferPanel.Get() : nullptr;
}

bool Inside(const Platform::Rect& inner, const Platform::Rect& outer) {
    return inner.width > 0.f && inner.height > 0.f && inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f && inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

class PopupOfferScreenshot : public ScreenshotTest {
protected:
    void SetUp() override {
        if (!ScreenshotImage::HasDisplay()) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    }
    void TearDown() override { _session.Stop(); }
    GameSession _session;
};

TEST_F(PopupOfferScreenshot, TheBoostPopupShowsItsCardOverTheDimmedScreen) {
    _session.SetWindowed(true);
    ASSERT_TRUE(_session.Start("popup_offer_screenshot", {{"IsTutorialCompleted", 1}}, {},
                               R"({"TimeBasedPopupSessionSafeDuration": 5, "MoneyBoosterPopupTimeStamps": [10, 400],
                                   "WheelSystemEnabled": false, "EnableInterstitialBreak": false})"));
    ASSERT_TRUE(GameSession::RunUntil([] { return MoneyPopup() != nullptr && MoneyPopup()->IsShown; }, 60.0));
    GameSession::RunUntil([] { return false; }, 2.5); // the show animation and the decline's fade-in

    DoubleMoneyPopupOfferPanel* popup = MoneyPopup();
    const Platform::Rect window(0.f, 0.f, ScreenshotWindow::Width, ScreenshotWindow::Height);
    const Platform::Rect card = popup->popupRoot.Get()->ScreenRect();
    EXPECT_TRUE(Inside(card, window));
    const Platform::Rect value = Platform::RectTransform::Of(popup->valueText.Get()->Object()).ScreenRect();
    const Platform::Rect claim = popup->currencyOrRewardedButton.Get()->RectTransform.Get()->ScreenRect();
    const Platform::Rect decline = Platform::RectTransform::Of(popup->noThanksButton.Get()->Object()).ScreenRect();
    for (const Platform::Rect& part : {value, claim, decline}) EXPECT_TRUE(Inside(part, card));
    // Top to bottom without overlap: value, claim, decline.
    EXPECT_GE(value.y, claim.y + claim.height - 0.5f);
    EXPECT_GE(claim.y, decline.y + decline.height - 0.5f);
    EXPECT_EQ(popup->valueText.Get()->GetText(), "10 secs");

    const ScreenshotImage image = Capture("popup_offer.png", "popup offer");
    // The card's own colour fills much of its box; the dim lies over the playfield around it.
    const Box box = BoxOf(popup->popupRoot.Get()->Object());
    const int cardPixels = Count(image, box, UiTheme::Panel, 16) + Count(image, box, UiTheme::PanelDark, 16);
    EXPECT_GT(cardPixels, (box.X1 - box.X0) * (box.Y1 - box.Y0) / 4);
}

} // namespace
