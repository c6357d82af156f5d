// The boosts on the game's real maps through the scene's gameplay services: the speed boost on
// the spouts of map 1 (one spout) and map 2 (two), kept through the services' per-frame spout
// sync and not carried to a new map's spouts; the special bumper in the first empty socket that
// takes one, never saved and gone after its time and after a restart; the special bumper
// boost's availability; the gift box's reward; and steady frames over real sockets.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "core/maps/Level.h"
#include "core/maps/LevelManager.h"
#include "economy/boosts/BoostManager.h"
#include "platform/log/Log.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"
#include "playfield/bumpers/BumperController.h"
#include "playfield/sockets/SlotManager.h"
#include "playfield/sockets/SlotServices.h"
#include "playfield/spouts/Faucet.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CleanTestState.h"

using Platform::LogCapture;
using Platform::LogLevel;
using Platform::SettingsStore;
using State = BoostBase::State;

namespace {

// The sockets' neighbours: nothing to buy with, no advertisements.
class QuietSlotServices : public SlotServices {
public:
    void ShowRewarded(std::string_view, std::function<void(bool)> completion) override {
        if (completion) completion(false);
    }
    bool IsRewardedAdsReady() override { return false; }
    void RequestShopClick() override {}
    void ButtonTapped(std::string_view) override {}
    bool IsPointerOverUIObject() override { return false; }
    void PlaySound(std::string_view) override {}
    void DoHaptic(Platform::HapticPreset) override {}
    float SoftCurrencyMultiplierForLevel() override { return 1.f; }
    float GoldCurrencyMultiplierForLevel() override { return 1.f; }
    PlayerWallet* MoneyWallet() override { return nullptr; }
    PlayerWallet* GoldWallet() override { return nullptr; }
};

class BoostSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        CleanTestState::ResetPlayfield();
        TagsAndLayers::DefineGameLayers();
        _storePath =
            (std::filesystem::temp_directory_path() / ("boosts_" + std::to_string(::getpid()) + ".db")).string();
        std::filesystem::remove(_storePath);
        ASSERT_TRUE(SettingsStore::Open(_storePath));
        _configs.Initialize();
        _configs.FaucetProbabilityOfGoldOreDrop = 0.f;
        SlotServices::Instance = &_slots;
        Build();
    }
    void TearDown() override {
        Platform::Scene::Clear(true);
        SlotServices::Instance = nullptr;
        SettingsStore::Close();
        std::filesystem::remove(_storePath);
        GameConfigs::Instance = nullptr;
        Platform::Time::SetTimeScale(1.f);
        Platform::Time::UseSimulatedClock(false);
    }
    // The scene's gameplay object as the game builds it (the boost manager among its managers).
    void Build() {
        auto* root = Platform::SceneObject::Create("Gameplay");
        _levels = root->AddComponent<LevelManager>();
        _services = root->AddComponent<SceneGameplayServices>();
        _boosts = root->AddComponent<BoostManager>();
        _services->boostManager = _boosts;
        _services->bumperTemplate = BumperController::CreateTemplate();
        _controller = root->AddComponent<GameplayController>();
        _controller->levelManager = _levels;
        _controller->services = _services;
        _controller->Initialize();
    }
    void Play(int mapIndex) {
        _controller->PrepareGameplay(mapIndex, false);
        _controller->StartGameplay();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Platform::FrameLoop::RunFrame(0.125);
    }
    std::vector<Faucet*> Spouts() const {
        std::vector<Faucet*> spouts;
        Level* level = _levels->CurrentLevelInstanceAsLevel;
        if (level == nullptr) return spouts;
        for (const SpoutPoint& s : level->Spouts())
            if (Platform::SceneObject* o = level->SpoutObject(s.Index))
                if (auto* f = o->GetComponent<Faucet>()) spouts.push_back(f);
        return spouts;
    }
    SlotManager* Sockets() const { return _services->CurrentSlotManager(); }
    static std::string StoredSockets() { return SettingsStore::GetString(SlotManager::DataKey, ""); }

    std::string _storePath;
    GameConfigs _configs;
    QuietSlotServices _slots;
    LevelManager* _levels = nullptr;
    SceneGameplayServices* _services = nullptr;
    BoostManager* _boosts = nullptr;
    GameplayController* _controller = nullptr;
};

