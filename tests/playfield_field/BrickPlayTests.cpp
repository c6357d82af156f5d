// Bricks on a map as the game builds them (the map's boxes, real sockets under a socket manager,
// the game's ball-to-brick link): the socket a brick covers stays hidden while the brick stands
// and goes on sale, priced from what was bought meanwhile, when it bursts; what a restart makes
// of it; a socket index the map does not have; a shorter stored list; the drawn crack stages on
// the brick's own material; the hit and burst effects reused from their pools.
#include <string>
#include <vector>

#include "FieldObjectFixture.h"
#include "core/constants/PlayerPrefKeys.h"
#include "core/maps/MapSceneBuilder.h"
#include "platform/log/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "playfield/balls/NumboLinks.h"
#include "playfield/field/BrickLook.h"
#include "playfield/field/BrickManager.h"
#include "playfield/sockets/SlotController.h"
#include "playfield/sockets/SlotDataManager.h"
#include "tests/support/AllocationCounter.h"

using namespace Platform;

namespace {

std::string StoredBricks() { return SettingsStore::GetString(PlayerPrefKeys::BrickData, "<none>"); }

struct BrickPlan {
    int Hits = 3;
    int Socket = -1;
};

class BrickPlayTest : public FieldObjectTest {
protected:
    // A map with socketCount sockets 6 units apart (purchase codes from _configs) and one brick
    // per plan over its socket's place (or beside the row), built and initialised in the
    // game's order: sockets made, bricks set up, then the sockets initialised.
    void BuildMap(int mapId, int socketCount, const std::vector<BrickPlan>& plans) {
        _map = SceneObject::Create("Map");
        _sockets = _map->AddComponent<SlotManager>();
        for (int i = 0; i < socketCount; ++i) {
            SceneObject* socket = SceneObject::Create("Socket_" + std::to_string(i), _map);
            socket->GetTransform().SetPosition({6.f * static_cast<float>(i), 0.f, 0.f});
            _sockets->slotControllers.push_back(SlotController::AddTo(*socket, _bumperTemplate));
        }
        std::vector<BrickPoint> descriptions;
        _material = Material::Create(ShaderKind::Lit, Color(0.9f, 0.8f, 0.3f, 1.f), "MapBrick");
        for (size_t i = 0; i < plans.size(); ++i) {
            BrickPoint d;
            d.Index = static_cast<int>(i);
            d.Hits = plans[i].Hits;
            d.Socket = plans[i].Socket;
            d.Size = {3.f, 2.4f};
            d.Position = {plans[i].Socket >= 0 ? 6.f * static_cast<float>(plans[i].Socket) : -10.f, 0.f};
            SceneObject* brick = MapSceneBuilder::Box(*_map, "Brick_" + std::to_string(i), d.Position, d.Size, 1.f, 0.f,
                                                      _material, true, false);
            MapSceneBuilder::SetLayer(*brick, "Brick");
            descriptions.push_back(d);
        }
        _bricks = BrickManager::AddTo(*_map, descriptions, _sockets->slotControllers);
        _bricks->Initialize(mapId);
        _sockets->Initialize(mapId, BumperMaterialSet{});
    }
    Brick& BrickAt(int i) { return *_bricks->bricks[static_cast<size_t>(i)]; }
    // One ball contact through the game's link, as the ball reports it.
    bool Hit(Brick& brick, int damage = 1) {
        return NumboLinks::HitBrick(brick.Object(), damage, brick.GetTransform().Position() + Vector3(0.f, 1.2f, 0.f));
    }
    static int Covered(const std::shared_ptr<Texture>& texture) {
        int n = 0;
        for (int y = 0; y < texture->Height(); ++y)
            for (int x = 0; x < texture->Width(); ++x)
                if (texture->GetPixel(x, y).a > 0.f) ++n;
        return n;
    }

