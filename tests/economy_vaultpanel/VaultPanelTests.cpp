// The vault panel, its cards and the detail popup: when the vault becomes available (once per
// stored flag), unlocking perks one by one until the information line replaces the unlock button,
// cards that open their popup only once acquired, the popup's upgrade part at and below the
// maximum level and its button following the gold, a level bought on the perk's other object shown
// when the vault opens, and nothing left subscribed to the longer-lived perks and gold once the
// screens are gone.
#include <string>
#include <vector>

#include "economy/vault/MultiplyChanceVaultItem.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/economy_vaultpanel/VaultScreensFixture.h"

using namespace Platform;

namespace {

class VaultPanelTest : public VaultScreensTest {};

TEST_F(VaultPanelTest, TheVaultBecomesAvailableOnceWhenTheGoldFirstCoversTheFirstUnlock) {
    SetGold(FirstUnlockPrice - 1);
    VaultPanel& vaultPanel = BuildPanel();
    int raised = 0;
    vaultPanel.OnVaultPanelBecameVisible.Subscribe([&] { ++raised; });
    EXPECT_FALSE(SettingsStore::HasKey("CanShowVaultPanel")) << "below the price at initialisation: nothing stored";

    struct Step {
        int Gold;       // the balance the change leaves
        int Raised;     // events so far
        bool CanShow;   // the stored flag afterwards
    };
    const Step steps[] = {
        {FirstUnlockPrice - 1, 0, false}, // a change that stays below
        {FirstUnlockPrice, 1, true},      // reaching it
        {FirstUnlockPrice + 40, 1, true}, // more gold: no second event
        {3, 1, true},                     // a fall below does not clear it
        {FirstUnlockPrice * 2, 1, true},  // nor does a second rise raise again
    };
    gold->SetExactCurrency(0);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Gold);
        const int now = gold->CurrencyAmount();
        if (step.Gold > now) gold->AddCurrency(step.Gold - now, "Test");
        else if (step.Gold < now) ASSERT_TRUE(gold->TryPurchase(now - step.Gold, "Test"));
        else gold->AddCurrency(0, "Test");
        EXPECT_EQ(raised, step.Raised);
        EXPECT_EQ(VaultPanel::CanShowVaultPanel(), step.CanShow);
    }
    // Showing the panel checks again, and still raises nothing.
    vaultPanel.ShowPanel();
    EXPECT_EQ(raised, 1);
}

TEST_F(VaultPanelTest, GoldThatAlreadyCoversTheFirstUnlockMakesTheVaultAvailableAtInitialisation) {
    SetGold(FirstUnlockPrice);
    panel = VaultPanel::Create(RectTransform::Of(canvas->Object()));
    panel->vaultManagerSource = [this] { return vault.get(); };
    int raised = 0;
    // Subscribed before the initialisation, as the gameplay screen does.
    panel->OnVaultPanelBecameVisible.Subscribe([&] { ++raised; });
    panel->Initialize(manager);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(SettingsStore::GetInt("CanShowVaultPanel", 0), 1);
}

