// Obstacles and their manager: full points from the normal or plinko table by place, the
// map-bound saved text under "ObstacleData" (defaults, stored values, another map's or an
// over-long list, cleared at unload), the hit guard (one ball once per 0.1 s, another ball at
// once, a gone ball never mistaken for a new one), the explosion with its marker, the punch
// away from the contact point and back, cracks that never go below none, and a real ball's
// contact through the physics and the game's links.
#include <algorithm>
#include <string>
#include <vector>

#include "../playfield_field/FieldObjectFixture.h"
#include "core/constants/PlayerPrefKeys.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "playfield/balls/NumboLinks.h"
#include "playfield/field/ObstacleManager.h"
#include "tests/support/AllocationCounter.h"

using namespace Platform;

namespace {

std::string Stored() { return SettingsStore::GetString(PlayerPrefKeys::ObstacleData, "<none>"); }

class ObstacleTest : public FieldObjectTest {
protected:
    // A map with count obstacles as the map builds them ("Obstacle_<i>" 4 x 0.5 boxes on the
    // "Obstacle" layer, 8 units apart, the mesh on "Visual"; the marked ones with their mark),
    // set up by the game's AddTo.
    ObstacleManager* Build(int count, std::vector<int> large = {}, std::vector<int> marked = {}) {
        _map = SceneObject::Create("Map");
        _material = Material::Create();
        std::vector<ObstaclePoint> points;
        for (int i = 0; i < count; ++i) {
            ObstaclePoint p;
            p.Index = i;
            p.Position = {8.f * static_cast<float>(i), 20.f};
            p.Large = std::find(large.begin(), large.end(), i) != large.end();
            p.Marker = std::find(marked.begin(), marked.end(), i) != marked.end();
            SceneObject* o = SceneObject::Create("Obstacle_" + std::to_string(i), _map);
            o->SetLayer(TagsAndLayers::ObstacleLayerIndex());
            o->GetTransform().SetPosition({p.Position.x, p.Position.y, 0.f});
            o->AddComponent<BoxCollider>()->SetSize({4.f, 0.5f, 1.f});
            SceneObject* visual = SceneObject::Create("Visual", o);
            visual->AddComponent<MeshRenderer>(nullptr, _material);
            if (p.Marker) {
                SceneObject* mark = SceneObject::Create("ObstacleMarker_" + std::to_string(i), _map);
                mark->GetTransform().SetPosition({p.Position.x + 0.5f, p.Position.y, 0.8f});
            }
            points.push_back(p);
        }
        _manager = ObstacleManager::AddTo(*_map, points);
        return _manager;
    }
    ObstacleController& At(int i) { return *_manager->activeObstacleControllers[static_cast<size_t>(i)]; }
    // A ball's contact through the game's links, as the ball makes it.
    bool Hit(ObstacleController& obstacle, NumboControllerBase& ball, const Vector3& point) {
        return NumboLinks::HitObstacle(obstacle.Object(), point, ball);
    }
    Vector3 Above(ObstacleController& obstacle) { return obstacle.GetTransform().Position() + Vector3(0.f, 0.25f, 0.f); }

    SceneObject* _map = nullptr;
    std::shared_ptr<Material> _material;
    ObstacleManager* _manager = nullptr;
};

TEST_F(ObstacleTest, SevenNormalObstaclesTakeTheTableContinuedPastItsEndAndAreStoredAtOnce) {
    Build(7);
    _manager->Initialize(5);
    const int expected[] = {25, 50, 70, 100, 125, 150, 175};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(At(i).obstacleValue, expected[i]) << i;
        EXPECT_EQ(At(i).DefaultValue(), expected[i]) << i;
        EXPECT_TRUE(At(i).CollisionActive);
    }
    EXPECT_EQ(At(6).valueText->GetText(), "175");
    EXPECT_EQ(Stored(), "5#25_50_70_100_125_150_175");
    Scene::Clear();

    // The plinko table for a large one, by its place in the list too.
    Build(3, {1});
    _manager->Initialize(5);
    EXPECT_EQ(At(0).obstacleValue, 25);
    EXPECT_EQ(At(1).obstacleValue, 100);
    EXPECT_EQ(Stored(), "5#25_100_70");
    Scene::Clear();

