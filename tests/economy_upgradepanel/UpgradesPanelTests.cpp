// The upgrades strip and its cards: one card per kind of priority 0 or more in the controller's
// order, the cards' faces for the money and the advertisement, purchases with money and by a
// rewarded advertisement (only when it pays, and never after the card is gone), and the board's
// offline-income card through the board's interface.
#include <string>
#include <vector>

#include "economy/upgradepanel/UpgradesPanel.h"
#include "economy/upgrades/MineEventRateOfFireUpgrade.h"
#include "economy/upgrades/NumberLevelUpgrade.h"
#include "economy/upgrades/OfflineIncomeUpgrade.h"
#include "economy/upgrades/RateOfFireUpgrade.h"
#include "marketing/dummy/RewardedDummyPanel.h"
#include "platform/scene/Transform.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/economy_upgradepanel/UpgradeWidgetsFixture.h"
#include "tests/support/AllocationCounter.h"

using namespace Platform;

namespace {

// The tests build the strip on the shared fixture's canvas and act as the board around it. They
// set the wallet or pass an amount to MainPlayerCurrencyUpdated, which makes the cards choose
// between price and advertisement mark, then press a card's button and read back the saved level,
// the money and the texts. BuildPanel has to come before Speed, which looks its card up in the
// built strip. The last test works without a strip, on a single card made from the template.
class UpgradesPanelTest : public UpgradeWidgetsTest {
protected:
    UpgradesPanel& BuildPanel() {
        panel = UpgradesPanel::Create(MakeArea(340.f, 420.f));
        panel->Initialize(upgrades.get());
        // The frames let the layout settle, so that the cards' screen rectangles can be measured.
        Frames(2);
        return *panel;
    }
    // Looked up anew on each call. A kind without a card gives null, so this is only for a strip
    // that has the speed card.
    UpgradeItemWidget& Speed() { return *panel->GetUpgradeItem<RateOfFireUpgrade>(); }
    static bool PriceShown(UpgradeItemWidget& card) { return card.priceText->Object().ActiveSelf(); }
    static bool AdShown(UpgradeItemWidget& card) { return card.rewardedIcon->ActiveSelf(); }
    UpgradesPanel* panel = nullptr;
};

TEST_F(UpgradesPanelTest, TheStripHasACardPerKindOfPriorityZeroOrMoreInTheControllersOrder) {
    UpgradesPanel& strip = BuildPanel();
    std::vector<std::string> kinds;
    std::vector<std::string> titles;
    for (const auto& card : strip.Widgets()) {
        // The order is checked by the save keys, because two of the cards carry the same title,
        // "Speed".
        kinds.push_back(card->UpgradeItem()->SavePrefKey());
        titles.push_back(card->titleText->GetText());
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"MineEventRateOfFireUpgrade", "RateOfFireUpgrade", "NumberLevelUpgrade"}));
    EXPECT_EQ(titles, (std::vector<std::string>{"Speed", "Speed", "Start Count"}));
    EXPECT_EQ(strip.GetUpgradeItem<OfflineIncomeUpgrade>(), nullptr) << "priority -1 stays off the strip";
    EXPECT_EQ(Speed().levelText->GetText(), "Level 1");
    EXPECT_EQ(Speed().priceText->GetText(), "40 <sprite=0>");
    EXPECT_EQ(strip.GetUpgradeItem<MineEventRateOfFireUpgrade>()->priceText->GetText(), "50")
        << "the mine's price without a mine wallet: the plain amount";
    EXPECT_GT(Speed().iconImage->GetTransform().ChildCount(), 0) << "the icon is drawn in code";

    // The cards stand one under the other inside the strip.
    float previousTop = 1e9f;
    const Rect area = RectTransform::Of(strip.Object()).ScreenRect();
    for (const auto& card : strip.Widgets()) {
        const Rect r = RectTransform::Of(card->Object()).ScreenRect();
        // The vertical axis points up, so a card's top is y + height. previousTop holds the lower
        // edge of the card above, and its huge first value lets the first card pass. The half unit
        // absorbs rounding.
        EXPECT_LE(r.y + r.height, previousTop + 0.5f);
        EXPECT_GE(r.x, area.x - 0.5f);
        EXPECT_LE(r.x + r.width, area.x + area.width + 0.5f);
        EXPECT_GE(r.y, area.y - 0.5f) << "all three fit without scrolling";
        previousTop = r.y;
    }
    // A second call with the same controller must not add another set of cards.
    strip.Initialize(upgrades.get());
    EXPECT_EQ(strip.Widgets().size(), 3u) << "built once";
}

