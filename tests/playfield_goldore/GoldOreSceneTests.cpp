// The gameplay services over the real gold-ore manager: a nugget pays the gold wallet once per
// prepared map, also on a map prepared again after an unload, and the mystery box follows the
// map's start and finish.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/config/GameConfigs.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "core/maps/Level.h"
#include "core/maps/LevelManager.h"
#include "core/wallet/IAPCurrencyManager.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "playfield/goldore/GoldOreManager.h"
#include "playfield/mysterybox/MysteryBoxGenerator.h"

// Puts the level manager, the gameplay services and the controller on one scene object, over a
// settings store in a temporary file, and compares the gold wallet before and after nuggets leave
// the map. The controller has to be initialized, then prepare and start a map, before a nugget is
// dropped. The wallet's first amount is the base, and the value of each drop is added to it.
class GoldOreSceneTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test programs running side by side from sharing one
        // store.
        _storePath = (std::filesystem::temp_directory_path() / ("goldore_scene_" + std::to_string(::getpid()) + ".db")).string();
        std::filesystem::remove(_storePath);
        ASSERT_TRUE(Platform::SettingsStore::Open(_storePath));
        _configs.Initialize();
        // No random drops, so the wallet changes only by the nuggets a test spawns.
        _configs.FaucetProbabilityOfGoldOreDrop = 0.f;
        auto* root = Platform::SceneObject::Create("Gameplay");
        _levels = root->AddComponent<LevelManager>();
        _services = root->AddComponent<SceneGameplayServices>();
        _controller = root->AddComponent<GameplayController>();
        _controller->levelManager = _levels;
        _controller->services = _services;
    }
    void TearDown() override {
        // The scene goes first, while the store and the configs still exist for the components
        // being destroyed; the store is closed before its file is removed.
        Platform::Scene::Clear(true);
        Platform::SettingsStore::Close();
        std::filesystem::remove(_storePath);
        GameConfigs::Instance = nullptr;
    }
    int Gold() const { return _services->GoldWallet()->PlayerIAPCurrencyWallet().CurrencyAmount(); }
    // A nugget from the map's first spout that falls out of the map at once.
    void DropNuggetOutOfTheMap(int value) {
        Level* level = _levels->CurrentLevelInstanceAsLevel;
        ASSERT_NE(level, nullptr);
        ASSERT_FALSE(level->Spouts().empty());
        const size_t before = _services->goldOreManager->ActiveGoldOreControllers.size();
        _services->SpawnGoldOre(value, level->Spouts().front());
        // The last entry is the new nugget only if the list grew by one. A failed assertion here
        // leaves this helper, not the test that called it.
        ASSERT_EQ(_services->goldOreManager->ActiveGoldOreControllers.size(), before + 1);
        GoldOreController* nugget = _services->goldOreManager->ActiveGoldOreControllers.back().Get();
        // Kinematic first, so that neither gravity nor the spout's push moves it from the place
        // set next.
        nugget->rigidBody.Get()->SetIsKinematic(true);
        nugget->GetTransform().SetPosition({0.f, -10000.f, 0.f});
        Platform::FrameLoop::RunFrame(1.0 / 60.0);
        // A second frame, so that a nugget paying again would show in the total.
        Platform::FrameLoop::RunFrame(1.0 / 60.0);
    }

    std::string _storePath;
    GameConfigs _configs;
    LevelManager* _levels = nullptr;
    SceneGameplayServices* _services = nullptr;
    GameplayController* _controller = nullptr;
};

TEST_F(GoldOreSceneTest, EachPreparedMapListensOnceAndANuggetPaysTheGoldWalletOnce) {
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
    // 3 + 2 = 5. A listener left over from the first map would pay the 2 twice and give 7; no
    // listener would leave 3.
    EXPECT_EQ(Gold(), start + 5);
    // Prepared again without an unload: still one listener.
    _controller->PrepareGameplay(1, false);
    DropNuggetOutOfTheMap(4);
    // 5 + 4 = 9; two listeners would give 13.
    EXPECT_EQ(Gold(), start + 9);
}

TEST_F(GoldOreSceneTest, TheMysteryBoxRunsWhileAMapIsPlayed) {
    _controller->Initialize();
    MysteryBoxGenerator* box = _services->mysteryBoxGenerator;
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsInitialized);
    _controller->PrepareGameplay(1, false);
    _controller->StartGameplay();
    EXPECT_TRUE(box->IsActive);
    _controller->FinishGameplay(true);
    // Finishing stops the generator at once, with no frame in between; that the box itself is gone
    // is checked after the unload.
    EXPECT_FALSE(box->IsActive);
    _controller->UnloadGameplay();
    EXPECT_EQ(box->Box(), nullptr);
}