    // A table that gives nothing: one warning and a point each, never a hidden obstacle.
    _configs.NormalObstaclesValue = {};
    Build(2);
    LogCapture log;
    _manager->Initialize(5);
    EXPECT_EQ(Stored(), "5#1_1");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(At(1).Object().ActiveSelf());
}

TEST_F(ObstacleTest, StoredPointsAreTakenOnlyWhenTheyAreThisMapsAndFitIt) {
    struct Case {
        const char* Text;
        const char* After; // the stored text once the map is set up
        std::vector<int> Values;
        std::vector<bool> Standing;
    };
    const Case cases[] = {
        {"5#3__0", "5#3__0", {3, 0, 0}, {true, false, true}}, // the third has no value: left unset
        {"5#500_1_2", "5#500_1_2", {500, 1, 2}, {true, true, true}},
        {"4#3_3_3", "5#25_50_70", {25, 50, 70}, {true, true, true}},     // another map's
        {"5#3_3_3_3", "5#25_50_70", {25, 50, 70}, {true, true, true}},   // more than the map has
        {"5#3_x_3", "5#25_50_70", {25, 50, 70}, {true, true, true}},     // not whole numbers
        {"#3_3_3", "5#25_50_70", {25, 50, 70}, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        SettingsStore::SetString(PlayerPrefKeys::ObstacleData, c.Text);
        Build(3);
        _manager->Initialize(5);
        EXPECT_EQ(Stored(), c.After);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(At(i).obstacleValue, c.Values[static_cast<size_t>(i)]) << i;
            EXPECT_EQ(At(i).Object().ActiveSelf(), c.Standing[static_cast<size_t>(i)]) << i;
        }
        Scene::Clear();
    }
    // The third of "5#3__0" stands uninitialised: contacts do nothing.
    SettingsStore::SetString(PlayerPrefKeys::ObstacleData, "5#3__0");
    Build(3);
    _manager->Initialize(5);
    EXPECT_FALSE(At(2).IsInitialized);
    Hit(At(2), *MakeBall({16.f, 21.f, 0.f}), Above(At(2)));
    EXPECT_EQ(At(2).obstacleValue, 0);
    EXPECT_EQ(Stored(), "5#3__0") << "neither the reading nor an ignored contact writes anything";
}

TEST_F(ObstacleTest, OneBallCountsOncePerTenthOfASecondAnotherBallAtOnce) {
    Build(1);
    _manager->Initialize(5);
    ObstacleController& obstacle = At(0);
    NumboControllerBase* a = MakeBall({0.f, 21.f, 0.f});
    NumboControllerBase* b = MakeBall({1.f, 21.f, 0.f});

    // One ball bouncing twice within 0.1 s: one point.
    EXPECT_TRUE(Hit(obstacle, *a, Above(obstacle)));
    Frames(3);
    EXPECT_TRUE(Hit(obstacle, *a, Above(obstacle))) << "the ball bounces off either way";
    EXPECT_EQ(obstacle.obstacleValue, 24);
    // Another ball in the same frame: a point of its own.
    Hit(obstacle, *b, Above(obstacle));
    EXPECT_EQ(obstacle.obstacleValue, 23);
    EXPECT_EQ(obstacle.LastCollidedNumboController(), b);
    // The guard re-arms once a tenth of a second has passed since the last counted hit.
    Advance(0.05);
    Hit(obstacle, *b, Above(obstacle));
    EXPECT_EQ(obstacle.obstacleValue, 23);
    Advance(0.06);
    Hit(obstacle, *b, Above(obstacle));
    EXPECT_EQ(obstacle.obstacleValue, 22);
    EXPECT_EQ(Stored(), "5#22");
    EXPECT_EQ(obstacle.valueText->GetText(), "22");
    EXPECT_EQ(_manager->CollisionParticleSystemPool().size(), 3u) << "one hit effect for each counted hit";
}