TEST_F(BoostSceneTest, TheSpeedBoostActsOnTheCurrentMapsSpoutsAndOutlastsTheSpoutSync) {
    ASSERT_TRUE(_boosts->IsInitialized());
    Play(0);
    std::vector<Faucet*> one = Spouts();
    ASSERT_EQ(one.size(), 1u);
    SpeedBoost* speed = _boosts->SpeedBoost();
    ASSERT_TRUE(speed->StartBoostAsClaimed());
    EXPECT_FLOAT_EQ(one[0]->CurrentBoostMultiplier, 2.f);

    // The services re-apply the map's spout speed every frame; a new rate of fire comes
    // through the map. The boost stays in the speed the clip plays at.
    Frames(4);
    _controller->UpgradesController_OnItemUpgraded(std::nullopt, 1.5f);
    Frames(2);
    ASSERT_TRUE(one[0]->IsBoosted);
    const float expected = std::min(2.f * one[0]->AnimatorSpeed, _configs.FaucetMaxAnimatorSpeed);
    EXPECT_FLOAT_EQ(one[0]->Speed(), expected);
    ASSERT_NE(one[0]->animator.Get(), nullptr);
    EXPECT_FLOAT_EQ(one[0]->animator.Get()->GetFloat(Faucet::ANIMATOR_SPEED_HASH), expected);

    // The next map's spouts, made while the boost runs, are not boosted; its end leaves them so.
    _controller->FinishGameplay(true);
    _controller->UnloadGameplay();
    Play(1);
    std::vector<Faucet*> two = Spouts();
    ASSERT_EQ(two.size(), 2u);
    for (Faucet* f : two) EXPECT_FALSE(f->IsBoosted);
    Frames(80);
    ASSERT_EQ(speed->CurrentState, State::Cooldown);
    for (Faucet* f : two) {
        EXPECT_FALSE(f->IsBoosted);
        EXPECT_FLOAT_EQ(f->CurrentBoostMultiplier, 1.f);
    }

    // On map 2 the multiplier is shared: 1.0 each.
    Frames(240);
    ASSERT_EQ(speed->CurrentState, State::Ready);
    ASSERT_TRUE(speed->StartBoostAsClaimed());
    for (Faucet* f : two) {
        EXPECT_TRUE(f->IsBoosted);
        EXPECT_FLOAT_EQ(f->CurrentBoostMultiplier, 1.f);
    }
    EXPECT_EQ(SettingsStore::GetInt("SideReward_Speed_TotalClaimedCount", 0), 2);
}

// The special bumper: in the first empty socket that takes one, at the highest level of its
// operation plus the increment, set up before the socket saves (so the stored sockets do not
// change), and removing itself when the boost's effect time is over.
TEST_F(BoostSceneTest, TheSpecialBumperTakesTheFirstEmptyAttachableSocketAndIsNeverSaved) {
    Play(0);
    SlotManager* sockets = Sockets();
    ASSERT_NE(sockets, nullptr);
    SlotControllerBase* first = sockets->slotControllers[0];
    ASSERT_EQ(first->GetSlotState(), SlotState::Acquired);
    first->SpawnBumperController(MathOperationType::Addition, 3);
    // The next acquired empty sockets in order; the first of them does not take attachments.
    std::vector<SlotControllerBase*> empty;
    for (SlotControllerBase* s : sockets->slotControllers)
        if (s->GetSlotState() == SlotState::Acquired && s->ActiveBumperController.Get() == nullptr) empty.push_back(s);
    ASSERT_GE(empty.size(), 2u);
    empty[0]->SetCanAttach(false);
    const std::string stored = StoredSockets();
    ASSERT_FALSE(stored.empty());

    _configs.SideRewardBoosBumperMultiplyOperationChance = -1.f; // always Addition
    SpecialBumperBoost* boost = _boosts->SpecialBumperBoost();
    Frames(1);
    ASSERT_TRUE(boost->IsAvailable);
    ASSERT_TRUE(boost->StartBoostAsClaimed());
    EXPECT_EQ(empty[0]->ActiveBumperController.Get(), nullptr);
    BumperController* special = empty[1]->ActiveBumperController.Get();
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->Operation, MathOperationType::Addition);
    EXPECT_EQ(special->Level, 5);
    EXPECT_FALSE(special->IsSaveable);
    EXPECT_FALSE(special->CanBeDraggedToBoard);
    EXPECT_FALSE(special->CanBeMerged);
    EXPECT_TRUE(special->CanBeDragged);
    EXPECT_FALSE(special->CanBeRecycable);
    EXPECT_FLOAT_EQ(special->DestructDuration(), 10.f);
    EXPECT_EQ(StoredSockets(), stored);
    // Special bumpers do not count towards the highest level.
    EXPECT_EQ(_controller->GetHighestItemLevelForOperation(MathOperationType::Addition), 3);

    Frames(79);
    EXPECT_NE(empty[1]->ActiveBumperController.Get(), nullptr);
    Frames(2);
    EXPECT_EQ(boost->CurrentState, State::Cooldown);
    EXPECT_EQ(empty[1]->ActiveBumperController.Get(), nullptr) << "gone after its time";
    EXPECT_EQ(StoredSockets(), stored);

    // Multiplication at its chance: one above nothing yet is level 0 + 2 - 1 = 1.
    _configs.SideRewardBoosBumperMultiplyOperationChance = 100.f;
    _boosts->Unload();
    ASSERT_TRUE(boost->StartBoostAsClaimed());
    special = empty[1]->ActiveBumperController.Get();
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->Operation, MathOperationType::Multiplication);
    EXPECT_EQ(special->Level, 1);
}

