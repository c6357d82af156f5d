// The safe-position finder: draws inside the (normalised) rectangle, the always-avoided
// layers and the caller's own, and bad radii.
#include <cmath>
#include <limits>

#include "FieldObjectFixture.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Layers.h"
#include "playfield/field/SafePositionFinder.h"

using namespace Platform;

namespace {

class SafePositionTest : public FieldObjectTest {
protected:
    void SetUp() override {
        FieldObjectTest::SetUp();
        _finder = SceneObject::Create("Finder")->AddComponent<SafePositionFinder>();
        _finder->Initialize();
    }
    // A sphere of radius 1 on a layer at (x, y, 0).
    static void Blocker(int layer, float x, float y) {
        // The sphere lies in the plane z = 0, where the finder's points are checked, and its
        // radius brings its surface one unit nearer than its centre.
        SceneObject* o = SceneObject::Create("Blocker");
        o->SetLayer(layer);
        o->GetTransform().SetPosition({x, y, 0.f});
        o->AddComponent<SphereCollider>()->SetRadius(1.f);
    }
    SafePositionFinder* _finder = nullptr;
};

TEST_F(SafePositionTest, ReadingTheAreaFirstGivesTheStoredZoneAndDrawsStayInsideANormalisedRectangle) {
    // Read before any UpdateSafeZone call, when the zone still has no size.
    const Rect empty = _finder->SafeArea();
    EXPECT_EQ(empty.x, 0.f);
    EXPECT_EQ(empty.width, 0.f);
    // Starts away from the origin, so a point the finder never wrote would be noticed.
    Vector2 p{5.f, 5.f};
    EXPECT_TRUE(_finder->TryGetRandomXYPositionInsideSafeArea(1.f, 0, p));
    EXPECT_EQ(p.x, 0.f);
    EXPECT_EQ(p.y, 0.f) << "zero size at the origin: the origin";

    struct Case {
        Vector2 Size;
    };
    // The four sign combinations describe the same rectangle around (2, 30): x from 2 - 5 = -3 to
    // 7 and y from 30 - 2 = 28 to 32. Taken as it stands, a width of -10 would put the left edge
    // at 7.
    for (const Case& c : {Case{{10.f, 4.f}}, Case{{-10.f, 4.f}}, Case{{10.f, -4.f}}, Case{{-10.f, -4.f}}}) {
        _finder->UpdateSafeZone({2.f, 30.f}, c.Size);
        const Rect area = _finder->SafeArea();
        EXPECT_FLOAT_EQ(area.x, -3.f) << c.Size.x;
        EXPECT_FLOAT_EQ(area.y, 28.f) << c.Size.y;
        EXPECT_FLOAT_EQ(area.width, 10.f);
        EXPECT_FLOAT_EQ(area.height, 4.f);
        for (int i = 0; i < 200; ++i) {
            ASSERT_TRUE(_finder->TryGetRandomXYPositionInsideSafeArea(0.5f, 0, p));
            ASSERT_GE(p.x, -3.f);
            ASSERT_LE(p.x, 7.f);
            ASSERT_GE(p.y, 28.f);
            ASSERT_LE(p.y, 32.f);
        }
    }
    _finder->UpdateSafeZone({1.f, 1.f}, {std::numeric_limits<float>::quiet_NaN(), 2.f});
    EXPECT_EQ(_finder->SafeArea().width, 0.f) << "a size that is no number counts as none";
}

TEST_F(SafePositionTest, DefaultLayersAlwaysBlockOthersOnlyWhenTheCallerNamesThem) {
    // With the blocker's radius of 1 its nearest point is 2 units away, so a check radius of 2.5
    // touches it and one of 1.5 does not.
    const float x = 3.f; // a blocker 3 units right of the checked point at the origin
    struct Case {
        int Layer;
        uint32_t CallerMask;
        bool Valid;
    };
    const int tnt = TagsAndLayers::TNTLayerIndex();
    // The caller's mask is added to the default layers. The TNT layer blocks only when named, and
    // in the last case naming it does not make a ball's layer block.
    const Case cases[] = {
        {TagsAndLayers::BumperLayerIndex(), 0, false},
        {TagsAndLayers::SlotLayerIndex(), 0, false},
        {TagsAndLayers::ObstacleLayerIndex(), 0, false},
        {TagsAndLayers::WormholeLayerIndex(), 0, false},
        {TagsAndLayers::BrickLayerIndex(), 0, false},
        {tnt, 0, true},
        {tnt, Layers::Mask(tnt), false},
        {TagsAndLayers::NumboControllerLayerIndex(), Layers::Mask(tnt), true},
    };
    for (const Case& c : cases) {
        // Removes the previous case's blocker, which would otherwise still block, and the finder
        // with it, so a new one is made and initialised.
        Scene::Clear(false);
        _finder = SceneObject::Create("Finder")->AddComponent<SafePositionFinder>();
        _finder->Initialize();
        Blocker(c.Layer, x, 0.f);
        EXPECT_EQ(_finder->CheckIfRandomPositionIsValid({0.f, 0.f}, 2.5f, c.CallerMask), c.Valid) << Layers::Name(c.Layer);
        EXPECT_TRUE(_finder->CheckIfRandomPositionIsValid({0.f, 0.f}, 1.5f, c.CallerMask)) << "out of reach";
    }
}

TEST_F(SafePositionTest, ANegativeOrNonFiniteRadiusIsTakenAsNone) {
    Blocker(TagsAndLayers::BumperLayerIndex(), 3.f, 0.f);
    // Taken at face value, an infinite radius would reach the blocker, and so would -5 without its
    // sign. As 0 each of them checks just the point itself, which is free.
    for (float radius : {-5.f, -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_EQ(SafePositionFinder::SanitisedRadius(radius), 0.f);
        EXPECT_TRUE(_finder->CheckIfRandomPositionIsValid({0.f, 0.f}, radius, 0)) << radius;
    }
    // An ordinary radius of 5 does reach the blocker, which shows that the passes above come from
    // the cleaned radius and not from an empty scene.
    EXPECT_FALSE(_finder->CheckIfRandomPositionIsValid({0.f, 0.f}, 5.f, 0));
}

TEST_F(SafePositionTest, ACrowdedRectangleFailsEveryRequestButStillHandsThePointBack) {
    Blocker(TagsAndLayers::BumperLayerIndex(), 0.f, 0.f);
    // The corners of this rectangle are about 0.71 from the centre, inside the blocker's radius of
    // 1, so no draw can find a free point.
    _finder->UpdateSafeZone({0.f, 0.f}, {1.f, 1.f});
    for (int i = 0; i < 20; ++i) {
        // The starting value lies far outside the rectangle, so the bounds below hold only if the
        // failed call wrote its last draw back. A caller must therefore go by the returned bool
        // and not by the point having changed.
        Vector2 p{99.f, 99.f};
        EXPECT_FALSE(_finder->TryGetRandomXYPositionInsideSafeArea(0.2f, 0, p));
        EXPECT_LE(std::fabs(p.x), 0.5f);
        EXPECT_LE(std::fabs(p.y), 0.5f);
    }
}

} // namespace
