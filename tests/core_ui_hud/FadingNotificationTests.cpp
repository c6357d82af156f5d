/*
 * Exercises the floating money texts and the earnings marker by stepping frames of chosen length
 * and reading widget state between them. A shown text takes a pooled item, rises and fades on game
 * time, then runs its callback and frees the item for the next text. The fixture's SetUp
 * initialises the fading widget before the first ShowNotification. The marker test instead builds
 * an earnings widget, which carries a fading widget of its own and passes its texts to it.
 */
#include <string>

#include "HudTestScene.h"
#include "core/ui/hud/FadingNotificationItem.h"
#include "core/ui/hud/FadingNotificationWidget.h"
#include "core/ui/hud/PreviousEarningsWidget.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

using namespace Platform;
using HudTest::HudTestScene;

namespace {

class FadingNotificationTest : public HudTestScene {
protected:
    // The base SetUp has to run first: Root() dereferences a pointer that is set there.
    void SetUp() override {
        HudTestScene::SetUp();
        widget = FadingNotificationWidget::Create(Root());
        widget->Initialize();
    }
    static constexpr Vector2 Start{300.f, 800.f};
    FadingNotificationWidget* widget = nullptr;
};

TEST_F(FadingNotificationTest, TextsCloserThanTheIntervalAreDropped) {
    int dropped = 0;
    widget->ShowNotification("+$1", Start, Vector2::Up());
    Frames(1, 0.05);
    // Only 0.05 s after the first text, so this one is refused. No frame runs before the check
    // below, which shows that the callback is called inside ShowNotification itself.
    widget->ShowNotification("+$2", Start, Vector2::Up(), false, [&] { ++dropped; });
    EXPECT_EQ(dropped, 1) << "a dropped text completes at once";
    EXPECT_EQ(widget->AliveCount(), 1);
    Frames(1, 0.05);  // 0.1 s after the first
    // At exactly 0.1 s the text is accepted, so the limit itself counts as far enough apart. Its
    // callback now waits for the end of the fade, which is why dropped stays at 1.
    widget->ShowNotification("+$3", Start, Vector2::Up(), false, [&] { ++dropped; });
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(widget->AliveCount(), 2);

    // The same with frames of a sixtieth: six of them sum to a hair under 0.1 s in floats.
    Frames(30);
    // Counted after 30 frames because the two earlier texts are still fading. They are about 0.7 s
    // old at the last check, less than half of their 1.5 s life, so neither can end and spoil the
    // alive + 2 sum.
    const int alive = widget->AliveCount();
    widget->ShowNotification("+$4", Start, Vector2::Up());
    Frames(6);
    widget->ShowNotification("+$5", Start, Vector2::Up());
    EXPECT_EQ(widget->AliveCount(), alive + 2);
}

TEST_F(FadingNotificationTest, TextRisesHoverDistanceAndEndsTransparent) {
    int completed = 0;
    // The direction has length 3 on purpose. The end point checked below is still one
    // hoverDistance up, so the widget must normalise the direction rather than scale the rise by
    // it.
    widget->ShowNotification("+$12", Start, {0.f, 3.f}, false, [&] { ++completed; });
    ASSERT_EQ(widget->PositivePool().size(), 1u);
    FadingNotificationItem* item = widget->PositivePool().front().Get();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->itemText->GetText(), "+$12");
    EXPECT_EQ(item->itemText->GetColor(), widget->positiveItemTemplate->GetComponent<FadingNotificationItem>()
                                              ->itemText->GetColor());
    RectTransform& rect = RectTransform::Of(item->Object());
    Vector2 screen;
    ASSERT_TRUE(rect.GetScreenPoint(screen));
    EXPECT_NEAR(screen.x, Start.x, 1e-3f);
    EXPECT_NEAR(screen.y, Start.y, 1e-3f);
    EXPECT_FLOAT_EQ(item->canvasGroup->Alpha, 1.f);

    Frames(45);  // half-way in time, more than half-way along the ease-out
    EXPECT_GT(item->canvasGroup->Alpha, 0.f);
    // A linear fade would stand at 0.5 here, so a value below that shows the ease-out.
    EXPECT_LT(item->canvasGroup->Alpha, 0.5f);
    float previousAlpha = item->canvasGroup->Alpha;
    // The game-time bound keeps a text that never finishes from hanging the test; the IsAlive
    // check after the loop then reports it.
    while (item->IsAlive() && Time::GameTime() < 3.f) {
        Frames(1);
        EXPECT_LE(item->canvasGroup->Alpha, previousAlpha);
        previousAlpha = item->canvasGroup->Alpha;
    }
    EXPECT_FALSE(item->IsAlive());
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(item->canvasGroup->Alpha, 0.f);
    ASSERT_TRUE(rect.GetScreenPoint(screen));
    EXPECT_NEAR(screen.x, Start.x, 1e-3f);
    EXPECT_NEAR(screen.y, Start.y + widget->hoverDistance, 1e-3f) << "50 screen units along a unit direction";

