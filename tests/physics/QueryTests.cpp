// Ray casts and sphere overlaps: nearest hit, layer masks, triggers in or out, order and
// the result limit of the non-allocating overlap.
#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/scene/Layers.h"

namespace PhysicsTesting {
namespace {

// Four objects in a row, 3 apart, that differ in layer, trigger flag and body, so each filter
// drops a known one. They are created in order of x, which lets the tests check distance order and
// creation order against the same list.
class QueryTest : public PhysicsFixture {
protected:
    void SetUp() override {
        // First, because it clears the scene and resets the layers; anything defined or built
        // before it would be lost.
        PhysicsFixture::SetUp();
        Layers::Define(8, "Bumper");
        Layers::Define(9, "Plinko");
        // Along +x: a bumper sphere, a plinko trigger, a default box, a body's capsule.
        bumper = StaticSphere("bumper", {0, 0, 0}, 0.5f);
        bumper->SetLayer(8);
        slot = StaticBox("slot", {3, 0, 0}, {1, 1, 1});
        slot->SetLayer(9);
        slot->GetComponent<BoxCollider>()->SetIsTrigger(true);
        wall = StaticBox("wall", {6, 0, 0}, {1, 1, 1});
        mover = SceneObject::Create("mover");
        mover->GetTransform().SetPosition({9, 0, 0});
        mover->AddComponent<CapsuleCollider>();
        // Without gravity the mover stays at y = 0 when a test runs frames.
        mover->AddComponent<Rigidbody>()->SetUseGravity(false);
    }
    SceneObject *bumper = nullptr, *slot = nullptr, *wall = nullptr, *mover = nullptr;
};

TEST_F(QueryTest, RaycastFindsTheNearestHitWithinFilters) {
    // Starts at x = -5 and meets the bumper's near side at -0.5, hence the distance of 4.5.
    const Ray ray({-5, 0, 0}, {1, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit)) << "colliders made this frame are seen at once";
    EXPECT_EQ(hit.Collider, bumper->GetComponent<SphereCollider>());
    EXPECT_NEAR(hit.Distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.Point.x, -0.5f, 1e-3f);
    EXPECT_NEAR(hit.Normal.x, -1.f, 1e-3f);
    EXPECT_EQ(hit.Rigidbody, nullptr);

    // Every layer but the bumper's. The next thing on the ray is the slot at 7.5, and with
    // triggers ignored the ray goes on to the wall at 10.5.
    const uint32_t notBumper = ~Layers::Mask(8);
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100.f, notBumper));
    EXPECT_EQ(hit.Collider, slot->GetComponent<BoxCollider>()) << "triggers are hit unless ignored";
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100.f, notBumper, QueryTriggers::Ignore));
    EXPECT_EQ(hit.Collider, wall->GetComponent<BoxCollider>());
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100.f, Layers::Mask(0) & ~0u, QueryTriggers::Ignore));
    EXPECT_EQ(hit.Collider, wall->GetComponent<BoxCollider>());

    EXPECT_FALSE(Physics::Raycast(ray, 4.4f)) << "the bumper is 4.5 away";
    EXPECT_TRUE(Physics::Raycast(ray, 4.6f));
    EXPECT_FALSE(Physics::Raycast(Ray({-5, 0, 0}, {0, 0, 0}), 100.f)) << "no direction, no hit";
    // An empty mask matches no layer, even with colliders in the way.
    EXPECT_FALSE(Physics::Raycast(ray, hit, 100.f, 0u));

    // Straight down onto the mover: half of its height of 2 puts the top at y = 1. Unlike the
    // bumper, it has a body to report.
    ASSERT_TRUE(Physics::Raycast(Ray({9, 5, 0}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.Rigidbody, mover->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.Point.y, 1.f, 1e-3f) << "a capsule of height 2 along y";
}

TEST_F(QueryTest, RaycastAllListsEveryColliderNearestFirst) {
    const Ray ray({-5, 0, 0}, {1, 0, 0});
    auto hits = Physics::RaycastAll(ray);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].Collider->Object().Name(), "bumper");
    EXPECT_EQ(hits[1].Collider->Object().Name(), "slot");
    EXPECT_EQ(hits[2].Collider->Object().Name(), "wall");
    EXPECT_EQ(hits[3].Collider->Object().Name(), "mover");
    // Strictly increasing, so a collider listed twice at one distance would fail as well.
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].Distance, hits[i].Distance);
    EXPECT_EQ(Physics::RaycastAll(ray, 100.f, Physics::AllLayers, QueryTriggers::Ignore).size(), 3u);
    EXPECT_EQ(Physics::RaycastAll(ray, 8.f).size(), 2u) << "the slot starts 7.5 away, the wall 10.5";
}

