// Transform tweens: moves, axes, scale, rotation modes, punches, shakes, and tweens dying
// with (or pausing for) the scene objects they belong to.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/scene/SceneObject.h"
#include "tests/tween/TweenTestFixture.h"

using namespace Platform;

namespace {

// Runs tweens on the transforms of scene objects and compares positions, scales and rotations with
// values worked out by hand, mostly from linear eases. Vectors are compared here component by
// component within a tolerance, and exactly where a finished tween must land on its target or
// return to its start. The later tests destroy or deactivate objects while tweens still refer to
// them. There the order matters: Destroy only asks for the removal, Scene::EndOfFrame carries it
// out, and the next step or control call must notice.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares the angle between the two rotations and not their Euler numbers, since one rotation has
// many triples: a yaw of 270 and one of -90 are the same turn. The Euler angles are only printed
// on failure.
void ExpectRotation(const Quaternion& actual, const Vector3& expectedEuler, float degrees = 0.05f) {
    EXPECT_LT(Quaternion::Angle(actual, Quaternion::Euler(expectedEuler)), degrees)
        << "euler " << actual.EulerAngles().x << ", " << actual.EulerAngles().y << ", " << actual.EulerAngles().z;
}

class TransformTweenTest : public TweenTest {
protected:
    // The reference points into the created object, so it must not be used once that object has
    // been destroyed.
    static Transform& Make(const char* name, SceneObject* parent = nullptr) {
        return SceneObject::Create(name, parent)->GetTransform();
    }
};

TEST_F(TransformTweenTest, MovesInWorldAndLocalSpace) {
    Transform& parent = Make("parent");
    parent.SetPosition({10.f, 0.f, 0.f});
    Transform& world = Make("world", &parent.Object());
    Transform& local = Make("local", &parent.Object());
    Tweens::Move(world, {20.f, 0.f, 4.f}, 1.f).SetEase(Ease::Linear);
    Tweens::LocalMove(local, {1.f, 2.f, 3.f}, 1.f).SetEase(Ease::Linear);
    Step(0.5f);
    // The child starts at the parent's x of 10, so halfway to 20 is 15. A tween that took the
    // local 0 for its world start would give 10.
    ExpectNear(world.Position(), {15.f, 0.f, 2.f});
    ExpectNear(local.LocalPosition(), {0.5f, 1.f, 1.5f});
    Step(0.5f);
    ExpectNear(world.Position(), {20.f, 0.f, 4.f});
    // World 20 less the parent's 10.
    ExpectNear(world.LocalPosition(), {10.f, 0.f, 4.f});
    EXPECT_EQ(local.LocalPosition(), Vector3(1.f, 2.f, 3.f));
}

TEST_F(TransformTweenTest, AxisTweensLeaveTheOtherAxesAlone) {
    Transform& t = Make("t");
    t.SetPosition({0.f, 0.f, 7.f});
    Tweens::MoveX(t, 10.f, 1.f).SetEase(Ease::Linear);
    Tweens::MoveY(t, 4.f, 2.f).SetEase(Ease::Linear);
    Tweens::LocalMoveZ(t, 9.f, 1.f).SetEase(Ease::Linear).SetDelay(1.f);
    Step(0.5f);
    // The x tween is halfway, y is a quarter through its 2 s, and z still waits out its delay. A
    // tween that wrote the whole vector would overwrite what the other two had done.
    ExpectNear(t.Position(), {5.f, 1.f, 7.f});
    Step(1.f);
    // At 1.5 s x is finished, y is at 4 * 0.75 = 3 and z is halfway from 7 to 9.
    ExpectNear(t.Position(), {10.f, 3.f, 8.f});
    Step(0.5f);
    EXPECT_EQ(t.Position(), Vector3(10.f, 4.f, 9.f));
}

TEST_F(TransformTweenTest, ScaleRelativeSpeedAndFrom) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    Transform& c = Make("c");
    Transform& d = Make("d");
    Tweens::Scale(a, 3.f, 1.f).SetEase(Ease::Linear);
    Tweens::Scale(b, {2.f, 1.f, 0.f}, 1.f).SetEase(Ease::Linear).SetRelative();
    TweenHandle speed = Tweens::Move(c, {3.f, 4.f, 0.f}, 2.5f).SetSpeedBased().SetEase(Ease::Linear);
    // From swaps the ends: the object jumps to the given value at once, checked before any step,
    // and then moves to where it stood, the origin.
    Tweens::LocalMove(d, {0.f, 5.f, 0.f}, 1.f).SetEase(Ease::Linear).From();
    EXPECT_EQ(d.LocalPosition(), Vector3(0.f, 5.f, 0.f));
    Step(1.f);
    EXPECT_EQ(a.LocalScale(), Vector3(3.f, 3.f, 3.f));
    // The relative target adds to the starting scale of 1 on each axis: 1 + 2, 1 + 1, 1 + 0.
    EXPECT_EQ(b.LocalScale(), Vector3(3.f, 2.f, 1.f));
    EXPECT_FLOAT_EQ(speed.Duration(), 2.f); // 5 units at 2.5 per second
    // One second is half of the 2 s that the speed gives, so c is halfway to (3, 4, 0).
    ExpectNear(c.Position(), {1.5f, 2.f, 0.f});
    EXPECT_EQ(d.LocalPosition(), Vector3(0.f, 0.f, 0.f));
}

