// Routines: each kind of wait, the phases they end in, owners stopping them, nesting,
// and that waiting costs no allocation.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/routine/Routines.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "tests/support/AllocationCounter.h"

using namespace Platform;

namespace {

using Journal = std::vector<std::string>;

// Writes to the journal when destroyed: shows that a stopped routine's frame was freed.
struct Probe {
    // The destructor writes through this pointer, so the journal has to outlive the routine's
    // frame.
    Journal* Out;
    std::string Name;
    ~Probe() { Out->push_back(Name + " freed"); }
};

// The owner used by most routines here. Both journal pointers start as null, which keeps its
// callbacks silent until a test sets them.
class Host : public Component {
public:
    Journal* Out = nullptr;      // late frames
    Journal* Destroys = nullptr; // destruction
    int Value = 7;
    void OnLateFrame() override {
        if (Out) Out->push_back("late component");
    }
    void OnDestroy() override {
        if (Destroys) Destroys->push_back("host destroyed");
    }
};

// Has no wait, so it ends during its first run. The text is taken by value because a coroutine's
// frame keeps its own copy of such a parameter, while a reference to a temporary would dangle.
Routine Note(Journal* out, std::string what) {
    out->push_back(what);
    co_return;
}

// Logs the frame number after each resume, so a frame that was skipped or resumed twice shows up
// in the journal.
Routine WaitFrames(Journal* out, int frames) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
        out->push_back("frame " + std::to_string(Time::FrameCount()));
    }
}

Routine AfterSeconds(Journal* out, float seconds) {
    // Logged before the wait, which tells a test that the body has started even though the time
    // has not passed.
    out->push_back("begin");
    co_await WaitSeconds(seconds);
    out->push_back("done at frame " + std::to_string(Time::FrameCount()));
}

Routine AfterRealSeconds(Journal* out, float seconds) {
    co_await WaitRealSeconds(seconds);
    out->push_back("done at frame " + std::to_string(Time::FrameCount()));
}

Routine AtEndOfFrame(Journal* out, int times) {
    for (int i = 0; i < times; ++i) {
        // From the second round on, this wait is asked for while the end-of-frame phase is already
        // running.
        co_await EndOfFrame();
        out->push_back("end of frame " + std::to_string(Time::FrameCount()));
    }
}

// Takes the flag by pointer so that the test can flip it during the wait, and counts how often the
// condition is evaluated.
Routine UntilFlag(Journal* out, const bool* flag, int* checks) {
    co_await WaitUntil([flag, checks] {
        ++*checks;
        return *flag;
    });
    out->push_back("until at frame " + std::to_string(Time::FrameCount()));
}

Routine WhileFlag(Journal* out, const bool* flag) {
    co_await WaitWhile([flag] { return *flag; });
    out->push_back("while at frame " + std::to_string(Time::FrameCount()));
}

// Touches its owner after every wait; under AddressSanitizer a resume after the owner
// was freed would be reported.
Routine TouchOwner(Journal* out, Host* owner) {
    // Lives in the coroutine's frame. The loop below has no exit, so "touch freed" can come only
    // from the frame being destroyed from outside.
    Probe probe{out, "touch"};
    for (;;) {
        // 0.05 s is three frames at 60 a second, so the first value is logged in the third frame.
        co_await WaitSeconds(0.05f);
        out->push_back("owner value " + std::to_string(owner->Value));
    }
}

// With frames at 0 it ends without suspending, which gives Parent a nested routine that is
// finished as soon as it starts.
Routine Child(Journal* out, int frames) {
    Probe probe{out, "child"};
    out->push_back("child begins");
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    out->push_back("child ends at frame " + std::to_string(Time::FrameCount()));
}

