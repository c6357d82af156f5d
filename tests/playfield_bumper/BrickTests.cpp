// Bricks and their manager: the map-bound saved text (reading, defaults, writing after every
// change, cleared at unload), one point per hit whatever the ball's number, cracks on a private
// material, the burst that frees the covered socket, and the reused hit effects.
#include <string>
#include <vector>

#include "PlayfieldTestFixture.h"
#include "platform/render/Texture.h"
#include "playfield/field/BrickManager.h"
#include "playfield/sockets/SlotController.h"
#include "playfield/sockets/SlotManager.h"

using Platform::SettingsStore;

namespace {

// The whole raw text the manager keeps; comparing it complete makes the map number, the separators
// and the order of the values all count.
std::string Stored() { return SettingsStore::GetString("BrickData"); }

// Builds the map but never initialises the manager: each test calls Initialize itself, after it
// has put a stored text, crack textures or a covered socket in place, because these are taken up
// at that moment.
class BrickTest : public PlayfieldTest {
protected:
    // A map with count bricks of defaultHealth 10 (the last covering a hidden socket), each
    // with its own label and renderer on a shared material.
    void Build(int count) {
        _root = Platform::SceneObject::Create("Map");
        _material = Platform::Material::Create();
        _effect = Platform::Scene::CreateTemplate("HitEffect");
        _manager = _root->AddComponent<BrickManager>();
        _manager->collisionEffectTemplate = _effect;
        for (int i = 0; i < count; ++i) {
            Platform::SceneObject* o = Platform::SceneObject::Create("Brick_" + std::to_string(i), _root);
            auto* brick = o->AddComponent<Brick>();
            // One material for every brick, so a test can tell a brick's private copy from the
            // original by comparing pointers.
            brick->meshRenderer = o->AddComponent<Platform::MeshRenderer>(nullptr, _material);
            brick->healthText = o->AddComponent<Platform::TextLabel3D>();
            // The position in this list is the position of the brick's number in the stored text.
            _manager->bricks.emplace_back(brick);
        }
    }
    // No range check: i must be below the count given to Build. A burst brick keeps its entry, so
    // it can still be asked for here.
    Brick& At(int i) { return *_manager->bricks[static_cast<size_t>(i)]; }

