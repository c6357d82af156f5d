// The fade overlay: timing at its speed, instant fades, delays, and when it blocks the
// pointer.
#include "KitTestScene.h"

#include <vector>

#include "core/ui/kit/UITransitioner.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"

using namespace Platform;

namespace KitTest {
namespace {

// Drives a real transitioner on a CanvasGroup through simulated frames and checks alpha, pointer
// blocking and completion events against hand-computed times. SetUp() builds the overlay and
// records each completion in order, true for a show and false for a hide, so one vector comparison
// covers both the kind and the number of events. The timing tests move the clock with RunFor() and
// leave a margin on either side of the expected end, because a fade advances in whole frames.
class UITransitionerTest : public KitTestScene {
protected:
    void SetUp() override {
        KitTestScene::SetUp();
        RectTransform& rect = MakeRect("Fade", {0.f, 0.f});
        rect.StretchToParent();
        group = rect.Object().AddComponent<CanvasGroup>();
        // These values differ from the hidden state on purpose: the first test can then tell that
        // the transitioner set the group itself and did not just find it hidden.
        group->Alpha = 0.7f;
        group->Interactable = true;
        fade = rect.Object().AddComponent<UITransitioner>();
        fade->OnTransitionComplete.Subscribe([this](bool shown) { completions.push_back(shown); });
    }
    void ExpectState(float alpha, bool blocking) const {
        EXPECT_FLOAT_EQ(group->Alpha, alpha);
        EXPECT_EQ(group->Interactable, blocking);
        EXPECT_EQ(group->BlocksRaycasts, blocking);
    }

    CanvasGroup* group = nullptr;
    UITransitioner* fade = nullptr;
    std::vector<bool> completions;
};

TEST_F(UITransitionerTest, StartsHiddenAndLetsThePointerThrough) {
    ExpectState(0.f, false);
    EXPECT_FALSE(fade->IsTransitionActive());
    EXPECT_EQ(fade->CanvasGroup.Get(), group);
}

TEST_F(UITransitionerTest, ShowAtSpeedOneTakesAboutOneSecondAndBlocksAtOnce) {
    fade->StartShow(0.f, false);
    EXPECT_TRUE(fade->IsTransitionActive());
    EXPECT_TRUE(group->Interactable);
    EXPECT_TRUE(group->BlocksRaycasts) << "blocks from the first moment";

    RunFor(0.9);
    EXPECT_TRUE(fade->IsTransitionActive());
    EXPECT_NEAR(group->Alpha, 0.9f, 0.03f);
    EXPECT_TRUE(completions.empty());

    RunFor(0.15);
    EXPECT_FALSE(fade->IsTransitionActive());
    ExpectState(1.f, true);
    EXPECT_EQ(completions, std::vector<bool>{true});

    // Hiding keeps blocking until it is done.
    fade->TransitionSpeed = 2.f;
    // At speed 2 the fade lasts 0.5 s, so 0.4 s in, alpha is 1 - 0.4 * 2 = 0.2, and the further
    // 0.15 s passes the end.
    fade->StartHide(0.f, false);
    RunFor(0.4);
    EXPECT_NEAR(group->Alpha, 0.2f, 0.04f);
    EXPECT_TRUE(group->BlocksRaycasts);
    EXPECT_TRUE(group->Interactable);
    RunFor(0.15);
    ExpectState(0.f, false);
    EXPECT_EQ(completions, (std::vector<bool>{true, false}));
}

TEST_F(UITransitionerTest, InstantFadesCompleteWithinTheCall) {
    fade->StartShow(0.f, true);
    EXPECT_FALSE(fade->IsTransitionActive());
    ExpectState(1.f, true);
    EXPECT_EQ(completions, std::vector<bool>{true});

    fade->StartHide(5.f, true);  // instant wins over the delay
    ExpectState(0.f, false);
    EXPECT_EQ(completions, (std::vector<bool>{true, false}));
    // Extra frames give a late second completion the chance to show up in the count.
    Frames(5);
    EXPECT_EQ(completions.size(), 2u) << "raised once per fade";
}

TEST_F(UITransitionerTest, DelayCountsInGameTime) {
    fade->StartShow(0.5f, false);
    EXPECT_TRUE(group->BlocksRaycasts) << "blocks during the delay too";
    RunFor(0.45);
    EXPECT_FLOAT_EQ(group->Alpha, 0.f);

    // Paused game: neither the delay nor the fade moves.
    Time::SetTimeScale(0.f);
    // The 0.45 s already counted must survive the pause, leaving 0.05 s of the delay.
    RunFor(2.0);
    EXPECT_FLOAT_EQ(group->Alpha, 0.f);
    EXPECT_TRUE(fade->IsTransitionActive());
    Time::SetTimeScale(1.f);

    // The first 0.05 s uses up the delay and the other 0.5 s fades at speed 1, hence alpha 0.5.
    RunFor(0.55);
    EXPECT_NEAR(group->Alpha, 0.5f, 0.04f);
    RunFor(0.55);
    EXPECT_EQ(completions, std::vector<bool>{true});
}

TEST_F(UITransitionerTest, SpeedThatGetsNowhereCompletesAtOnce) {
    for (float speed : {0.f, -1.f, std::numeric_limits<float>::quiet_NaN()}) {
        // The hide that ends the previous round adds its own completion, so the list is emptied
        // before the next show.
        completions.clear();
        fade->TransitionSpeed = speed;
        fade->StartShow(0.f, false);
        EXPECT_FALSE(fade->IsTransitionActive()) << speed;
        ExpectState(1.f, true);
        EXPECT_EQ(completions, std::vector<bool>{true}) << speed;
        fade->StartHide(0.f, false);
        ExpectState(0.f, false);
    }
}

} // namespace
} // namespace KitTest