// The last ball is a handle that knows when the ball is gone: no dangling pointer, and a new
// ball (wherever it lives in memory) is never taken for it.
TEST_F(ObstacleTest, AGoneBallIsForgottenAndANewBallWaitsForTheGuard) {
    Build(1);
    _manager->Initialize(5);
    ObstacleController& obstacle = At(0);
    NumboControllerBase* gone = MakeBall({0.f, 21.f, 0.f});
    Hit(obstacle, *gone, Above(obstacle));
    gone->Object().Destroy();
    Frames(1);
    EXPECT_EQ(obstacle.LastCollidedNumboController(), nullptr);
    NumboControllerBase* next = MakeBall({0.f, 21.f, 0.f});
    Hit(obstacle, *next, Above(obstacle));
    EXPECT_EQ(obstacle.obstacleValue, 24) << "with no ball remembered only an armed guard counts";
    Advance(0.11);
    Hit(obstacle, *next, Above(obstacle));
    EXPECT_EQ(obstacle.obstacleValue, 23);
    EXPECT_EQ(obstacle.LastCollidedNumboController(), next);
}

TEST_F(ObstacleTest, AnObstacleAtOneExplodesShowsItsMarkerAndStaysHiddenAfterARestart) {
    SettingsStore::SetString(PlayerPrefKeys::ObstacleData, "5#1_50");
    Build(2, {}, {0});
    _manager->Initialize(5);
    ObstacleController& obstacle = At(0);
    SceneObject* marker = obstacle.referanceTransform.Get();
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->ActiveSelf()) << "hidden while the obstacle stands";
    EXPECT_FLOAT_EQ(obstacle.GetTransform().Position().x, 0.5f) << "the obstacle stands at its marker";
    ParticleSystem* explosion = obstacle.explosionParticle.Get();
    ASSERT_NE(explosion, nullptr);
    int destroyed = 0;
    obstacle.OnDestroyObstacle.Subscribe([&destroyed](ObstacleController*) { ++destroyed; });

    Hit(obstacle, *MakeBall({0.f, 21.f, 0.f}), Above(obstacle));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(obstacle.obstacleValue, 0);
    EXPECT_FALSE(obstacle.Object().ActiveSelf());
    EXPECT_TRUE(marker->ActiveSelf());
    EXPECT_EQ(explosion->Object().Parent(), nullptr) << "the explosion outlives the obstacle";
    EXPECT_TRUE(explosion->IsPlaying());
    EXPECT_FALSE(obstacle.IsPunching());
    EXPECT_EQ(Stored(), "5#0_50");
    Hit(obstacle, *MakeBall({0.f, 21.f, 0.f}), Above(obstacle));
    EXPECT_EQ(destroyed, 1) << "an exploded obstacle takes no more hits";

    // The game restarted on the same map: the map is built again from the same store.
    Scene::Clear();
    Build(2, {}, {0});
    _manager->Initialize(5);
    EXPECT_FALSE(At(0).Object().ActiveSelf());
    EXPECT_FALSE(At(0).IsInitialized);
    EXPECT_TRUE(At(0).referanceTransform->ActiveSelf()) << "its mark as the map left it";
    EXPECT_EQ(At(1).obstacleValue, 50);

    // Unloaded (a retry, the next map): the text goes, and the next set-up takes the defaults.
    _manager->UnloadLevel();
    EXPECT_EQ(Stored(), "");
    EXPECT_TRUE(_manager->CollisionParticleSystemPool().empty());
    Scene::Clear();
    Build(2, {}, {0});
    _manager->Initialize(5);
    EXPECT_TRUE(At(0).Object().ActiveSelf());
    EXPECT_EQ(Stored(), "5#25_50");
}

TEST_F(ObstacleTest, ThePunchGoesAFifthAwayFromTheContactAndEndsAtRestEvenWhenCutShort) {
    Build(1);
    _manager->Initialize(5);
    ObstacleController& obstacle = At(0);
    const Vector3 rest = obstacle.DefaultPosition();
    const Vector3 contact = rest + Vector3(1.f, 0.25f, 0.f);
    Hit(obstacle, *MakeBall({1.f, 21.f, 0.f}), contact);
    EXPECT_TRUE(obstacle.IsPunching());
    Advance(ObstacleController::PunchHalfDuration);
    const Vector3 out = obstacle.GetTransform().Position();
    EXPECT_NEAR(out.x, rest.x - 0.2f, 1e-3f);
    EXPECT_NEAR(out.y, rest.y - 0.05f, 1e-3f);
    // Another ball halfway back: the jump starts again from the rest position.
    Advance(0.07);
    Hit(obstacle, *MakeBall({-1.f, 21.f, 0.f}), rest + Vector3(-2.f, 0.f, 0.f));
    Advance(0.5);
    EXPECT_FALSE(obstacle.IsPunching());
    EXPECT_TRUE(obstacle.GetTransform().Position() == rest) << "ends exactly at its rest position";
}

