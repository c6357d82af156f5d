// The seam bound to the scene's real managers: start-up in the controller's order with what the
// scene has, upgrade values read from the real upgrades, and the stage machine without a
// camera rig (changes complete at once) — no crash when managers are missing; the gold ore
// paying once per prepared map and the mystery box following the map's start and finish.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/config/GameConfigs.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "core/wallet/IAPCurrencyManager.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/income/PreviousEarningsManager.h"
#include "economy/upgrades/UpgradesController.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "playfield/mysterybox/MysteryBoxGenerator.h"
#include "playfield/goldore/GoldOreManager.h"
#include "playfield/plinko/PlinkoController.h"
#include "platform/scene/FrameLoop.h"
#include "platform/physics/Rigidbody.h"
#include "core/maps/LevelManager.h"
#include "core/maps/Level.h"
#include "stages/wheel/WheelSystemManager.h"
#include "playfield/spouts/Faucet.h"
#include "playfield/spouts/FaucetDynamic.h"
#include "playfield/spouts/FaucetDynamicDragController.h"
#include "playfield/spouts/PipeExtrusionController.h"

using Platform::LogCapture;
using Platform::LogLevel;

class SceneServicesTest : public testing::Test {
protected:
    void SetUp() override {
        _storePath = (std::filesystem::temp_directory_path() / ("gc_scene_" + std::to_string(::getpid()) + ".db")).string();
        std::filesystem::remove(_storePath);
        ASSERT_TRUE(Platform::SettingsStore::Open(_storePath));
        _configs.Initialize();
        _configs.FaucetProbabilityOfGoldOreDrop = 0.f;
        auto* root = Platform::SceneObject::Create("Gameplay");
        _levels = root->AddComponent<LevelManager>();
        _services = root->AddComponent<SceneGameplayServices>();
        _services->previousEarningsManager = root->AddComponent<PreviousEarningsManager>();
        // The wheel stage on its own object, as in the game (a disabled stage switches it off).
        _services->wheelSystemManager =
            Platform::SceneObject::Create("WheelSystem")->AddComponent<Kaltro::Tallix::WheelSystem::WheelSystemManager>();
        _controller = root->AddComponent<GameplayController>();
        _controller->levelManager = _levels;
        _controller->services = _services;
    }
    void TearDown() override {
        Platform::Scene::Clear(true);
        Platform::SettingsStore::Close();
        std::filesystem::remove(_storePath);
        GameConfigs::Instance = nullptr; // the fixture's record goes with the test
    }
    int Gold() const { return _services->GoldWallet()->PlayerIAPCurrencyWallet().CurrencyAmount(); }
    // A nugget from the map's first spout that falls out of the map at once.
    void DropNuggetOutOfTheMap(int value) {
        Level* level = _levels->CurrentLevelInstanceAsLevel;
        ASSERT_NE(level, nullptr);
        ASSERT_FALSE(level->Spouts().empty());
        const size_t before = _services->goldOreManager->ActiveGoldOreControllers.size();
        _services->SpawnGoldOre(value, level->Spouts().front());
        ASSERT_EQ(_services->goldOreManager->ActiveGoldOreControllers.size(), before + 1);
        GoldOreController* nugget = _services->goldOreManager->ActiveGoldOreControllers.back().Get();
        nugget->rigidBody.Get()->SetIsKinematic(true);
        nugget->GetTransform().SetPosition({0.f, -10000.f, 0.f});
        Platform::FrameLoop::RunFrame(1.0 / 60.0);
        Platform::FrameLoop::RunFrame(1.0 / 60.0);
    }

    std::string _storePath;
    GameConfigs _configs;
    LevelManager* _levels = nullptr;
    SceneGameplayServices* _services = nullptr;
    GameplayController* _controller = nullptr;
};