TEST_F(VaultPanelTest, ACardOpensItsPopupOnlyOnceItsPerkIsUnlocked) {
    VaultPanel& vaultPanel = BuildPanel();
    vaultPanel.ShowPanel();
    ASSERT_EQ(vaultPanel.Widgets().size(), 10u);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Card(i).VaultItem(), &Perk(i)) << "one card per perk in the vault's order";
        EXPECT_FALSE(Card(i).Button()->Interactable());
        EXPECT_TRUE(Shown(Card(i).lockedStateContainer));
        EXPECT_FALSE(Shown(Card(i).acquiredStateContainer));
    }
    EXPECT_EQ(Card(0).nameText->GetText(), "Abacus");
    EXPECT_GT(Card(0).iconImage->GetTransform().ChildCount(), 3) << "the abacus is drawn in code";

    // A tap on a locked card does nothing.
    Card(0).Button()->Press();
    EXPECT_FALSE(Popup().IsShown());

    // Too little gold: the unlock is refused, without haptic, and the price stays.
    EXPECT_EQ(vaultPanel.unlockNewButtonText->GetText(), "50 <sprite=2>");
    SetGold(FirstUnlockPrice - 1);
    vaultPanel.unlockNewButton->Press();
    EXPECT_EQ(haptics, 0);
    EXPECT_FALSE(Perk(0).IsAcquired());
    EXPECT_EQ(vaultPanel.unlockNewButtonText->GetText(), "50 <sprite=2>");

    SetGold(FirstUnlockPrice + 5);
    vaultPanel.unlockNewButton->Press();
    EXPECT_TRUE(Perk(0).IsAcquired());
    EXPECT_EQ(gold->CurrencyAmount(), 5);
    EXPECT_EQ(haptics, 1) << "a success gives its haptic";
    EXPECT_EQ(vaultPanel.unlockNewButtonText->GetText(), "100 <sprite=2>") << "the next price";
    // The card changed at once through the perk's event.
    EXPECT_TRUE(Card(0).Button()->Interactable());
    EXPECT_FALSE(Shown(Card(0).lockedStateContainer));
    EXPECT_TRUE(Shown(Card(0).acquiredStateContainer));
    EXPECT_TRUE(Card(0).stateContainerImage->GetSprite() == Card(0).unlockedStateContainerImageSprite);
    EXPECT_FALSE(Card(1).stateContainerImage->GetSprite() == Card(1).unlockedStateContainerImageSprite);
    EXPECT_EQ(Card(0).levelText->GetText(), "Level 1");
    EXPECT_FALSE(Card(1).Button()->Interactable()) << "only the next perk was unlocked";

    // Now the tap opens the popup on that perk, with the card's analytics tap.
    LogCapture log;
    Card(0).Button()->Press();
    ASSERT_TRUE(Popup().IsShown());
    EXPECT_EQ(Popup().CurrentVaultItem(), &Perk(0));
    EXPECT_EQ(Popup().titleText->GetText(), "Abacus");
    EXPECT_TRUE(Logged({"button_tapped", "VaultItemUpgrade_MultiplyChanceVaultItem"}, log));
    EXPECT_EQ(haptics, 2);

    // Closing forgets the perk.
    Popup().closeButton->Press();
    EXPECT_FALSE(Popup().IsShown());
    EXPECT_EQ(Popup().CurrentVaultItem(), nullptr);
}

TEST_F(VaultPanelTest, AfterTheTenthUnlockTheInformationTakesTheUnlockButtonsPlace) {
    VaultPanel& vaultPanel = BuildPanel();
    vaultPanel.ShowPanel();
    EXPECT_TRUE(Shown(vaultPanel.unlockButtonContainer));
    EXPECT_FALSE(Shown(vaultPanel.unlockInfoContainer));
    SetGold(100000);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Shown(vaultPanel.unlockButtonContainer));
        vaultPanel.unlockNewButton->Press();
        EXPECT_TRUE(Perk(i).IsAcquired());
        EXPECT_TRUE(Card(i).Button()->Interactable());
    }
    EXPECT_FALSE(Shown(vaultPanel.unlockButtonContainer));
    EXPECT_TRUE(Shown(vaultPanel.unlockInfoContainer));
    // Shown again (from the store, e.g. after a restart) it is the same.
    vaultPanel.HidePanel();
    vaultPanel.ShowPanel();
    EXPECT_FALSE(Shown(vaultPanel.unlockButtonContainer));
    EXPECT_TRUE(Shown(vaultPanel.unlockInfoContainer));
}