TEST_F(QueryTest, OverlapSphereFiltersOrdersAndLimits) {
    // Spans x from -0.5 to 9.5, which touches all four objects.
    const Vector3 centre(4.5f, 0, 0);
    const float radius = 5.f; // reaches everything
    auto all = Physics::OverlapSphere(centre, radius);
    ASSERT_EQ(all.size(), 4u);
    for (size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1]->Id(), all[i]->Id()) << "by creation order";
    EXPECT_EQ(all[0], bumper->GetComponent<SphereCollider>());

    // Room for two of the four: the ones kept must be the first two of the full, ordered list, not
    // whichever the search met first.
    Collider* buffer[2] = {nullptr, nullptr};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(centre, radius, buffer, 2), 2) << "at most the capacity";
    EXPECT_EQ(buffer[0], all[0]);
    EXPECT_EQ(buffer[1], all[1]);
    // With no capacity or no buffer the answer is 0, and nothing may be written.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(centre, radius, buffer, 0), 0);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(centre, radius, nullptr, 2), 0);

    EXPECT_EQ(Physics::OverlapSphere(centre, radius, Physics::AllLayers, QueryTriggers::Ignore).size(), 3u);
    auto plinko = Physics::OverlapSphere(centre, radius, Layers::Mask(9));
    ASSERT_EQ(plinko.size(), 1u);
    EXPECT_EQ(plinko[0], slot->GetComponent<BoxCollider>());
    EXPECT_TRUE(Physics::OverlapSphere(centre, radius, Layers::Mask(9), QueryTriggers::Ignore).empty());

    // Shapes are exact, not their boxes: a point near the bumper's bounding-box corner misses it.
    EXPECT_FALSE(Physics::CheckSphere({0.45f, 0.45f, 0}, 0.05f));
    // 0.42 from the centre, inside the radius of 0.5. The point before is 0.64 away, so a reach of
    // 0.05 falls short.
    EXPECT_TRUE(Physics::CheckSphere({0.3f, 0.3f, 0}, 0.05f));
    // The slot's corner is at (3.5, 0.5): this centre is 0.07 from it, within 0.1, and the next is
    // 0.14 away, out of reach.
    EXPECT_TRUE(Physics::CheckSphere({3.55f, 0.55f, 0}, 0.1f)) << "box corner within reach";
    EXPECT_FALSE(Physics::CheckSphere({3.6f, 0.6f, 0}, 0.1f));
    EXPECT_TRUE(Physics::CheckSphere({9.4f, 0.9f, 0}, 0.2f)) << "capsule cap";
    EXPECT_FALSE(Physics::CheckSphere({20, 0, 0}, 1.f));
    // A NaN radius finds nothing, although the centre lies inside the bumper.
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, std::nanf("")));
}

// After a step the broadphase still holds the bounds from before the bodies moved: a sphere
// query tests where each body is now, a body of one collider and one of two alike.
TEST_F(QueryTest, OverlapSphereFindsBodiesWhereTheLastStepLeftThem) {
    // 30 units a second is about 0.5 per step, enough for stale bounds to matter.
    mover->GetComponent<Rigidbody>()->SetVelocity({0, 30, 0});
    SceneObject* pair = SceneObject::Create("pair");
    pair->GetTransform().SetPosition({-20, 0, 0});
    auto* pairBody = pair->AddComponent<Rigidbody>();
    pairBody->SetUseGravity(false);
    // The colliders sit on two children, which makes one body of two colliders. Their centres are
    // 2 apart with radius 0.4, so a small probe at one cannot reach the other.
    for (float x : {-1.f, 1.f}) {
        SceneObject* part = SceneObject::Create("part", pair);
        part->GetTransform().SetLocalPosition({x, 0, 0});
        part->AddComponent<SphereCollider>()->SetRadius(0.4f);
    }
    Frames(1);
    // Set after the first frame, so the first query in the loop follows the pair's very first
    // moving step.
    pairBody->SetVelocity({0, -30, 0});
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(frame);
        Frames(1);
        const Vector3 at = mover->GetTransform().Position();
        ASSERT_GT(at.y, 0.5f) << "the mover flies up";
        const auto here = Physics::OverlapSphere(at, 0.2f);
        ASSERT_EQ(here.size(), 1u);
        EXPECT_EQ(here[0]->Object().Name(), "mover");
        // By then the capsule's lower end is above 1.5, well clear of a 0.2 sphere at the start
        // point.
        if (at.y > 2.5f) {
            EXPECT_TRUE(Physics::OverlapSphere({9, 0, 0}, 0.2f).empty()) << "no longer where it started";
        }
        const Vector3 right = pair->GetTransform().TransformPoint({1, 0, 0});
        const auto part = Physics::OverlapSphere(right, 0.1f);
        ASSERT_EQ(part.size(), 1u);
        EXPECT_EQ(part[0]->Object().Name(), "part");
        // Both children are called "part", so only the position tells which one was found.
        EXPECT_FLOAT_EQ(part[0]->GetTransform().Position().x, right.x) << "the right one of the two";
    }
}