// Covers a child that waits and one that does not. The first ends in frame 2 and the parent
// resumes in that same frame, runs the second child through, and then waits once itself, ending in
// frame 3.
Routine Parent(Journal* out) {
    Probe probe{out, "parent"};
    out->push_back("parent begins");
    co_await Child(out, 2);
    out->push_back("parent resumes at frame " + std::to_string(Time::FrameCount()));
    co_await Child(out, 0); // finishes without waiting: carries straight on
    co_await NextFrame();
    out->push_back("parent ends at frame " + std::to_string(Time::FrameCount()));
}

Routine StopsItself(Journal* out, RoutineHandle* self) {
    // The wait is needed before the handle is used: the caller's variable is assigned only when
    // Start returns, and Start runs the body up to here.
    co_await NextFrame();
    // The routine is executing at this point, so its frame cannot be freed yet. The stop takes
    // effect at the next wait.
    Routines::Stop(*self);
    out->push_back("after stop, before the next wait");
    co_await NextFrame();
    out->push_back("never");
}

Routine Throws(Journal* out) {
    co_await NextFrame();
    out->push_back("about to throw");
    throw std::runtime_error("broken routine");
}

// Counts resumes forever, in the Frame or the EndOfFrame phase.
Routine CountFrames(int* count, bool atEnd) {
    for (;;) {
        if (atEnd)
            co_await EndOfFrame();
        else
            co_await NextFrame();
        ++*count;
    }
}

// Stops its own routine from inside the condition being checked. The true result must then be
// ignored, or the body would go on to log "never".
Routine StopInCondition(Journal* out, Host* owner, int* checks) {
    Probe probe{out, "condition"};
    co_await WaitUntil([owner, checks] {
        Routines::StopAll(owner);
        ++*checks; // reads the capture after the stop: the frame must still be there
        return true;
    });
    out->push_back("never");
}

// Shows what an exception in a nested routine does to the one waiting on it: the probe reports the
// freed frame, and the last line must not be reached.
Routine AwaitsThrower(Journal* out) {
    Probe probe{out, "outer"};
    co_await Throws(out);
    out->push_back("outer never carries on");
}

// Starts many routines from within a resume, while the scheduler is partway through its pass, so
// its list grows under it.
Routine Spawner(Journal* out, Host* owner, int count) {
    co_await NextFrame();
    for (int i = 0; i < count; ++i) Routines::Start(owner, WaitFrames(out, 1));
    out->push_back("spawned");
}

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Routines left from an earlier test are dropped before the scene is cleared, while the
        // owners they point to still exist.
        Routines::ResetForTests();
        Scene::Clear(true);
        // Time then advances by the step given to RunFrame, for real seconds too, so the frame
        // numbers in these tests are exact.
        Time::UseSimulatedClock(true);
        Time::ResetForTests();
        FrameLoop::ResetForTests();
        // Comes after the frame loop's reset so that the reset cannot undo it.
        Routines::Install();
        object = SceneObject::Create("host");
        host = object->AddComponent<Host>();
    }
    void TearDown() override {
        // Freeing the frames runs their probes, which write to the journals, so this must happen
        // while the fixture's members are alive.
        Routines::ResetForTests();
        Scene::Clear(true);
        // Some tests change the scale, and it would otherwise carry over to whatever runs next.
        Time::SetTimeScale(1.f);
    }
    // One frame of a sixtieth of a second; waits given in seconds turn into frame counts by
    // multiplying by 60.
    static void Frame() { FrameLoop::RunFrame(1.0 / 60.0); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    bool Has(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

    Journal log, spare; // outlive the routines (TearDown frees those still running)
    SceneObject* object = nullptr;
    Host* host = nullptr;
};

} // namespace

TEST_F(RoutineTest, BodyRunsAtOnceThenNextFrameResumesOncePerFrame) {
    const RoutineHandle h = Routines::Start(host, WaitFrames(&log, 3));
    EXPECT_TRUE(h.IsValid());
    EXPECT_TRUE(log.empty()); // up to the first wait only
    EXPECT_TRUE(Routines::IsRunning(h));
    // Three waits but four frames: the last one shows that nothing runs after the end.
    Frames(4);
    EXPECT_EQ(log, (Journal{"frame 1", "frame 2", "frame 3"}));
    EXPECT_FALSE(Routines::IsRunning(h));

    // A routine with no wait runs to its end inside Start.
    const RoutineHandle quick = Routines::Start(host, Note(&log, "quick"));
    EXPECT_EQ(log.back(), "quick");
    EXPECT_FALSE(Routines::IsRunning(quick));
}

