// Draws the vault through OpenGL in a real 540 x 960 window and checks the screenshots: locked
// cards are outlines with a gold padlock, the acquired card is filled and shows its perk's plate,
// the unlock button is green with its price; the popup of a perk at its maximum level shows its
// icon, values and the gold maximum-level line instead of the green upgrade button. Needs a
// display: run under xvfb-run -a -s "-screen 0 1280x1024x24".
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/config/GameConfigs.h"
#include "core/ui/kit/UiTheme.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/upgradepanel/UpgradeIconArt.h"
#include "economy/vault/VaultManager.h"
#include "economy/vaultpanel/VaultItemPopup.h"
#include "economy/vaultpanel/VaultItemWidget.h"
#include "economy/vaultpanel/VaultPanel.h"
#include "platform/math/Rect.h"
#include "platform/render/Renderer.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"
#include "tests/support/ScreenshotImage.h"
#include "tests/support/ScreenshotTest.h"
#include "tests/support/ScreenshotWindow.h"

using namespace Platform;

namespace {

// Raw pointers decide the order here: the vault manager is handed the wallet's pointer, and the
// panel reaches the vault through a function that captures the fixture. SetUp therefore builds
// configuration, wallet and vault in that order, and TearDown drops the scene first, then the
// vault, then the wallet.
class VaultScreenshotTest : public ScreenshotTest {
protected:
    void SetUp() override {
        // Skipping leaves SetUp here and the test body does not run, but GoogleTest still calls
        // TearDown, with gold and vault both null.
        if (!ScreenshotImage::HasDisplay()) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
        ASSERT_TRUE(OpenWindow("vault screenshot test"));
        // Must come before the wallet and vault are built, so they cannot start from values an
        // earlier test stored.
        SettingsStore::DeleteAll();
        config.VaultNewUnlockPriceList = {50, 100};
        config.MultiplyChanceVaultItemPriceList = {20, 29};
        config.MultiplyChanceVaultItemExtraChance = {2, 4};
        // The test sets the perk to exactly this level, which is what brings up the popup's
        // maximum-level line.
        config.MultiplyChanceVaultItemMaxLevel = 3;
        config.MultiplyChanceVaultItemIcon = "Sprites/Vault/MultiplyChance";
        config.Initialize();
        gold = std::make_unique<PlayerWallet>("PlayerIAPCurrencyAmountKey", 0, 2, false);
        vault = std::make_unique<VaultManager>(gold.get());
    }
    void TearDown() override {
        Tweens::ResetForTests();
        Scene::Clear(true);
        vault.reset();
        gold.reset();
        SettingsStore::DeleteAll();
        // The configuration is a member of this fixture and dies with it, so the global pointer
        // must not outlive it.
        GameConfigs::Instance = nullptr;
        ScreenshotWindow::Close();
    }
    static ScreenshotImage Capture(const char* name) { return ScreenshotTest::Capture(name, "Vault"); }

    GameConfigs config;
    std::unique_ptr<PlayerWallet> gold;
    std::unique_ptr<VaultManager> vault;
};

TEST_F(VaultScreenshotTest, TheVaultShowsLockedAndAcquiredCardsAndThePopupAtTheMaximumLevel) {
    SceneObject* canvasObject = SceneObject::Create("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->ReferenceResolution = UiTheme::ReferenceResolution;
    VaultPanel* panel = VaultPanel::Create(RectTransform::Of(*canvasObject));
    // Initialize gets no game manager in this test, so the panel's vault has to come from this
    // function.
    panel->vaultManagerSource = [this] { return vault.get(); };
    // 180 pays the first unlock at 50 and leaves 130, which still covers the next price of 100, so
    // the unlock button can be checked in its green state.
    gold->AddCurrency(180, "Test");
    ASSERT_TRUE(vault->UnlockNewVaultItem()); // the abacus
    vault->AllVaultItems()[0]->SetLevel(3);   // at its maximum
    panel->Initialize(nullptr);
    panel->ShowPanel();
    // Twenty frames give layout and any opening animation time to run before pixels are read.
    Frames(20);

    const ScreenshotImage vaultShot = Capture("vault_panel_screenshot.png");
    const Box acquired = BoxOf(panel->Widgets()[0]->Object());
    const Box locked = BoxOf(panel->Widgets()[1]->Object());
    // Paired with the same colour's count on the locked card below: above 6000 means filled, below
    // 3000 means only a border, and the gap keeps the two states apart.
    EXPECT_GT(Count(vaultShot, acquired, UiTheme::PanelLight, 10), 6000) << "the filled face";
    // The colour is looked up by the same icon path that SetUp gives the configuration, so the two
    // strings must stay equal.
    EXPECT_GT(Count(vaultShot, acquired, UpgradeIconArt::PlateColor("", "Sprites/Vault/MultiplyChance")), 1500)
        << "the abacus's purple plate";
    EXPECT_GT(Count(vaultShot, acquired, UiTheme::Gold, 40), 60) << "the gold level line and beads";
    EXPECT_LT(Count(vaultShot, locked, UiTheme::PanelLight, 10), 3000) << "only an outline";
    EXPECT_GT(Count(vaultShot, locked, UiTheme::Gold, 30), 400) << "the padlock";
    const Box unlock = BoxOf(panel->unlockNewButton->Object());
    EXPECT_GT(Count(vaultShot, unlock, UiTheme::ButtonPrimary, 30), 20000) << "the green unlock button";
    EXPECT_GT(Count(vaultShot, unlock, UiTheme::TextDark, 60), 100) << "its price";

    // The acquired card's popup at the maximum level.
    panel->Widgets()[0]->Button()->Press();
    Frames(20);
    VaultItemPopup& popup = *panel->itemPopup;
    // Stops here if the press opened nothing, since the counts below would then measure the vault
    // panel instead.
    ASSERT_TRUE(popup.IsShown());
    const ScreenshotImage popupShot = Capture("vault_popup_screenshot.png");
    // The popup's card is found as the second ancestor of the title text, so nesting the title
    // differently would change the box measured below.
    SceneObject& card = *popup.titleText->Object().Parent()->Parent();
    const Box cardBox = BoxOf(card);
    EXPECT_GT(Count(popupShot, cardBox, UiTheme::PanelDark, 8), 60000) << "the popup's card";
    EXPECT_GT(Count(popupShot, cardBox, UpgradeIconArt::PlateColor("", "Sprites/Vault/MultiplyChance")), 5000)
        << "the perk's plate";
    const Box maxBox = BoxOf(*popup.maxLevelInfoText);
    EXPECT_GT(Count(popupShot, maxBox, UiTheme::Gold, 40), 800) << "the maximum-level line";
    EXPECT_LT(Count(popupShot, cardBox, UiTheme::ButtonPrimary, 20), 50) << "no upgrade button";
}

} // namespace