    SceneObject* _map = nullptr;
    BrickManager* _bricks = nullptr;
    std::shared_ptr<Material> _material;
};

TEST_F(BrickPlayTest, TheCoveredSocketGoesOnSaleWhenItsBrickBurstsAndIsBoughtOnceTheMoneyIsThere) {
    _configs.SlotPurchaseTypes = {1, 1};
    _configs.SlotPurchaseAmounts = {100, 1000, 3000};
    BuildMap(2, 2, {{3, 0}});
    SlotControllerBase& covered = Socket(0);
    SlotControllerBase& open = Socket(1);
    EXPECT_EQ(covered.GetSlotState(), SlotState::Hidden) << "under a standing brick, whatever its code";
    EXPECT_FALSE(covered.buyGeneralContainer->ActiveSelf());
    EXPECT_FALSE(covered.emptyVisualMeshRenderer->Object().ActiveSelf());
    EXPECT_EQ(open.GetSlotState(), SlotState::Buyable);
    EXPECT_EQ(StoredBricks(), "2#3");

    // Another socket bought while the brick stands: the next price is the table's second.
    ASSERT_TRUE(open.HandlePurchaseTap());
    EXPECT_EQ(_money->CurrencyAmount(), 900);

    std::vector<SlotState> changes;
    covered.OnSlotStateChanged.Subscribe([&](SlotControllerBase*, SlotState s) { changes.push_back(s); });
    for (const char* stored : {"2#2", "2#1"}) {
        EXPECT_TRUE(Hit(BrickAt(0), 1000));
        EXPECT_EQ(StoredBricks(), stored) << "saved after every hit";
        EXPECT_EQ(covered.GetSlotState(), SlotState::Hidden);
    }
    EXPECT_TRUE(Hit(BrickAt(0)));
    EXPECT_EQ(StoredBricks(), "2#0");
    EXPECT_EQ(changes, std::vector<SlotState>{SlotState::Buyable}) << "revealed, not silently";
    EXPECT_EQ(covered.GetSlotState(), SlotState::Buyable);
    EXPECT_FALSE(covered.IsCoveredByBrick);
    EXPECT_EQ(covered.BuyPrice, 1000) << "priced when it was uncovered, not the price it never had";
    EXPECT_EQ(covered.currencyPriceText->GetText(), _money->CreateTextWithIcon(1000, PlayerWallet::IconPlacement::After));
    EXPECT_TRUE(covered.buyGeneralContainer->ActiveSelf());
    Frames(2);
    EXPECT_EQ(_bricks->bricks[0].Get(), nullptr) << "the burst brick is gone";

    EXPECT_FALSE(covered.HandlePurchaseTap()) << "900 is not enough";
    EXPECT_EQ(covered.GetSlotState(), SlotState::Buyable);
    _money->SetExactCurrency(1500);
    EXPECT_TRUE(covered.HandlePurchaseTap());
    EXPECT_EQ(covered.GetSlotState(), SlotState::Acquired);
    EXPECT_EQ(_money->CurrencyAmount(), 500);
    EXPECT_EQ(_sockets->DataManager->AcquiredSlotsSaveData(), "110#0_1");
}

// What the game makes of a covered socket when it starts (again) on the map: the stored brick
// and the saved owned list decide; a brick already gone never leaves its socket hidden.
TEST_F(BrickPlayTest, AtSetUpOnlyAStandingBrickHidesItsSocketAndOwnedSocketsStayOwned) {
    struct Case {
        const char* Name;
        std::vector<int> Codes;
        const char* Bricks; // "" : nothing stored
        bool SavedOwned;
        SlotState Expected;
    };
    const Case cases[] = {
        {"fresh start", {1}, "", false, SlotState::Hidden},
        {"standing after a restart", {1}, "5#2", false, SlotState::Hidden},
        {"burst before a restart", {1}, "5#0", false, SlotState::Buyable},
        {"burst and bought before a restart", {1}, "5#0", true, SlotState::Acquired},
        {"owned and still covered", {1}, "5#2", true, SlotState::Acquired},
        {"another map's bricks stored", {1}, "4#0", false, SlotState::Hidden},
        {"free socket, covered", {0}, "", false, SlotState::Hidden},
        {"free socket, brick gone", {0}, "5#0", false, SlotState::Acquired},
        {"rewarded socket, brick gone", {2}, "5#0", false, SlotState::Buyable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SettingsStore::DeleteAll();
        _configs.SlotPurchaseTypes = c.Codes;
        if (*c.Bricks != '\0') SettingsStore::SetString(PlayerPrefKeys::BrickData, c.Bricks);
        if (c.SavedOwned) SlotDataManager(SlotManager::DataKey, SlotManager::AcquiredKey).SaveAcquiredData({0});
        BuildMap(5, 1, {{4, 0}});
        EXPECT_EQ(Socket(0).GetSlotState(), c.Expected);
        if (c.Expected == SlotState::Buyable && !Socket(0).IsBuyableWithRewarded) {
            EXPECT_EQ(Socket(0).BuyPrice, _configs.SlotPurchaseAmounts.front()) << "priced like any socket for sale";
        }
        Scene::Clear();
    }
}

TEST_F(BrickPlayTest, AFreeSocketUncoveredIsOwnedAtOnce) {
    _configs.SlotPurchaseTypes = {0};
    BuildMap(5, 1, {{1, 0}});
    ASSERT_EQ(Socket(0).GetSlotState(), SlotState::Hidden);
    EXPECT_TRUE(Hit(BrickAt(0)));
    EXPECT_EQ(Socket(0).GetSlotState(), SlotState::Acquired) << "nothing to pay for";
    EXPECT_EQ(_sockets->DataManager->AcquiredSlotsSaveData(), "110#0");
}

TEST_F(BrickPlayTest, ASocketIndexTheMapDoesNotHaveIsAnErrorLineAndTheBrickCoversNone) {
    _configs.SlotPurchaseTypes = {1, 1};
    LogCapture log;
    BuildMap(5, 2, {{2, 7}, {2, 1}});
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.Records()[0].Message.find("socket 7"), std::string::npos) << log.Records()[0].Message;
    EXPECT_FALSE(BrickAt(0).IsHidingSlotControllerBeneathIt);
    EXPECT_EQ(Socket(0).GetSlotState(), SlotState::Buyable) << "no brick over it";
    EXPECT_EQ(Socket(1).GetSlotState(), SlotState::Hidden);
    // The brick that covers none still breaks, and nothing else opens.
    Hit(BrickAt(0));
    Hit(BrickAt(0));
    EXPECT_EQ(StoredBricks(), "5#0_2");
    EXPECT_EQ(Socket(1).GetSlotState(), SlotState::Hidden);
}

// "7#10__4" on map 7 with three bricks: two values; the third brick stays uninitialised (health
// 0, hits ignored, its label untouched) and so hides nothing.
TEST_F(BrickPlayTest, AShorterStoredListLeavesTheLastBrickUninitialisedAndItsSocketOpen) {
    _configs.SlotPurchaseTypes = {1, 1, 1};
    SettingsStore::SetString(PlayerPrefKeys::BrickData, "7#10__4");
    BuildMap(7, 3, {{10, 0}, {10, 1}, {10, 2}});
    EXPECT_EQ(BrickAt(0).Health, 10);
    EXPECT_EQ(BrickAt(1).Health, 4);
    EXPECT_EQ(BrickAt(1).healthText->GetText(), "4");
    Brick& third = BrickAt(2);
    EXPECT_FALSE(third.IsInitialized);
    EXPECT_EQ(third.Health, 0);
    EXPECT_EQ(third.healthText->GetText(), "");
    EXPECT_TRUE(third.Object().ActiveSelf());
    EXPECT_EQ(StoredBricks(), "7#10__4") << "a readable text is not rewritten";
    EXPECT_EQ(Socket(2).GetSlotState(), SlotState::Buyable) << "an uninitialised brick never opens it, so it hides nothing";
    EXPECT_EQ(Socket(0).GetSlotState(), SlotState::Hidden);

    EXPECT_TRUE(Hit(third)) << "a brick takes the contact";
    EXPECT_EQ(third.Health, 0);
    EXPECT_EQ(StoredBricks(), "7#10__4") << "an ignored hit saves nothing";
    Hit(BrickAt(0));
    EXPECT_EQ(StoredBricks(), "7#9_4_0");
}

// Health 10 with the four drawn crack textures: a step of 2, no crack at 10 and 9, then one
// stage every two points, on the brick's own material (what the renderer lays over its face).
TEST_F(BrickPlayTest, CrackStagesOfTheDrawnTexturesFollowTheLostHealth) {
    const auto& cracks = BrickLook::CrackTextures();
    ASSERT_EQ(cracks.size(), 4u);
    for (size_t i = 1; i < cracks.size(); ++i) {
        EXPECT_GT(Covered(cracks[i]), Covered(cracks[i - 1])) << "stage " << i + 1 << " cracks more";
        int kept = 0, before = 0;
        for (int y = 0; y < cracks[i]->Height(); ++y)
            for (int x = 0; x < cracks[i]->Width(); ++x)
                if (cracks[i - 1]->GetPixel(x, y).a > 0.f) {
                    ++before;
                    if (cracks[i]->GetPixel(x, y).a > 0.f) ++kept;
                }
        EXPECT_EQ(kept, before) << "stage " << i + 1 << " keeps every crack of the one before";
    }
    EXPECT_EQ(cracks[0]->GetPixel(0, 0).a, 0.f) << "clear between the cracks";

    _configs.SlotPurchaseTypes = {1};
    BuildMap(3, 1, {{10, -1}, {10, -1}});
    Brick& brick = BrickAt(0);
    ASSERT_EQ(brick.PerCollisionChangeForTexture(), 2);
    const Material* own = brick.meshRenderer->CurrentMaterial().get();
    ASSERT_NE(own, _material.get());
    ASSERT_NE(own, BrickAt(1).meshRenderer->CurrentMaterial().get());
    const int expected[] = {-1, -1, 0, 0, 1, 1, 2, 2, 3, 3}; // health 10 .. 1
    for (int health = 10; health >= 1; --health) {
        SCOPED_TRACE(health);
        ASSERT_EQ(brick.Health, health);
        const int stage = expected[10 - health];
        EXPECT_EQ(own->DetailTexture(), stage < 0 ? nullptr : cracks[static_cast<size_t>(stage)].get());
        EXPECT_EQ(brick.healthText->GetText(), std::to_string(health));
        if (health > 1) Hit(brick);
    }
    EXPECT_EQ(_material->DetailTexture(), nullptr) << "the map's shared material never cracks";
    EXPECT_EQ(BrickAt(1).meshRenderer->CurrentMaterial()->DetailTexture(), nullptr);
}

// Hit chips and bursts come from pools: an effect that has ended (it deactivates itself) is
// played again where it is needed, and one is made only while all are playing. Reusing one
// allocates nothing.
TEST_F(BrickPlayTest, HitAndBurstEffectsAreReusedFromTheirPools) {
    _configs.SlotPurchaseTypes = {1, 1};
    BuildMap(4, 2, {{20, -1}, {1, 0}, {1, 1}});
    Brick& brick = BrickAt(0);
    Hit(brick);
    Hit(brick); // while the first still plays
    ASSERT_EQ(_bricks->CollisionParticlePool().size(), 2u);
    SceneObject* first = _bricks->CollisionParticlePool()[0].Get();
    ASSERT_NE(first->GetComponent<ParticleSystem>(), nullptr);
    EXPECT_TRUE(first->GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_EQ(first->Parent(), _map) << "the effects go with the map";
    Advance(2.0);
    EXPECT_FALSE(first->ActiveSelf()) << "an ended effect deactivates itself";

    for (int round = 0; round < 3; ++round) {
        const Vector3 point(static_cast<float>(round), 5.f, 0.f);
        AllocationCounter::Start();
        _bricks->GetParticleFromPoolAndPlayAt(point);
        EXPECT_EQ(AllocationCounter::Stop(), 0) << "round " << round;
        EXPECT_TRUE(first->ActiveSelf());
        EXPECT_TRUE(first->GetComponent<ParticleSystem>()->IsPlaying());
        EXPECT_EQ(first->GetTransform().Position().x, point.x);
        Advance(2.0);
    }
    EXPECT_EQ(_bricks->CollisionParticlePool().size(), 2u);

    // Two bursts far apart in time share one burst effect, played where each brick stood.
    Hit(BrickAt(1));
    ASSERT_EQ(_bricks->DemolishParticlePool().size(), 1u);
    SceneObject* burst = _bricks->DemolishParticlePool()[0].Get();
    EXPECT_EQ(burst->GetTransform().Position().x, 0.f);
    Advance(3.0);
    EXPECT_FALSE(burst->ActiveSelf());
    Hit(BrickAt(2));
    EXPECT_EQ(_bricks->DemolishParticlePool().size(), 1u);
    EXPECT_TRUE(burst->ActiveSelf());
    EXPECT_EQ(burst->GetTransform().Position().x, 6.f);

    _bricks->UnloadLevel();
    Frames(1);
    EXPECT_TRUE(_bricks->CollisionParticlePool().empty());
    EXPECT_TRUE(_bricks->DemolishParticlePool().empty());
    EXPECT_EQ(StoredBricks(), "");
}

// Every hit rewrites the saved text; with many bricks of many points the text is long, and a
// hit (its point, label, effect from the pool and save) still allocates nothing once the
// effects have ended and the text has had its room.
TEST_F(BrickPlayTest, HitsOfManyBricksWithLongSavedTextsAllocateNothing) {
    BuildMap(4, 0, std::vector<BrickPlan>(6, BrickPlan{100, -1}));
    for (int i = 0; i < 6; ++i) Hit(BrickAt(i));
    Advance(2.0); // the hit effects have ended
    AllocationCounter::Start();
    for (int i = 0; i < 6; ++i) Hit(BrickAt(i));
    EXPECT_EQ(AllocationCounter::Stop(), 0);
    EXPECT_EQ(StoredBricks(), "4#98_98_98_98_98_98");
    EXPECT_EQ(BrickAt(5).healthText->GetText(), "98");
}

} // namespace
