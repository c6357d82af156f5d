// Value tweens: eases and exact ends, timing (delay, speed, loops, time scale), control
// (kill, complete, restart, goto, pause) and handles after their tween is gone.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "platform/scene/FrameLoop.h"
#include "tests/tween/TweenTestFixture.h"

using namespace Platform;

namespace {

// The loop casts each integer from 0 up to Ease::Custom, so an ease numbered after Custom would go
// unchecked. Custom itself is evaluated here with no function given and must still keep both ends.
TEST(EasingTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (int e = 0; e <= static_cast<int>(Ease::Custom); ++e) {
        const Ease ease = static_cast<Ease>(e);
        EXPECT_EQ(Easing::Evaluate(ease, 0.f), 0.f) << e;
        EXPECT_EQ(Easing::Evaluate(ease, 1.f), 1.f) << e;
        // Inputs outside 0..1 clamp to the nearer end, -3 to 0 and 7 to 1, even for shapes that
        // overshoot inside the range. NaN has no nearer end and must give 0, so that a bad time
        // cannot reach a tweened value.
        EXPECT_EQ(Easing::Evaluate(ease, -3.f), 0.f) << e;
        EXPECT_EQ(Easing::Evaluate(ease, std::nanf("")), 0.f) << e;
        EXPECT_EQ(Easing::Evaluate(ease, 7.f), 1.f) << e;
    }
}

TEST(EasingTest, KnownMidpoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The expected values are worked from the formulas. InOutQuad at 0.25 is 2 * 0.25 * 0.25 =
    // 0.125, and InOutCubic at 0.75 is 1 - 0.5^3 / 2 = 0.9375. The sine cases use a quarter of pi,
    // which is half way through the quarter wave.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f},  {Ease::InSine, 0.5f, 1.f - std::cos(0.7853982f)},
        {Ease::OutSine, 0.5f, std::sin(0.7853982f)}, {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InBack, 0.5f, -0.0876975f},   {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
    // Overshooting shapes really overshoot.
    EXPECT_GT(Easing::Evaluate(Ease::OutElastic, 0.1f), 1.f);
    // InBack dips below its start before it rises, so a value eased with it leaves the range
    // between start and end for a while.
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.2f), 0.f);
    // Back without overshoot is a plain cubic.
    EXPECT_NEAR(Easing::Evaluate(Ease::InBack, 0.5f, 0.f, 0.f), 0.125f, 1e-6f);
}

// Compares tweened values with Easing::Evaluate at the same progress. The setter keeps a reference
// to value, which lives for one pass of the loop, so the tween has to finish and be killed within
// that pass; the three timed steps add up to its 2 seconds.
TEST_F(TweenTest, ValuesFollowTheEaseAndHitBothEndsExactly) {
    const Ease eases[] = {Ease::Linear, Ease::OutQuad, Ease::InCubic, Ease::OutBack, Ease::OutBounce, Ease::InOutSine};
    for (Ease ease : eases) {
        float value = 0.1f;
        const float end = 7.3f; // start + (end - start) * 1 is not exactly 7.3f in floats
        FloatTo(value, end, 2.f).SetEase(ease);
        // A frame of zero length is enough to start the tween and read its start value, while the
        // progress stays at 0.
        Step(0.f);
        EXPECT_EQ(value, 0.1f) << static_cast<int>(ease);
        // Half a second out of 2 is a progress of 0.25; the next half second brings it to 0.5.
        Step(0.5f);
        EXPECT_NEAR(value, 0.1f + (end - 0.1f) * Easing::Evaluate(ease, 0.25f), 1e-5f) << static_cast<int>(ease);
        Step(0.5f);
        EXPECT_NEAR(value, 0.1f + (end - 0.1f) * Easing::Evaluate(ease, 0.5f), 1e-5f) << static_cast<int>(ease);
        Step(1.f);
        EXPECT_EQ(value, end) << static_cast<int>(ease);
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndCustomEasesAreCalled) {
    float a = 0.f, b = 0.f;
    FloatTo(a, 1.f, 1.f);
    FloatTo(b, 1.f, 1.f).SetEase([](float t) { return t * t * t; });
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.75f);
    EXPECT_FLOAT_EQ(b, 0.125f);
    EXPECT_EQ(Tweens::DefaultEase, Ease::OutQuad);
}

