/*
 * Checks hook order, activation, deferred destruction, templates, transforms, time, layers,
 * reloads and events by driving the platform through its public calls and comparing what was
 * recorded with what is expected. Small components write each hook they receive as "label:hook"
 * into a list that the fixture owns and shares through one global pointer. The scene, the clock
 * and the frame loop are static state, so the fixture resets them before each scene test and
 * clears the scene again while the list still exists. Tests advance either by whole frames or by
 * calling a single stage, such as the end of the frame, when only that stage matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

using namespace Platform;

namespace {

// Points at the running test's call list between the fixture's SetUp and TearDown and is null
// otherwise. Ticker and Switcher write through it without asking, so they may run only inside a
// SceneTest.
std::vector<std::string>* g_calls = nullptr;

// Logs lifecycle hooks as text but only counts frames. Frame entries in the log would break the
// checks that compare the whole list or expect "r:start" to be its last entry.
class Recorder : public Component {
public:
    PLATFORM_CLONEABLE(Recorder)
    std::string Label = "r";
    Ref<SceneObject> Partner;  // remapped when copied
    int Frames = 0;
    bool DestroySelfOnFrame = false;

    void Note(const std::string& what) {
        // The pointer is still null while SetUp clears the scene, so a hook run by that clearing
        // is dropped here instead of landing in the new test's list.
        if (g_calls) g_calls->push_back(Label + ":" + what);
    }
    void OnCreate() override { Note("create"); }
    void OnStart() override { Note("start"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnFrame() override {
        ++Frames;
        // Requests destruction from within the pass that is calling this hook, after the frame has
        // been counted.
        if (DestroySelfOnFrame) Object().Destroy();
    }
    // Turns a reference into the template into one to the matching object of the copy; the
    // template test checks this against the copy's own "glyph".
    void OnCloned(const CloneContext& ctx) override { ctx.Remap(Partner); }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene goes first, before the list is attached, so nothing left in it can add entries
        // to this test's record.
        Scene::Clear(true);
        Time::ResetForTests();
        FrameLoop::ResetForTests();
        g_calls = &calls;
    }
    void TearDown() override {
        // Clearing may still run disable and destroy hooks, so it must come before the pointer is
        // dropped. The list itself is a member and outlives this call.
        Scene::Clear(true);
        g_calls = nullptr;
    }
    // One frame of 1/60 s is shorter than the default physics step of 0.02 s, so some frames take
    // no step: 60 frames make 50 steps.
    static void Frame() { FrameLoop::RunFrame(1.0 / 60.0); }
    std::vector<std::string> calls;
};

TEST_F(SceneTest, HooksRunInOrderAndDestructionIsDeferred) {
    SceneObject* o = SceneObject::Create("a");
    auto* r = o->AddComponent<Recorder>();
    Ref<SceneObject> handle(o);
    Ref<Recorder> compHandle(r);
    // Create and enable have already run when AddComponent returns; start waits for the first
    // frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"r:create", "r:enable"}));
    Frame();
    EXPECT_EQ(r->Frames, 1);
    EXPECT_EQ(calls.back(), "r:start");

    o->Destroy();
    o->Destroy(); // a second request changes nothing
    EXPECT_TRUE(handle) << "destruction waits for the end of the frame";
    EXPECT_TRUE(o->IsDestroyed());
    // Runs only the closing stage of a frame, which is where the requested destruction is carried
    // out and both handles turn false.
    Scene::EndOfFrame();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(compHandle);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "r:destroy"), 1);
    // Disable comes just before the single destroy entry, so an enabled component is switched off
    // before it goes.
    EXPECT_EQ(calls[calls.size() - 2], "r:disable");
}

TEST_F(SceneTest, ActiveInHierarchyFollowsParents) {
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child", parent);
    auto* r = child->AddComponent<Recorder>();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The object's own flag is untouched by its parent; only the combined state changes, which is
    // why the child comes back without a call of its own.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(r->IsActiveAndEnabled());
    Frame();
    EXPECT_EQ(r->Frames, 0) << "no frame hooks while a parent is inactive";
    parent->SetActive(true);
    EXPECT_TRUE(r->IsActiveAndEnabled());
    Frame();
    EXPECT_EQ(r->Frames, 1);
    // Start follows the second enable because the only earlier frame ran while the parent was
    // inactive. Switching the parent on again does not repeat create.
    EXPECT_EQ(calls, (std::vector<std::string>{"r:create", "r:enable", "r:disable", "r:enable", "r:start"}));
}

TEST_F(SceneTest, ComponentOnInactiveObjectWaitsForActivation) {
    SceneObject* o = SceneObject::Create("a");
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>();
    Frame();
    // Even create is held back on an inactive object, so the component can sit through a frame
    // without a single hook.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(r->Frames, 0);
    o->SetActive(true);
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"r:create", "r:enable", "r:start"}));
    EXPECT_EQ(r->Frames, 1);
}

TEST_F(SceneTest, TemplateCopiesRunHooksAndRemapReferences) {
    SceneObject* tmpl = Scene::CreateTemplate("ball");
    SceneObject* glyph = SceneObject::Create("glyph", tmpl);
    auto* r = tmpl->AddComponent<Recorder>();
    r->Label = "t";
    r->Partner = Ref<SceneObject>(glyph);
    tmpl->GetTransform().SetLocalScale({2.f, 2.f, 2.f});
    EXPECT_TRUE(calls.empty()) << "templates run no hooks";

    SceneObject* parent = SceneObject::Create("field");
    parent->GetTransform().SetPosition({10.f, 0.f, 0.f});
    SceneObject* copy = Scene::Instantiate(*tmpl, {1.f, 2.f, 3.f}, Quaternion::Identity(), parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsTemplate());
    auto* rc = copy->GetComponent<Recorder>();
    ASSERT_NE(rc, nullptr);
    EXPECT_NE(rc, r);
    // The expected object is looked up by name below the copy, so this fails if the reference
    // still leads to the template's child.
    EXPECT_EQ(rc->Partner.Get(), copy->GetTransform().Find("glyph")->Object().LifeToken().lock().get());
    EXPECT_NE(rc->Partner.Get(), glyph);
    // The position passed to Instantiate is a world position: under a parent at x = 10 the copy
    // still reads x = 1, so its local x works out at 1 - 10 = -9.
    EXPECT_EQ(copy->GetTransform().Position(), Vector3(1.f, 2.f, 3.f));
    EXPECT_EQ(copy->GetTransform().LocalScale(), Vector3(2.f, 2.f, 2.f));
    EXPECT_EQ(copy->Parent(), parent);
    // The label "t" shows that field values were copied before create ran; with the default the
    // entries would begin with "r".
    EXPECT_EQ(calls, (std::vector<std::string>{"t:create", "t:enable"}));
}

TEST_F(SceneTest, DestroyFromInsideFrameHookIsSafe) {
    std::vector<Ref<SceneObject>> handles;
    for (int i = 0; i < 20; ++i) {
        SceneObject* o = SceneObject::Create("o" + std::to_string(i));
        auto* r = o->AddComponent<Recorder>();
        // Even indices destroy themselves, so 10 of the 20 objects go while their neighbours in
        // the same pass must still be called.
        r->DestroySelfOnFrame = (i % 2) == 0;
        handles.emplace_back(o);
    }
    Frame();
    int alive = 0;
    for (auto& h : handles) alive += h ? 1 : 0;
    EXPECT_EQ(alive, 10);
    Frame();
    // Each surviving object carries one Recorder, so the count also shows that the components of
    // destroyed objects have left the scene.
    EXPECT_EQ(Scene::LiveComponentCount(), 10u);
}

TEST_F(SceneTest, ReparentKeepsWorldPlacement) {
    SceneObject* a = SceneObject::Create("a");
    a->GetTransform().SetPosition({5.f, 0.f, 0.f});
    a->GetTransform().SetLocalScale({2.f, 2.f, 2.f});
    SceneObject* b = SceneObject::Create("b");
    b->GetTransform().SetPosition({1.f, 1.f, 1.f});
    b->GetTransform().SetParent(&a->GetTransform(), true);
    EXPECT_NEAR(b->GetTransform().Position().x, 1.f, 1e-5f);
    // World x = 1 under a parent at 5 with scale 2 gives (1 - 5) / 2 = -2. The local scale halves
    // in the same way, so the world scale stays 1.
    EXPECT_NEAR(b->GetTransform().LocalPosition().x, -2.f, 1e-5f);
    EXPECT_NEAR(b->GetTransform().LossyScale().x, 1.f, 1e-5f);
    EXPECT_EQ(a->GetTransform().ChildCount(), 1);
    b->GetTransform().SetParent(nullptr, true);
    EXPECT_NEAR(b->GetTransform().Position().y, 1.f, 1e-5f);
    EXPECT_EQ(a->GetTransform().ChildCount(), 0);
}

TEST_F(SceneTest, TimeScaleZeroStopsGameTimeAndPhysicsSteps) {
    int steps = 0;
    class Stepper : public Component {
    public:
        // Has to be set before the first physics step, as the hook writes straight through it.
        int* Count = nullptr;
        void OnPhysicsStep() override { ++*Count; }
    };
    SceneObject::Create("s")->AddComponent<Stepper>()->Count = &steps;
    Time::SetTimeScale(0.f);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(Time::GameTime(), 0.f);
    EXPECT_EQ(steps, 0);
    // Real time runs on at scale zero: 30 frames of 1/60 s are 0.5 s.
    EXPECT_NEAR(Time::UnscaledTime(), 0.5f, 1e-4f);
    Time::SetTimeScale(1.f);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(Time::GameTime(), 1.f, 1e-4f);
    // One second of game time over 0.02 s gives 50. The half second spent at scale zero must not
    // be made up later, or the count would be higher.
    EXPECT_EQ(steps, 50); // fixed step 0.02 s
}

TEST_F(SceneTest, CappedCatchUpSlowsGameTimeInsteadOfRunningMoreSteps) {
    Time::SetFixedDelta(1.f / 60.f);
    const float step = Time::FixedDelta();
    int steps = 0;
    std::vector<float> frameDeltas;
    class Stepper : public Component {
    public:
        int* Count = nullptr;
        std::vector<float>* Deltas = nullptr;
        void OnPhysicsStep() override { ++*Count; }
        // Keeps the delta as seen from inside the frame hook, to be compared with how far game
        // time really moved.
        void OnFrame() override { Deltas->push_back(Time::Delta()); }
    };
    auto* stepper = SceneObject::Create("s")->AddComponent<Stepper>();
    stepper->Count = &steps;
    stepper->Deltas = &frameDeltas;
    // The default catches up with a long frame (tests step time in long frames).
    FrameLoop::RunFrame(6.0 * step);
    EXPECT_EQ(steps, 6);
    // Without a lower limit all six steps are taken, so game time is not cut and the two deltas
    // match exactly.
    EXPECT_EQ(frameDeltas.back(), Time::UnscaledDelta());
    FrameLoop::LimitCatchUp(3); // as the game's window does
    const int most = FrameLoop::MaximumPhysicsStepsPerFrame();
    ASSERT_EQ(most, 3);

    struct Case {
        double Seconds;
        float Scale;
        int Steps;
    };
    // A frame worth 0.4, 2, 6 and 12 steps (the last at double speed, the one before cut to
    // the longest frame the clock takes), and normal frames between them.
    const Case cases[] = {{0.4 * step, 1.f, 0}, {2.0 * step, 1.f, 2},   {6.0 * step, 1.f, most},
                          {1.0 * step, 1.f, 1}, {6.0 * step, 2.f, most}, {1.0, 1.f, most}};
    // The cases share one clock, so their order matters: the 0.4 step left by the first carries
    // into the second, where 0.4 + 2 = 2.4 still gives two steps.
    for (const Case& c : cases) {
        Time::SetTimeScale(c.Scale);
        steps = 0;
        frameDeltas.clear();
        // Totals run on from case to case, so each check works on the difference from these
        // values.
        const float gameBefore = Time::GameTime(), fixedBefore = Time::FixedTime(), realBefore = Time::UnscaledTime();
        FrameLoop::RunFrame(c.Seconds);
        SCOPED_TRACE(testing::Message() << c.Seconds << " s at x" << c.Scale);
        EXPECT_EQ(steps, c.Steps);
        ASSERT_EQ(frameDeltas.size(), 1u);
        const float game = Time::GameTime() - gameBefore;
        EXPECT_NEAR(frameDeltas[0], game, 1e-6f) << "the frame's delta is the game time it moved";
        // With a limit of 3, a frame may move game time by less than four steps' worth: the three
        // taken plus a remainder too short for another.
        EXPECT_LE(game, (static_cast<float>(most) + 1.f) * step) << "never more than the steps taken and a part step";
        EXPECT_NEAR(Time::FixedTime() - fixedBefore, static_cast<float>(c.Steps) * step, 1e-5f);
        EXPECT_LT(std::fabs(Time::GameTime() - Time::FixedTime()), step) << "game and physics time stay together";
        // Real time is bounded only by the longest frame the clock accepts, not by the catch-up
        // limit, so the one-second case is measured against that maximum.
        EXPECT_NEAR(Time::UnscaledTime() - realBefore, std::min(c.Seconds, static_cast<double>(Time::MaximumDelta())), 1e-5)
            << "real time is not cut";
    }
    Time::SetTimeScale(1.f);
    // A run of slow frames (20 a second) plays at most steps x 60 / 20 of game time a second.
    const float start = Time::GameTime();
    steps = 0;
    for (int i = 0; i < 20; ++i) FrameLoop::RunFrame(1.0 / 20.0);
    // A frame of 1/20 s is worth three steps of 1/60 s, exactly the limit, so 20 frames take 60
    // steps and play one second of game time.
    EXPECT_EQ(steps, 20 * most);
    EXPECT_NEAR(Time::GameTime() - start, static_cast<float>(20 * most) * step, 1e-3f);
}

TEST_F(SceneTest, ChildrenSeeTheirParentsMovesThroughTheirVersion) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* child = SceneObject::Create("child", root);
    SceneObject* grandchild = SceneObject::Create("grandchild", child);
    SceneObject* other = SceneObject::Create("other", root);
    Transform& r = root->GetTransform();
    Transform& c = child->GetTransform();
    Transform& g = grandchild->GetTransform();
    Transform& o = other->GetTransform();
    c.SetLocalPosition({1.f, 0.f, 0.f});
    g.SetLocalPosition({0.f, 1.f, 0.f});
    // Reads the placement once before the moves, so the later reads must notice that an earlier
    // answer has gone out of date.
    EXPECT_NEAR(g.Position().y, 1.f, 1e-6f);

    const uint64_t rootVersion = r.Version(), childVersion = c.Version(), grandVersion = g.Version(), otherVersion = o.Version();
    EXPECT_EQ(r.Version(), rootVersion) << "asking does not change it";
    // Two moves of the root before anyone asks: the placement below follows both.
    r.SetLocalPosition({10.f, 0.f, 0.f});
    r.SetLocalRotation(Quaternion::Euler({0.f, 0.f, 90.f}));
    EXPECT_GT(c.Version(), childVersion);
    EXPECT_GT(g.Version(), grandVersion);
    EXPECT_GT(o.Version(), otherVersion);
    const Vector3 p = g.Position();
    // The child's (1, 0) and the grandchild's (0, 1) add up to (1, 1) below the root. Turned by 90
    // degrees this is (-1, 1), and the root's x of 10 makes it (9, 1).
    EXPECT_NEAR(p.x, 9.f, 1e-5f);
    EXPECT_NEAR(p.y, 1.f, 1e-5f);

    // A move below leaves those above and beside it alone.
    const uint64_t rootNow = r.Version(), childNow = c.Version(), otherNow = o.Version(), grandNow = g.Version();
    g.SetLocalPosition({0.f, 2.f, 0.f});
    EXPECT_EQ(r.Version(), rootNow);
    EXPECT_EQ(c.Version(), childNow);
    EXPECT_EQ(o.Version(), otherNow);
    EXPECT_GT(g.Version(), grandNow);
    // The offset below the root is now (1, 2), which turns into (-2, 1), so x is 10 - 2 = 8.
    EXPECT_NEAR(g.Position().x, 8.f, 1e-5f);

    // Moving to another parent changes the version even where the new parent is older.
    SceneObject* old = SceneObject::Create("old");
    const uint64_t beforeMove = g.Version();
    // Passing false keeps the local values, so the world position changes with the parent: local y
    // = 2 under a parent at the origin reads 2, and 4 once that parent is scaled by two.
    g.SetParent(&old->GetTransform(), false);
    EXPECT_GT(g.Version(), beforeMove);
    EXPECT_NEAR(g.Position().y, 2.f, 1e-5f) << "the local values now under the unmoved parent";
    old->GetTransform().SetLocalScale({2.f, 2.f, 2.f});
    EXPECT_NEAR(g.Position().y, 4.f, 1e-5f);
    // The former parent still follows the root; taking its child away did not move it.
    EXPECT_NEAR(c.Position().x, 10.f, 1e-5f);
}

TEST_F(SceneTest, FindByTagAndLayerLookups) {
    SceneObject* cam = SceneObject::Create("cam");
    cam->SetTag("MainCamera");
    EXPECT_EQ(Scene::FindWithTag("MainCamera"), cam);
    Layers::Define(8, "Bumper");
    EXPECT_EQ(Layers::IndexOf("Bumper"), 8);
    // Must exist before the failing lookup below, so that the expected error is captured.
    LogCapture log;
    EXPECT_EQ(Layers::IndexOf("NoSuchLayer"), -1);
    EXPECT_TRUE(log.Contains("NoSuchLayer", LogLevel::Error));
    // The index returned for an unknown name yields an empty mask, which selects no layer.
    EXPECT_EQ(Layers::Mask(-1), 0u);
    // The fixture does not reset the layer table, so this test removes its own definition before
    // the next one runs.
    Layers::ResetForTests();
}

TEST_F(SceneTest, ReloadRebuildsTheScene) {
    int builds = 0;
    Scene::SetBuilder("Main", [&] {
        ++builds;
        SceneObject::Create("root")->AddComponent<Recorder>();
    });
    Scene::Load();
    Ref<SceneObject> first(Scene::Find("root"));
    Scene::RequestReload();
    // Load has built the scene once; by the end of this frame the requested reload has built it
    // again, and the handle to the first root is empty although a new object bears the same name.
    Frame();
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(first);
    EXPECT_NE(Scene::Find("root"), nullptr);
}

TEST(EventTest, HandlersMayUnsubscribeAndDestroyTheSenderWhileRaised) {
    struct Sender {
        Event<int> OnValue;
    };
    auto* sender = new Sender();
    int a = 0, b = 0, c = 0;
    uint64_t idA = 0;
    // The handler captures the id by reference because Subscribe returns it only after the handler
    // has been made; a copy would hold 0.
    idA = sender->OnValue.Subscribe([&](int v) {
        a += v;
        sender->OnValue.Unsubscribe(idA);
    });
    // Subscribed with an owner, here the address of b, so that it can be removed later without
    // keeping an id.
    sender->OnValue.Subscribe(&b, [&](int v) {
        b += v;
        sender->OnValue.Subscribe([&](int) { ++c; }); // added during the raise: next time
    });
    sender->OnValue.Raise(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 0);
    sender->OnValue.Raise(1);
    EXPECT_EQ(a, 1);
    // Only the handler added during the first raise counts here; the one added during this second
    // raise has to wait as well.
    EXPECT_EQ(c, 1);
    sender->OnValue.Unsubscribe(&b);
    // Subscribed last, so the handlers that add to c have run before the sender is gone. The raise
    // must then finish without needing the sender again.
    sender->OnValue.Subscribe([&](int) { delete sender; sender = nullptr; });
    sender->OnValue.Raise(1); // the last handler destroys the sender mid-raise
    EXPECT_EQ(sender, nullptr);
}


// Components without a frame hook drop out of the scene's dispatch lists after their first
// default call; the rest keep their order through drops, destruction and compaction.
class Quiet : public Component {
public:
    PLATFORM_CLONEABLE(Quiet)
};

// Logs the three repeating hooks, so both the order of the passes and the order within each pass
// can be read from one list.
class Ticker : public Component {
public:
    PLATFORM_CLONEABLE(Ticker)
    std::string Label;
    void OnFrame() override { g_calls->push_back(Label + ":frame"); }
    void OnLateFrame() override { g_calls->push_back(Label + ":late"); }
    void OnPhysicsStep() override { g_calls->push_back(Label + ":step"); }
};

TEST_F(SceneTest, HookDispatchKeepsOrderAndSkipsComponentsWithoutHooks) {
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 12; ++i) {
        SceneObject* o = SceneObject::Create("o" + std::to_string(i));
        // Three components without hooks sit between every two tickers, so dropping them leaves
        // gaps that the order of the rest must survive.
        for (int q = 0; q < 3; ++q) o->AddComponent<Quiet>();
        Ticker* t = o->AddComponent<Ticker>();
        t->Label = std::to_string(i);
        tickers.push_back(t);
    }
    FrameLoop::RunFrame(Time::FixedDelta()); // one step; the quiet ones drop out here
    auto expect = [&](const std::vector<int>& live) {
        calls.clear();
        // A frame exactly one fixed step long gives one physics step, so each live ticker logs
        // each of its hooks once.
        FrameLoop::RunFrame(Time::FixedDelta());
        std::vector<std::string> want;
        // Expects whole passes one after another: for {1, 6} this is 1:step, 6:step, 1:frame,
        // 6:frame, 1:late, 6:late.
        for (const char* hook : {"step", "frame", "late"})
            for (int i : live) want.push_back(std::to_string(i) + ":" + hook);
        EXPECT_EQ(calls, want);
    };
    expect({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    // Destroy half (the lists compact at the end of the frame), switch one off and back on.
    for (int i : {0, 2, 3, 5, 7, 9}) tickers[static_cast<size_t>(i)]->Object().Destroy();
    tickers[4]->SetEnabled(false);
    Scene::EndOfFrame();
    // Of the six tickers left after the destruction, number 4 is only switched off, which leaves
    // these five.
    expect({1, 6, 8, 10, 11});
    tickers[4]->SetEnabled(true);
    SceneObject* late = SceneObject::Create("late");
    late->AddComponent<Ticker>()->Label = "12";
    late->AddComponent<Quiet>();
    FrameLoop::RunFrame(Time::FixedDelta()); // starts the new one
    // Number 4 returns to its old place between 1 and 6 instead of joining the end, while the
    // newly created one comes last.
    expect({1, 4, 6, 8, 10, 11, 12});
}

// A component switched on again during a pass keeps its place in registration order: called
// in the same pass when its place is still ahead, in the next one when the pass has gone by.
class Switcher : public Component {
public:
    PLATFORM_CLONEABLE(Switcher)
    std::vector<Ticker*> Wake;
    void OnFrame() override {
        g_calls->push_back("switch:frame");
        for (Ticker* t : Wake) t->SetEnabled(true);
        // Emptied so that tickers are woken in one pass only; later passes just log this
        // component's place.
        Wake.clear();
    }
};

TEST_F(SceneTest, AComponentSwitchedOnDuringAPassKeepsItsPlace) {
    std::vector<Ticker*> tickers;
    Switcher* switcher = nullptr;
    for (int i = 0; i < 5; ++i) {
        SceneObject* o = SceneObject::Create("o" + std::to_string(i));
        // Added before the ticker of the same object, so its place in the order is between 1 and
        // 2.
        if (i == 2) switcher = o->AddComponent<Switcher>();
        Ticker* t = o->AddComponent<Ticker>();
        t->Label = std::to_string(i);
        tickers.push_back(t);
    }
    // Gets every component started first, so the passes below contain frame hooks only.
    FrameLoop::RunFrame(Time::FixedDelta());
    tickers[0]->SetEnabled(false);
    tickers[4]->SetEnabled(false);
    switcher->Wake = {tickers[0], tickers[4]};
    calls.clear();
    // Runs the frame pass alone, without physics steps or late hooks, so the list shows exactly
    // one pass.
    Scene::DispatchFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"1:frame", "switch:frame", "2:frame", "3:frame", "4:frame"}))
        << "0 comes back behind the pass, 4 ahead of it";
    calls.clear();
    Scene::DispatchFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"0:frame", "1:frame", "switch:frame", "2:frame", "3:frame", "4:frame"}));
}

} // namespace
