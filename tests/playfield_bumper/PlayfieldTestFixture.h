/*
 * Gives each playfield test a clean world and takes it down again. SetUp empties the store and the
 * tweens, publishes small number tables, makes two wallets and hands them to a fake of the
 * sockets' services, which becomes the global instance. The code under test reaches the fake
 * through that instance; the fake notes the requests it gets and answers from fields a test may
 * change. TearDown withdraws the instance before it clears the scene. A derived SetUp has to call
 * this one first.
 */
#pragma once
// Shared set-up for the playfield tests: an in-memory settings store emptied per test, a
// published configuration, a bumper template and test doubles of the sockets' services.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "core/wallet/PlayerWallet.h"
#include "playfield/bumpers/BumperController.h"
#include "playfield/sockets/SlotServices.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/Tweens.h"

class FakeSlotServices : public SlotServices {
public:
    // Requests in the order they came, each as a kind and, where there is one, its origin or clip,
    // for example "tap:" and the origin.
    std::vector<std::string> Calls;
    // The completions are only kept. No advertisement ends by itself: a test calls one with true
    // or false to choose the outcome.
    std::vector<std::function<void(bool)>> PendingRewarded;
    bool RewardedReady = true;
    float SoftMultiplier = 1.f;
    float GoldMultiplier = 1.f;
    // Not owned; null until SetUp points it at the fixture's wallet.
    PlayerWallet* Money = nullptr;
    PlayerWallet* Gold = nullptr;

    void ShowRewarded(std::string_view origin, std::function<void(bool)> completion) override {
        Calls.push_back("rewarded:" + std::string(origin));
        PendingRewarded.push_back(std::move(completion));
    }
    bool IsRewardedAdsReady() override { return RewardedReady; }
    void RequestShopClick() override { Calls.push_back("shop"); }
    void ButtonTapped(std::string_view origin) override { Calls.push_back("tap:" + std::string(origin)); }
    bool IsPointerOverUIObject() override { return false; }
    void PlaySound(std::string_view clipName) override { Calls.push_back("sound:" + std::string(clipName)); }
    // Not noted in Calls, so haptics never disturb a check of the call order.
    void DoHaptic(Platform::HapticPreset) override {}
    float SoftCurrencyMultiplierForLevel() override { return SoftMultiplier; }
    float GoldCurrencyMultiplierForLevel() override { return GoldMultiplier; }
    PlayerWallet* MoneyWallet() override { return Money; }
    PlayerWallet* GoldWallet() override { return Gold; }
};

class PlayfieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Done before the wallets are made, so they cannot pick up amounts left by an earlier
        // test.
        Platform::SettingsStore::DeleteAll();
        Platform::Tweens::ResetForTests();
        TagsAndLayers::DefineGameLayers();
        _configs.AddOperationNumbersList = {1.f, 2.f, 4.f, 8.f};
        _configs.MultiplyOperationNumbersList = {1.5f, 2.f};
        _configs.Initialize();
        _money = std::make_unique<PlayerWallet>("PlayerCurrencyAmount", 1000, 0, false);
        _gold = std::make_unique<PlayerWallet>("PlayerIAPCurrencyAmountKey", 0, 2, false);
        _services.Money = _money.get();
        _services.Gold = _gold.get();
        SlotServices::Instance = &_services;
        _bumperTemplate = BumperController::CreateTemplate();
    }
    void TearDown() override {
        SlotServices::Instance = nullptr;
        // The scene goes while the wallets and the configuration, members of the fixture, are
        // still alive.
        Platform::Scene::Clear(true);
        Platform::Tweens::ResetForTests();
        Platform::SettingsStore::DeleteAll();
    }

    GameConfigs _configs;
    FakeSlotServices _services;
    std::unique_ptr<PlayerWallet> _money;
    std::unique_ptr<PlayerWallet> _gold;
    Platform::SceneObject* _bumperTemplate = nullptr;
};
