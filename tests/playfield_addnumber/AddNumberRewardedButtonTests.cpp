// The random-number button: hidden until activated, its countdown (standing still while no
// advertisement is ready), when it may be used, and how its taps pay.
#include <cmath>
#include <limits>
#include <string>

#include "core/ui/buttons/CurrencyOrRewardedButton.h"
#include "core/ui/kit/UiTheme.h"
#include "playfield/boardpanel/AddNumberRewardedButton.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/playfield_addnumber/AddNumberTestFixture.h"

namespace {

using Kind = CurrencyOrRewardedButton::PartKind;

// Counts the button's two requests separately: one for a new offer when the countdown ends, one
// for placing the piece that was paid for.
class AddNumberRewardedButtonTest : public AddNumberTest {
protected:
    // Returns the button as Initialize leaves it: invisible and without a price. Both events are
    // subscribed first, so nothing raised during Initialize is missed.
    AddNumberRewardedButton& Make() {
        _button = AddNumberRewardedButton::Create(MakeRoot(500.f, 400.f));
        _button->ChangeNumber.Subscribe([this] { ++_changeRequests; });
        _button->AddNumber.Subscribe([this] { ++_added; });
        _button->Initialize();
        return *_button;
    }
    // Active, priced and usable, as the board panel leaves it.
    AddNumberRewardedButton& MakeReady(int price) {
        // The order matters: the button has to be active before ButtonInteractable(true), because
        // an invisible one refuses to become usable. ChangeText also starts the countdown from its
        // full length.
        AddNumberRewardedButton& button = Make();
        button.SetActiveState(true);
        button.UpdatePrice(price);
        button.ChangeText("+8");
        button.ButtonInteractable(true);
        return button;
    }
    // The share of the countdown that is left, from 1 when full towards 0. It needs a button made
    // beforehand.
    float Fill() { return _button->CooldownFillImage->FillAmount(); }

