// The vault installed in the real gameplay screen at 540 x 960: the HUD button stands clear of
// the HUD, the board and the next-map button; the panel is the UI manager's top-level vault panel
// and the gameplay screen's; the button shows when the vault is on and has become available (at a
// map's show, at the return to the main stage, and when the gold first reaches the first unlock,
// with its attention pulse); its tap opens the vault; a game-state change hides the vault.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/ui/hud/CurrencyHudWidget.h"
#include "core/ui/hud/LevelMoneyLimitWidget.h"
#include "core/ui/kit/GenericButton.h"
#include "core/ui/hud/PreviousEarningsWidget.h"
#include "core/ui/panels/FinishSuccessPanel.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/NextMapCurrencyButton.h"
#include "core/ui/panels/UIManager.h"
#include "economy/vault/VaultManager.h"
#include "economy/vaultpanel/VaultInstaller.h"
#include "economy/vaultpanel/VaultItemPopup.h"
#include "economy/vaultpanel/VaultItemWidget.h"
#include "economy/vaultpanel/VaultPanel.h"
#include "economy/vaultpanel/VaultPanelButton.h"
#include "platform/log/Log.h"
#include "platform/math/Rect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "playfield/boardpanel/BoardPanel.h"
#include "tests/core_ui_panels/PanelsFixture.h"

using namespace Platform;

namespace {

Rect ScreenRectOf(SceneObject& object) { return RectTransform::Of(object).ScreenRect(); }

bool Overlap(const Rect& a, const Rect& b) {
    constexpr float slack = 0.5f; // touching edges are fine
    return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
           b.y + slack < a.y + a.height;
}

class VaultScreenTest : public PanelsFixture {
protected:
    void TearDown() override {
        // The vault goes before the screens, as it may at the scene's end.
        vault.reset();
        PanelsFixture::TearDown();
    }
    void StartWithVault(int startingGold, bool enabled = true) {
        config.EnableVaultPanel = enabled;
        config.VaultNewUnlockPriceList = {50, 100};
        config.StartingIAPMoney = startingGold;
        BuildScene();
        installed = VaultInstaller::Install(*ui.Gameplay, [this]() -> VaultManager* {
            // The gold wallet's manager as the screens' source makes it (the vault pays with it).
            if (!gold && GameConfigs::Instance != nullptr) gold = std::make_unique<IAPCurrencyManager>(GameCamera(), nullptr);
            if (!vault && gold) vault = std::make_unique<VaultManager>(&gold->PlayerIAPCurrencyWallet());
            return vault.get();
        });
        ASSERT_NE(installed.Panel, nullptr);
        Seconds(3.2);
        ASSERT_EQ(manager->CurrentGameState, GameState::Gameplay);
        Frames(2);
    }
    PlayerWallet& Gold() { return gold->PlayerIAPCurrencyWallet(); }
    bool ButtonShown() { return installed.Button->Object().ActiveInHierarchy(); }

