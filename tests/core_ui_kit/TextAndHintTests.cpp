// The typewriter text and the tutorial's tap hint, both played by game time.
#include "KitTestScene.h"

#include <string>
#include <vector>

#include "core/ui/kit/AnimatedTextWidget.h"
#include "core/ui/kit/TutorialTapWidget.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace Platform;
using Sorvel::UI::Widgets::TutorialTapWidget;

namespace KitTest {
namespace {

// Ten of these frames make up the 0.1 seconds a character takes, so samples halfway between two
// characters are five frames away from either change.
constexpr double Step = 0.01;

class TypewriterTest : public KitTestScene {
protected:
    // Builds the widget on an inactive object, because StartOnEnable and the delays have to be set
    // before the widget is enabled. The start time is read right after activation, and the finish
    // handler records its times relative to it.
    AnimatedTextWidget* MakeWidget(const std::string& text, float startDelay, float endDelay, bool loop,
                                   bool startOnEnable = true) {
        RectTransform& rect = MakeRect("Typed", {600.f, 100.f});
        rect.Object().SetActive(false);
        label = rect.Object().AddComponent<Text>();
        label->SetText(text);
        auto* widget = rect.Object().AddComponent<AnimatedTextWidget>();
        widget->TimePerCharacter = 0.1f;
        widget->StartDelay = startDelay;
        widget->EndDelay = endDelay;
        widget->Loop = loop;
        widget->StartOnEnable = startOnEnable;
        widget->OnAnimationFinished.Subscribe([this] { finishedAt.push_back(Time::GameTime() - start); });
        rect.Object().SetActive(true);
        start = Time::GameTime();
        return widget;
    }
    // Steps frames until the widget has run for at least the given seconds.
    void RunUntil(float elapsed) {
        while (Time::GameTime() - start < elapsed) Frames(1, Step);
    }

    Text* label = nullptr;
    float start = 0.f;
    std::vector<float> finishedAt;
};

struct TypeCase {
    const char* Name;
    float StartDelay, EndDelay;
    bool Loop;
};
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.Name; }


class TypewriterTimingTest : public TypewriterTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(TypewriterTimingTest, ShowsOneMoreCharacterEachStepThenFinishes) {
    const TypeCase& c = GetParam();
    AnimatedTextWidget* widget = MakeWidget("abc", c.StartDelay, c.EndDelay, c.Loop);
    EXPECT_EQ(widget->FullText(), "abc");
    EXPECT_EQ(label->GetText(), "") << "cleared when created";
    EXPECT_TRUE(widget->IsAnimating());