TEST_F(BoostSceneTest, TheSpecialBumperDoesNotComeBackAfterARestart) {
    Play(0);
    SlotManager* sockets = Sockets();
    ASSERT_NE(sockets, nullptr);
    sockets->slotControllers[0]->SpawnBumperController(MathOperationType::Addition, 3);
    ASSERT_TRUE(_boosts->SpecialBumperBoost()->StartBoostAsClaimed());
    int specialIndex = -1;
    for (SlotControllerBase* s : sockets->slotControllers)
        if (BumperController* b = s->ActiveBumperController.Get(); b != nullptr && !b->IsSaveable)
            specialIndex = s->SlotIndex;
    ASSERT_GE(specialIndex, 0);

    // The game stops without unloading the map; the next start rebuilds the map from the store.
    Platform::Scene::Clear(true);
    Build();
    Play(0);
    sockets = Sockets();
    ASSERT_NE(sockets, nullptr);
    BumperController* kept = sockets->slotControllers[0]->ActiveBumperController.Get();
    ASSERT_NE(kept, nullptr) << "the saved bumper comes back";
    EXPECT_EQ(kept->Level, 3);
    EXPECT_EQ(sockets->GetSlotControllerAtIndex(specialIndex)->ActiveBumperController.Get(), nullptr);
    EXPECT_EQ(_boosts->SpecialBumperBoost()->CurrentState, State::Ready) << "a restart begins every boost in Ready";
    EXPECT_EQ(SettingsStore::GetInt("SideReward_SpecialBumper_TotalClaimedCount", 0), 1);
}

// No empty socket that takes a bumper: the special bumper boost is unavailable (a claimed start
// says so, a gift that draws it is lost and consumes nothing); between maps it is available.
TEST_F(BoostSceneTest, TheSpecialBumperBoostIsUnavailableWithoutAnEmptyAttachableSocket) {
    _configs.GiftBoxTriggeredSideRewardBoostBumperDuration = 5.f;
    Play(0);
    SpecialBumperBoost* boost = _boosts->SpecialBumperBoost();
    std::vector<bool> availability;
    boost->OnIsAvailableChanged.Subscribe([&](BoostBase*, bool available) { availability.push_back(available); });
    for (SlotControllerBase* s : Sockets()->slotControllers) s->SetCanAttach(false);
    Frames(1);
    EXPECT_FALSE(boost->IsAvailable);
    EXPECT_EQ(availability, (std::vector<bool>{false}));
    {
        LogCapture log;
        EXPECT_FALSE(boost->StartBoostAsClaimed());
        EXPECT_TRUE(log.Contains("State : Ready  IsAvailable : False", LogLevel::Error));
    }
    const std::string stored = StoredSockets();
    EXPECT_FALSE(_boosts->GiveRandomBoostAsGift());
    EXPECT_EQ(boost->CurrentState, State::Ready);
    EXPECT_EQ(StoredSockets(), stored);

    _controller->FinishGameplay(true);
    _controller->UnloadGameplay();
    Frames(1);
    EXPECT_TRUE(boost->IsAvailable);
    EXPECT_EQ(availability, (std::vector<bool>{false, true}));
    EXPECT_TRUE(_boosts->GiveRandomBoostAsGift()) << "runs its phase, places nothing";
    EXPECT_TRUE(boost->IsInUse());
}

// A gift box's reward reaches the boosts through the controller and the services.
TEST_F(BoostSceneTest, AGiftBoxRewardStartsAGiftBoost) {
    _configs.GiftBoxTriggeredSideRewardMoneyDuration = 5.f;
    Play(0);
    int rewards = 0;
    _controller->OnGiftBoxReward.Subscribe([&] { ++rewards; });
    _controller->GiftBoxGenerator_OnGiveReward();
    EXPECT_EQ(rewards, 1);
    MoneyBoost* money = _boosts->MoneyBoost();
    EXPECT_TRUE(money->IsInUse());
    EXPECT_FLOAT_EQ(money->CurrentEffectTotalDuration, 5.f);
    EXPECT_TRUE(_controller->IsMoneyMultiplyBoostActive);
    EXPECT_EQ(money->TotalClaimCount(), 0);
    Frames(40);
    EXPECT_FALSE(_controller->IsMoneyMultiplyBoostActive);
}

// The five steps of a frame over a real map and its sockets allocate nothing.
TEST_F(BoostSceneTest, TheBoostStepsOfAFrameOverARealMapAllocateNothing) {
    Play(1);
    Frames(2);
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Platform::Time::BeginFrame(1.0 / 60.0);
            _boosts->OnFrame();
        }
    };
    AllocationCounter::Start();
    run(120);
    EXPECT_EQ(AllocationCounter::Stop(), 0) << "Ready, availability over the sockets";
    ASSERT_TRUE(_boosts->SpeedBoost()->StartBoostAsClaimed());
    ASSERT_TRUE(_boosts->SpecialBumperBoost()->StartBoostAsClaimed());
    run(2);
    AllocationCounter::Start();
    run(120);
    EXPECT_EQ(AllocationCounter::Stop(), 0) << "InUse";
}

} // namespace