TEST_F(RoutineTest, WaitSecondsRunsOnGameTime) {
    // 0.5 s at 60 frames a second: the 30th frame reaches it.
    Routines::Start(host, AfterSeconds(&log, 0.5f));
    Frames(29);
    EXPECT_EQ(log, (Journal{"begin"}));
    Frame();
    EXPECT_EQ(log.back(), "done at frame 30");

    // Half speed doubles the frames; zero or negative seconds end at the next frame.
    log.clear();
    // At half speed a frame adds 1/120 s of game time, so 0.1 s takes 12 frames. Started after
    // frame 30, the wait ends in frame 42, and 11 frames leave just the "begin" line.
    Time::SetTimeScale(0.5f);
    Routines::Start(host, AfterSeconds(&log, 0.1f));
    Frames(11);
    EXPECT_EQ(log.size(), 1u);
    Frame();
    EXPECT_EQ(log.back(), "done at frame 42");
    Time::SetTimeScale(1.f);
    // A wait that is already over still gives up the current run: it ends in frame 43, not inside
    // Start.
    Routines::Start(host, AfterSeconds(&log, -3.f));
    Frame();
    EXPECT_EQ(log.back(), "done at frame 43");
}

TEST_F(RoutineTest, WaitSecondsStandsStillAtTimeScaleZeroButRealSecondsDoNot) {
    Routines::Start(host, AfterSeconds(&log, 0.1f));
    Journal& real = spare;
    Routines::Start(host, AfterRealSeconds(&real, 0.1f));
    // Set after both routines have started, so the scale in force during the frames is what
    // counts, not the one at the start of the wait.
    Time::SetTimeScale(0.f);
    Frames(300);
    EXPECT_EQ(log, (Journal{"begin"})); // game time did not move
    EXPECT_EQ(real, (Journal{"done at frame 6"}));
    Time::SetTimeScale(1.f);
    // The game-time wait still has its full 0.1 s to go after 300 frozen frames. Five frames are
    // too few and the sixth, frame 306, completes it.
    Frames(5);
    EXPECT_EQ(log.size(), 1u);
    Frame();
    EXPECT_EQ(log.back(), "done at frame 306");
}

TEST_F(RoutineTest, EndOfFrameRunsAfterTheLateAndRenderPhases) {
    host->Out = &log;
    // These hooks capture the fixture, so they are removed below before it goes away.
    const uint64_t late = FrameLoop::AddHook(LoopPhase::LateFrame, 0, [this] { log.push_back("late hook"); });
    const uint64_t render = FrameLoop::AddHook(LoopPhase::Render, 0, [this] { log.push_back("render hook"); });
    // Added last but expected first in the journal: the phase decides the order, not the time of
    // registration.
    const uint64_t frame = FrameLoop::AddHook(LoopPhase::Frame, 1000, [this] { log.push_back("frame hook"); });
    Routines::Start(host, AtEndOfFrame(&log, 2));
    Frames(2);
    FrameLoop::RemoveHook(late);
    FrameLoop::RemoveHook(render);
    FrameLoop::RemoveHook(frame);
    host->Out = nullptr;
    EXPECT_EQ(log, (Journal{"frame hook", "late component", "late hook", "render hook", "end of frame 1", "frame hook",
                            "late component", "late hook", "render hook", "end of frame 2"}));
}

TEST_F(RoutineTest, EndOfFrameWaitedForAtEndOfFrameIsTheNextFrames) {
    Routines::Start(host, AtEndOfFrame(&log, 3));
    // If the second wait were met by the pass already running, this one frame would log all three
    // lines.
    Frame();
    EXPECT_EQ(log, (Journal{"end of frame 1"}));
    Frame();
    Frame();
    EXPECT_EQ(log, (Journal{"end of frame 1", "end of frame 2", "end of frame 3"}));
}