    const float d = c.StartDelay;
    // The three characters appear 0.1, 0.2 and 0.3 seconds after the start delay. One more step of
    // 0.1 passes before the end delay begins, hence 0.4. With delays of 0.2 and 0.3 the finish is
    // at 0.9.
    const float finish = d + c.EndDelay + 0.4f;
    struct Sample {
        float At;
        const char* Text;
    };
    // Samples lie between two characters, not on a change, so a frame more or less doesn't alter
    // the expected text. They have to ascend, since time can't be run back.
    const Sample samples[] = {{d * 0.5f, ""},      {d + 0.05f, ""},        {d + 0.15f, "a"},
                              {d + 0.25f, "ab"},   {d + 0.35f, "abc"},     {finish - 0.02f, "abc"}};
    for (const Sample& s : samples) {
        RunUntil(s.At);
        EXPECT_EQ(label->GetText(), s.Text) << "at " << s.At;
        EXPECT_TRUE(finishedAt.empty()) << "at " << s.At;
    }
    // One and a half frames of slack, because the finish can only be noticed on a frame at or
    // after its exact time.
    RunUntil(finish + 0.015f);
    ASSERT_EQ(finishedAt.size(), 1u);
    EXPECT_NEAR(finishedAt[0], finish, 0.015f);
    if (c.Loop) {
        EXPECT_TRUE(widget->IsAnimating());
        EXPECT_EQ(label->GetText(), "") << "starts over";
        // Counted from the recorded finish, so the lateness of that frame isn't counted against
        // the second round's start delay.
        RunUntil(finishedAt[0] + d + 0.15f);
        EXPECT_EQ(label->GetText(), "a");
        RunUntil(2.f * finish + 0.015f);
        EXPECT_EQ(finishedAt.size(), 2u);
    } else {
        EXPECT_FALSE(widget->IsAnimating());
        EXPECT_EQ(widget->CurrentIndex(), -1);
        EXPECT_EQ(label->GetText(), "abc") << "the full text stays";
        // A further second without another finish shows that the event fires once when Loop is
        // off.
        RunUntil(finish + 1.f);
        EXPECT_EQ(finishedAt.size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TypewriterTimingTest,
                         ::testing::Values(TypeCase{"NoDelaysLooping", 0.f, 0.f, true},
                                           TypeCase{"DelaysOnce", 0.2f, 0.3f, false},
                                           TypeCase{"DelaysLooping", 0.25f, 0.1f, true}),
                         [](const ::testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.Name); });

TEST_F(TypewriterTest, WaitsForStartWhenNotStartedOnEnableAndKeepsCharactersWhole) {
    // UTF-8 characters of one, two, three and one bytes. A hexadecimal escape in C++ takes in each
    // hexadecimal digit that follows, so replacing the exclamation mark with a letter such as a
    // would change the last byte.
    AnimatedTextWidget* widget = MakeWidget("h\xC3\xA9\xE2\x82\xAC!", 0.f, 0.f, false, false);
    EXPECT_FALSE(widget->IsAnimating());
    RunUntil(1.f);
    EXPECT_EQ(label->GetText(), "");
    EXPECT_TRUE(finishedAt.empty());

    // RunUntil and the handler both count from this value, so it has to be reset for the times
    // below to mean seconds since StartAnimation.
    start = Time::GameTime();
    widget->StartAnimation();
    RunUntil(0.25f);
    EXPECT_EQ(label->GetText(), "h\xC3\xA9") << "two whole characters, not two bytes";
    RunUntil(0.35f);
    EXPECT_EQ(label->GetText(), "h\xC3\xA9\xE2\x82\xAC");
    RunUntil(0.45f);
    EXPECT_EQ(label->GetText(), "h\xC3\xA9\xE2\x82\xAC!");

    // A new text, started again; game time stopped holds it.
    widget->SetFullText("xy");
    start = Time::GameTime();
    widget->StartAnimation();
    EXPECT_EQ(label->GetText(), "");
    Time::SetTimeScale(0.f);
    // Frames is called directly because game time stands still here and RunUntil would never
    // return. Sixty steps are 0.6 seconds, enough to show both characters if the widget ran on
    // unscaled time.
    Frames(60, Step);
    EXPECT_EQ(label->GetText(), "");
    Time::SetTimeScale(1.f);
    RunUntil(0.25f);
    EXPECT_EQ(label->GetText(), "xy");
}

TEST_F(TypewriterTest, ZeroTimePerCharacterShowsAllAtOnce) {
    AnimatedTextWidget* widget = MakeWidget("abc", 0.1f, 0.2f, false);
    // Changed after the widget has started but before its start delay ends, so the new value
    // applies from the first character. The delays still hold: nothing shows at 0.05, everything
    // at 0.15, and the finish comes around 0.1 + 0.2 = 0.3.
    widget->TimePerCharacter = 0.f;
    RunUntil(0.05f);
    EXPECT_EQ(label->GetText(), "");
    RunUntil(0.15f);
    EXPECT_EQ(label->GetText(), "abc");
    RunUntil(0.32f);
    EXPECT_EQ(finishedAt.size(), 1u);
}

class TapHintTest : public KitTestScene {
protected:
    // Creating the hint also starts its sequence, so the start time is read straight afterwards
    // and the sample times count from the beginning of the first round.
    void SetUp() override {
        KitTestScene::SetUp();
        hint = TutorialTapWidget::Create(Root());
        hand = hint->HandImage.Get();
        tap = hint->TapImage.Get();
        ASSERT_NE(hand, nullptr);
        ASSERT_NE(tap, nullptr);
        start = Time::GameTime();
    }
    void RunUntil(float elapsed) {
        while (Time::GameTime() - start < elapsed) Frames(1, Step);
    }
    static float Scale(const Image* image) { return image->GetTransform().LocalScale().x; }