TEST_F(ObstacleTest, CracksFollowTheLostPointsOnAPrivateMaterialAndNeverGoBelowNone) {
    SettingsStore::SetString(PlayerPrefKeys::ObstacleData, "5#25_80");
    Build(2);
    _manager->Initialize(5);
    ObstacleController& obstacle = At(0);
    // Three crack textures on 25 points: a step of 6.
    ASSERT_EQ(obstacle.crackTextures.size(), 3u);
    EXPECT_EQ(obstacle.PerCollisionChangeForTexture(), 6);
    EXPECT_NE(obstacle.meshRenderer->SharedMaterial(), _material);
    auto shown = [&obstacle] { return obstacle.meshRenderer->SharedMaterial()->GetTexture(ObstacleController::DetailMapID); };
    const struct {
        int Value;
        int Stage;
    } stages[] = {{20, 0}, {19, 1}, {13, 2}, {7, 3}, {1, 4}};
    for (const auto& s : stages) {
        while (obstacle.obstacleValue > s.Value) {
            Hit(obstacle, *MakeBall({0.f, 21.f, 0.f}), Above(obstacle));
        }
        EXPECT_EQ(obstacle.CrackStage(), s.Stage) << s.Value;
        if (s.Stage == 0) {
            EXPECT_EQ(shown(), nullptr);
        } else {
            EXPECT_EQ(shown(), obstacle.crackTextures[static_cast<size_t>(std::min(s.Stage, 3) - 1)]) << s.Value;
        }
    }
    EXPECT_FALSE(_material->HasTexture(ObstacleController::DetailMapID)) << "the shared material never cracks";
    // Stored above its full 50 points: no crack, and no stage below none.
    EXPECT_EQ(At(1).obstacleValue, 80);
    EXPECT_EQ(At(1).CrackStage(), 0);
    EXPECT_EQ(At(1).meshRenderer->SharedMaterial()->GetTexture(ObstacleController::DetailMapID), nullptr);
}

// A real ball falling onto an obstacle: the physics contact reaches it through the ball's links
// and the ball bounces off.
TEST_F(ObstacleTest, AFallingBallStrikesTheObstacleThroughThePhysics) {
    Build(1);
    _manager->Initialize(5);
    NumboControllerBase* ball = MakeBall({0.f, 22.f, 0.f});
    Rigidbody* body = ball->numboRigidBody.Get();
    ASSERT_NE(body, nullptr);
    for (int step = 0; step < 120 && At(0).obstacleValue == 25; ++step) Physics::Simulate(1.f / 60.f);
    EXPECT_EQ(At(0).obstacleValue, 24);
    EXPECT_EQ(Stored(), "5#24");
    Physics::Simulate(1.f / 60.f);
    EXPECT_GT(body->Velocity().y, 0.f) << "pushed off upwards";
}

// Standing obstacles with their guards running allocate nothing per frame.
TEST_F(ObstacleTest, FramesOfStandingObstaclesAllocateNothing) {
    Build(3);
    _manager->Initialize(5);
    for (int i = 0; i < 3; ++i) Hit(At(i), *MakeBall({8.f * static_cast<float>(i), 21.f, 0.f}), Above(At(i)));
    Advance(0.5); // punches done, effects back in the pool
    AllocationCounter::Start();
    Frames(30);
    EXPECT_EQ(AllocationCounter::Stop(), 0);
}

// A counted hit (its point, label, punch, effect from the pool and save) allocates nothing once
// the effects have ended and the saved text (six obstacles: longer than a short string) has
// had its room.
TEST_F(ObstacleTest, CountedHitsAllocateNothingOnceTheEffectsAreBack) {
    Build(6);
    _manager->Initialize(5);
    NumboControllerBase* ball = MakeBall({0.f, 30.f, 0.f});
    for (int i = 0; i < 6; ++i) Hit(At(i), *ball, Above(At(i)));
    Advance(1.0); // punches done, effects ended and back in the pool, guards armed again
    AllocationCounter::Start();
    for (int i = 0; i < 6; ++i) Hit(At(i), *ball, Above(At(i)));
    EXPECT_EQ(AllocationCounter::Stop(), 0);
    EXPECT_EQ(Stored(), "5#23_48_68_98_123_148");
}

} // namespace
