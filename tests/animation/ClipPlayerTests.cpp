/*
 * Checks that a ClipPlayer fires clip events, drives curves and stores parameters as its clip time
 * moves on. Tests either run whole frames through FrameLoop, where Time and the time scale take
 * part, or call Advance with an exact step to land on chosen clip times. Events push into local
 * vectors or counters, so order and number can both be compared. Scene, clock and frame loop are
 * global state, which is why the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipEventReceiver.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/log/Log.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

using namespace Platform;

namespace {

class DropReceiver : public Component, public ClipEventReceiver {
public:
    PLATFORM_CLONEABLE(DropReceiver)
    int Drops = 0;
    bool OnClipEvent(const std::string& handler) override {
        // Returning false leaves the event unclaimed, so the player can go on to warn about a name
        // nobody takes.
        if (handler != "DropNumber") return false;
        ++Drops;
        return true;
    }
};

class ClipPlayerTest : public ::testing::Test {
protected:
    // Also called by hand inside a test that runs several cases, so it has to work with objects of
    // an earlier case still in the scene.
    void SetUp() override {
        Scene::Clear(true);
        Time::ResetForTests();
        FrameLoop::ResetForTests();
    }
    void TearDown() override {
        Scene::Clear(true);
        Time::ResetForTests();
    }

    // The spout's clip: 1.28 s with its drop event at 0.54 s.
    static std::shared_ptr<AnimationClip> SpoutClip(bool loop) {
        // The clip's rate is the player speed times the named parameter: 0.5 x 4 = 2 brings the
        // event from 0.54 s to 0.27 s. A parameter that was not set counts as 1 here, although
        // GetFloat reads a missing one as 0.
        auto clip = AnimationClip::Create("Drop", 1.28f);
        clip->Loop = loop;
        clip->SpeedParameter = "AnimatorSpeed";
        clip->AddEvent(0.54f, "DropNumber");
        return clip;
    }

    // The player shares the clip rather than copying it, so events a test adds to the clip
    // afterwards still fire.
    ClipPlayer* MakePlayer(std::shared_ptr<AnimationClip> clip, bool playAutomatically = false) {
        SceneObject* o = SceneObject::Create("animated");
        auto* player = o->AddComponent<ClipPlayer>();
        player->PlayAutomatically = playAutomatically;
        player->AddClip(std::move(clip));
        return player;
    }
};

TEST_F(ClipPlayerTest, EventFiresAtItsTimeScaledBySpeed) {
    struct Case {
        const char* Label;
        float PlayerSpeed;
        float Parameter; // < 0: no parameter set
        float Expected;
    };
    const Case cases[] = {
        {"speed 1", 1.f, -1.f, 0.54f},
        {"player speed 2", 2.f, -1.f, 0.27f},
        {"parameter 2", 1.f, 2.f, 0.27f},
        {"player 0.5 x parameter 4", 0.5f, 4.f, 0.27f},
    };
    for (const Case& c : cases) {
        // Puts the game clock back to zero, so the recorded time compares directly with Expected,
        // and removes the previous case's player.
        SetUp();
        ClipPlayer* player = MakePlayer(SpoutClip(false));
        player->SetSpeed(c.PlayerSpeed);
        if (c.Parameter >= 0.f) player->SetFloat("AnimatorSpeed", c.Parameter);
        std::vector<float> fired;
        player->SetHandler("DropNumber", [&] { fired.push_back(Time::GameTime()); });
        ASSERT_TRUE(player->Play("Drop"));
        for (int i = 0; i < 200; ++i) FrameLoop::RunFrame(0.01); // 2 s, past the clip's end at any of these speeds
        // Must stop the test on a mismatch, since the lines below read fired[0].
        ASSERT_EQ(fired.size(), 1u) << c.Label;
        // Frames are 10 ms: the event fires in the first frame that reaches its time.
        EXPECT_GE(fired[0], c.Expected - 1e-4f) << c.Label;
        EXPECT_LT(fired[0], c.Expected + 0.0101f) << c.Label;
        EXPECT_FALSE(player->IsPlaying()) << c.Label;
    }
}

TEST_F(ClipPlayerTest, OneLongStepFiresEverySkippedEventInOrderOnce) {
    auto clip = AnimationClip::Create("Burst", 1.f);
    std::vector<std::string> order;
    // Added out of time order on purpose: the expected a, b, c shows that events fire by time, not
    // in the order they were added.
    clip->AddEvent(0.3f, [&] { order.push_back("c"); });
    clip->AddEvent(0.1f, [&] { order.push_back("a"); });
    clip->AddEvent(0.2f, [&] { order.push_back("b"); });
    clip->AddEvent(1.f, [&] { order.push_back("end"); });
    ClipPlayer* player = MakePlayer(clip);
    int finished = 0;
    player->OnClipFinished.Subscribe([&](const std::string& name) {
        EXPECT_EQ(name, "Burst");
        ++finished;
    });
    player->Play("Burst");
    player->Advance(0.5f);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    // The step is cut at the clip's end, so the event at exactly 1 s still fires. The second long
    // step finds the clip finished and must neither repeat that event nor report the finish again.
    player->Advance(5.f);
    player->Advance(5.f);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "end"}));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FLOAT_EQ(player->NormalizedTime(), 1.f);
}

TEST_F(ClipPlayerTest, LoopingClipFiresOncePerPassAlsoAcrossTheWrap) {
    auto clip = AnimationClip::Create("Loop", 1.f);
    clip->Loop = true;
    std::vector<std::string> order;
    clip->AddEvent(0.f, [&] { order.push_back("start"); });
    clip->AddEvent(0.5f, [&] { order.push_back("mid"); });
    ClipPlayer* player = MakePlayer(clip);
    player->Play("Loop");
    player->Advance(3.25f); // passes 0, 1, 2 complete; pass 3 a quarter in
    EXPECT_EQ(order, (std::vector<std::string>{"start", "mid", "start", "mid", "start", "mid", "start"}));
    EXPECT_EQ(player->CompletedPasses(), 3);
    // Normalized time keeps the completed passes in its whole part: 3 passes plus a quarter is
    // 3.25, not 0.25.
    EXPECT_NEAR(player->NormalizedTime(), 3.25f, 1e-4f);
    EXPECT_TRUE(player->IsPlaying());

    // Exactly onto the wrap: the end of pass 3 and the start of pass 4 both happen.
    order.clear();
    // 3.25 and 0.75 are exact in binary, so the sum is exactly 4 and the wrap is hit without
    // rounding.
    player->Advance(0.75f);
    EXPECT_EQ(order, (std::vector<std::string>{"mid", "start"}));
    player->Advance(0.f);
    EXPECT_EQ(order.size(), 2u) << "a zero step does not fire the start again";
}

TEST_F(ClipPlayerTest, LoopingSpoutClipDropsOncePerCycleAtFrameRate) {
    ClipPlayer* player = MakePlayer(SpoutClip(true), true);
    auto* receiver = player->Object().AddComponent<DropReceiver>();
    // The drops are one clip length apart: 0.54 + 1.28 = 1.82, + 1.28 = 3.10. The run ends three
    // frames after the last one, which leaves room for rounding.
    FrameLoop::RunFrames(158, 0.02); // 3.16 s: drops at 0.54, 1.82 and 3.10
    EXPECT_TRUE(player->IsPlaying("Drop")) << "played automatically";
    EXPECT_EQ(receiver->Drops, 3);
}

TEST_F(ClipPlayerTest, TimeScaleZeroAndDisabledPlayerStandStill) {
    ClipPlayer* player = MakePlayer(SpoutClip(true));
    int drops = 0;
    player->SetHandler("DropNumber", [&] { ++drops; });
    player->Play("Drop");
    FrameLoop::RunFrames(25, 0.02); // 0.5 s
    Time::SetTimeScale(0.f);
    // Two seconds of frames would carry the clip well past 0.54 s if the time scale were ignored.
    FrameLoop::RunFrames(100, 0.02);
    EXPECT_EQ(drops, 0);
    EXPECT_NEAR(player->ClipTime(), 0.5f, 1e-3f);
    Time::SetTimeScale(1.f);
    player->SetEnabled(false);
    FrameLoop::RunFrames(100, 0.02);
    EXPECT_EQ(drops, 0);
    player->SetEnabled(true);
    // Resumes from the kept 0.5 s: three frames reach 0.56 s and pass the event once.
    FrameLoop::RunFrames(3, 0.02);
    EXPECT_EQ(drops, 1);
}

TEST_F(ClipPlayerTest, HandlerRestartingTheClipDoesNotFireTheRestOfTheStep) {
    auto clip = AnimationClip::Create("Fire", 1.f);
    int starts = 0, hits = 0, after = 0;
    clip->AddEvent(0.f, [&] { ++starts; });
    ClipPlayer* player = MakePlayer(clip);
    // Added after the player exists because the lambda needs the player to restart the clip from
    // inside its own event.
    clip->AddEvent(0.5f, [&] {
        ++hits;
        player->Play("Fire");
    });
    clip->AddEvent(0.6f, [&] { ++after; });
    player->Play("Fire");
    // The step would reach 0.7 s, but the restart at 0.5 s discards the remaining 0.2 s, so the
    // event at 0.6 s is not reached. The restarted clip's event at 0 waits for the next step,
    // hence one start so far.
    player->Advance(0.7f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(after, 0);
    EXPECT_FLOAT_EQ(player->ClipTime(), 0.f) << "restarted from the beginning";
    // Fires the pending start, then the hit at 0.5 s, which restarts the clip again and drops the
    // last 0.05 s.
    player->Advance(0.55f);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(hits, 2);
}

TEST_F(ClipPlayerTest, NamedEventsGoToHandlersThenReceiversAndMissingOnesWarnOnce) {
    auto clip = AnimationClip::Create("Events", 1.f);
    clip->Loop = true;
    clip->AddEvent(0.2f, "DropNumber");
    clip->AddEvent(0.4f, "Nobody");
    ClipPlayer* player = MakePlayer(clip);
    auto* receiver = player->Object().AddComponent<DropReceiver>();
    LogCapture capture;
    player->Play("Events");
    // DropNumber passes at 0.2, 1.2 and 2.2 s. Nobody passes three times too, at 0.4, 1.4 and 2.4
    // s, yet gives a single warning.
    player->Advance(2.5f);
    EXPECT_EQ(receiver->Drops, 3);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains("Clip event Nobody of clip Events has no handler on animated", LogLevel::Warning));

    int handled = 0;
    player->SetHandler("DropNumber", [&] { ++handled; });
    player->Advance(1.f);
    EXPECT_EQ(handled, 1) << "a handler on the player comes first";
    EXPECT_EQ(receiver->Drops, 3);
}

TEST_F(ClipPlayerTest, CurvesDriveTheTransformAndCrossFadeBlendsFromThePose) {
    auto rise = AnimationClip::Create("Rise", 1.f);
    rise->SetCurve(ClipProperty::PositionY, AnimationCurve::Linear(0.f, 0.f, 1.f, 2.f));
    rise->SetCurve(ClipProperty::ScaleX, AnimationCurve::Linear(0.f, 1.f, 1.f, 3.f));
    // The last argument names the child object the curve turns; the other curves move the player's
    // own object.
    rise->SetCurve(ClipProperty::RotationZ, AnimationCurve::Linear(0.f, 0.f, 1.f, 90.f), "arm");
    auto side = AnimationClip::Create("Side", 2.f);
    side->SetCurve(ClipProperty::PositionY, AnimationCurve::Constant(0.f, 2.f, 10.f));

    ClipPlayer* player = MakePlayer(rise);
    player->AddClip(side);
    SceneObject* arm = SceneObject::Create("arm", &player->Object());
    player->Play("Rise");
    player->Advance(0.5f);
    const Transform& t = player->GetTransform();
    EXPECT_NEAR(t.LocalPosition().y, 1.f, 1e-4f);
    EXPECT_NEAR(t.LocalScale().x, 2.f, 1e-4f);
    EXPECT_NEAR(arm->GetTransform().LocalEulerAngles().z, 45.f, 1e-2f);

    ASSERT_TRUE(player->CrossFade("Side", 1.f));
    EXPECT_TRUE(player->IsCrossFading());
    EXPECT_FALSE(player->IsPlaying("Rise"));
    player->Advance(0.5f);
    // The fade starts from the pose held at the moment of CrossFade: 1 + (10 - 1) x 0.5 = 5.5. Had
    // Rise kept running underneath, it would be at 2 by now and the blend would give 6.
    EXPECT_NEAR(t.LocalPosition().y, 5.5f, 1e-3f) << "halfway from 1 to 10";
    player->Advance(0.5f);
    EXPECT_NEAR(t.LocalPosition().y, 10.f, 1e-4f);
    EXPECT_FALSE(player->IsCrossFading());
    EXPECT_NEAR(t.LocalScale().x, 2.f, 1e-4f) << "properties the new clip does not key stay";
}

TEST_F(ClipPlayerTest, UnknownClipIsAnErrorAndTheCurrentClipPlaysOn) {
    ClipPlayer* player = MakePlayer(SpoutClip(true));
    player->Play("Drop");
    LogCapture capture;
    // A failed lookup must leave the playing clip untouched, for a plain start as well as for a
    // fade.
    EXPECT_FALSE(player->Play("Missing"));
    EXPECT_FALSE(player->CrossFade("Missing", 0.2f));
    EXPECT_TRUE(capture.Contains("has no clip named Missing", LogLevel::Error));
    EXPECT_TRUE(player->IsPlaying("Drop"));
}

TEST_F(ClipPlayerTest, ParametersAreStoredByName) {
    ClipPlayer* player = MakePlayer(SpoutClip(true));
    EXPECT_FLOAT_EQ(player->GetFloat("missing"), 0.f);
    EXPECT_FALSE(player->GetBool("missing"));
    player->SetFloat("AnimatorSpeed", 1.5f);
    player->SetInteger("Level", 7);
    player->SetBool("Open", true);
    EXPECT_FLOAT_EQ(player->GetFloat("AnimatorSpeed"), 1.5f);
    EXPECT_EQ(player->GetInteger("Level"), 7);
    EXPECT_TRUE(player->GetBool("Open"));

    player->SetTrigger("Shoot");
    EXPECT_TRUE(player->IsTriggerSet("Shoot"));
    // Consuming reads and clears in one call, so one SetTrigger is answered with true only once.
    EXPECT_TRUE(player->ConsumeTrigger("Shoot"));
    EXPECT_FALSE(player->ConsumeTrigger("Shoot"));
    player->SetTrigger("Shoot");
    player->ResetTrigger("Shoot");
    EXPECT_FALSE(player->IsTriggerSet("Shoot"));

    // Converting a float beyond the int range is undefined behaviour in C++, so GetInteger has to
    // clamp before it casts.
    player->SetFloat("Huge", 1e30f);
    EXPECT_EQ(player->GetInteger("Huge"), 2147483647) << "saturated, not undefined";
    player->SetSpeed(-3.f);
    EXPECT_FLOAT_EQ(player->Speed(), 0.f);
    // NaN compares false with everything, so a check for speed below zero alone would let it
    // through and spoil the clip time.
    player->SetSpeed(std::nanf(""));
    EXPECT_FLOAT_EQ(player->Speed(), 0.f);
}

TEST_F(ClipPlayerTest, CopyFromTemplateKeepsClipsAndReceiversButNotHandlers) {
    SceneObject* tmpl = Scene::CreateTemplate("spout");
    auto* player = tmpl->AddComponent<ClipPlayer>();
    player->AddClip(SpoutClip(true));
    player->SetFloat("AnimatorSpeed", 2.f);
    int templateHandler = 0;
    // The lambda refers to this test's local counter. Handlers stay with the player they were set
    // on, so the copy's event goes to its receiver instead.
    player->SetHandler("DropNumber", [&] { ++templateHandler; });
    tmpl->AddComponent<DropReceiver>();

    SceneObject* copy = Scene::Instantiate(*tmpl);
    auto* copied = copy->GetComponent<ClipPlayer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->ClipCount(), 1);
    EXPECT_FLOAT_EQ(copied->GetFloat("AnimatorSpeed"), 2.f);
    // Play is never called: the copy starts by itself because PlayAutomatically keeps its default.
    // Clip time reaches 0.6 s, and the next drop would need 1.82 s.
    FrameLoop::RunFrames(30, 0.01); // 0.3 s at double speed passes 0.54 of clip time
    EXPECT_TRUE(copied->IsPlaying("Drop"));
    EXPECT_EQ(copy->GetComponent<DropReceiver>()->Drops, 1);
    EXPECT_EQ(templateHandler, 0);
    EXPECT_FALSE(player->IsPlaying()) << "the template itself never runs";
}

} // namespace