TEST_F(RoutineTest, WaitUntilAndWhileCheckOncePerFrame) {
    bool open = false, busy = true;
    int checks = 0;
    Routines::Start(host, UntilFlag(&log, &open, &checks));
    Routines::Start(host, WhileFlag(&log, &busy));
    Frames(5);
    EXPECT_TRUE(log.empty());
    // Five frames give five checks, so Start itself does not evaluate the condition.
    EXPECT_EQ(checks, 5);
    open = true;
    Frame();
    EXPECT_EQ(log, (Journal{"until at frame 6"}));
    busy = false;
    Frame();
    EXPECT_EQ(log.back(), "while at frame 7");
    // The sixth check found the flag set and ended that routine, so frame 7 adds none.
    EXPECT_EQ(checks, 6);
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutineTest, OwnerDestroyedStopsTheRoutineBeforeTheOwnerIsFreed) {
    Routines::Start(host, TouchOwner(&log, host));
    // Both the routine and the owner write to the same journal, which makes the order of their
    // ends visible.
    host->Destroys = &log;
    Frames(3);
    EXPECT_EQ(log, (Journal{"owner value 7"}));
    object->Destroy();
    Frames(10);
    // The frame was freed in the frame of the destruction, ahead of the owner's own
    // destruction, and the body never ran again.
    EXPECT_EQ(log, (Journal{"owner value 7", "touch freed", "host destroyed"}));
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutineTest, OwnerFreedAtOnceIsNeverResumed) {
    // Scene::Clear frees the owner immediately, with no frame in between.
    Routines::Start(host, TouchOwner(&log, host));
    Scene::Clear();
    Frames(10);
    EXPECT_EQ(log, (Journal{"touch freed"}));

    // Destroying only the component, or a parent of the owner's object.
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child", parent);
    Host* childHost = child->AddComponent<Host>();
    Host* other = SceneObject::Create("other")->AddComponent<Host>();
    Journal& second = spare;
    // No frame passes between these starts and the destruction, so neither routine reaches its
    // first value and the journal holds just the two "freed" lines.
    Routines::Start(childHost, TouchOwner(&second, childHost));
    Routines::Start(other, TouchOwner(&second, other));
    parent->Destroy();
    other->Destroy();
    Frames(10);
    EXPECT_EQ(second, (Journal{"touch freed", "touch freed"}));
}

TEST_F(RoutineTest, DisablingTheOwnerStopsItsRoutinesForGood) {
    Host* second = SceneObject::Create("second")->AddComponent<Host>();
    const RoutineHandle a = Routines::Start(host, WaitFrames(&log, 100));
    const RoutineHandle b = Routines::Start(second, WaitFrames(&log, 100));
    Frame();
    EXPECT_EQ(log.size(), 2u);
    host->SetEnabled(false);
    // The component itself stays enabled here; it becomes inactive through its object, which must
    // stop the routine just the same.
    second->Object().SetActive(false);
    // This frame passes before the owners are switched on again. The unchanged line count
    // afterwards shows that the routines ended and were not merely paused.
    Frame();
    EXPECT_FALSE(Routines::IsRunning(a));
    EXPECT_FALSE(Routines::IsRunning(b));
    host->SetEnabled(true);
    second->Object().SetActive(true);
    Frames(3);
    EXPECT_EQ(log.size(), 2u);

    // An object owner: stopped when the object goes inactive through a parent.
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child", parent);
    Journal& objectLog = spare;
    const RoutineHandle c = Routines::Start(child, WaitFrames(&objectLog, 100));
    Frame();
    parent->SetActive(false);
    Frame();
    EXPECT_FALSE(Routines::IsRunning(c));
    EXPECT_EQ(objectLog.size(), 1u);
}