    // The finished item is used again.
    widget->ShowNotification("+$13", Start, Vector2::Right());
    // The pool keeps its size, so the item pointer taken earlier is still the one in use, and its
    // alpha is back at 1 after ending at 0.
    EXPECT_EQ(widget->PositivePool().size(), 1u);
    EXPECT_TRUE(item->IsAlive());
    EXPECT_FLOAT_EQ(item->canvasGroup->Alpha, 1.f);
}

TEST_F(FadingNotificationTest, NegativeTextsHaveTheirOwnPoolAndCollectAllSkipsCallbacks) {
    int completed = 0;
    widget->ShowNotification("+$1", Start, Vector2::Up(), false, [&] { ++completed; });
    // Gaps of 0.1 s keep the texts from being dropped for following too closely, which would run
    // the callback at once and break the final count of 0.
    Frames(1, 0.1);
    widget->ShowNotification("-$1", Start, Vector2::Up(), true, [&] { ++completed; });
    Frames(1, 0.1);
    widget->ShowNotification("+$2", Start, Vector2::Up(), false, [&] { ++completed; });
    EXPECT_EQ(widget->PositivePool().size(), 2u);
    ASSERT_EQ(widget->NegativePool().size(), 1u);
    EXPECT_NE(widget->NegativePool().front()->itemText->GetColor(),
              widget->PositivePool().front()->itemText->GetColor());
    EXPECT_EQ(widget->AliveCount(), 3);

    widget->CollectAllAliveFadingNotificationItem();
    EXPECT_EQ(widget->AliveCount(), 0);
    // About 3.3 s, more than twice a text's life, so a callback still pending after the collection
    // would have run by now.
    Frames(200);
    EXPECT_EQ(completed, 0);
}

TEST_F(FadingNotificationTest, TextsHoldStillAtTimeScaleZero) {
    widget->ShowNotification("+$1", Start, Vector2::Up());
    Frames(10);
    FadingNotificationItem* item = widget->PositivePool().front().Get();
    const float alpha = item->canvasGroup->Alpha;
    Time::SetTimeScale(0.f);
    // Each frame advances game time by seconds x 0, so 300 frames, 5 s unscaled, must neither age
    // nor fade the text.
    Frames(300);
    EXPECT_TRUE(item->IsAlive());
    EXPECT_FLOAT_EQ(item->canvasGroup->Alpha, alpha);
}

class PreviousEarningsTest : public HudTestScene {};

TEST_F(PreviousEarningsTest, TextsRiseFromJustAboveTheMarker) {
    PreviousEarningsWidget* earnings = PreviousEarningsWidget::Create(Root());
    RectTransform::Of(earnings->Object()).SetAnchoredPosition({0.f, -400.f});
    earnings->Initialize();
    EXPECT_TRUE(earnings->IsInitialized());
    // Initialize leaves the earnings widget switched off, yet its inner fading widget must already
    // be initialised to take texts once it is shown.
    EXPECT_FALSE(earnings->IsActive());
    EXPECT_FALSE(earnings->Object().ActiveSelf());
    ASSERT_TRUE(earnings->fadingNotificationWidget->IsInitialized());

    earnings->SetActiveState(true);
    EXPECT_TRUE(earnings->Object().ActiveSelf());
    EXPECT_FALSE(earnings->marker->ActiveSelf()) << "no payout yet: nothing to show, so no blank marker";
    earnings->ShowNotification("+$5");
    EXPECT_TRUE(earnings->marker->ActiveSelf());
    EXPECT_EQ(earnings->amountText->GetText(), "<sprite=0> +$5") << "the money icon and the payout";
    FadingNotificationWidget& fading = *earnings->fadingNotificationWidget;
    ASSERT_EQ(fading.PositivePool().size(), 1u);
    FadingNotificationItem* item = fading.PositivePool().front().Get();
    Vector2 marker, text;
    ASSERT_TRUE(RectTransform::Of(fading.Object()).GetScreenPoint(marker));
    ASSERT_TRUE(RectTransform::Of(item->Object()).GetScreenPoint(text));
    EXPECT_NEAR(text.x, marker.x, 1e-3f);
    EXPECT_NEAR(text.y, marker.y + PreviousEarningsWidget::TextStartOffset, 1e-3f);
    // Waits for the end of the rise. The item keeps its last position once finished, so the end
    // point can still be read from it.
    StepUntil([&] { return !item->IsAlive(); });
    ASSERT_TRUE(RectTransform::Of(item->Object()).GetScreenPoint(text));
    // The start offset and the full hover distance add up directly because one canvas unit is one
    // screen pixel in this scene.
    EXPECT_NEAR(text.y, marker.y + PreviousEarningsWidget::TextStartOffset + fading.hoverDistance, 1e-3f);

    earnings->SetAmountText("");
    EXPECT_FALSE(earnings->marker->ActiveSelf());
}

} // namespace