    Platform::SceneObject* _root = nullptr;
    Platform::SceneObject* _effect = nullptr;
    // Kept by the test as well, so the original can still be compared and inspected after a brick
    // has moved to its own copy.
    std::shared_ptr<Platform::Material> _material;
    BrickManager* _manager = nullptr;
};

TEST(BrickText, MapBoundTextReadsOnlyThisMapsWholeNumbers) {
    struct Case {
        const char* Text;
        bool Read;
        std::vector<int> Values;
    };
    const Case cases[] = {
        {"7#10_4_0", true, {10, 4, 0}},
        {"7#10__4", true, {10, 4}}, // empty pieces are skipped
        {"7#", true, {}},
        {"8#10_4", false, {}},      // another map
        {"#10_4", false, {}},       // "#" first
        {"7_10_4", false, {}},      // no "#"
        {"", false, {}},
        {"7#10_x", false, {}},      // not a whole number (an edited store): the defaults
        {"7#99999999999", false, {}},
    };
    for (const Case& c : cases) {
        // Starts with a leftover value to show that the list is emptied even when the text is
        // refused: "7#10_x" returns false and leaves neither 123 nor the valid 10.
        std::vector<int> values{123};
        EXPECT_EQ(BrickManager::ParseMapBoundText(c.Text, 7, values), c.Read) << c.Text;
        EXPECT_EQ(values, c.Values) << c.Text;
    }
    // Writing gives exactly the text that the first case reads, so a save and a load agree.
    EXPECT_EQ(BrickManager::MapBoundText(7, {10, 4, 0}), "7#10_4_0");
}

TEST_F(BrickTest, SetUpTakesDefaultsOrTheStoredHealthAndHidesTheZeroes) {
    Build(3);
    _manager->Initialize(7);
    EXPECT_EQ(Stored(), "7#10_10_10") << "the defaults are written at once";
    EXPECT_EQ(At(0).Health, 10);
    EXPECT_EQ(At(0).healthText->GetText(), "10");
    // Only the scene is emptied. The store keeps its text, and the pointers of the old map are
    // stale until Build sets them again.
    Platform::Scene::Clear(true);

    SettingsStore::SetString("BrickData", "5#1_2_3"); // another map's text is replaced
    Build(3);
    _manager->Initialize(7);
    EXPECT_EQ(Stored(), "7#10_10_10");
    Platform::Scene::Clear(true);

    // The empty piece takes no place: the values are 4 and 0, so brick 1 gets the 0 and brick 2 is
    // left without a value.
    SettingsStore::SetString("BrickData", "7#4__0");
    Build(3);
    _manager->Initialize(7);
    EXPECT_EQ(At(0).Health, 4);
    EXPECT_FALSE(At(1).Object().ActiveSelf()) << "stored at 0: hidden for this map";
    EXPECT_FALSE(At(2).IsInitialized) << "no value: left uninitialised";
    // Health is not touched and nothing is saved, which the unchanged text below confirms.
    EXPECT_EQ(At(2).TakeDamage(5, {}), Brick::HitResult::Ignored);
    EXPECT_EQ(Stored(), "7#4__0") << "reading writes nothing";
}

TEST_F(BrickTest, EveryHitCostsOnePointAndIsSavedWithItsEffect) {
    Build(2);
    _manager->Initialize(3);
    // A ball of 1,000 and a ball of 1 cost the same; two quick hits cost two.
    EXPECT_EQ(At(0).TakeDamage(1000, {1.f, 2.f, 0.f}), Brick::HitResult::Hit);
    EXPECT_EQ(At(0).TakeDamage(1, {1.f, 2.f, 0.f}), Brick::HitResult::Hit);
    EXPECT_EQ(At(0).Health, 8);
    EXPECT_EQ(At(0).healthText->GetText(), "8");
    // Brick 0 went from 10 to 8 in two hits; the second number belongs to brick 1, which was not
    // hit.
    EXPECT_EQ(Stored(), "3#8_10");
    // One effect per hit, reused once it has stopped (gone inactive).
    ASSERT_EQ(_manager->CollisionParticlePool().size(), 2u);
    // Stands in for an effect that has run out. The next hit has to take this entry and move it,
    // so the pool stays at 2 and entry 0 turns up at x 5.
    _manager->CollisionParticlePool()[0]->SetActive(false);
    At(1).TakeDamage(1, {5.f, 0.f, 0.f});
    ASSERT_EQ(_manager->CollisionParticlePool().size(), 2u);
    EXPECT_EQ(_manager->CollisionParticlePool()[0]->GetTransform().Position().x, 5.f);

    // Unloading empties both the stored text and the pool, so the next map starts from its
    // defaults with no old effects.
    _manager->UnloadLevel();
    EXPECT_EQ(Stored(), "");
    EXPECT_TRUE(_manager->CollisionParticlePool().empty());
}

TEST_F(BrickTest, CracksGoOnAPrivateMaterialByStage) {
    Build(2);
    std::vector<std::shared_ptr<Platform::Texture>> cracks;
    for (int i = 0; i < 4; ++i) cracks.push_back(std::make_shared<Platform::Texture>(1, 1));
    // Only brick 0 gets textures, and before Initialize, which works out the hits per stage.
    At(0).crackTextures = cracks;
    _manager->Initialize(1);
    // Health 10 splits into five stages of two: the plain look and four cracks.
    EXPECT_EQ(At(0).PerCollisionChangeForTexture(), 2);
    EXPECT_NE(At(0).meshRenderer->SharedMaterial(), _material);
    EXPECT_NE(At(0).meshRenderer->SharedMaterial(), At(1).meshRenderer->SharedMaterial());
    // Health 10, 9: none; 8, 7: the first; ... 2, 1: the fourth.
    const int expected[] = {-1, 0, 0, 1, 1, 2, 2, 3, 3};
    // The texture is read after the hit, so expected[0] is for health 9 and expected[8] for health
    // 1. A tenth hit would burst the brick, hence nine.
    for (int hit = 0; hit < 9; ++hit) {
        At(0).TakeDamage(1, {});
        const auto shown = At(0).meshRenderer->SharedMaterial()->GetTexture(Brick::DetailMapID);
        if (expected[hit] < 0) EXPECT_EQ(shown, nullptr) << "health " << At(0).Health;
        else EXPECT_EQ(shown, cracks[static_cast<size_t>(expected[hit])]) << "health " << At(0).Health;
    }
    EXPECT_FALSE(_material->HasTexture(Brick::DetailMapID)) << "the shared material never cracks";
}

TEST_F(BrickTest, BurstFreesTheCoveredSocketAndSavesZero) {
    Build(2);
    auto* slots = _root->AddComponent<SlotManager>();
    Platform::SceneObject* socketObject = Platform::SceneObject::Create("Slot0", _root);
    SlotControllerBase* socket = SlotController::AddTo(*socketObject, _bumperTemplate);
    slots->slotControllers.push_back(socket);
    // The socket has to start hidden, or the change to Buyable below would prove nothing.
    socket->ChangeSlotState(SlotState::Hidden, true);
    // The flag and the pointer are set together, before Initialize, to tie this brick to its
    // socket.
    At(1).IsHidingSlotControllerBeneathIt = true;
    At(1)._hidingSlotController = socket;
    // Gives brick 1 a single point, so one hit bursts it; the text must be stored before
    // Initialize reads it.
    SettingsStore::SetString("BrickData", "4#10_1");
    _manager->Initialize(4);
    int demolished = 0;
    At(1).OnDemolish.Subscribe([&demolished](Brick*) { ++demolished; });
    EXPECT_EQ(At(1).TakeDamage(1, {}), Brick::HitResult::Demolished);
    EXPECT_EQ(demolished, 1);
    EXPECT_EQ(socket->GetSlotState(), SlotState::Buyable);
    EXPECT_TRUE(At(1).Object().IsDestroyed());
    // The burst brick keeps its place as a 0 instead of dropping out, so the numbers of the other
    // bricks do not shift and it is hidden at the next load.
    EXPECT_EQ(Stored(), "4#10_0");
    EXPECT_EQ(At(1).TakeDamage(1, {}), Brick::HitResult::Ignored) << "a burst brick takes no more hits";
}

// The bricks as the map builds them: found by name, given their description's hits.
TEST_F(BrickTest, AddToFindsTheMapsBricksInDescriptionOrder) {
    Platform::SceneObject* map = Platform::SceneObject::Create("Map");
    // The objects are made in the order 0, 1 while the descriptions below list 1 first, so a match
    // by scene order would fail.
    for (const int index : {0, 1}) {
        Platform::SceneObject* o = Platform::SceneObject::Create("Brick_" + std::to_string(index), map);
        // The renderer sits on a child, so AddTo has to look below the brick's own object to find
        // it.
        Platform::SceneObject* visual = Platform::SceneObject::Create("Visual", o);
        visual->AddComponent<Platform::MeshRenderer>(nullptr, Platform::Material::Create());
    }
    std::vector<BrickPoint> descriptions(2);
    descriptions[0].Index = 1;
    descriptions[0].Hits = 5;
    descriptions[1].Index = 0;
    descriptions[1].Hits = 3;
    BrickManager* manager = BrickManager::AddTo(*map, descriptions);
    ASSERT_EQ(manager->bricks.size(), 2u);
    EXPECT_EQ(manager->bricks[0]->Object().Name(), "Brick_1");
    EXPECT_EQ(manager->bricks[0]->defaultHealth, 5);
    EXPECT_NE(manager->bricks[1]->meshRenderer.Get(), nullptr);
    manager->Initialize(2);
    // The 5 comes first because Brick_1 was described first; the text follows the descriptions,
    // not the numbers in the names.
    EXPECT_EQ(Stored(), "2#5_3");
}

} // namespace
