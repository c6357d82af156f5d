#pragma once
// What the boost tests start from: the clean test state on the simulated clock, a published
// configuration, a gameplay controller (no map) behind neutral services that hand the boosts a
// real vault, a gold wallet, and the spouts and socket manager a test puts there.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/gameplay/GameplayController.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/vault/VaultManager.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"
#include "playfield/spouts/FaucetBase.h"
#include "tests/support/CleanTestState.h"
#include "tests/support/NeutralGameplayServices.h"

class BoostTestServices : public NeutralGameplayServices {
public:
    VaultManager* VaultItems = nullptr;
    PlayerWallet* Gold = nullptr;
    SlotManagerBase* Sockets = nullptr;
    std::vector<FaucetBase*> Faucets;

    VaultManager* Vault() const override { return VaultItems; }
    PlayerWallet* GoldCurrencyWallet() override { return Gold; }
    SlotManagerBase* CurrentSocketManager() override { return Sockets; }
    int CurrentFaucetCount() override { return static_cast<int>(Faucets.size()); }
    void ActivateCurrentFaucetsBoost(float multiplier) override {
        for (FaucetBase* faucet : Faucets) faucet->ActivateBoost(multiplier);
    }
    void EndCurrentFaucetsBoost() override {
        for (FaucetBase* faucet : Faucets) faucet->EndBoost();
    }
};

class BoostTest : public ::testing::Test {
protected:
    void SetUp() override {
        CleanTestState::Reset();
        GameConfigs::Instance = nullptr;
        config.Initialize();
        controller = Platform::SceneObject::Create("Gameplay")->AddComponent<GameplayController>();
        controller->services = &services;
        vault = std::make_unique<VaultManager>(nullptr);
        gold = std::make_unique<PlayerWallet>("PlayerIAPCurrencyAmountKey", 0, 2, false);
        services.VaultItems = vault.get();
        services.Gold = gold.get();
    }
    void TearDown() override {
        Platform::Scene::Clear(true);
        Platform::Time::SetTimeScale(1.f);
        GameConfigs::Instance = nullptr;
        Platform::SettingsStore::DeleteAll();
        Platform::Time::UseSimulatedClock(false);
    }
    // Frames of 1/8 s: exact in binary, so game time adds up without rounding.
    static void Frames(int count, double seconds = 0.125) {
        for (int i = 0; i < count; ++i) Platform::FrameLoop::RunFrame(seconds);
    }

    GameConfigs config;
    BoostTestServices services;
    GameplayController* controller = nullptr;
    std::unique_ptr<VaultManager> vault;
    std::unique_ptr<PlayerWallet> gold;
};