TEST_F(RoutineTest, StartOnAnInactiveOwnerIsRefused) {
    LogCapture capture;
    host->SetEnabled(false);
    // Calling Note only creates the routine; its body waits for Start. That is why a refusal can
    // leave the journal empty.
    EXPECT_FALSE(Routines::Start(host, Note(&log, "ran")).IsValid());
    SceneObject* hidden = SceneObject::Create("hidden");
    hidden->SetActive(false);
    EXPECT_FALSE(Routines::Start(hidden, Note(&log, "ran")).IsValid());
    SceneObject* prototype = Scene::CreateTemplate("prototype");
    EXPECT_FALSE(Routines::Start(prototype, Note(&log, "ran")).IsValid());
    EXPECT_FALSE(Routines::Start(static_cast<Component*>(nullptr), Note(&log, "ran")).IsValid());
    EXPECT_TRUE(log.empty()); // the bodies never ran
    // One error for each refusal: a disabled component, an inactive object, a template and a null
    // owner.
    EXPECT_EQ(capture.Count(LogLevel::Error), 4);
    EXPECT_TRUE(capture.Contains("is not active and enabled", LogLevel::Error));
    // A routine can be started once only.
    host->SetEnabled(true);
    Routine r = WaitFrames(&log, 1);
    // The move leaves r with nothing to run. Starting r is refused, while the routine now held by
    // moved starts normally.
    Routine moved = std::move(r);
    EXPECT_FALSE(Routines::Start(host, std::move(r)).IsValid());
    EXPECT_TRUE(Routines::Start(host, std::move(moved)).IsValid());
}

TEST_F(RoutineTest, StopAndStopAll) {
    Host* second = SceneObject::Create("second")->AddComponent<Host>();
    Journal& mine = log;
    Journal& theirs = spare;
    const RoutineHandle one = Routines::Start(host, TouchOwner(&mine, host));
    Routines::Start(host, TouchOwner(&mine, host));
    Routines::Start(second, TouchOwner(&theirs, second));
    EXPECT_EQ(Routines::RunningCount(host), 2u);
    Routines::Stop(one);
    // Another routine's frame is freed inside the call, with no frame of the loop needed. Compare
    // the routine below that stops itself.
    EXPECT_EQ(mine, (Journal{"touch freed"})); // stopped at once
    Routines::Stop(one);                        // again: nothing
    Routines::Stop(RoutineHandle{});
    Routines::StopAll(host);
    EXPECT_EQ(mine, (Journal{"touch freed", "touch freed"}));
    EXPECT_EQ(Routines::RunningCount(), 1u);
    Frames(3);
    EXPECT_EQ(theirs, (Journal{"owner value 7"}));

    // A routine that stops itself carries on to its next wait, then ends.
    RoutineHandle self;
    Journal selfLog;
    // Passes the address of the handle because its value does not exist until Start returns. The
    // first wait keeps the body from reading it too early.
    self = Routines::Start(host, StopsItself(&selfLog, &self));
    Frames(3);
    EXPECT_EQ(selfLog, (Journal{"after stop, before the next wait"}));
    EXPECT_FALSE(Routines::IsRunning(self));

    // A condition that stops its own routine (or destroys everything) while it is checked.
    bool flag = false;
    int checks = 0;
    // The order of these two starts matters. This condition is checked first and stops everything
    // on the host, so UntilFlag's condition is not evaluated and the shared counter stays at 1.
    Routines::Start(host, StopInCondition(&log, host, &checks));
    Routines::Start(host, UntilFlag(&log, &flag, &checks));
    Frame();
    EXPECT_EQ(checks, 1); // the second routine was stopped by the first one's condition
    EXPECT_TRUE(Has("condition freed"));
    EXPECT_FALSE(Has("never"));
    EXPECT_EQ(Routines::RunningCount(host), 0u);
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEndFirst) {
    Routines::Start(host, Parent(&log));
    EXPECT_EQ(log, (Journal{"parent begins", "child begins"}));
    // One frame more than needed, to show that nothing follows the parent's end in frame 3. The
    // child's frame is freed before the parent resumes.
    Frames(4);
    EXPECT_EQ(log, (Journal{"parent begins", "child begins", "child ends at frame 2", "child freed",
                            "parent resumes at frame 2", "child begins", "child ends at frame 2", "child freed",
                            "parent ends at frame 3", "parent freed"}));
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutineTest, StoppingAParentFreesTheChildItWaitsOn) {
    Routines::Start(host, Parent(&log));
    Frame();
    // Falls between the child's two waits. The child would end in frame 2, so the missing "child
    // ends" line shows that the stop comes before the resume in that frame.
    object->Destroy();
    Frame();
    EXPECT_EQ(log, (Journal{"parent begins", "child begins", "child freed", "parent freed"}));
}