    std::unique_ptr<VaultManager> vault;
    VaultInstaller::Installed installed;
};

TEST_F(VaultScreenTest, TheVaultJoinsTheScreensAndItsButtonStandsClearOfTheHud) {
    StartWithVault(500);
    GameplayPanel& gameplay = *ui.Gameplay;
    EXPECT_EQ(gameplay.vaultPanel.Get(), installed.Panel);
    EXPECT_EQ(gameplay.vaultButton.Get(), static_cast<Button*>(installed.Button->button.Get()));
    EXPECT_EQ(ui.Manager->vaultPanel.Get(), installed.Panel);
    const auto& panels = ui.Manager->AllPanels();
    ASSERT_FALSE(panels.empty());
    EXPECT_EQ(panels.back(), installed.Panel) << "the last top-level panel";
    EXPECT_EQ(std::count(panels.begin(), panels.end(), installed.Panel), 1);
    EXPECT_TRUE(installed.Panel->IsInitialized());
    EXPECT_FALSE(installed.Panel->IsShown());
    EXPECT_EQ(installed.Panel->Widgets().size(), 10u);
    ASSERT_TRUE(ButtonShown()) << "500 gold made the vault available at initialisation";

    gameplay.levelMoneyLimitWidget->SetActiveState(true);
    gameplay.previousEarningsWidget->SetActiveState(true);
    gameplay.storageButton->Object().SetActive(true);
    const Rect button = ScreenRectOf(installed.Button->Object());
    const Rect screen = ScreenRectOf(gameplay.Object());
    EXPECT_GE(button.x, screen.x);
    EXPECT_LE(button.y + button.height, screen.y + screen.height);
    const std::vector<std::pair<const char*, SceneObject*>> others = {
        {"settings", &gameplay.settingsButton->Object()},
        {"storage", &gameplay.storageButton->Object()},
        {"money", &ui.Manager->currencyHudWidget->Object()},
        {"gold", &ui.Manager->iapCurrencyHudWidget->Object()},
        {"level", ui.Manager->levelText->Object().Parent()->Parent()},
        {"limit", &gameplay.levelMoneyLimitWidget->Object()},
        {"earnings", &gameplay.previousEarningsWidget->Object()},
        {"next map", &gameplay.nextMapCurrencyButton->Object()},
        {"board", &gameplay.boardPanel->Object()},
    };
    for (const auto& [name, object] : others) EXPECT_FALSE(Overlap(button, ScreenRectOf(*object))) << name;
    // The glow of its pulse stays on the screen too.
    const Rect glow = ScreenRectOf(installed.Button->iconGlowImage->Object());
    EXPECT_GE(glow.x, screen.x);
    EXPECT_LE(glow.y + glow.height, screen.y + screen.height);

    // The panel covers the screen over the HUD; its popup lies inside it.
    const Rect vaultRect = ScreenRectOf(installed.Panel->Object());
    EXPECT_NEAR(vaultRect.width, screen.width, 1.f);
    EXPECT_NEAR(vaultRect.height, screen.height, 1.f);
    EXPECT_EQ(installed.Popup->Object().Parent(), &installed.Panel->Object());
    EXPECT_GT(installed.Panel->GetTransform().SiblingIndex(), ui.Manager->commonHudParent->GetTransform().SiblingIndex());
}

TEST_F(VaultScreenTest, TheButtonShowsOnceTheGoldFirstReachesTheFirstUnlockWithItsPulse) {
    StartWithVault(7);
    EXPECT_FALSE(ButtonShown());
    EXPECT_FALSE(VaultPanel::CanShowVaultPanel());
    Gold().AddCurrency(42, "Test");
    EXPECT_FALSE(ButtonShown()) << "49 of 50";
    Gold().AddCurrency(1, "Test");
    EXPECT_TRUE(ButtonShown());
    EXPECT_TRUE(installed.Button->IsAttentionActive());

    // Its tap opens the vault, ends the pulse and is reported.
    LogCapture log;
    installed.Button->button->Press();
    EXPECT_TRUE(installed.Panel->IsShown());
    EXPECT_FALSE(installed.Button->IsAttentionActive());
    EXPECT_TRUE(log.Contains("VaultPanelButton"));
    installed.Panel->closeButton->Press();
    EXPECT_FALSE(installed.Panel->IsShown());

    // Spent again, the button stays: the flag is stored.
    ASSERT_TRUE(Gold().TryPurchase(50, "Test"));
    manager->RetryGameplay();
    Frames(2);
    EXPECT_TRUE(ButtonShown());
}

TEST_F(VaultScreenTest, TheButtonFollowsTheSwitchAndTheStage) {
    StartWithVault(500, false);
    EXPECT_TRUE(VaultPanel::CanShowVaultPanel()) << "available, but the vault is switched off";
    EXPECT_FALSE(ButtonShown());

    config.EnableVaultPanel = true;
    GameConfigs::Instance->EnableVaultPanel = true;
    manager->RetryGameplay();
    Frames(2);
    EXPECT_TRUE(ButtonShown()) << "a map's show";

    for (GameplayStage stage : {GameplayStage::Wheel, GameplayStage::MineEvent}) {
        SCOPED_TRACE(static_cast<int>(stage));
        controller->ChangeCurrentStage(stage, false);
        Frames(2);
        EXPECT_FALSE(ButtonShown());
        controller->ChangeCurrentStage(GameplayStage::Numbo, false);
        Frames(2);
        EXPECT_TRUE(ButtonShown()) << "back on the main stage";
    }
}

TEST_F(VaultScreenTest, TheGoldReachingThePriceOutsideTheMainStageShowsTheButtonOnlyBackThere) {
    StartWithVault(0);
    controller->ChangeCurrentStage(GameplayStage::Wheel, false);
    Frames(2);
    Gold().AddCurrency(60, "Test");
    EXPECT_TRUE(VaultPanel::CanShowVaultPanel());
    EXPECT_FALSE(ButtonShown()) << "not on the wheel stage";
    controller->ChangeCurrentStage(GameplayStage::Numbo, false);
    Frames(2);
    EXPECT_TRUE(ButtonShown());
    EXPECT_TRUE(installed.Button->IsAttentionActive()) << "the pulse waited for it";
}

TEST_F(VaultScreenTest, AGameStateChangeHidesTheVaultAndItsPopup) {
    StartWithVault(500);
    ASSERT_TRUE(vault);
    ASSERT_TRUE(vault->UnlockNewVaultItem());
    installed.Button->button->Press();
    ASSERT_TRUE(installed.Panel->IsShown());
    installed.Panel->Widgets()[0]->Button()->Press();
    ASSERT_TRUE(installed.Popup->IsShown());
    controller->FinishGameplay(true);
    ASSERT_EQ(manager->CurrentGameState, GameState::FinishSuccess);
    EXPECT_FALSE(installed.Panel->IsShown());
    EXPECT_FALSE(installed.Popup->IsShown());
    ui.FinishSuccess->continueButton->Press();
    Seconds(2.1);
    ASSERT_EQ(manager->CurrentGameState, GameState::Gameplay);
    EXPECT_FALSE(installed.Panel->IsShown()) << "the next map does not bring it back";
    EXPECT_TRUE(ButtonShown());
}

} // namespace