TEST_F(VaultPanelTest, ThePopupOffersTheNextLevelUntilTheMaximumAndFollowsTheGold) {
    VaultPanel& vaultPanel = BuildPanel();
    Perk(0).SetAsAcquired();
    vaultPanel.ShowPanel();
    SetGold(19);
    Card(0).Button()->Press();
    VaultItemPopup& popup = Popup();
    ASSERT_TRUE(popup.IsShown());
    EXPECT_EQ(popup.levelText->GetText(), "Level 1");
    EXPECT_EQ(popup.descriptionText->GetText(), "<b>32%</b> chance for getting multiply bumper");
    EXPECT_EQ(popup.upgradeTitleText->GetText(), "Multiply Bumper Drop Chance");
    EXPECT_EQ(popup.preValueText->GetText(), "32%");
    EXPECT_EQ(popup.postValueText->GetText(), "34%");
    EXPECT_EQ(popup.priceText->GetText(), "20 <sprite=2>");
    EXPECT_TRUE(Shown(popup.upgradeArea));
    EXPECT_FALSE(Shown(popup.maxLevelInfoText));
    EXPECT_FALSE(popup.upgradeButton->Interactable()) << "19 gold does not cover 20";

    // Gold changes while it shows refresh the button.
    gold->AddCurrency(1, "Test");
    EXPECT_TRUE(popup.upgradeButton->Interactable());
    ASSERT_TRUE(gold->TryPurchase(1, "Test"));
    EXPECT_FALSE(popup.upgradeButton->Interactable());

    // Two upgrades reach the maximum (3): the upgrade part gives way to the information.
    gold->AddCurrency(1, "Test");
    popup.upgradeButton->Press();
    EXPECT_EQ(Perk(0).Level(), 2);
    EXPECT_EQ(popup.levelText->GetText(), "Level 2");
    EXPECT_EQ(popup.priceText->GetText(), "29 <sprite=2>");
    EXPECT_EQ(Card(0).levelText->GetText(), "Level 2") << "the card follows the perk's event";
    EXPECT_EQ(gold->CurrencyAmount(), 0);
    EXPECT_FALSE(popup.upgradeButton->Interactable()) << "29 for the next level";
    gold->AddCurrency(29, "Test");
    popup.upgradeButton->Press();
    ASSERT_EQ(Perk(0).Level(), 3);
    EXPECT_TRUE(Perk(0).MaxLevelReached());
    EXPECT_FALSE(Shown(popup.upgradeArea));
    EXPECT_FALSE(popup.upgradeButton->Object().ActiveSelf());
    EXPECT_TRUE(Shown(popup.maxLevelInfoText));
    EXPECT_EQ(popup.preValueText->GetText(), "36%");
    EXPECT_EQ(popup.postValueText->GetText(), "38%") << "still filled, one level past the table";

    // Opened again at the maximum it looks the same.
    popup.HidePanel();
    gold->AddCurrency(500, "Test");
    Card(0).Button()->Press();
    EXPECT_FALSE(Shown(popup.upgradeArea));
    EXPECT_FALSE(popup.upgradeButton->Object().ActiveSelf());
    EXPECT_TRUE(Shown(popup.maxLevelInfoText));
    EXPECT_EQ(popup.levelText->GetText(), "Level 3");
}

TEST_F(VaultPanelTest, AnUpgradeTapWithNoPerkShownBuysNothing) {
    BuildPanel();
    Perk(0).SetAsAcquired();
    SetGold(500);
    VaultItemPopup& popup = Popup();
    ASSERT_EQ(popup.CurrentVaultItem(), nullptr);
    popup.ShowPanel(); // shown without a perk
    popup.UpgradeButtonClicked();
    popup.upgradeButton->Press();
    EXPECT_EQ(gold->CurrencyAmount(), 500);
    for (const auto& perk : vault->AllVaultItems()) EXPECT_EQ(perk->Level(), 1) << perk->Key();
    EXPECT_EQ(haptics, 0);
}