TEST_F(RoutineTest, AnExceptionStopsTheRoutineWithARecord) {
    LogCapture capture;
    const RoutineHandle h = Routines::Start(host, Throws(&log));
    // The throw happens in the first frame. It must not escape from RunFrame, and the second frame
    // shows that the routine is not resumed again.
    Frames(2);
    EXPECT_EQ(log, (Journal{"about to throw"}));
    EXPECT_FALSE(Routines::IsRunning(h));
    EXPECT_TRUE(capture.Contains("broken routine", LogLevel::Exception));

    // Thrown in a nested routine: the whole chain stops, the outer one does not carry on.
    log.clear();
    const RoutineHandle outer = Routines::Start(host, AwaitsThrower(&log));
    Frames(2);
    // Throws has no probe, so the one "freed" line belongs to the outer routine.
    EXPECT_EQ(log, (Journal{"about to throw", "outer freed"}));
    EXPECT_FALSE(Routines::IsRunning(outer));
}

TEST_F(RoutineTest, RoutinesStartedWhileResumingWaitForTheNextPass) {
    Routines::Start(host, Spawner(&log, host, 200));
    Frame();
    // The 200 new routines have run up to their first wait but were not resumed in the pass that
    // started them, or "frame 1" lines would appear here.
    EXPECT_EQ(log, (Journal{"spawned"}));
    EXPECT_EQ(Routines::RunningCount(), 200u);
    Frame();
    // The one "spawned" line plus 200 resumes, each of which also ends its routine.
    EXPECT_EQ(log.size(), 201u);
    EXPECT_EQ(log.back(), "frame 2");
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutineTest, WaitingAndResumingAllocateNothing) {
    bool closed = false, busy = true;
    int checks = 0, frames = 0, ends = 0;
    const long beforeStart = AllocationCounter::Count();
    for (int i = 0; i < 20; ++i) {
        // 100 seconds is far beyond the 103 frames run here, under two seconds, so both timed
        // waits stay pending throughout. The flags do not change either, so no routine ends or
        // logs during the measurement.
        Routines::Start(host, AfterSeconds(&log, 100.f));
        Routines::Start(host, AfterRealSeconds(&log, 100.f));
        Routines::Start(host, UntilFlag(&log, &closed, &checks));
        Routines::Start(host, WhileFlag(&log, &busy));
        Routines::Start(host, CountFrames(&frames, false));
        Routines::Start(host, CountFrames(&ends, true));
    }
    EXPECT_GT(AllocationCounter::Count(), beforeStart); // starting allocates: the counter works
    // Three frames for anything that settles after the start, kept outside the measured stretch.
    Frames(3);
    const long before = AllocationCounter::Count();
    Frames(100);
    EXPECT_EQ(AllocationCounter::Count(), before);
    // Twenty routines resumed once in each of 3 + 100 frames. The exact totals show that the
    // routines were really working while nothing was allocated.
    EXPECT_EQ(frames, 20 * 103);
    EXPECT_EQ(ends, 20 * 103);
    EXPECT_EQ(checks, 20 * 103);
    // Six kinds of routine, twenty of each, still waiting.
    EXPECT_EQ(Routines::RunningCount(), 120u);
}
