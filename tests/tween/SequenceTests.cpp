// Sequences: layout (Append, Join, Insert, intervals, callbacks), order of items and
// callbacks however long a frame is, loops, the sequence's own ease, nesting and kills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tween/TweenTestFixture.h"

using namespace Platform;

namespace {

// Builds tween sequences over plain floats, moves them by hand-sized frames, and checks the
// values, the callback log and the state of the handles. The fixture has a clock of its own beside
// the tween system, and logged events are stamped from it, so both must move together through
// Advance. Build lays out one reference timeline that three tests run with short frames, with one
// huge frame and with a forced completion, expecting the same order of events. The other tests
// make small sequences whose values can be worked out by hand from linear eases.
class SequenceTest : public TweenTest {
protected:
    void SetUp() override {
        TweenTest::SetUp();
        clock = 0.f;
    }
    // The clock must move before Step: callbacks run inside Step and read it through Note, so an
    // event in the first 0.25 s frame is stamped 0.25, the frame's end, not 0.00.
    void Advance(float seconds) {
        clock += seconds;
        Step(seconds);
    }
    // Logs the start and completion of a tween as "name start@t" / "name done@t".
    TweenHandle Logged(const std::string& name, float& value, float duration) {
        // Every logged tween ends at exactly 1, so the sum of the four floats tells whether all
        // have finished. The callbacks copy the name because they run long after the reference
        // parameter is gone.
        return FloatTo(value, 1.f, duration)
            .SetEase(Ease::Linear)
            .OnStart([this, name] { Note(name + " start"); })
            .OnComplete([this, name] { Note(name + " done"); });
    }
    // Copies the name into the returned function for the same reason: it is called frames later,
    // when the argument no longer exists.
    std::function<void()> Mark(const std::string& name) {
        return [this, name] { Note(name); };
    }
    void Note(const std::string& what) { events.push_back(what + "@" + Time(clock)); }
    static std::string Time(float t) {
        char buffer[16];
        // Two decimals are enough for the quarter-second frames used where times are compared, and
        // snprintf cuts off anything that would not fit the buffer.
        std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(t));
        return buffer;
    }
    // The log without times, for frames long enough to make every time the same.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const std::string& e : events) out.push_back(e.substr(0, e.find('@')));
        return out;
    }

    float clock = 0.f;
    std::vector<std::string> events;
    float a = 0.f, b = 0.f, c = 0.f, d = 0.f;

    // cb0 at 0, A 0..1, B 1..2 with C 1..1.5 joined, D inserted 0.25..0.75, cbMid at 0.5
    // (added after A, which starts earlier but ends later), then 0.5 s of nothing and cbEnd
    // at 2.5.
    SequenceHandle Build() {
        // Append goes to the current end and Join to the start of the item last appended, so C
        // shares B's start at 1. D ends at 0.75, inside the timeline, and so does not lengthen it;
        // the interval moves the end from 2 to 2.5, where cbEnd lands.
        SequenceHandle s = Tweens::NewSequence()
                               .InsertCallback(0.f, Mark("cb0"))
                               .Append(Logged("A", a, 1.f))
                               .Append(Logged("B", b, 1.f))
                               .Join(Logged("C", c, 0.5f))
                               .Insert(0.25f, Logged("D", d, 0.5f))
                               .InsertCallback(0.5f, Mark("cbMid"))
                               .AppendInterval(0.5f)
                               .AppendCallback(Mark("cbEnd"));
        s.OnStart(Mark("seq start")).OnComplete(Mark("seq done"));
        return s;
    }
};

