// The neighbouring services the game manager and the gameplay controller call: vault values,
// and the services not built yet, which must never report a success they did not have. (The
// next-map price table, the tasks and previous earnings have their own tests in
// tests/economy_nextmap, the upgrades theirs in tests/economy_upgrades.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/constants/PlayerPrefKeys.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/boosts/BoostManager.h"
#include "economy/vault/GoldOreDropChanceVaultItem.h"
#include "economy/vault/VaultManager.h"
#include "offers/popups/PermanentStartCountPopupOffer.h"
#include "offers/popups/PopupOffersController.h"
#include "platform/log/Log.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"
#include "stages/mine/MineLiveEventManager.h"
#include "stages/wheel/WheelSystemManager.h"
#include "tests/support/CleanTestState.h"

using namespace Platform;

namespace {

// Each test gets its own fixture object, a reset process state and a default configuration, and
// then writes the config fields it needs before it creates the service that reads them. The
// services are passed a null wallet or owner, so the answers checked here are the ones given with
// nothing behind them. State that outlives a test is static (scene, config pointer, settings
// store, clock), which is why TearDown puts each of them back.
class NeighbourServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        CleanTestState::Reset();
        // The member was constructed before SetUp ran, so this assignment replaces it with one
        // built after the reset.
        config = GameConfigs();
        config.Initialize();
    }
    void TearDown() override {
        // Scene objects go first, while the static config pointer and the store are still there
        // for anything their teardown reads.
        Scene::Clear(true);
        // The config is a member and dies with the fixture; a pointer left set would dangle in the
        // next test.
        GameConfigs::Instance = nullptr;
        SettingsStore::DeleteAll();
        Time::UseSimulatedClock(false);
    }
    GameConfigs config;
};

TEST_F(NeighbourServicesTest, VaultPerksAreWorthNothingUntilAcquired) {
    // One acquisition moves the perk from 0 to 1, the first entry; the entries 2 and 3 are not
    // reached here.
    config.GoldOreChanceVaultItemExtraChance = {1, 2, 3};
    config.GoldOreChanceVaultItemPriceList = {30, 44};
    VaultManager vault(nullptr);
    auto* perk = vault.GetVaultItem<GoldOreDropChanceVaultItem>();
    ASSERT_NE(perk, nullptr);
    EXPECT_FLOAT_EQ(perk->GameValueFloat(), 0.f);
    EXPECT_FALSE(vault.UnlockNewVaultItem()) << "no gold wallet";
    perk->SetAsAcquired();
    // Reads the store by its literal key, so a renamed key, which would lose perks already saved,
    // fails here.
    EXPECT_EQ(SettingsStore::GetInt("GoldOreDropChanceVaultItem_AcquiredState", 0), 1);
    EXPECT_FLOAT_EQ(perk->GameValueFloat(), 1.f);
}

TEST_F(NeighbourServicesTest, ServicesNotBuiltYetClaimNothing) {
    LogCapture log;
    auto* mine = SceneObject::Create("Mine")->AddComponent<MineLiveEventManager>();
    mine->Initialize(nullptr);
    ASSERT_NE(mine->PlayerWallet(), nullptr);
    EXPECT_EQ(mine->PlayerWallet()->DataPrefKey(), "MinePlayerCurrencyAmount");
    EXPECT_FALSE(mine->IsLiveEventEnabled()) << "switched off as shipped by default: the object goes inactive";
    int started = 0;
    // Subscribed before StartEvent, so a start raised within that call would be counted.
    mine->OnLiveEventStarted.Subscribe([&] { ++started; });
    mine->StartEvent();
    EXPECT_FALSE(mine->IsStartPending());
    EXPECT_FALSE(LiveEventManagerBase::IsLiveEventOnGoing());
    EXPECT_EQ(started, 0);
    // Read after the refused StartEvent, so it also shows that the attempt left no finish mark
    // behind.
    EXPECT_EQ(MineLiveEventManager::MineLastFinishAtLevelIndex(), -100) << "no marks while switched off";
    EXPECT_FALSE(MineLiveEventManager::IsMineEventEverPlayed());

    auto* boosts = SceneObject::Create("Boosts")->AddComponent<BoostManager>();
    boosts->Initialize(nullptr);
    EXPECT_FALSE(boosts->GiveRandomBoostAsGift());

    auto* wheel = SceneObject::Create("Wheel")->AddComponent<Kaltro::Tallix::WheelSystem::WheelSystemManager>();
    int enabled = 0;
    // The listener has to be in place before Initialize, the one call here that could announce the
    // wheel as enabled.
    wheel->OnWheelSystemEnabled.Subscribe([&] { ++enabled; });
    wheel->Initialize();
    EXPECT_FALSE(wheel->IsWheelSystemEnabled());
    EXPECT_EQ(enabled, 0);

    // Without a start quiet period the offers' clock runs from the first frame.
    config.TimeBasedPopupSessionSafeDuration = 0.f;
    auto* offers = SceneObject::Create("Offers")->AddComponent<PopupOffersController>();
    offers->Initialize(nullptr);
    ASSERT_NE(offers->GetPopupOffer<PermanentStartCountPopupOffer>(), nullptr);
    EXPECT_EQ(offers->GetPopupOffer<PermanentStartCountPopupOffer>()->TotalPermanentStartCountEarned, 0);
    // Taken after Initialize, so the difference below covers just the simulated frames.
    const float start = Time::GameTime();
    for (int i = 0; i < 50; ++i) FrameLoop::RunFrame(0.1);
    EXPECT_FALSE(offers->IsPopupOfferActive);
    // The stored lifetime must be up to date once the pause notification returns, since the next
    // line reads it from the store.
    Application::NotifyPause(true);
    EXPECT_NEAR(SettingsStore::GetFloat("PopupGlobalLifeTime", 0.f), Time::GameTime() - start, 0.01f);
    // 50 frames of 0.1 s are about 5 s. Without this lower bound the check above would also pass
    // with a clock that stood still and nothing saved, as both sides would be 0.
    EXPECT_GT(SettingsStore::GetFloat("PopupGlobalLifeTime", 0.f), 4.f);
}

} // namespace