TEST_F(SceneServicesTest, StartsPreparesChangesStageAndUnloadsWithTheManagersPresent) {
    _controller->Initialize();
    ASSERT_TRUE(_controller->IsInitialized);
    ASSERT_NE(_services->Upgrades(), nullptr);
    ASSERT_NE(_services->Vault(), nullptr);
    ASSERT_NE(_services->GoldWallet(), nullptr);
    EXPECT_TRUE(_services->previousEarningsManager->IsInitialized());
    EXPECT_TRUE(_services->wheelSystemManager->IsInitialized);

    _controller->PrepareGameplay(1, false);
    EXPECT_EQ(_controller->CurrentStage, GameplayStage::Numbo);
    // Map index 1 with the default previous-earnings settings: payouts on.
    EXPECT_TRUE(_services->previousEarningsManager->IsActive());
    _controller->StartGameplay();

    // No camera rig: the change completes at once, in order.
    std::vector<std::string> events;
    _controller->OnStageChangeStart.Subscribe([&](GameplayStage, GameplayStage) { events.push_back("start"); });
    _controller->OnStageChangeEnd.Subscribe([&](GameplayStage, GameplayStage) { events.push_back("end"); });
    _controller->ChangeCurrentStage(GameplayStage::Wheel, false);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
    EXPECT_EQ(_controller->CurrentStage, GameplayStage::Wheel);

    // Without a game manager the grinder money has no wallet: an error line, no crash.
    LogCapture log;
    _controller->NumboManager_AddMoney(10.f, {}, {});
    EXPECT_TRUE(log.Contains("No money wallet", LogLevel::Error));
    _controller->GoldOreManager_AddGoldOre(3, {});
    EXPECT_EQ(_services->GoldWallet()->PlayerIAPCurrencyWallet().CurrencyAmount(),
              _services->GoldWallet()->PlayerIAPCurrencyWallet().InitialAmount() + 3);

    _controller->FinishGameplay(true);
    _controller->UnloadGameplay();
    EXPECT_EQ(_controller->CurrentStage, GameplayStage::None);
    EXPECT_EQ(_levels->CurrentLevelInstance, nullptr);
}

TEST_F(SceneServicesTest, EachPreparedMapListensOnceAndANuggetPaysTheGoldWalletOnce) {
    _controller->Initialize();
    ASSERT_NE(_services->goldOreManager, nullptr);
    ASSERT_TRUE(_services->goldOreManager->IsInitialized);
    _controller->PrepareGameplay(1, false);
    _controller->StartGameplay();
    const int start = Gold();
    DropNuggetOutOfTheMap(3);
    EXPECT_EQ(Gold(), start + 3);

    // A retry: the map is unloaded and prepared again; the gold still arrives, once.
    _controller->UnloadGameplay();
    EXPECT_TRUE(_services->goldOreManager->ActiveGoldOreControllers.empty());
    _controller->PrepareGameplay(1, false);
    _controller->StartGameplay();
    DropNuggetOutOfTheMap(2);
    EXPECT_EQ(Gold(), start + 5);
    // Prepared again without an unload: still one listener.
    _controller->PrepareGameplay(1, false);
    DropNuggetOutOfTheMap(4);
    EXPECT_EQ(Gold(), start + 9);
}

TEST_F(SceneServicesTest, TheMysteryBoxRunsWhileAMapIsPlayed) {
    _controller->Initialize();
    MysteryBoxGenerator* box = _services->mysteryBoxGenerator;
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsInitialized);
    _controller->PrepareGameplay(1, false);
    _controller->StartGameplay();
    EXPECT_TRUE(box->IsActive);
    _controller->FinishGameplay(true);
    EXPECT_FALSE(box->IsActive);
    _controller->UnloadGameplay();
    EXPECT_EQ(box->Box(), nullptr);
}

