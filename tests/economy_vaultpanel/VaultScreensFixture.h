#pragma once
// Shared set-up for the vault screens' tests: the 1080 x 1920 interface scene, a published
// configuration with small vault tables (first unlock 50 gold), the marketing facade on its test
// platforms (info log level, so analytics taps show as log lines), a game manager with its money
// wallet, the gold wallet and the vault manager paid from it, a canvas, and a count of the
// haptics played.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/vault/VaultManager.h"
#include "economy/vaultpanel/VaultItemPopup.h"
#include "economy/vaultpanel/VaultItemWidget.h"
#include "economy/vaultpanel/VaultPanel.h"
#include "marketing/MarketingConfigs.h"
#include "marketing/MarketingManager.h"
#include "platform/haptics/Haptics.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/MarketingTestState.h"
#include "tests/support/ScreenTestServices.h"
#include "tests/support/UiTestSetup.h"

class VaultScreensTest : public ::testing::Test {
protected:
    static constexpr int FirstUnlockPrice = 50;

    void SetUp() override {
        MarketingTestState::Reset();
        UiTestSetup::Begin();
        Platform::Tweens::ResetForTests();
        Platform::Haptics::ResetForTests();
        Platform::Haptics::SetPlayer([this](Platform::HapticPreset) { ++haptics; });
        config.VaultNewUnlockPriceList = {FirstUnlockPrice, 100};
        config.MultiplyChanceVaultItemPriceList = {20, 29, 42};
        config.MultiplyChanceVaultItemExtraChance = {2, 4, 6};
        config.MultiplyChanceVaultItemMaxLevel = 3;
        config.SideRewardedMoneyVaultItemPriceList = {20, 29};
        config.SideRewardedMoneyVaultItemExtraSeconds = {5, 10};
        config.MultiplyChanceVaultItemIcon = "Sprites/Vault/MultiplyChance";
        config.Initialize();

        marketing = ScreenTestServices::StartMarketing(marketingConfigs);

        manager = ScreenTestServices::MakeGameManager(&config, gold);
        vault = std::make_unique<VaultManager>(gold.get());
        canvas = UiTestSetup::MakeCanvas();
        Frames(1);
    }
    void TearDown() override {
        Platform::Scene::Clear(true);
        Platform::Tweens::ResetForTests();
        Platform::Haptics::ResetForTests();
        vault.reset();
        marketing.reset();
        gold.reset();
        MarketingTestState::Clear();
        UiTestSetup::End();
        GameConfigs::Instance = nullptr;
    }

    static void Frames(int count) { UiTestSetup::Frames(count); }

    // The vault panel over the whole canvas, initialised as the gameplay screen does it (and
    // hidden), with its handlers and cards.
    VaultPanel& BuildPanel() {
        panel = VaultPanel::Create(Platform::RectTransform::Of(canvas->Object()));
        panel->vaultManagerSource = [this] { return vault.get(); };
        panel->Initialize(manager);
        panel->HidePanel();
        Frames(2);
        return *panel;
    }
    VaultItemPopup& Popup() { return *panel->itemPopup; }
    VaultItemWidget& Card(int index) { return *panel->Widgets().at(static_cast<size_t>(index)); }
    VaultItemBase& Perk(int index) { return *vault->AllVaultItems().at(static_cast<size_t>(index)); }
    void SetGold(int amount) { gold->SetExactCurrency(amount); }
    static bool Shown(const Platform::Ref<Platform::SceneObject>& object) { return object->ActiveSelf(); }
    static bool Logged(std::initializer_list<const char*> parts, const Platform::LogCapture& log) {
        return ScreenTestServices::Logged(parts, log);
    }

    GameConfigs config;
    KaltroGames::Marketing::MarketingConfigs marketingConfigs;
    std::unique_ptr<KaltroGames::Marketing::MarketingManager> marketing;
    GameManager* manager = nullptr;
    std::unique_ptr<PlayerWallet> gold;
    std::unique_ptr<VaultManager> vault;
    Platform::Canvas* canvas = nullptr;
    VaultPanel* panel = nullptr;
    int haptics = 0;
};