    TutorialTapWidget* hint = nullptr;
    Image* hand = nullptr;
    Image* tap = nullptr;
    float start = 0.f;
};

// One round lasts 2 seconds: after a pause the hand shrinks to 0.8 by about 1.75, then the ring
// grows from 1 to 2 while it fades and the hand returns to full size. Samples such as 1.745 and
// 1.995 sit just before a turning point, where the value is nearly at its end.
TEST_F(TapHintTest, PressesAfterThePauseThenPopsTheRingAndRepeats) {
    EXPECT_FLOAT_EQ(tap->GetColor().a, 0.f);
    EXPECT_FLOAT_EQ(Scale(hand), 1.f);
    EXPECT_FLOAT_EQ(Scale(tap), 1.f);
    EXPECT_TRUE(hint->Sequence().IsPlaying());

    RunUntil(1.4f);
    EXPECT_FLOAT_EQ(Scale(hand), 1.f) << "still pausing";
    EXPECT_FLOAT_EQ(tap->GetColor().a, 0.f);
    RunUntil(1.62f);
    EXPECT_LT(Scale(hand), 1.f);
    EXPECT_GT(Scale(hand), 0.8f);
    RunUntil(1.745f);
    EXPECT_NEAR(Scale(hand), 0.8f, 0.01f) << "pressed down";
    RunUntil(1.765f);
    EXPECT_GT(tap->GetColor().a, 0.95f) << "the ring shows at once, then fades slowly at first";
    EXPECT_GT(Scale(hand), 0.8f) << "the hand comes back up meanwhile";
    RunUntil(1.9f);
    EXPECT_GT(Scale(tap), 1.3f);
    EXPECT_GT(Scale(hand), 0.8f);
    RunUntil(1.995f);
    EXPECT_NEAR(Scale(tap), 2.f, 0.02f);
    EXPECT_NEAR(Scale(hand), 1.f, 0.01f);
    EXPECT_LT(tap->GetColor().a, 0.01f);
    RunUntil(2.05f);
    // The new round puts the ring back to its starting scale and makes it invisible again, so
    // nothing of the last round shows during the pause.
    EXPECT_FLOAT_EQ(Scale(tap), 1.f) << "next round";
    EXPECT_FLOAT_EQ(tap->GetColor().a, 0.f);
    RunUntil(2.f + 1.745f);
    EXPECT_NEAR(Scale(hand), 0.8f, 0.01f) << "again";
}

TEST_F(TapHintTest, RingFollowsTheHandAndDisablingStopsIt) {
    hand->GetTransform().SetLocalPosition({40.f, -25.f, 0.f});
    Frames(1);
    EXPECT_EQ(tap->GetTransform().LocalPosition(), Vector3(40.f, -25.f, 0.f));

    // A copy of the handle is kept, because enabling the hint again replaces the one it returns.
    // The copy shows that the old sequence was ended and not merely paused.
    const SequenceHandle running = hint->Sequence();
    hint->Object().SetActive(false);
    EXPECT_FALSE(running.IsActive());
    hint->Object().SetActive(true);
    EXPECT_TRUE(hint->Sequence().IsPlaying());
    EXPECT_FALSE(hint->Sequence() == running);

    hint->Object().Destroy();
    Frames(2);
    // The count covers the running tweens of the whole scene, not just the hint's, so another
    // animation started in this test would make it fail.
    EXPECT_EQ(Tweens::ActiveCount(), 0) << "nothing left running";
}

} // namespace
} // namespace KitTest