// The first map's plinko row as the game builds it: its slots from the map file coloured by the
// rank of their multipliers, sticks only between them, and labels that follow the money boost
// through the map; a ball's multiplier stays the slot's own.
TEST_F(SceneServicesTest, TheMapsPlinkoRowsAreBuiltAndTheirLabelsFollowTheMoneyBoost) {
    _controller->Initialize();
    _controller->PrepareGameplay(0, false);
    Level* level = _levels->CurrentLevelInstanceAsLevel;
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->PlinkoRows().size(), 1u);
    Platform::SceneObject* rowObject = level->PlinkoRowObject(0);
    ASSERT_NE(rowObject, nullptr);
    auto* row = rowObject->GetComponent<PlinkoController>();
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->IsInitialized);
    const PlinkoRowPoint& point = level->PlinkoRows()[0];
    ASSERT_EQ(row->PlinkoSlots.size(), static_cast<size_t>(point.Slots));
    EXPECT_EQ(row->Sticks.size(), static_cast<size_t>(point.Slots - 1));
    const auto labels = [row] {
        std::vector<std::string> texts;
        for (const auto& slot : row->PlinkoSlots) texts.push_back(slot->multiplierText->GetText());
        return texts;
    };
    // Map 1: 3, 2, 1.5, 1, 1.5, 2, 3 with its colours from the smallest multiplier on.
    EXPECT_EQ(labels(), (std::vector<std::string>{"x3", "x2", "x1.5", "x1", "x1.5", "x2", "x3"}));
    const auto& colors = level->Data->PlinkoSlotColors;
    ASSERT_GE(colors.size(), 4u);
    EXPECT_EQ(row->PlinkoSlots[3]->visualSprite->GetColor(), colors[0]);
    EXPECT_EQ(row->PlinkoSlots[2]->visualSprite->GetColor(), colors[1]);
    EXPECT_EQ(row->PlinkoSlots[0]->visualSprite->GetColor(), colors[3]);

    _controller->ActivateMoneyMultiplyBoost(2);
    EXPECT_EQ(labels(), (std::vector<std::string>{"x6", "x4", "x3", "x2", "x3", "x4", "x6"}));
    EXPECT_FLOAT_EQ(row->PlinkoSlots[2]->Multiplier, 1.5f);
    _controller->EndMoneyMultiplyBoost();
    EXPECT_EQ(labels(), (std::vector<std::string>{"x3", "x2", "x1.5", "x1", "x1.5", "x2", "x3"}));

    _controller->StartGameplay();
    _controller->FinishGameplay(true);
    _controller->UnloadGameplay();
}

// A map spout with a pipe is a pipe spout: its pipe starts at the spout's place, its drops reach
// the map once the bulges arrive, its tip is held inside the field, and the unload lets go of it.
TEST_F(SceneServicesTest, AMapsPipeSpoutDropsThroughItsPipe) {
    _controller->Initialize();
    _controller->PrepareGameplay(2, false); // map 3
    _controller->StartGameplay();
    Level* level = _levels->CurrentLevelInstanceAsLevel;
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->Spouts().size(), 1u);
    ASSERT_FALSE(level->Spouts()[0].Pipe.empty());
    Platform::SceneObject* object = level->SpoutObject(0);
    ASSERT_NE(object, nullptr);
    auto* spout = object->GetComponent<FaucetDynamic>();
    ASSERT_NE(spout, nullptr);
    EXPECT_EQ(object->GetComponent<Faucet>(), nullptr);
    auto* pipe = dynamic_cast<PipeExtrusionController*>(spout->pipeExtrusionController);
    ASSERT_NE(pipe, nullptr);
    ASSERT_NE(pipe->splineComputer.Get(), nullptr);
    const Platform::Vector3 place = object->GetTransform().Position();
    EXPECT_NEAR((pipe->splineComputer->ControlPointWorld(0) - place).Magnitude(), 0.f, 1e-4f);
    EXPECT_GT(pipe->splineComputer->GetMesh()->VertexCount(), 0);
    auto* drag = object->GetComponentInChildren<FaucetDynamicDragController>();
    ASSERT_NE(drag, nullptr);
    EXPECT_TRUE(drag->limitToDragArea);
    const Platform::Rect field = level->RectBoundary();
    EXPECT_GE(drag->dragArea.XMin(), field.XMin());
    EXPECT_LE(drag->dragArea.XMax(), field.XMax());

    int drops = 0;
    level->Drop.Subscribe([&drops](const SpoutPoint&) { ++drops; });
    for (int i = 0; i < 8 * 60; ++i) Platform::FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_TRUE(pipe->IsInitialized);
    EXPECT_GE(drops, 3);
    EXPECT_GT(spout->SpawnRate(), 0.f);
    // The balls leave from the tip, along the pipe.
    EXPECT_LT((spout->SpawnPosition() - place).Magnitude(), 1.5f);
    EXPECT_GT(spout->SpawnDirection().x, 0.9f);

    const Platform::Ref<FaucetDynamic> kept(spout);
    _controller->FinishGameplay(true);
    _controller->UnloadGameplay();
    if (FaucetDynamic* left = kept.Get()) {
        EXPECT_FALSE(left->OnDropped.HasSubscribers());
    }
}
