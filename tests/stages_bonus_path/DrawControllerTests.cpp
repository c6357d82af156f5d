// The path drawer: points kept at least 0.1 units apart, the samples' cumulative lengths and
// clamped positions along them, a path without samples, drawing through the pointer under a
// tilted camera (points on the field's plane under the finger, the finger particles, one
// completion), and a press that starts on the interface drawing nothing.
#include <gtest/gtest.h>

#include "tests/stages_bonus_path/BonusPathFixture.h"

using Platform::Vector3;

namespace {

class DrawControllerTest : public BonusPathFixture {
protected:
    void SetUp() override {
        BonusPathFixture::SetUp();
        drawer->Initialize(GameCamera(camera));
        drawer->SetActiveState(true);
        drawer->OnDrawCompleted.Subscribe([this] { ++completed; });
    }
    int completed = 0;
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(DrawControllerTest, PointsWithinTheResolutionOfTheLastAcceptedOneAreDropped) {
    struct Case {
        Vector3 point;
        bool accepted;
    };
    const Case cases[] = {
        {{0.f, 0.f, 0.f}, true},       // the first point always
        {{0.05f, 0.f, 0.f}, false},
        {{0.1f, 0.f, 0.f}, false},     // exactly 0.1 away is not more than 0.1
        {{0.f, 0.1f, 0.f}, false},
        {{0.11f, 0.f, 0.f}, true},
        {{0.2f, 0.f, 0.f}, false},     // measured from the last accepted point (0.11), not the first
        {{0.22f, 0.f, 0.f}, true},
    };
    int expectedCount = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(drawer->TrySetPoint(c.point), c.accepted) << c.point.x << ", " << c.point.y;
        if (c.accepted) ++expectedCount;
        EXPECT_EQ(drawer->PointCount(), expectedCount);
    }
    // Lingering at one spot adds nothing, however long.
    for (int i = 0; i < 100; ++i) drawer->TrySetPoint({0.23f, 0.01f, 0.f});
    EXPECT_EQ(drawer->PointCount(), expectedCount);
}

TEST_F(DrawControllerTest, SamplesCarryCumulativeLengthsAndDistancesClampToTheEnds) {
    SetPath({{0.f, 0.f, 0.f}, {3.f, 0.f, 0.f}, {3.f, 4.f, 0.f}, {3.f, 4.f + 1e-6f, 0.f}});
    ASSERT_EQ(drawer->LineDatas().size(), 3u) << "the last point is within the resolution";
    EXPECT_FLOAT_EQ(drawer->LineDatas()[0].Length, 0.f);
    EXPECT_FLOAT_EQ(drawer->LineDatas()[1].Length, 3.f);
    EXPECT_FLOAT_EQ(drawer->LineDatas()[2].Length, 7.f);
    EXPECT_EQ(drawer->LineDatas()[2].Index, 2);
    EXPECT_FLOAT_EQ(drawer->LineLength(), 7.f);

    struct Case {
        float distance;
        Vector3 expected;
    };
    const Case cases[] = {
        {-5.f, {0.f, 0.f, 0.f}}, {0.f, {0.f, 0.f, 0.f}},  {1.5f, {1.5f, 0.f, 0.f}}, {3.f, {3.f, 0.f, 0.f}},
        {5.f, {3.f, 2.f, 0.f}},  {7.f, {3.f, 4.f, 0.f}},  {70.f, {3.f, 4.f, 0.f}},
    };
    for (const Case& c : cases) ExpectNear(drawer->GetWorldPositionByDistance(c.distance), c.expected, 1e-5f, "distance");

    ExpectNear(drawer->GetWorldPositionByIndex(1), {3.f, 0.f, 0.f}, 0.f, "index 1");
    ExpectNear(drawer->GetWorldPositionByIndex(-1), Vector3::Zero(), 0.f, "index below");
    ExpectNear(drawer->GetWorldPositionByIndex(3), Vector3::Zero(), 0.f, "index beyond");
}

TEST_F(DrawControllerTest, APathWithoutSamplesGivesTheFallbackPosition) {
    const Vector3 here(2.f, -3.f, 0.f);
    ExpectNear(drawer->GetWorldPositionByDistance(1.f, here), here, 0.f, "before any path");
    ExpectNear(drawer->GetWorldPositionByDistance(1.f), Vector3::Zero(), 0.f, "no fallback");
    drawer->CreateLineDatas(); // an empty line
    EXPECT_TRUE(drawer->LineDatas().empty());
    EXPECT_FLOAT_EQ(drawer->LineLength(), 0.f);
    ExpectNear(drawer->GetWorldPositionByDistance(0.f, here), here, 0.f, "empty line");
    ExpectNear(drawer->GetWorldPositionByIndex(0), Vector3::Zero(), 0.f, "index of an empty line");

    drawer->lineRenderer.Reset();
    EXPECT_EQ(drawer->PointCount(), -1);
    EXPECT_FALSE(drawer->TrySetPoint(here));
    drawer->CreateLineDatas();
    EXPECT_TRUE(drawer->LineDatas().empty());
}

TEST_F(DrawControllerTest, ADragDrawsOnTheFieldUnderTheFingerAndCompletesOnce) {
    const Vector3 from(2.f, 3.f, 0.f), to(-2.f, 7.f, 0.f);
    PressAt(from);
    Frames(1);
    EXPECT_EQ(drawer->PointCount(), 1);
    EXPECT_TRUE(drawer->drawParticleSystem->IsPlaying());
    for (int i = 1; i <= 10; ++i) {
        MoveTo(Vector3::Lerp(from, to, i / 10.f));
        Frames(1);
    }
    ExpectNear(drawer->drawParticleSystem->GetTransform().Position(), to, 1e-3f, "particles under the finger");
    EXPECT_EQ(completed, 0) << "nothing completes while the finger is down";
    ReleaseAt(to);
    Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(drawer->drawParticleSystem->IsStopped());
    ASSERT_EQ(drawer->PointCount(), 11);
    // The tilted camera's ray meets the plane z 0 exactly where the finger is.
    ExpectNear(drawer->lineRenderer->GetPosition(0), from, 1e-3f, "first point");
    ExpectNear(drawer->lineRenderer->GetPosition(10), to, 1e-3f, "last point");
    for (int i = 0; i < drawer->PointCount(); ++i) EXPECT_FLOAT_EQ(drawer->lineRenderer->GetPosition(i).z, 0.f);
    EXPECT_NEAR(drawer->LineLength(), Vector3::Distance(from, to), 1e-3f);
    Frames(3);
    EXPECT_EQ(completed, 1) << "one release, one completion";

    // Clearing empties the line but keeps the finished path's samples.
    drawer->ClearLineRenderer();
    EXPECT_EQ(drawer->PointCount(), 0);
    EXPECT_EQ(drawer->LineDatas().size(), 11u);
}

TEST_F(DrawControllerTest, ATapGivesAOnePointPath) {
    PressAt({1.f, 1.f, 0.f});
    Frames(1);
    ReleaseAt({1.f, 1.f, 0.f});
    Frames(1);
    EXPECT_EQ(completed, 1);
    ASSERT_EQ(drawer->LineDatas().size(), 1u);
    EXPECT_FLOAT_EQ(drawer->LineLength(), 0.f);
}

TEST_F(DrawControllerTest, APressThatStartsOnTheInterfaceDrawsNothing) {
    overUi = true;
    PressAt({0.f, 2.f, 0.f});
    Frames(1);
    overUi = false; // the finger slides off the button onto the field
    MoveTo({1.f, 4.f, 0.f});
    Frames(2);
    ReleaseAt({1.f, 4.f, 0.f});
    Frames(2);
    EXPECT_EQ(drawer->PointCount(), 0);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(drawer->drawParticleSystem->IsPlaying());

    // The next press on the field draws again.
    PressAt({0.f, 2.f, 0.f});
    Frames(1);
    ReleaseAt({0.f, 2.f, 0.f});
    Frames(1);
    EXPECT_EQ(completed, 1);
}

TEST_F(DrawControllerTest, AnInactiveOrUninitialisedDrawerDrawsNothing) {
    drawer->SetActiveState(false);
    PressAt({0.f, 2.f, 0.f});
    Frames(1);
    ReleaseAt({0.f, 2.f, 0.f});
    Frames(1);
    EXPECT_EQ(drawer->PointCount(), 0);
    EXPECT_EQ(completed, 0);

    Platform::SceneObject* object = Platform::SceneObject::Create("Fresh");
    auto* fresh = object->AddComponent<Kaltro::Tallix::BonusLevel::DrawController>();
    fresh->lineRenderer = object->AddComponent<Platform::LineRenderer>();
    fresh->pointerOverUiQuery = [] { return false; };
    fresh->SetActiveState(true); // active but never initialised
    PressAt({0.f, 2.f, 0.f});
    Frames(1);
    EXPECT_EQ(fresh->PointCount(), 0);
    // Without a camera the pointer's world point is the origin.
    EXPECT_EQ(fresh->GetMouseWorldPosition(), Vector3::Zero());
}

} // namespace