    AddNumberRewardedButton* _button = nullptr;
    int _changeRequests = 0;
    int _added = 0;
};

TEST_F(AddNumberRewardedButtonTest, IsInvisibleUntilActivated) {
    AddNumberRewardedButton& button = Make();
    EXPECT_FLOAT_EQ(button.canvasGroup->Alpha, 0.f);
    EXPECT_FALSE(button.canvasGroup->BlocksRaycasts);
    EXPECT_FALSE(button.canvasGroup->Interactable);
    // The price stays at its unset marker until the owner calls UpdatePrice, so an unpriced offer
    // can be told from a priced one.
    EXPECT_EQ(button.Price(), AddNumberRewardedButton::UnsetPrice);

    button.SetActiveState(true);
    EXPECT_FLOAT_EQ(button.canvasGroup->Alpha, 1.f);
    EXPECT_TRUE(button.canvasGroup->BlocksRaycasts);
    button.SetActiveState(false);
    EXPECT_FLOAT_EQ(button.canvasGroup->Alpha, 0.f);
    button.ButtonInteractable(true);
    EXPECT_FALSE(button.canvasGroup->Interactable) << "an invisible button is never usable";
}

TEST_F(AddNumberRewardedButtonTest, TheCountdownStandsStillWhileNoAdvertisementIsReadyEvenForGold) {
    _configs.RandomAddNumberButtonRefreshDuration = 2.f;
    // Guards the point of the test: the countdown depends on advertisement readiness even when
    // gold is what pays, so the setting must really be gold here.
    ASSERT_FALSE(_configs.IsAddNewBumperButtonRewarded); // sold for gold
    AddNumberRewardedButton& button = MakeReady(3);
    EXPECT_FLOAT_EQ(button.Timer(), 2.f);

    _services.RewardedReady = false;
    // Five times the refresh duration, so a countdown that ran at all would have asked for a new
    // offer by now.
    RunFrames(600); // ten seconds
    EXPECT_FLOAT_EQ(button.Timer(), 2.f);
    EXPECT_FLOAT_EQ(Fill(), 1.f);
    EXPECT_EQ(_changeRequests, 0);

    _services.RewardedReady = true;
    // 62 frames of 1/60 s are about 1.03 s, which leaves about 0.97 of the 2 seconds, or a fill of
    // about 0.48. The tolerances below allow for the extra frames.
    RunFrames(62); // the activation frames are long past: one second of running
    EXPECT_NEAR(button.Timer(), 1.f, 0.05f);
    EXPECT_NEAR(Fill(), 0.5f, 0.03f);
    EXPECT_EQ(_changeRequests, 0);

    // Together 124 frames, about 2.07 s: just past the end. That gives a single request and a
    // countdown that has restarted and is still almost full.
    RunFrames(62);
    EXPECT_EQ(_changeRequests, 1) << "run out: a new offer is asked for";
    EXPECT_GT(button.Timer(), 1.9f);
    EXPECT_NEAR(Fill(), 1.f, 0.03f);

    // A new offer (ChangeText) or an unload restarts it.
    RunFrames(30);
    button.ChangeText("x1.5");
    // Half a second had already run off, so exactly 2 proves a restart and not a small correction.
    EXPECT_FLOAT_EQ(button.Timer(), 2.f);
    RunFrames(30);
    // Unloading restarts the countdown but keeps the number text of the current offer.
    button.UnloadLevel();
    EXPECT_FLOAT_EQ(button.Timer(), 2.f);
    EXPECT_EQ(button.numberText->GetText(), "x1.5");
}

TEST_F(AddNumberRewardedButtonTest, ARefreshDurationThatIsNotPositiveFallsBackToThirtySeconds) {
    for (float bad : {0.f, -5.f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        _configs.RandomAddNumberButtonRefreshDuration = bad;
        // Starts capturing before the button is built, so an error logged during its set-up is
        // caught too.
        Platform::LogCapture log;
        AddNumberRewardedButton& button = MakeReady(3);
        EXPECT_FLOAT_EQ(button.EffectiveRefreshDuration(), 30.f);
        EXPECT_TRUE(log.Contains("refresh duration", Platform::LogLevel::Error));
        RunFrames(10);
        // A duration of 0 taken as it is would run out on every frame. The counter is not reset
        // between passes, so it covers all the bad values tried so far.
        EXPECT_EQ(_changeRequests, 0) << "no new offer every frame";
        // Destroys the root that Make created, and the button with it. The frame that follows runs
        // before the next pass builds its own.
        button.Object().Parent()->Destroy();
        RunFrames(1);
    }
}

TEST_F(AddNumberRewardedButtonTest, IsUsableWithRoomAndWhatPaysForItReady) {
    struct Case {
        const char* Name;
        bool Rewarded, AdReady, PurchaseReady, Room;
        bool Interactable;
    };
    const Case cases[] = {
        {"gold, catalogue ready", false, false, true, true, true},
        {"gold, catalogue not ready", false, true, false, true, false},
        {"gold, board full", false, true, true, false, false},
        {"advertisement ready", true, true, false, true, true},
        {"advertisement not ready", true, false, true, true, false},
    };
    // In the first two rows the other way of paying has the opposite readiness. Gold with the
    // catalogue ready works without an advertisement, and a ready advertisement does not help gold
    // without the catalogue.
    AddNumberRewardedButton& button = MakeReady(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        _configs.IsAddNewBumperButtonRewarded = c.Rewarded;
        _services.RewardedReady = c.AdReady;
        _services.PurchaseManagerReady = c.PurchaseReady;
        button.ButtonInteractable(c.Room);
        EXPECT_EQ(button.canvasGroup->Interactable, c.Interactable);
        EXPECT_EQ(button.button->Interactable(), c.Interactable);
        // The pay-or-watch part has its own active flag, which must agree with the tile, or one
        // half could be pressed while the other is disabled.
        EXPECT_EQ(button.currencyOrRewardedButton->IsActive, c.Interactable);
    }
}

TEST_F(AddNumberRewardedButtonTest, GoldPaysThroughThePayOrWatchButtonAndAdvertisementsOnlyWhenRewarded) {
    AddNumberRewardedButton& button = MakeReady(5);
    CurrencyOrRewardedButton& pay = *button.currencyOrRewardedButton;
    EXPECT_EQ(pay.CurrencyPrice, 5);
    // Enough for one purchase at 5 but not for two: the first leaves 2, and the later press is
    // then refused.
    _gold->SetExactCurrency(7);

    // Gold: swap to the gold part first, then buy.
    pay.GetPart(Kind::Currency).button->Press();
    // The first press only brings the gold part to the front. Twenty frames, a third of a second,
    // let that swap finish before the press that buys.
    RunFrames(20);
    // Sets the usable state again after the swap, as the owner would, so the next press is not
    // ignored.
    button.ButtonInteractable(true);
    pay.GetPart(Kind::Currency).button->Press();
    EXPECT_EQ(_added, 1);
    EXPECT_EQ(_gold->CurrencyAmount(), 2);
    EXPECT_TRUE(_services.Called("tap:AddNumber_RandomRewarded"));

    // The gold part is still in front, so this press really is an attempt to buy and fails on the
    // money alone.
    pay.GetPart(Kind::Currency).button->Press(); // 2 gold: refused
    EXPECT_EQ(_added, 1);
    EXPECT_EQ(_gold->CurrencyAmount(), 2);

    // The advertisement face: the reward places the piece, a skipped one does not.
    pay.GetPart(Kind::Rewarded).button->Press();
    // Going back to the advertisement part is a swap as well and needs the same wait.
    RunFrames(20);
    button.ButtonInteractable(true);
    pay.GetPart(Kind::Rewarded).button->Press();
    ASSERT_EQ(_services.PendingRewarded.size(), 1u);
    EXPECT_TRUE(_services.Called("rewarded:AddNumber_RandomRewarded"));
    // Without a reward nothing is placed. The advertisement part stays in front, so the next press
    // asks again at once with no second swap.
    _services.FinishRewarded(false);
    EXPECT_EQ(_added, 1);
    pay.GetPart(Kind::Rewarded).button->Press();
    _services.FinishRewarded(true);
    EXPECT_EQ(_added, 2);
    // Still the 2 left by the gold purchase: a piece paid for by an advertisement takes no gold.
    EXPECT_EQ(_gold->CurrencyAmount(), 2);
}

TEST_F(AddNumberRewardedButtonTest, TapsAreIgnoredWhileTheOwnerSaysTheOfferCannotBeBought) {
    AddNumberRewardedButton& button = MakeReady(1);
    // 10 gold against a price of 1, so lack of money cannot be why the taps fail.
    _gold->SetExactCurrency(10);
    button.ButtonInteractable(false);
    // The handlers are called directly, past the disabled buttons, because each of them has to
    // check the owner's state itself.
    button.OnButtonClicked();
    button.OnCurrencyButtonClicked(1);
    button.OnRewardedButtonClicked();
    EXPECT_EQ(_added, 0);
    EXPECT_EQ(_gold->CurrencyAmount(), 10);
    EXPECT_TRUE(_services.PendingRewarded.empty());
}

TEST_F(AddNumberRewardedButtonTest, ThePieceTileAndThePayOrWatchButtonSitSideBySideWithoutOverlapping) {
    // About the size the board gives it on a 1080-wide screen.
    _button = AddNumberRewardedButton::Create(MakeRoot(480.f, 180.f));
    _button->Initialize();
    // A long number text, to check below that the label still fits on one line inside the tile.
    _button->ChangeText("+262.1B");
    // Measures the widgets in screen space, so rectangles with different parents can be compared
    // directly.
    auto screenRect = [](const Platform::Component& c) { return Platform::RectTransform::Of(c.Object()).ScreenRect(); };
    const Platform::Rect whole = screenRect(*_button);
    const Platform::Rect tile = screenRect(*_button->button);
    const Platform::Rect pay = screenRect(*_button->currencyOrRewardedButton);
    const Platform::Rect bar = screenRect(*_button->CooldownFillImage);
    const Platform::Rect label = screenRect(*_button->numberText);

    EXPECT_NEAR(tile.width, tile.height, 0.01f) << "a square tile";
    EXPECT_LE(tile.x + tile.width, pay.x) << "the pay-or-watch button beside the tile";
    for (const Platform::Rect& r : {tile, pay}) {
        EXPECT_GE(r.x, whole.x);
        EXPECT_GE(r.y, whole.y);
        EXPECT_LE(r.x + r.width, whole.x + whole.width + 0.01f);
        EXPECT_LE(r.y + r.height, whole.y + whole.height + 0.01f);
    }
    // With a root height of 180 this asks for more than 108.
    EXPECT_GT(pay.height, whole.height * 0.6f) << "both parts keep most of the height";
    // The countdown runs along the tile's bottom, under the label, not across it.
    EXPECT_LE(bar.y + bar.height, label.y + 0.01f);
    // With the check before it, this keeps the bar within the tile's width. y grows upwards, so
    // bar.y + bar.height is the bar's upper edge and label.y the label's lower one.
    EXPECT_GE(bar.x, tile.x);
    EXPECT_LE(bar.x + bar.width, tile.x + tile.width + 0.01f);
    const Platform::TextLayoutResult& text = _button->numberText->Layout();
    EXPECT_EQ(text.LineCount(), 1);
    EXPECT_FALSE(text.Overflows);
}

TEST_F(AddNumberRewardedButtonTest, ThePriceLabelShowsTheKiloTextOverTheGoldIconAndIgnoresNonPositivePrices) {
    AddNumberRewardedButton& button = Make();
    Platform::Text* label = UiTheme::MakeLabel(Platform::RectTransform::Of(button.Object()), "Price", "");
    // Assigned by the test before the first UpdatePrice, so that call fills this label as well as
    // the one on the pay-or-watch button.
    button.priceText = label;
    button.UpdatePrice(1500);
    // The same price is written twice in different forms: over two lines here, and on a single
    // line with a space on the pay-or-watch button.
    EXPECT_EQ(label->GetText(), "1.5k\n<sprite=2>");
    EXPECT_EQ(button.currencyOrRewardedButton->currencyPriceText->GetText(), "1.5k <sprite=2>");
    // Neither 0 nor a negative price may replace the last valid one, so the value and the text
    // both stay at 1500.
    button.UpdatePrice(0);
    button.UpdatePrice(-4);
    EXPECT_EQ(button.Price(), 1500);
    EXPECT_EQ(label->GetText(), "1.5k\n<sprite=2>");
}

} // namespace