// Runs one linear tween for each of four value types side by side. The colour starts black and
// opaque, so half way its alpha is (1 + 0) / 2 = 0.5. Rotations are compared by the angle between
// them, because a quaternion and its negative stand for the same rotation.
TEST_F(TweenTest, EveryValueTypeTweens) {
    Vector2 v2;
    Vector3 v3;
    Color c = Color::Black();
    Quaternion q = Quaternion::Identity();
    Tweens::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2(2.f, 4.f), 1.f).SetEase(Ease::Linear);
    Tweens::To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3(2.f, 4.f, 6.f), 1.f).SetEase(Ease::Linear);
    Tweens::To([&] { return c; }, [&](Color v) { c = v; }, Color(1.f, 0.5f, 0.f, 0.f), 1.f).SetEase(Ease::Linear);
    Tweens::To([&] { return q; }, [&](Quaternion v) { q = v; }, Quaternion::Euler(0.f, 90.f, 0.f), 1.f)
        .SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_EQ(v2, Vector2(1.f, 2.f));
    EXPECT_EQ(v3, Vector3(1.f, 2.f, 3.f));
    EXPECT_NEAR(c.r, 0.5f, 1e-6f);
    EXPECT_NEAR(c.a, 0.5f, 1e-6f);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(0.f, 45.f, 0.f)), 0.f, 0.05f);
    Step(0.5f);
    EXPECT_EQ(c, Color(1.f, 0.5f, 0.f, 0.f));
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(0.f, 90.f, 0.f)), 0.f, 0.05f);
}