TEST_F(TransformTweenTest, BeyondThreeSixtySpinsTheWholeWay) {
    Transform& t = Make("spinner");
    std::vector<float> yaw;
    // This mode keeps the full 720 degrees. Going the short way would mean no motion at all, as
    // the end rotation equals the start.
    TweenHandle h = Tweens::LocalRotate(t, {0.f, 720.f, 0.f}, 2.f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    h.OnUpdate([&] { yaw.push_back(t.LocalEulerAngles().y); });
    for (int i = 0; i < 16; ++i) Step(0.125f);
    // 45 degrees a frame, twice round: every sample is where a steady spin puts it.
    ASSERT_EQ(yaw.size(), 16u);
    for (size_t i = 0; i < yaw.size(); ++i) {
        const float expected = std::fmod(45.f * static_cast<float>(i + 1), 360.f);
        // The remainder folds the difference into -180..180, so a reading of 359.99 against an
        // expected 0 counts as 0.01 and not as nearly a full turn.
        const float diff = std::fabs(std::remainder(yaw[i] - expected, 360.f));
        EXPECT_LT(diff, 0.05f) << i;
    }
    ExpectRotation(t.LocalRotation(), {0.f, 0.f, 0.f});
}

TEST_F(TransformTweenTest, RotateModes) {
    Transform& fast = Make("fast");
    Transform& relative = Make("relative");
    Transform& localAdd = Make("localAdd");
    Transform& worldAdd = Make("worldAdd");
    Transform& parent = Make("parent");
    // The turned parent tells world from local rotation: the child starts at a world yaw of 90 and
    // has to end at a world yaw of 180, which is a local yaw of 90.
    parent.SetLocalEulerAngles({0.f, 90.f, 0.f});
    Transform& child = Make("child", &parent.Object());
    relative.SetLocalEulerAngles({0.f, 30.f, 0.f});
    // Both objects are pitched by 90 degrees first. Unturned, their own forward axis would be the
    // world's, and the two add modes could not be told apart.
    localAdd.SetLocalEulerAngles({90.f, 0.f, 0.f});
    worldAdd.SetLocalEulerAngles({90.f, 0.f, 0.f});

    Tweens::Rotate(fast, {0.f, 270.f, 0.f}, 1.f).SetEase(Ease::Linear); // the short way: -90
    Tweens::Rotate(relative, {0.f, 60.f, 0.f}, 1.f).SetEase(Ease::Linear).SetRelative();
    Tweens::LocalRotate(localAdd, {0.f, 0.f, 90.f}, 1.f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
    Tweens::LocalRotate(worldAdd, {0.f, 0.f, 90.f}, 1.f, RotateMode::WorldAxisAdd).SetEase(Ease::Linear);
    Tweens::Rotate(child, {0.f, 180.f, 0.f}, 1.f).SetEase(Ease::Linear);
    Step(0.5f);
    ExpectRotation(fast.Rotation(), {0.f, -45.f, 0.f});
    // The relative turn starts at 30 and adds 60, so halfway it is at 30 + 30.
    ExpectRotation(relative.Rotation(), {0.f, 60.f, 0.f});
    // Halfway between the child's starting world yaw of 90 and its target of 180.
    ExpectRotation(child.Rotation(), {0.f, 135.f, 0.f});
    Step(0.5f);
    ExpectRotation(fast.Rotation(), {0.f, 270.f, 0.f});
    ExpectRotation(relative.Rotation(), {0.f, 90.f, 0.f});
    ExpectRotation(child.Rotation(), {0.f, 180.f, 0.f});
    ExpectRotation(child.LocalRotation(), {0.f, 90.f, 0.f});
    // Around the object's own forward axis versus the world's.
    EXPECT_LT(Quaternion::Angle(localAdd.LocalRotation(),
                                Quaternion::Euler(90.f, 0.f, 0.f) * Quaternion::Euler(0.f, 0.f, 90.f)), 0.05f);
    // The order of the product is the difference: a turn multiplied on the right is about the
    // object's own axis, one on the left about the axis outside it.
    EXPECT_LT(Quaternion::Angle(worldAdd.LocalRotation(),
                                Quaternion::Euler(0.f, 0.f, 90.f) * Quaternion::Euler(90.f, 0.f, 0.f)), 0.05f);
    // Makes sure the two checks above do not expect the same rotation.
    EXPECT_GT(Quaternion::Angle(localAdd.LocalRotation(), worldAdd.LocalRotation()), 10.f);
}

TEST_F(TransformTweenTest, PunchesSwingAndComeBackExactly) {
    Transform& bouncy = Make("bouncy");
    Transform& stiff = Make("stiff");
    Transform& scale = Make("scale");
    Transform& turn = Make("turn");
    // A start away from zero shows that the punch is added to the resting position and returns
    // there, not to the origin.
    bouncy.SetLocalPosition({1.f, 1.f, 1.f});
    scale.SetLocalScale({2.f, 2.f, 2.f});
    Tweens::PunchPosition(bouncy, {0.f, 1.f, 0.f}, 1.f, 10, 1.f).SetEase(Ease::Linear);
    Tweens::PunchPosition(stiff, {0.f, 1.f, 0.f}, 1.f, 10, 0.f).SetEase(Ease::Linear);
    Tweens::PunchScale(scale, {0.5f, 0.5f, 0.5f}, 1.f);
    Tweens::PunchRotation(turn, {0.f, 30.f, 0.f}, 1.f);
    // Starting values far outside any expected offset, so the first sample replaces them.
    float high = -1e9f, low = 1e9f, stiffLow = 1e9f;
    // 1/64 is exact in binary, so 64 steps add up to exactly 1 s and the punches end on the last
    // one. The exact comparisons after the loop depend on that.
    for (int i = 0; i < 64; ++i) {
        Step(1.f / 64.f);
        high = std::max(high, bouncy.LocalPosition().y - 1.f);
        low = std::min(low, bouncy.LocalPosition().y - 1.f);
        stiffLow = std::min(stiffLow, stiff.LocalPosition().y);
        // The punch is along y only, so x has to stay at its start.
        EXPECT_FLOAT_EQ(bouncy.LocalPosition().x, 1.f);
    }
    EXPECT_GT(high, 0.8f);
    // The swing may come close to the full punch of 1 but not exceed it.
    EXPECT_LE(high, 1.f);
    EXPECT_LT(low, -0.5f) << "with full elasticity it swings back past the start";
    EXPECT_GE(stiffLow, 0.f) << "without elasticity it never goes below the start";
    EXPECT_EQ(bouncy.LocalPosition(), Vector3(1.f, 1.f, 1.f));
    EXPECT_EQ(stiff.LocalPosition(), Vector3(0.f, 0.f, 0.f));
    EXPECT_EQ(scale.LocalScale(), Vector3(2.f, 2.f, 2.f));
    ExpectRotation(turn.LocalRotation(), {0.f, 0.f, 0.f}, 0.001f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TransformTweenTest, ShakesAreRepeatableBoundedAndEndAtTheStart) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    Transform& other = Make("other");
    Transform& turn = Make("turn");
    const Vector3 start{3.f, 3.f, 3.f};
    a.SetLocalPosition(start);
    b.SetLocalPosition(start);
    other.SetLocalPosition(start);
    // Each axis has its own limit; the zero on z means that axis may not move at all.
    const Vector3 strength{1.f, 2.f, 0.f};
    Tweens::ShakePosition(a, 1.f, strength, 10, 90.f, 7);
    // Same arguments and same last number as for a, so the two have to agree exactly in every
    // frame. The third shake differs from them only in that number.
    Tweens::ShakePosition(b, 1.f, strength, 10, 90.f, 7);
    Tweens::ShakePosition(other, 1.f, strength, 10, 90.f, 8);
    Tweens::ShakeRotation(turn, 1.f, 20.f);
    bool differs = false;
    float most = 0.f;
    for (int i = 0; i < 60; ++i) {
        Step(1.f / 60.f);
        EXPECT_EQ(a.LocalPosition(), b.LocalPosition()) << i;
        const Vector3 offset = a.LocalPosition() - start;
        // The small allowance is for rounding when the start of 3 is subtracted again.
        EXPECT_LE(std::fabs(offset.x), strength.x + 1e-5f);
        EXPECT_LE(std::fabs(offset.y), strength.y + 1e-5f);
        EXPECT_EQ(offset.z, 0.f);
        most = std::max(most, offset.Magnitude());
        // The two shakes may meet in some frames; one clear difference is enough.
        if (Vector3::Distance(a.LocalPosition(), other.LocalPosition()) > 1e-3f) differs = true;
    }
    EXPECT_TRUE(differs) << "another seed shakes another way";
    // The limits inside the loop would also hold for an object that never moved, so this asks for
    // a visible shake.
    EXPECT_GT(most, 0.3f);
    EXPECT_EQ(a.LocalPosition(), start);
    EXPECT_EQ(other.LocalPosition(), start);
    ExpectRotation(turn.LocalRotation(), {0.f, 0.f, 0.f}, 0.001f);
}

TEST_F(TransformTweenTest, TweensDieWithTheirObjects) {
    SceneObject* owner = SceneObject::Create("owner");
    SceneObject* child = SceneObject::Create("child", owner);
    SceneObject* keeper = SceneObject::Create("keeper");
    float value = 0.f;
    CallbackCounts linked, onChild, onKeeper;
    // A float tween has no object of its own and needs SetLink to die with one. The moves below
    // get no explicit link and must still end with the object whose transform they move.
    linked.Watch(FloatTo(value, 1.f, 1.f).SetLink(owner));
    onChild.Watch(Tweens::Move(child->GetTransform(), {5.f, 0.f, 0.f}, 1.f));
    onKeeper.Watch(Tweens::Move(keeper->GetTransform(), {5.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear));
    Step(0.25f);
    owner->Destroy(); // its child goes with it
    Scene::EndOfFrame();
    Step(0.25f);
    EXPECT_EQ(linked.Kill, 1);
    EXPECT_EQ(onChild.Kill, 1);
    EXPECT_EQ(linked.Complete + onChild.Complete, 0);
    EXPECT_EQ(onKeeper.Kill, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    // 0.5 s at 5 units per second: the other object's end did not disturb this tween.
    ExpectNear(keeper->GetTransform().Position(), {2.5f, 0.f, 0.f});

    // A destruction asked for this frame already stops it (the object goes at the frame's end).
    keeper->Destroy();
    // Stepped before EndOfFrame on purpose: the object still exists here, yet its tween must
    // already be dead.
    Step(0.25f);
    EXPECT_EQ(onKeeper.Kill, 1);
    EXPECT_EQ(onKeeper.Complete, 0);
    Scene::EndOfFrame();
    Step(1.f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TransformTweenTest, LinkCanPauseWhileTheObjectIsInactive) {
    SceneObject* owner = SceneObject::Create("owner");
    float value = 0.f;
    // The second argument asks the link to hold the tween while the object is inactive, besides
    // killing it with the object.
    TweenHandle h = FloatTo(value, 1.f, 1.f).SetEase(Ease::Linear).SetLink(owner, true);
    Step(0.25f);
    owner->SetActive(false);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    // Being held by the link is not the same as being paused through the handle, so it still
    // reports itself as playing.
    EXPECT_TRUE(h.IsPlaying());
    owner->SetActive(true);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 0.75f);
    owner->SetActive(false); // without pausing, a link only kills
    // Linking again without the flag replaces the earlier behaviour: the object is inactive, but
    // the last 0.25 s play on and the value reaches 1.
    h.SetLink(owner);
    Step(0.25f);
    EXPECT_EQ(value, 1.f);
}

TEST_F(TransformTweenTest, KillTargetKillsTheTweensOfOneTransform) {
    Transform& one = Make("one");
    Transform& two = Make("two");
    Tweens::Move(one, {1.f, 0.f, 0.f}, 1.f);
    Tweens::Scale(one, 2.f, 1.f);
    Tweens::Move(two, {1.f, 0.f, 0.f}, 1.f);
    EXPECT_TRUE(Tweens::IsTweening(&one));
    EXPECT_EQ(Tweens::KillTarget(&one), 2);
    EXPECT_FALSE(Tweens::IsTweening(&one));
    EXPECT_TRUE(Tweens::IsTweening(&two));
    // Asking with the object finds nothing, because the tweens were registered under its
    // transform. The count of 0 also means the move of the second object goes on.
    EXPECT_EQ(Tweens::KillTarget(Ref<SceneObject>(&two.Object())), 0) << "the target is the transform";
    Step(1.f);
    // Killed before its first step, the move never wrote to the transform.
    EXPECT_EQ(one.Position(), Vector3(0.f, 0.f, 0.f));
    EXPECT_EQ(two.Position(), Vector3(1.f, 0.f, 0.f));
}

TEST_F(TransformTweenTest, ASequenceGoesOnWhenANestedTweensObjectIsGone) {
    SceneObject* gone = SceneObject::Create("gone");
    Transform& stays = Make("stays");
    int called = 0, touched = 0;
    // The getter and the setter both count, so any access at all shows up. The tween is joined at
    // 1 s, after the object has gone.
    TweenHandle linked = Tweens::To([&] { ++touched; return 0.f; }, [&](float) { ++touched; }, 1.f, 1.f).SetLink(gone);
    SequenceHandle s = Tweens::NewSequence()
                           .Append(Tweens::Move(gone->GetTransform(), {1.f, 0.f, 0.f}, 1.f))
                           .Join(Tweens::Move(stays, {1.f, 0.f, 0.f}, 1.f))
                           .AppendCallback([&] { ++called; })
                           .Append(Tweens::Scale(gone->GetTransform(), 2.f, 1.f)) // not started when it goes
                           .Join(Tweens::Scale(stays, 2.f, 1.f))
                           .Join(linked);
    // Stops halfway through the first pair of moves, so one item on the doomed object is running
    // and the others have yet to start.
    Step(0.5f);
    gone->Destroy();
    Scene::EndOfFrame(); // the object is freed here
    // One frame from 0.5 to 2.5 s passes the callback at 1 s and the whole second group. The dead
    // items must neither stop the sequence nor shorten it for the items beside them.
    Step(2.f);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(stays.Position(), Vector3(1.f, 0.f, 0.f));
    EXPECT_EQ(stays.LocalScale(), Vector3(2.f, 2.f, 2.f));
    EXPECT_EQ(touched, 0) << "a nested tween never reads or writes through a gone link";
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TransformTweenTest, ControlCallsOnATweenWhoseObjectIsGoneOnlyKillIt) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since none of the lambdas captures anything.
        void (*act)(TweenHandle&);
    };
    const Case cases[] = {
        {"Complete", [](TweenHandle& h) { h.Complete(); }},
        {"Kill(true)", [](TweenHandle& h) { h.Kill(true); }},
        {"Goto", [](TweenHandle& h) { h.Goto(0.5f, true); }},
        {"Restart", [](TweenHandle& h) { h.Restart(); }},
    };
    for (const Case& c : cases) {
        SceneObject* o = SceneObject::Create("o");
        CallbackCounts counts;
        // The delay of 1 s outlasts the half-second step below, so the tween is alive but has not
        // started when its object goes.
        TweenHandle h = Tweens::Move(o->GetTransform(), {1.f, 0.f, 0.f}, 1.f).SetDelay(1.f);
        counts.Watch(h);
        Step(0.5f); // still in its delay: its start was never read
        o->Destroy();
        Scene::EndOfFrame();
        // No step comes between the removal and this call, so the call itself has to find the
        // object gone. Even Complete and Kill(true), which would otherwise finish the tween, may
        // only report one kill.
        c.act(h); // before any update noticed
        EXPECT_FALSE(h.IsActive()) << c.name;
        EXPECT_EQ(counts.Kill, 1) << c.name;
        EXPECT_EQ(counts.Complete, 0) << c.name;
        EXPECT_EQ(counts.Start, 0) << c.name;
    }
}

} // namespace