TEST_F(UpgradesPanelTest, ACardFollowsTheMoneyAndTheAdvertisement) {
    UpgradesPanel& strip = BuildPanel();
    // The first three fields are what the strip is given, the last two what the speed card must
    // then show.
    struct Case {
        int Money;
        bool AdReady;
        bool RewardedOpen;
        bool Interactable;
        bool AdMark;
    };
    // The speed card's price is 40 throughout, so 39, 40 and 41 lie on both sides of the limit and
    // on it.
    const Case cases[] = {
        {40, true, true, true, false},  // the price exactly: bought with money
        {41, false, true, true, false},
        {39, true, true, true, true},   // one short: by the advertisement
        {39, false, true, false, false}, // one short, no advertisement ready
        {39, true, false, false, false}, // one short, the kind is not opened by advertisements
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Money);
        // Readiness is set first, because the helper runs a frame to let the cached value catch
        // up. The strip is told the money last, and its refresh then sees all three inputs.
        SetRewardedReady(c.AdReady);
        GameConfigs::Instance->EnabledRewardedForSpeedUpgrade = c.RewardedOpen;
        // Only the amount passed here counts. The wallet itself is not changed.
        strip.MainPlayerCurrencyUpdated(c.Money);
        EXPECT_EQ(Speed().Button()->Interactable(), c.Interactable);
        EXPECT_EQ(AdShown(Speed()), c.AdMark);
        // Price and mark exclude each other. A card that cannot be bought in either way still
        // shows its price, as in the last two rows.
        EXPECT_EQ(PriceShown(Speed()), !c.AdMark);
    }
}

TEST_F(UpgradesPanelTest, MoneyChangesAllocateNothingOnceTheCardsAreShown) {
    // Every grinder payout changes the money: the cards' refresh must not allocate.
    UpgradesPanel& strip = BuildPanel();
    // 10 is below the prices 20 and 40 of the two money cards, while 45 and 100 cover both. Work
    // done once when a face first appears is thus over before counting starts.
    for (int money : {10, 45, 100}) strip.MainPlayerCurrencyUpdated(money); // every face shown once
    AllocationCounter::Start();
    // Runs through 0 to 119 five times, so the cards cross their prices upwards and fall back
    // again and again, not just repeat one state.
    for (int money = 0; money < 600; ++money) strip.MainPlayerCurrencyUpdated(money % 120);
    EXPECT_EQ(AllocationCounter::Stop(), 0);
}

