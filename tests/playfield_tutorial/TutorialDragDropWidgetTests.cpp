// The tutorial's drag hint: the hand's gesture over one pass, its loop, the ring under its
// fingertip, and times that leave nothing to animate.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "playfield/tutorial/TutorialDragDropWidget.h"
#include "tests/core_ui_kit/KitTestScene.h"

using namespace Platform;

namespace KitTest {
namespace {

constexpr double Step = 0.005;

class DragHintTest : public KitTestScene {
protected:
    void Make(float pause, float tap, float move) {
        RectTransform& target = MakeRect("Target", {10.f, 10.f});
        target.SetAnchoredPosition({300.f, -400.f});
        RectTransform& holder = MakeRect("Holder", {200.f, 200.f});
        holder.Object().SetActive(false);
        widget = TutorialDragDropWidget::Create(holder);
        widget->dropTarget = Ref<SceneObject>(&target.Object());
        widget->pauseTime = pause;
        widget->tapAnimationTime = tap;
        widget->moveAnimationTime = move;
        hand = widget->handImage.Get();
        tapRing = widget->tapImage.Get();
        targetPoint = target.GetTransform().Position();
        startPoint = widget->GetTransform().Position();
        holder.Object().SetActive(true);
        start = Time::GameTime();
    }
    void RunUntil(float elapsed) {
        while (Time::GameTime() - start < elapsed) Frames(1, Step);
    }
    float HandScale() const { return hand->GetTransform().LocalScale().x; }
    float ToTarget() const { return (hand->GetTransform().Position() - targetPoint).Magnitude(); }
    float ToStart() const { return (hand->GetTransform().Position() - startPoint).Magnitude(); }

    TutorialDragDropWidget* widget = nullptr;
    Image* hand = nullptr;
    Image* tapRing = nullptr;
    Vector3 targetPoint, startPoint;
    float start = 0.f;
};

TEST_F(DragHintTest, PressesMovesToTheTargetLetsGoAndStartsOverEveryTwoAndAHalfSeconds) {
    Make(0.5f, 0.25f, 1.5f);
    EXPECT_FLOAT_EQ(widget->CycleDuration(), 2.5f);
    RunUntil(0.05f);
    EXPECT_FLOAT_EQ(widget->HandAlpha(), 1.f) << "the hand appears at once";
    EXPECT_FLOAT_EQ(widget->TapAlpha(), 0.f);
    EXPECT_LT(ToStart(), 0.5f);
    // Pressed after 0.175 s of pause and a 0.25 s tap: smaller hand, ring shown.
    RunUntil(0.43f);
    EXPECT_NEAR(HandScale(), 0.8f, 0.02f);
    EXPECT_NEAR(widget->TapAlpha(), 1.f, 0.02f);
    EXPECT_LT(ToStart(), 0.5f) << "still where it pressed";
    // Halfway through the move, then at the target.
    RunUntil(1.25f);
    EXPECT_GT(ToStart(), 1.f);
    EXPECT_GT(ToTarget(), 1.f);
    RunUntil(2.01f);
    EXPECT_LT(ToTarget(), 0.5f);
    // Let go: full size, ring gone, then the gesture starts over from the widget's point.
    RunUntil(2.33f);
    EXPECT_NEAR(HandScale(), 1.f, 0.02f);
    EXPECT_NEAR(widget->TapAlpha(), 0.f, 0.02f);
    EXPECT_LT(ToTarget(), 0.5f);
    RunUntil(2.56f);
    EXPECT_LT(ToStart(), 0.5f) << "the second pass starts where the first did";
    RunUntil(4.52f);
    EXPECT_LT(ToTarget(), 0.5f) << "and reaches the target again";
    // The ring follows the fingertip after every frame.
    EXPECT_EQ(tapRing->GetTransform().LocalPosition(), hand->GetTransform().LocalPosition());
}

TEST_F(DragHintTest, DisablingKillsTheGestureAndEnablingRestartsItFromTheStart) {
    Make(0.5f, 0.25f, 1.5f);
    RunUntil(1.5f);
    ASSERT_TRUE(widget->Sequence().IsActive());
    widget->Object().SetActive(false);
    EXPECT_FALSE(widget->Sequence().IsActive());
    widget->Object().SetActive(true);
    EXPECT_LT(ToStart(), 0.5f);
    EXPECT_FLOAT_EQ(HandScale(), 1.f);
    EXPECT_TRUE(widget->Sequence().IsActive());
}

TEST_F(DragHintTest, TimesOfZeroOrLessShowTheHandAtTheTargetWithoutAnimating) {
    Make(0.f, -1.f, 0.f);
    EXPECT_FLOAT_EQ(widget->CycleDuration(), 0.f);
    RunUntil(0.1f); // a loop of no length would never let a frame end
    EXPECT_FALSE(widget->Sequence().IsActive());
    EXPECT_FLOAT_EQ(widget->HandAlpha(), 1.f);
    EXPECT_LT(ToTarget(), 0.5f);
    const Vector3 p = hand->GetTransform().Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

} // namespace
} // namespace KitTest