TEST_F(QueryTest, CompoundChildrenAreTestedOneByOneWithTheirOwnLayer) {
    SceneObject* body = SceneObject::Create("body");
    body->GetTransform().SetPosition({0, 10, 0});
    body->AddComponent<Rigidbody>()->SetUseGravity(false);
    SceneObject* left = SceneObject::Create("left", body);
    left->GetTransform().SetLocalPosition({-1, 0, 0});
    left->AddComponent<SphereCollider>()->SetRadius(0.4f);
    SceneObject* right = SceneObject::Create("right", body);
    right->GetTransform().SetLocalPosition({1, 0, 0});
    right->AddComponent<SphereCollider>()->SetRadius(0.4f);
    // Only this child changes layer; the body's object and the left child stay on layer 0.
    right->SetLayer(8);

    auto found = Physics::OverlapSphere({1, 10, 0}, 0.1f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], right->GetComponent<SphereCollider>());
    // The right child's own layer decides: neither the body's layer nor the left child's may let
    // it through.
    EXPECT_TRUE(Physics::OverlapSphere({1, 10, 0}, 0.1f, Layers::Mask(0)).empty());
    RaycastHit hit;
    // The ray crosses the left child first, at x = -1.4, and must pass it to reach the right one.
    ASSERT_TRUE(Physics::Raycast(Ray({-5, 10, 0}, {1, 0, 0}), hit, 100.f, Layers::Mask(8)));
    EXPECT_EQ(hit.Collider, right->GetComponent<SphereCollider>()) << "the left child is on another layer";
}

TEST_F(QueryTest, QueriesBetweenStepsSeeWhereBouncedBodiesAreNow) {
    // Bullet's bounds after a step cover the motion it predicted, not a bounce; queries
    // must not use them. The ball bounces to and fro between two walls.
    SceneObject* left = StaticBox("left", {-20, 20, 0}, {1, 4, 4});
    SceneObject* right = StaticBox("right", {-10, 20, 0}, {1, 4, 4});
    PhysicMaterial elastic;
    elastic.Bounciness = 1.f;
    // Both walls and the ball get a bounciness of 1, so the ball keeps coming back.
    for (SceneObject* o : {left, right}) o->GetComponent<BoxCollider>()->SetMaterial(elastic);
    SceneObject* ball = Ball("ball", {-15, 20, 0}, 0.25f, 1.f);
    auto* body = ball->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity({30.f, 0, 0});
    int bounces = 0;
    float lastVx = 30.f;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        const Vector3 p = ball->GetTransform().Position();
        const Vector3 v = body->Velocity();
        // A negative product means the x velocity changed sign since the last frame: one bounce.
        if (v.x * lastVx < 0.f) ++bounces;
        lastVx = v.x;
        // Just inside the ball's leading side.
        EXPECT_TRUE(Physics::CheckSphere(p + v.Normalized() * 0.24f, 0.005f, Layers::Mask(0))) << "frame " << i;
    }
    // The centre has 8.5 units between the walls and starts in the middle. At 30 units in 60
    // frames it turns after about 4.25, 12.75 and 21.25; a fourth turn near 29.75 is too close to
    // the end to demand.
    EXPECT_GE(bounces, 3);
}

TEST_F(QueryTest, OverlapAllocatesNothingOnceWarm) {
    Collider* buffer[4];
    // A first query before the count is taken, so that anything set up on first use is not held
    // against the loop.
    Physics::OverlapSphereNonAlloc({4.5f, 0, 0}, 5.f, buffer, 4);
    const size_t live = Scene::LiveComponentCount();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Physics::OverlapSphereNonAlloc({4.5f, 0, 0}, 5.f, buffer, 4), 4);
    // Compares live components, so a query that left one behind in any of the hundred rounds would
    // show here.
    EXPECT_EQ(Scene::LiveComponentCount(), live);
}

} // namespace
} // namespace PhysicsTesting