TEST_F(SequenceTest, ItemsPlayAtTheirTimes) {
    SequenceHandle s = Build();
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    Advance(0.f); // time-0 callbacks and items fire on the first frame
    EXPECT_EQ(events, (std::vector<std::string>{"seq start@0.00", "cb0@0.00", "A start@0.00"}));
    while (clock < 3.f) Advance(0.25f);
    // Twelve frames of 0.25 s bring the clock to exactly 3, since quarters are exact in binary.
    // Every item time is a multiple of 0.25, so each stamp equals the planned time. At 1.00 the
    // item that ends is reported before those that start.
    EXPECT_EQ(events, (std::vector<std::string>{"seq start@0.00", "cb0@0.00", "A start@0.00", "D start@0.25",
                                                "cbMid@0.50", "D done@0.75", "A done@1.00", "B start@1.00", "C start@1.00",
                                                "C done@1.50", "B done@2.00", "cbEnd@2.50", "seq done@2.50"}));
    EXPECT_EQ(a + b + c + d, 4.f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, OneLongFrameFinishesEveryItemInOrderAndFiresEachCallbackOnce) {
    SequenceHandle s = Build();
    Advance(10.f);
    // In time order, as a frame-by-frame run gives them.
    EXPECT_EQ(Names(), (std::vector<std::string>{"seq start", "cb0", "A start", "D start", "cbMid", "D done",
                                                 "A done", "B start", "C start", "C done", "B done", "cbEnd", "seq done"}));
    EXPECT_EQ(a + b + c + d, 4.f);
    // A further frame after the end must add nothing: the log stays at 13 entries, two for the
    // sequence, eight for the four tweens and three for the callbacks.
    Advance(10.f);
    EXPECT_EQ(events.size(), 13u);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CompleteJumpsToTheEndThroughEveryCallback) {
    SequenceHandle s = Build();
    Advance(0.6f);
    // At 0.6 both A and D are under way and cb0 and cbMid have fired. Clearing the log here leaves
    // only what Complete itself sets off.
    events.clear();
    s.Complete();
    EXPECT_EQ(Names(), (std::vector<std::string>{"D done", "A done", "B start", "C start", "C done", "B done",
                                                 "cbEnd", "seq done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, NestedTweensBelongToTheSequence) {
    LogCapture log;
    float x = 0.f;
    CallbackCounts nestedCounts;
    TweenHandle nested = FloatTo(x, 1.f, 1.f).SetEase(Ease::Linear);
    nestedCounts.Watch(nested);
    SequenceHandle s = Tweens::NewSequence().AppendInterval(1.f).Append(nested);
    // A nested tween still counts as active beside its sequence, hence 2.
    EXPECT_EQ(Tweens::ActiveCount(), 2);
    Advance(0.5f);
    EXPECT_EQ(x, 0.f) << "not moved by itself";
    s.Pause();
    // Had the pause not held, the sequence would now stand at 1.5 and x at 0.5.
    Advance(1.f);
    EXPECT_EQ(x, 0.f);
    EXPECT_FALSE(nested.IsPlaying());

    // Control of a nested tween is the sequence's; these warn and do nothing.
    nested.Kill();
    nested.Complete();
    nested.Pause();
    nested.SetDelay(3.f);
    EXPECT_TRUE(nested.IsActive());
    EXPECT_GE(log.Count(LogLevel::Warning), 4);
    EXPECT_EQ(Tweens::Kill(NoTweenId), 0);
    nested.SetId(8);
    EXPECT_EQ(Tweens::Kill(8), 0) << "ids of nested tweens are not searched";
    // The id 8 belongs to the nested tween and not to the sequence, so it does not spare either of
    // them. The count is 1 because only the sequence is counted, although both die.
    EXPECT_EQ(Tweens::KillAllExcept(8), 1) << "the sequence dies, and with it the tween";
    EXPECT_FALSE(nested.IsActive());
    EXPECT_EQ(nestedCounts.Kill, 1);
    EXPECT_EQ(nestedCounts.Complete, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SequenceTest, TweensOfOneValueHandOverAndLoopsRestartFromTheFirstStart) {
    float x = 0.f;
    int starts = 0, ends = 0;
    SequenceHandle s = Tweens::NewSequence()
                           .InsertCallback(0.f, [&] { ++starts; })
                           .Append(FloatTo(x, 10.f, 1.f).SetEase(Ease::Linear))
                           .Append(FloatTo(x, 20.f, 1.f).SetEase(Ease::Linear)) // starts from 10
                           .AppendCallback([&] { ++ends; })
                           .SetLoops(3, LoopType::Restart);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(x, 5.f);
    Advance(1.f);
    // The second tween reads its start when its turn comes: 10 + (20 - 10) * 0.5 = 15. Read at
    // creation, it would have started from 0 and given 10.
    EXPECT_FLOAT_EQ(x, 15.f);
    Advance(1.f); // 2.5: the second loop
    // One loop lasts 2 s, so this is 0.5 s into the second. x runs from 0 again, not from the 20
    // where the first loop ended.
    EXPECT_FLOAT_EQ(x, 5.f);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(ends, 1);
    // This single frame covers the rest of the second loop and the whole third, and the callbacks
    // of both must still fire.
    Advance(10.f);
    EXPECT_EQ(x, 20.f);
    EXPECT_EQ(starts, 3);
    EXPECT_EQ(ends, 3);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoPlaysTheItemsBackwards) {
    float x = 0.f;
    std::vector<std::string> seen;
    SequenceHandle s = Tweens::NewSequence()
                           .Append(FloatTo(x, 10.f, 1.f).SetEase(Ease::Linear))
                           .AppendCallback([&] { seen.push_back("mid"); })
                           .Append(FloatTo(x, 20.f, 1.f).SetEase(Ease::Linear))
                           .SetLoops(3, LoopType::Yoyo);
    Advance(1.5f);
    EXPECT_FLOAT_EQ(x, 15.f);
    Advance(1.f); // 2.5: backwards, half a second from the end
    // The second pass runs backwards, so 2.5 s maps to 4 - 2.5 = 1.5 on the timeline, the same
    // place as in the first check.
    EXPECT_FLOAT_EQ(x, 15.f);
    Advance(1.f); // 3.5
    EXPECT_FLOAT_EQ(x, 5.f);
    EXPECT_EQ(seen.size(), 2u) << "the callback fires once per pass";
    Advance(0.5f); // 4.0: back at the start
    EXPECT_EQ(x, 0.f);
    Advance(1.25f); // forward again
    // At 5.25 the third pass stands at 1.25: 10 + 10 * 0.25 = 12.5.
    EXPECT_FLOAT_EQ(x, 12.5f);
    Advance(5.f);
    // With an odd number of passes the last one runs forward, so x rests at the end value and not
    // at the start.
    EXPECT_EQ(x, 20.f);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, SequenceEaseShapesItsTimeline) {
    float x = 0.f;
    Tweens::NewSequence().Append(FloatTo(x, 10.f, 2.f).SetEase(Ease::Linear)).SetEase(Ease::InQuad);
    Advance(1.f);
    // InQuad squares the progress: half the time gives 0.25 of the 2 s timeline, and the linear
    // item is then at 10 * 0.25.
    EXPECT_FLOAT_EQ(x, 2.5f);
    Advance(1.f);
    EXPECT_EQ(x, 10.f);
}

TEST_F(SequenceTest, OvershootingSequenceEaseFiresEachCallbackOnce) {
    int early = 0, late = 0;
    float x = 0.f;
    SequenceHandle s = Tweens::NewSequence()
                           .InsertCallback(0.f, [&] { ++early; })
                           .Append(FloatTo(x, 1.f, 1.f))
                           .AppendCallback([&] { ++late; })
                           .SetEase(Ease::InOutBack); // dips below 0 and overshoots past the end
    // Two seconds of small frames for a one-second sequence, so the eased position is sampled on
    // both sides of the start and the end while it dips and overshoots.
    for (int i = 0; i < 40; ++i) Advance(0.05f);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(x, 1.f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, IntervalsDelaysAndNesting) {
    float x = 0.f, y = 0.f;
    int innerDone = 0;
    SequenceHandle inner = Tweens::NewSequence()
                               .Append(FloatTo(y, 1.f, 1.f).SetEase(Ease::Linear))
                               .AppendCallback([&] { ++innerDone; });
    SequenceHandle outer = Tweens::NewSequence()
                               .Append(FloatTo(x, 1.f, 1.f).SetEase(Ease::Linear))
                               .Append(inner)
                               .PrependInterval(0.5f)
                               .SetDelay(0.25f);
    // The prepended interval shifts both items and counts, 0.5 + 1 + 1; the delay of 0.25 does
    // not.
    EXPECT_FLOAT_EQ(outer.Duration(), 2.5f);
    Advance(0.75f); // delay, then the prepended half second
    EXPECT_EQ(x, 0.f);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    Advance(1.f);
    EXPECT_EQ(x, 1.f);
    // At 2.25, less the delay and the interval, 1.5 s of items have played: x is done and the
    // inner sequence is halfway through y.
    EXPECT_FLOAT_EQ(y, 0.5f);
    Advance(1.f);
    EXPECT_EQ(y, 1.f);
    EXPECT_EQ(innerDone, 1);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, AStartedSequenceCannotChange) {
    LogCapture log;
    float x = 0.f, y = 0.f;
    SequenceHandle s = Tweens::NewSequence().Append(FloatTo(x, 1.f, 1.f));
    Advance(0.1f);
    TweenHandle late = FloatTo(y, 1.f, 1.f);
    // Gives the late tween a frame of its own, so that it is already running when it is offered to
    // both sequences.
    Advance(0.1f);
    s.Append(late).AppendInterval(5.f).AppendCallback([] {});
    EXPECT_FLOAT_EQ(s.Duration(), 1.f);
    EXPECT_TRUE(log.Contains("once the sequence has started", LogLevel::Warning));
    EXPECT_TRUE(late.IsPlaying()) << "still a tween of its own";

    // A running tween, a tween in another sequence and a sequence itself are refused too.
    SequenceHandle other = Tweens::NewSequence();
    other.Append(late).Append(s).Append(other);
    // Each refused item leaves the timeline as it was, so the new sequence stays empty.
    EXPECT_FLOAT_EQ(other.Duration(), 0.f);
}

TEST_F(SequenceTest, KillingASequenceKillsItsTweensOnce) {
    float x = 0.f, y = 0.f;
    CallbackCounts first, second, seq;
    TweenHandle t1 = FloatTo(x, 1.f, 1.f);
    TweenHandle t2 = FloatTo(y, 1.f, 1.f);
    first.Watch(t1);
    second.Watch(t2);
    SequenceHandle s = Tweens::NewSequence().Append(t1).Append(t2);
    seq.Watch(s);
    // At 0.5 the first tween is halfway and the second has not had its turn; both must still
    // report one kill.
    Advance(0.5f);
    s.Kill();
    EXPECT_EQ(first.Kill, 1);
    EXPECT_EQ(second.Kill, 1);
    EXPECT_EQ(seq.Kill, 1);
    EXPECT_EQ(first.Complete + second.Complete + seq.Complete, 0);
    EXPECT_FALSE(t1.IsActive() || t2.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SequenceTest, RestartPlaysEverythingAgain) {
    float x = 0.f;
    int calls = 0;
    CallbackCounts nested;
    TweenHandle t = FloatTo(x, 1.f, 1.f).SetEase(Ease::Linear);
    nested.Watch(t);
    // Without automatic killing the finished sequence stays alive, which IsComplete and Restart
    // below rely on, and it has to be killed by hand at the end.
    SequenceHandle s = Tweens::NewSequence().Append(t).AppendCallback([&] { ++calls; }).SetAutoKill(false);
    Advance(2.f);
    EXPECT_EQ(x, 1.f);
    EXPECT_TRUE(s.IsComplete());
    s.Restart();
    // Restart puts the value back at once, before any frame has passed.
    EXPECT_EQ(x, 0.f);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    Advance(1.f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(nested.Start, 2);
    EXPECT_EQ(nested.Complete, 2);
    s.Kill();
}

TEST_F(SequenceTest, DelayedCall) {
    int fired = 0, unscaledFired = 0;
    Tweens::DelayedCall(1.f, [&] { ++fired; });
    Tweens::DelayedCall(1.f, [&] { ++unscaledFired; }, true);
    // The first argument is scaled time and the second unscaled. With scaled time standing still,
    // 1.2 s pass for the unscaled call alone.
    Tweens::Update(0.f, 0.6f);
    Tweens::Update(0.f, 0.6f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(unscaledFired, 1);
    Step(1.f);
    Step(1.f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(unscaledFired, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

} // namespace