TEST_F(VaultPanelTest, ALevelBoughtOnThePerksOtherObjectShowsWhenTheVaultIsShown) {
    VaultPanel& vaultPanel = BuildPanel();
    vaultPanel.ShowPanel();
    // The upgrades strip's own object of the same perk: it shares the store, not the events.
    MultiplyChanceVaultItem other;
    other.SetAsAcquired();
    other.ApplyUpgradeOneLevel();
    other.ApplyUpgradeOneLevel();
    EXPECT_EQ(Card(0).levelText->GetText(), "Level 1") << "no event reached the vault's card";
    EXPECT_FALSE(Card(0).Button()->Interactable());

    vaultPanel.HidePanel();
    vaultPanel.ShowPanel();
    EXPECT_EQ(Card(0).levelText->GetText(), "Level 3");
    EXPECT_TRUE(Card(0).Button()->Interactable());
    EXPECT_TRUE(Shown(Card(0).acquiredStateContainer));
}

TEST_F(VaultPanelTest, HidingTheVaultClosesItsPopup) {
    VaultPanel& vaultPanel = BuildPanel();
    Perk(0).SetAsAcquired();
    vaultPanel.ShowPanel();
    Card(0).Button()->Press();
    ASSERT_TRUE(Popup().IsShown());
    vaultPanel.HidePanel(); // a game-state change
    EXPECT_FALSE(Popup().IsShown());
    EXPECT_EQ(Popup().CurrentVaultItem(), nullptr);
    vaultPanel.ShowPanel();
    EXPECT_FALSE(Popup().IsShown()) << "it does not come back by itself";
}

// The subscriber counts the vault itself leaves on the perks and the gold.
struct Subscribers {
    std::vector<int> Upgraded, Acquired;
    int Wallet = 0;
    bool operator==(const Subscribers&) const = default;
};
Subscribers Count(const VaultManager& vault, const PlayerWallet& wallet) {
    Subscribers s;
    for (const auto& perk : vault.AllVaultItems()) {
        s.Upgraded.push_back(perk->OnUpgraded.SubscriberCount());
        s.Acquired.push_back(perk->OnAcquiredStateChanged.SubscriberCount());
    }
    s.Wallet = wallet.OnCurrencyChanged.SubscriberCount();
    return s;
}

TEST_F(VaultPanelTest, DestroyedScreensLeaveNoSubscribersOnThePerksAndTheGold) {
    const Subscribers before = Count(*vault, *gold);
    VaultPanel& vaultPanel = BuildPanel();
    const Subscribers built = Count(*vault, *gold);
    EXPECT_EQ(built.Wallet, before.Wallet + 2) << "the panel and the popup follow the gold";
    EXPECT_EQ(built.Upgraded[0], before.Upgraded[0] + 1) << "each card follows its perk";

    // One card alone first (as when the cards are rebuilt), then the whole panel.
    Card(3).Object().Destroy();
    Frames(1);
    EXPECT_EQ(Count(*vault, *gold).Upgraded[3], before.Upgraded[3]);
    EXPECT_EQ(Count(*vault, *gold).Acquired[3], before.Acquired[3]);
    vaultPanel.Object().Destroy();
    Frames(1);
    EXPECT_EQ(Count(*vault, *gold), before);

    // Gold and perk events after that reach nothing that is gone.
    gold->AddCurrency(100, "Test");
    vault->AllVaultItems()[0]->SetAsAcquired();
    vault->AllVaultItems()[0]->ApplyUpgradeOneLevel();
}

TEST_F(VaultPanelTest, ScreensThatOutliveTheVaultLetGoOfNothing) {
    VaultPanel& vaultPanel = BuildPanel();
    Perk(0).SetAsAcquired();
    vaultPanel.ShowPanel();
    Card(0).Button()->Press();
    ASSERT_TRUE(Popup().IsShown());
    // The vault goes first (its perks with it), then the screens; taps in between do nothing.
    vault.reset();
    EXPECT_EQ(Popup().CurrentVaultItem(), nullptr);
    Popup().UpgradeButtonClicked();
    vaultPanel.unlockNewButton->Press();
    vaultPanel.ShowPanel();
    vaultPanel.Object().Destroy();
    Frames(1);
    gold->AddCurrency(10, "Test");
}

} // namespace