// Calling an empty std::function throws, so To turns it down when the tween is made: it logs an
// error, adds nothing to the service and returns a dead handle. Callers can go on chaining calls
// on that handle without a check.
TEST_F(TweenTest, MissingGetterOrSetterIsAnErrorAndADeadHandle) {
    LogCapture log;
    TweenHandle h = Tweens::To(std::function<float()>(), [](float) {}, 1.f, 1.f);
    EXPECT_FALSE(h.IsActive());
    EXPECT_TRUE(log.Contains("getter and a setter", LogLevel::Error));
    h.SetDelay(1.f).OnComplete([] {}).Kill(); // all no-ops
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Traces the three ways to give the ends. The relative tween goes from 5 to 5 + 3 = 8. The From
// tween jumps to 10 and runs back to 0, where the value stood. The relative From starts at 2 + 4 =
// 6 and returns to 2, so it passes 4 half way.
TEST_F(TweenTest, RelativeAndFrom) {
    float rel = 5.f, from = 0.f, fromRel = 2.f;
    FloatTo(rel, 3.f, 1.f).SetRelative();
    Tweens::From([&] { return from; }, [&](float v) { from = v; }, 10.f, 1.f).SetEase(Ease::Linear);
    EXPECT_EQ(from, 10.f) << "a From tween shows its start at once";
    FloatTo(fromRel, 4.f, 1.f).From(true).SetEase(Ease::Linear);
    EXPECT_EQ(fromRel, 6.f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(from, 5.f);
    EXPECT_FLOAT_EQ(fromRel, 4.f);
    Step(0.5f);
    EXPECT_EQ(rel, 8.f);
    EXPECT_EQ(from, 0.f);
    EXPECT_EQ(fromRel, 2.f);
}

TEST_F(TweenTest, FromTakesDelayAndSpeedInEitherOrder) {
    float a = 0.f, b = 0.f;
    // With SetSpeedBased the last argument of FloatTo is a speed: 10 units at 5 per second take 2
    // seconds. The first chain calls From before delay and speed are known and the second calls it
    // after them, and both must give the same tween.
    TweenHandle ha = FloatTo(a, 10.f, 5.f).From().SetDelay(1.f).SetSpeedBased().SetEase(Ease::Linear);
    TweenHandle hb = FloatTo(b, 10.f, 5.f).SetSpeedBased().SetDelay(1.f).From().SetEase(Ease::Linear);
    EXPECT_EQ(a, 10.f);
    EXPECT_EQ(b, 10.f);
    Step(1.f);
    EXPECT_EQ(a, 10.f) << "still waiting";
    // The first second went into the delay, so this one is the first of the 2 seconds of travel
    // and leaves both values half way, at 5.
    Step(1.f);
    EXPECT_FLOAT_EQ(a, 5.f);
    EXPECT_FLOAT_EQ(b, 5.f);
    EXPECT_FLOAT_EQ(ha.Duration(), 2.f);
    EXPECT_FLOAT_EQ(hb.Duration(), 2.f);
    Step(1.f);
    EXPECT_EQ(a, 0.f);
    EXPECT_EQ(b, 0.f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsReadWhenItEnds) {
    float value = 0.f;
    CallbackCounts counts;
    TweenHandle h = FloatTo(value, 10.f, 1.f).SetDelay(1.f).SetEase(Ease::Linear);
    counts.Watch(h);
    Step(0.5f);
    EXPECT_EQ(counts.Start, 0);
    EXPECT_EQ(value, 0.f);
    // Elapsed leaves the delay out: it stays 0 until the tween itself begins to run.
    EXPECT_EQ(h.Elapsed(), 0.f);
    value = 4.f; // changed during the delay: the tween starts from here
    // This step uses up the delay exactly. The tween starts, reads 4 as its start value and has no
    // time left to move, so OnStart and OnPlay have fired while the value is unchanged.
    Step(0.5f);
    EXPECT_EQ(counts.Start, 1);
    EXPECT_EQ(counts.Play, 1);
    EXPECT_EQ(value, 4.f);
    // Half way from the start read late: 4 + (10 - 4) * 0.5 = 7. A start read when the tween was
    // made would give 5.
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 7.f);
    EXPECT_FLOAT_EQ(h.Elapsed(), 0.5f);
    EXPECT_FLOAT_EQ(h.Delay(), 1.f);
    Step(0.5f);
    EXPECT_EQ(value, 10.f);
    EXPECT_EQ(counts.Start, 1);
    EXPECT_EQ(counts.Complete, 1);
}

// The distance is 12 - 2 = 10, which takes 2 seconds at 5 units per second. Duration is asked for
// after the first step, since the distance depends on a start value that is read when the tween
// starts.
TEST_F(TweenTest, SpeedBasedDurationIsDistanceOverSpeed) {
    float value = 2.f;
    TweenHandle h = FloatTo(value, 12.f, 5.f).SetSpeedBased().SetEase(Ease::Linear);
    Step(1.f);
    EXPECT_FLOAT_EQ(h.Duration(), 2.f);
    EXPECT_FLOAT_EQ(value, 7.f);
    Step(1.f);
    EXPECT_EQ(value, 12.f);
    EXPECT_FALSE(h.IsActive());

    // A distance of 0 makes a duration of 0, so the tween completes and is killed in its first
    // frame, even one that lasts no time.
    float zero = 0.f;
    TweenHandle still = FloatTo(zero, 0.f, 5.f).SetSpeedBased();
    Step(0.f);
    EXPECT_FALSE(still.IsActive()) << "nothing to travel: done at once";
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        float at[3]; // at 0.25, 1.25, 2.25 seconds
        float end;
    };
    // One loop runs linearly from 0 to 10 in a second. At 1.25 s Restart is at 2.5 again, Yoyo is
    // on its way back at 10 - 2.5 = 7.5, and Incremental has added a whole loop, 10 + 2.5 = 12.5.
    // With three loops Yoyo ends on a forward one, at 10, and Incremental ends at 30.
    const Case cases[] = {
        {LoopType::Restart, {2.5f, 2.5f, 2.5f}, 10.f},
        {LoopType::Yoyo, {2.5f, 7.5f, 2.5f}, 10.f},
        {LoopType::Incremental, {2.5f, 12.5f, 22.5f}, 30.f},
    };
    for (const Case& c : cases) {
        float value = 0.f;
        CallbackCounts counts;
        TweenHandle h = FloatTo(value, 10.f, 1.f).SetEase(Ease::Linear).SetLoops(3, c.type);
        counts.Watch(h);
        Step(0.25f);
        EXPECT_FLOAT_EQ(value, c.at[0]) << static_cast<int>(c.type);
        Step(1.f);
        EXPECT_FLOAT_EQ(value, c.at[1]) << static_cast<int>(c.type);
        EXPECT_EQ(h.CompletedLoops(), 1);
        Step(1.f);
        EXPECT_FLOAT_EQ(value, c.at[2]) << static_cast<int>(c.type);
        // This step goes from 2.25 s past the end at 3 s. The last loop fires OnStepComplete as
        // well as OnComplete, hence three steps to one completion, and the auto-kill then fires
        // OnKill.
        Step(1.f);
        EXPECT_EQ(value, c.end) << static_cast<int>(c.type);
        EXPECT_EQ(counts.Step, 3);
        EXPECT_EQ(counts.Complete, 1);
        EXPECT_EQ(counts.Kill, 1);
    }
}

TEST_F(TweenTest, ALongFrameStillCompletesEveryLoop) {
    float value = 0.f;
    CallbackCounts counts;
    std::vector<float> atStep;
    TweenHandle h = FloatTo(value, 10.f, 0.1f).SetEase(Ease::Linear).SetLoops(5, LoopType::Yoyo);
    counts.Watch(h);
    // Setting a callback replaces the one set before. Watch's step counter is gone from here on,
    // and atStep records the events in its place.
    h.OnStepComplete([&] { atStep.push_back(value); });
    Step(0.05f);
    // The five loops last 0.5 s together, so this one frame runs past all of their ends. The value
    // must be put at the end of each loop before that loop's callback fires; otherwise atStep
    // would not alternate between 10 and 0.
    Step(10.f);
    EXPECT_EQ(atStep, (std::vector<float>{10.f, 0.f, 10.f, 0.f, 10.f}));
    EXPECT_EQ(counts.Complete, 1);
    EXPECT_EQ(value, 10.f);
}

TEST_F(TweenTest, EndlessLoopsRunUntilCompletedAtTheEndOfTheCurrentLoop) {
    float value = 0.f;
    CallbackCounts counts;
    TweenHandle h = FloatTo(value, 10.f, 1.f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    counts.Watch(h);
    // Ten loops of a second are finished and the eleventh, loop 10, is half way. Even loops of a
    // Yoyo run forward. An endless tween has no final loop to jump to, so Complete settles for the
    // end of the current one.
    Step(0.5f, 21); // 10.5 s
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_EQ(counts.Step, 10);
    EXPECT_TRUE(std::isinf(h.Duration()));
    h.Complete(); // loop 10 runs forward: it ends at 10
    EXPECT_EQ(value, 10.f);
    EXPECT_EQ(counts.Complete, 1);
    EXPECT_EQ(counts.Kill, 1);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, KillVersusComplete) {
    enum class Action { Kill, KillAndComplete, Complete, CompleteKeptAlive };
    struct Case {
        Action action;
        float value;
        int completes;
        int kills;
    };
    // Each row gives the value left behind, then the OnComplete and OnKill counts. The tween is
    // stopped half way, so a plain Kill leaves 5, while the completing actions put the value at
    // 10.
    const Case cases[] = {
        {Action::Kill, 5.f, 0, 1},
        {Action::KillAndComplete, 10.f, 1, 1},
        {Action::Complete, 10.f, 1, 1},
        {Action::CompleteKeptAlive, 10.f, 1, 0},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.action);
        float value = 0.f;
        CallbackCounts counts;
        TweenHandle h = FloatTo(value, 10.f, 1.f).SetEase(Ease::Linear);
        counts.Watch(h);
        // Auto-kill has to be switched off before Complete is called, because completing kills the
        // tween on the spot when it is on.
        if (c.action == Action::CompleteKeptAlive) h.SetAutoKill(false);
        Step(0.5f);
        switch (c.action) {
        case Action::Kill: h.Kill(); break;
        case Action::KillAndComplete: h.Kill(true); break;
        case Action::Complete:
        case Action::CompleteKeptAlive: h.Complete(); break;
        }
        // This second would carry a tween that was still running to its end, so the 5 left by a
        // plain Kill shows that it has really stopped.
        Step(1.f);
        EXPECT_FLOAT_EQ(value, c.value) << n;
        EXPECT_EQ(counts.Complete, c.completes) << n;
        EXPECT_EQ(counts.Kill, c.kills) << n;
        EXPECT_EQ(h.IsActive(), c.kills == 0) << n;
        // Repeats change nothing; a kept tween still dies once, without completing again.
        h.Complete();
        // For the kept tween this is the call that kills it. It has completed already, so asking
        // to complete again must not fire OnComplete a second time.
        h.Kill(true);
        h.Kill();
        EXPECT_EQ(counts.Complete, c.completes) << n;
        EXPECT_EQ(counts.Kill, 1) << n;
        EXPECT_FALSE(h.IsActive()) << n;
    }
    // Completing a tween that never started runs its start first.
    float value = 0.f;
    CallbackCounts counts;
    // The tween is completed while its 5 second delay is still running. Complete skips the delay
    // but not the start: the start value is read and OnStart fires before the value is set to 3.
    TweenHandle h = FloatTo(value, 3.f, 1.f).SetDelay(5.f);
    counts.Watch(h);
    h.Complete();
    EXPECT_EQ(value, 3.f);
    EXPECT_EQ(counts.Start, 1);
    EXPECT_EQ(counts.Complete, 1);
    EXPECT_EQ(counts.Kill, 1);
}

TEST_F(TweenTest, AutoKillOffKeepsTheTweenForRestart) {
    float value = 0.f;
    CallbackCounts counts;
    TweenHandle h = FloatTo(value, 10.f, 1.f).SetEase(Ease::Linear).SetAutoKill(false);
    counts.Watch(h);
    // The tween reaches its end at 1 s and stays there. It still counts as active, and its handle
    // still works, but it no longer plays and later frames must not complete it again.
    Step(1.5f);
    EXPECT_EQ(value, 10.f);
    EXPECT_TRUE(h.IsActive());
    EXPECT_TRUE(h.IsComplete());
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    Step(1.f);
    EXPECT_EQ(counts.Complete, 1);

    h.Restart();
    EXPECT_EQ(value, 0.f) << "the start shows at once";
    EXPECT_TRUE(h.IsPlaying());
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    Step(1.f);
    EXPECT_EQ(value, 10.f);
    // Each run from the beginning counts as a new start, so OnStart and OnComplete have both fired
    // twice. With auto-kill off, OnKill has to wait for the explicit Kill below.
    EXPECT_EQ(counts.Start, 2);
    EXPECT_EQ(counts.Complete, 2);
    EXPECT_EQ(counts.Kill, 0);
    h.Kill();
    EXPECT_EQ(counts.Kill, 1);
}

TEST_F(TweenTest, RestartFromOnCompleteKeepsATweenAlive) {
    float value = 0.f;
    int completes = 0;
    TweenHandle h = FloatTo(value, 1.f, 1.f).SetEase(Ease::Linear);
    // The lambda holds its own copy of the handle and is mutable so that Restart can be called on
    // it. A restart made here must cancel the auto-kill that would follow the completion. Each run
    // takes two steps, so completions come at steps 2, 4 and 6, and the third one lets the tween
    // die.
    h.OnComplete([&completes, h]() mutable {
        if (++completes < 3) h.Restart();
    });
    for (int i = 0; i < 10; ++i) Step(0.5f);
    EXPECT_EQ(completes, 3);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, PausePlayAndGoto) {
    float value = 0.f;
    CallbackCounts counts;
    TweenHandle h = FloatTo(value, 10.f, 2.f).SetEase(Ease::Linear);
    counts.Watch(h);
    Step(0.5f);
    h.Pause();
    // Pausing a paused tween changes nothing, so OnPause has fired once.
    h.Pause();
    EXPECT_EQ(counts.Pause, 1);
    EXPECT_FALSE(h.IsPlaying());
    Step(1.f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    h.Play();
    EXPECT_EQ(counts.Play, 2); // at the start and on resuming
    // The second spent paused does not count: 0.5 s before it and 0.5 s after it make half of the
    // 2 seconds, so the value is 5.
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 5.f);

    h.Goto(1.5f);
    EXPECT_FLOAT_EQ(value, 7.5f);
    EXPECT_FALSE(h.IsPlaying()) << "Goto pauses unless asked to play";
    EXPECT_FLOAT_EQ(h.Elapsed(), 1.5f);
    h.Goto(0.5f, true);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_TRUE(h.IsPlaying());
    // Taken before the jump to the end, because the earlier steps have already fired OnUpdate and
    // the check is about calls that Goto adds.
    const int updates = counts.Update;
    h.Goto(2.f, true); // reaching the end this way completes it on the next frame
    EXPECT_EQ(value, 10.f);
    EXPECT_EQ(counts.Complete, 0);
    EXPECT_EQ(counts.Update, updates) << "Goto fires no callbacks";
    // Goto sets the value but leaves completion to the next update. The tween is already at its
    // end, so even a short frame completes and kills it.
    Step(0.1f);
    EXPECT_EQ(counts.Complete, 1);
    EXPECT_EQ(counts.Kill, 1);
}

TEST_F(TweenTest, TimeScaleZeroStopsGameTimeButNotUnscaledTweens) {
    float game = 0.f, unscaled = 0.f;
    FloatTo(game, 10.f, 1.f).SetEase(Ease::Linear);
    FloatTo(unscaled, 10.f, 1.f).SetEase(Ease::Linear).SetUpdate(true);
    Tweens::Update(0.f, 0.5f); // what a frame at time scale 0 hands over
    EXPECT_EQ(game, 0.f);
    EXPECT_FLOAT_EQ(unscaled, 5.f);

    // Through the frame loop's hook, which reads the clock.
    Tweens::Install();
    Time::SetTimeScale(0.f);
    // RunFrame gets real seconds. At scale 0 the unscaled tween gains 2.5 and the game tween gains
    // nothing.
    FrameLoop::RunFrame(0.25);
    EXPECT_EQ(game, 0.f);
    EXPECT_FLOAT_EQ(unscaled, 7.5f);
    Time::SetTimeScale(2.f);
    // At scale 2 the same 0.25 s is 0.5 s of game time, which takes the game tween to 5. The
    // unscaled tween ignores the scale and ends at 10.
    FrameLoop::RunFrame(0.25);
    EXPECT_FLOAT_EQ(game, 5.f);
    EXPECT_EQ(unscaled, 10.f);
}

TEST_F(TweenTest, StaleHandleAfterRecyclingIsANoOp) {
    float a = 0.f, b = 0.f;
    CallbackCounts countsA;
    TweenHandle first = FloatTo(a, 10.f, 1.f).SetId(3);
    countsA.Watch(first);
    first.Kill();
    EXPECT_EQ(countsA.Kill, 1);
    TweenHandle second = FloatTo(b, 10.f, 1.f).SetEase(Ease::Linear);
    // The rest of the test means something only if the second tween sits in the slot the first one
    // left. The keys must differ in another part than the slot, and that is how the old handle is
    // told apart.
    ASSERT_EQ(first.Key().Slot, second.Key().Slot) << "the pool hands the same object out again";
    EXPECT_NE(first.Key(), second.Key());
    EXPECT_FALSE(first == second);

    // Every call through the old handle leaves the new tween alone.
    first.Pause().SetDelay(5.f).SetLoops(3).SetEase(Ease::InBack).SetId(9).OnComplete([] { FAIL(); });
    first.Goto(0.9f);
    first.Restart();
    first.Complete();
    first.Kill(true);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(first.IsPlaying());
    // Queries through a stale handle give neutral answers, no id and zero elapsed time, and not
    // the values of the tween that now has the slot.
    EXPECT_EQ(first.Id(), NoTweenId);
    EXPECT_EQ(first.Elapsed(), 0.f);
    EXPECT_EQ(countsA.Kill, 1);

    EXPECT_TRUE(second.IsPlaying());
    EXPECT_EQ(second.Id(), NoTweenId);
    // A pause, delay, new ease or jump that had leaked through the old handle would show here,
    // since b would not be at exactly half way after half a second.
    Step(0.5f);
    EXPECT_FLOAT_EQ(b, 5.f);
    Step(0.5f);
    EXPECT_EQ(b, 10.f);
    EXPECT_EQ(a, 0.f);

    TweenHandle none;
    none.Kill();
    EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenTest, IdsAndTargets) {
    float v[4] = {};
    int target = 0, other = 0;
    TweenHandle a = FloatTo(v[0], 1.f, 1.f).SetId(1);
    TweenHandle b = FloatTo(v[1], 1.f, 1.f).SetId(1);
    // A target serves here as an identity: the tween is found again by this address, and the int
    // behind it is not what is tweened.
    TweenHandle c = FloatTo(v[2], 1.f, 1.f).SetTarget(&target);
    TweenHandle d = FloatTo(v[3], 1.f, 1.f).SetTarget(&other).SetId(2);
    EXPECT_TRUE(Tweens::IsTweening(1));
    EXPECT_TRUE(Tweens::IsTweening(&target));
    // The calls that take an id return how many tweens they acted on, here a and b. An int
    // argument looks tweens up by id, a pointer by target.
    EXPECT_EQ(Tweens::Kill(1), 2);
    EXPECT_FALSE(a.IsActive() || b.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(1));
    // The second argument completes the tween before it is killed, so v[2] is at its end value
    // although no frame was ever played.
    EXPECT_EQ(Tweens::KillTarget(&target, true), 1);
    EXPECT_FALSE(c.IsActive());
    EXPECT_EQ(v[2], 1.f);
    EXPECT_EQ(Tweens::Complete(2), 1);
    EXPECT_FALSE(d.IsActive());
    EXPECT_EQ(v[3], 1.f);
    EXPECT_EQ(Tweens::Kill(NoTweenId), 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillAllExceptFromInsideOnComplete) {
    // A map change: a tween's OnComplete kills every tween but those with id 5.
    float values[8] = {};
    CallbackCounts trigger, plain, kept, keptSequence, madeAfter;
    TweenHandle first = FloatTo(values[0], 1.f, 0.5f).SetId(1);
    trigger.Watch(first);
    TweenHandle madeInCallback, madeBefore;
    // This replaces the OnComplete that Watch set, so the lambda has to do the counting itself.
    // The tween also kills itself in here, and the auto-kill that follows a completion must not
    // fire OnKill a second time.
    first.OnComplete([&] {
        ++trigger.Complete;
        madeBefore = FloatTo(values[6], 1.f, 1.f);
        EXPECT_EQ(Tweens::KillAllExcept(5), 4); // itself, the plain one, the sequence, madeBefore
        madeInCallback = FloatTo(values[7], 1.f, 1.f).SetEase(Ease::Linear);
        madeAfter.Watch(madeInCallback);
    });
    TweenHandle other = FloatTo(values[1], 1.f, 2.f).SetId(2);
    plain.Watch(other);
    TweenHandle five = FloatTo(values[2], 1.f, 2.f).SetId(5).SetEase(Ease::Linear);
    kept.Watch(five);
    // The id is set on the sequence and not on the tween inside it. The inner tween has to survive
    // together with its sequence, or values[3] would not reach 1.
    SequenceHandle fiveSeq = Tweens::NewSequence().SetId(5).Append(FloatTo(values[3], 1.f, 2.f));
    keptSequence.Watch(fiveSeq);
    SequenceHandle doomed = Tweens::NewSequence().Append(FloatTo(values[4], 1.f, 2.f));

    Step(0.6f);
    EXPECT_EQ(trigger.Complete, 1);
    EXPECT_EQ(trigger.Kill, 1);
    EXPECT_FALSE(first.IsActive());
    EXPECT_EQ(plain.Kill, 1);
    EXPECT_EQ(plain.Complete, 0);
    EXPECT_FALSE(other.IsActive());
    EXPECT_FALSE(doomed.IsActive());
    EXPECT_FALSE(madeBefore.IsActive());
    EXPECT_TRUE(five.IsPlaying());
    EXPECT_TRUE(fiveSeq.IsPlaying());
    EXPECT_TRUE(madeInCallback.IsPlaying());
    EXPECT_EQ(Tweens::ActiveCount(), 4); // five, fiveSeq and its tween, madeInCallback

    // The value is noted after the kill and not assumed, so the check is simply that later frames
    // no longer move it.
    const float frozen = values[1];
    // Tween five has now run 0.6 + 0.4 = 1 of its 2 seconds and is half way. The tween made in the
    // callback missed the first step, so it has run for 0.4 s.
    Step(0.4f);
    EXPECT_FLOAT_EQ(values[2], 0.5f);
    EXPECT_FLOAT_EQ(values[7], 0.4f) << "made during the frame: moves from the next one";
    EXPECT_EQ(values[1], frozen);
    Step(2.f);
    EXPECT_EQ(kept.Complete, 1);
    EXPECT_EQ(keptSequence.Complete, 1);
    EXPECT_EQ(madeAfter.Complete, 1);
    EXPECT_EQ(values[3], 1.f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, TweensMayKillThemselvesAndOthersFromAnyCallback) {
    float v[4] = {};
    CallbackCounts a, b, c;
    TweenHandle ha = FloatTo(v[0], 1.f, 1.f);
    TweenHandle hb = FloatTo(v[1], 1.f, 1.f);
    TweenHandle hc = FloatTo(v[2], 1.f, 1.f);
    a.Watch(ha);
    b.Watch(hb);
    c.Watch(hc);
    int depth = 0;
    ha.OnUpdate([&, ha]() mutable {
        ++a.Update;
        ++depth;
        // Kill(true) completes the tween, which fires this callback again with depth at 2. The
        // nested call kills once more, which must neither recurse further nor repeat OnComplete or
        // OnKill. The outer call, with depth back at 1, then goes on to kill hb.
        ha.Kill(true); // completes itself from inside its own update (which updates it again)
        if (depth == 1) hb.Kill();
        --depth;
    });
    hb.OnKill([&] {
        ++b.Kill;
        // hb is in the middle of its own kill here, and must not get OnKill twice. hc is killed
        // before its turn in this frame, which is why its update count stays 0.
        Tweens::KillAll(); // from inside an OnKill
    });
    Step(0.1f);
    EXPECT_EQ(a.Update, 2); // its own, and the one Complete fires on the way to the end
    EXPECT_EQ(a.Complete, 1);
    EXPECT_EQ(a.Kill, 1);
    EXPECT_EQ(b.Kill, 1);
    EXPECT_EQ(c.Kill, 1);
    EXPECT_EQ(c.Update, 0);
    EXPECT_EQ(v[0], 1.f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    Step(0.1f);
    EXPECT_EQ(a.Update + b.Update + c.Update, 2);
}

TEST_F(TweenTest, ReplacingTheRunningCallbackKeepsItAliveUntilItReturns) {
    float value = 0.f;
    std::string first, second;
    TweenHandle h = FloatTo(value, 1.f, 1.f);
    // Small closures live inside the std::function itself: replacing it mid-call must not
    // overwrite the captures the running one still reads.
    h.OnUpdate([&first, &second, h]() mutable {
        // From here on the closure that is running is no longer the one the tween holds, yet the
        // next line still reads its captured reference to first. The new callback takes over in
        // the following frame, so each string gets one mark.
        h.OnUpdate([&second] { second += "2"; });
        first += "1";
    });
    auto big = std::make_shared<std::string>("kill");
    // The same check for OnKill, with an owning capture: big is read through the closure after
    // that closure has been replaced.
    h.OnKill([big, &first, h]() mutable {
        h.OnKill([] {});
        first += *big;
    });
    Step(0.1f);
    Step(0.1f);
    h.Kill();
    EXPECT_EQ(first, "1kill");
    EXPECT_EQ(second, "2");
}

// Callbacks that kill, complete, restart and create tweens at random, checked for the
// promises that matter: OnKill exactly once, nothing fires after it, no crash.
TEST_F(TweenTest, RandomCallbackChaosKeepsThePromises) {
    struct Record {
        TweenHandle Handle;
        int Kills = 0;
        int AfterDeath = 0;
        float Value = 0.f;
    };
    // A deque keeps references to its elements valid when it grows at the back. Callbacks can add
    // records while a call on another record's handle is still on the stack, and a vector could
    // move that handle away.
    std::deque<Record> records;
    // The fixed seed makes the random choices repeatable from run to run. The generator relies on
    // unsigned overflow wrapping round, and the shift below drops the low bits, which repeat
    // quickly in a generator of this kind.
    uint32_t rng = 12345;
    auto next = [&rng](uint32_t n) {
        rng = rng * 1664525u + 1013904223u;
        return (rng >> 8) % n;
    };
    // Declared before act and filled in after it, because the two need each other: act can make
    // tweens, and the callbacks that make installs call act.
    std::function<void()> make;
    auto act = [&](size_t self) {
        switch (next(9)) {
        case 0: records[next(static_cast<uint32_t>(records.size()))].Handle.Kill(next(2) == 0); break;
        case 1: records[next(static_cast<uint32_t>(records.size()))].Handle.Complete(); break;
        case 2: records[self].Handle.Restart(); break;
        // The limit stops tweens made by callbacks from multiplying without end. It applies here
        // and not to the loops below, which make 100 + 6 * 20 = 220 by themselves.
        case 3: if (records.size() < 400) make(); break;
        case 4: Tweens::KillAllExcept(static_cast<int>(next(3))); break;
        case 5: records[next(static_cast<uint32_t>(records.size()))].Handle.Pause(); break;
        case 6: records[next(static_cast<uint32_t>(records.size()))].Handle.Play(); break;
        case 7: records[self].Handle.Kill(); break;
        default: break;
        }
    };
    make = [&] {
        const size_t i = records.size();
        records.emplace_back();
        Record& r = records.back();
        r.Handle = Tweens::To([&records, i] { return records[i].Value; }, [&records, i](float v) { records[i].Value = v; },
                              1.f, 0.05f + 0.01f * static_cast<float>(next(20)));
        r.Handle.SetId(static_cast<int>(next(3))).SetLoops(static_cast<int>(next(3))).SetAutoKill(next(4) != 0);
        // The callbacks copy guard, since it goes out of scope when make returns, while records
        // and act outlast the tweens. A callback that arrives after a kill is counted in
        // AfterDeath. OnKill only counts, and the others go on to a random action.
        auto guard = [&records, i, &act](bool isKill) {
            if (records[i].Kills > 0) ++records[i].AfterDeath;
            if (isKill) ++records[i].Kills;
            else act(i);
        };
        r.Handle.OnStart([guard] { guard(false); })
            .OnUpdate([&records, i] { if (records[i].Kills > 0) ++records[i].AfterDeath; })
            .OnStepComplete([guard] { guard(false); })
            .OnComplete([guard] { guard(false); })
            .OnKill([guard] { guard(true); });
    };
    for (int i = 0; i < 100; ++i) make();
    for (int frame = 0; frame < 300; ++frame) {
        Step(0.016f);
        if (frame % 50 == 0) for (int i = 0; i < 20; ++i) make();
    }
    // Paused tweens, and finished ones with auto-kill off, are still alive after the frames.
    // Killing them here is what lets the test ask for exactly one OnKill per record.
    Tweens::KillAll();
    for (const Record& r : records) {
        EXPECT_EQ(r.Kills, 1);
        EXPECT_EQ(r.AfterDeath, 0);
    }
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, CapacityGrowsPastItsSize) {
    LogCapture log;
    // Both pools are then overfilled, with 600 tweens and 520 sequences against 500 places each,
    // which makes 1120 active in total.
    Tweens::SetCapacity(500, 500);
    std::vector<float> values(600, 0.f);
    std::vector<TweenHandle> handles;
    for (float& v : values) handles.push_back(FloatTo(v, 1.f, 1.f));
    for (int i = 0; i < 520; ++i) Tweens::NewSequence().AppendInterval(1.f);
    EXPECT_EQ(Tweens::ActiveCount(), 1120);
    // The handles made before the tween pool grew must still reach their tweens after it.
    for (const TweenHandle& h : handles) EXPECT_TRUE(h.IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_LE(log.Count(LogLevel::Info), 2); // at most one line per pool
    // The empty intervals last a second as well, so this one step finishes the sequences along
    // with the tweens.
    Step(1.f);
    for (float v : values) EXPECT_EQ(v, 1.f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // And again, from the grown pools, without another line.
    log.Clear();
    for (float& v : values) FloatTo(v, 2.f, 1.f);
    EXPECT_EQ(Tweens::ActiveCount(), 600);
    EXPECT_EQ(log.Records().size(), 0u);
}

} // namespace