TEST_F(UpgradesPanelTest, ATapBuysWithMoneyOrWithAnAdvertisementThatPays) {
    UpgradesPanel& strip = BuildPanel();
    LogCapture log;
    SetMoney(40);
    // Setting the wallet and telling the strip are separate steps: the purchase takes its money
    // from the wallet, and the card's face follows the amount passed here.
    strip.MainPlayerCurrencyUpdated(Money());
    Speed().Button()->Press();
    // The level is read from the settings under the kind's key, with 1 standing for a level that
    // was never saved.
    EXPECT_EQ(SettingsStore::GetInt("RateOfFireUpgrade", 1), 2);
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(Speed().levelText->GetText(), "Level 2");
    EXPECT_EQ(Speed().priceText->GetText(), "58 <sprite=0>");
    EXPECT_TRUE(AdShown(Speed())) << "the cards were refreshed for what is left";
    EXPECT_TRUE(Logged({"button_tapped", "Upgrade_Speed"}, log));

    // An advertisement that does not pay leaves level and money, and the card waits for the
    // next refresh.
    Speed().Button()->Press();
    // The money is 0 and the card shows the advertisement mark, so this press starts an
    // advertisement, and the card is locked against a second tap.
    EXPECT_FALSE(Speed().Button()->Interactable());
    WaitForRewardedPanel();
    Ads()->RewardedPanel().Close();
    Frames(2);
    EXPECT_EQ(SettingsStore::GetInt("RateOfFireUpgrade", 1), 2);
    // Unlike the two-price card, this one does not free itself when the advertisement ends without
    // a reward.
    EXPECT_FALSE(Speed().Button()->Interactable());
    strip.MainPlayerCurrencyUpdated(Money());
    ASSERT_TRUE(Speed().Button()->Interactable());

    // One that pays buys the level and takes no money.
    SetMoney(10);
    strip.MainPlayerCurrencyUpdated(Money());
    Speed().Button()->Press();
    WaitForRewardedPanel();
    Ads()->RewardedPanel().GetReward();
    Frames(2);
    EXPECT_EQ(SettingsStore::GetInt("RateOfFireUpgrade", 1), 3);
    EXPECT_EQ(Money(), 10);
    EXPECT_EQ(Speed().levelText->GetText(), "Level 3");
    EXPECT_TRUE(Logged({"Upgrade_Speed"}, log));
}

TEST_F(UpgradesPanelTest, ARewardedCompletionAfterTheCardIsGoneTouchesNothing) {
    UpgradesPanel& strip = BuildPanel();
    strip.MainPlayerCurrencyUpdated(0);
    ASSERT_TRUE(AdShown(Speed()));
    int clicks = 0;
    // Counts what the card reports. The counter belongs to the test and can still be read after
    // the card is destroyed.
    Speed().OnClick.Subscribe([&](UpgradeItemWidget*, bool) { ++clicks; });
    Speed().Button()->Press();
    WaitForRewardedPanel();
    // The card goes while its advertisement is on screen. The panel is not part of the card, so
    // the reward can still arrive afterwards, and the completion must then neither raise the event
    // nor buy a level.
    Speed().Object().Destroy();
    Frames(1);
    Ads()->RewardedPanel().GetReward();
    Frames(2);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(SettingsStore::GetInt("RateOfFireUpgrade", 1), 1);
}

TEST_F(UpgradesPanelTest, TheOfflineIncomeCardServesTheBoardThroughItsInterface) {
    // The strip makes no card for this kind, so the test copies one from the template, as a card
    // outside the strip.
    SceneObject* object = Scene::Instantiate(*UpgradeItemWidget::CreateTemplate(), &MakeArea(340.f, 124.f).Object());
    auto* card = object->GetComponent<UpgradeItemWidget>();
    // From here the card is set up and switched through the interface. The concrete type serves
    // only to press the button and read the title.
    IUpgradeItemWidget& board = *card;
    OfflineIncomeUpgrade& offline = *upgrades->GetUpgradeItem<OfflineIncomeUpgrade>();
    board.InitializeWidget(offline);
    Frames(1);
    EXPECT_EQ(board.UpgradeItem(), &offline);
    EXPECT_EQ(board.ItemPrice(), 150);
    EXPECT_TRUE(board.ItemRewardedOpen());
    EXPECT_EQ(card->titleText->GetText(), "Offline Income");
    std::vector<bool> reported;
    // The handler only notes the flag and buys nothing, so the level and the price stay the same
    // between the two presses.
    board.OnUpgradeClicked().Subscribe([&](IUpgradeItemWidget* w, bool rewarded) {
        EXPECT_EQ(w, &board);
        reported.push_back(rewarded);
    });
    // Before the advertisement is switched on, a press is reported at once with false. The second
    // press below is reported with true, and only after the reward.
    card->Button()->Press();
    board.SetRewardedActive(true);
    card->Button()->Press();
    WaitForRewardedPanel();
    Ads()->RewardedPanel().GetReward();
    Frames(2);
    EXPECT_EQ(reported, (std::vector<bool>{false, true}));
    // Hiding through the interface has to switch off the card's whole scene object.
    board.SetWidgetVisible(false);
    EXPECT_FALSE(object->ActiveSelf());
}

} // namespace
