// The two-price upgrade card: money mode and the gold-or-advertisement mode, its taps reported
// with (isRewarded, isGold) to an owner that pays once through the game manager, the gold
// taken only by that purchase, and the advertisement's two endings.
#include <vector>

#include "core/ui/buttons/CurrencyOrRewardedButton.h"
#include "economy/upgradepanel/UpgradeItemDoubleCurrencyWidget.h"
#include "economy/upgrades/RateOfFireUpgrade.h"
#include "marketing/dummy/RewardedDummyPanel.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/economy_upgradepanel/UpgradeWidgetsFixture.h"

using namespace Platform;
using Part = CurrencyOrRewardedButton::PartKind;

namespace {

// The tests drive one two-price card together with an owner that buys on its behalf. A tap makes
// the card raise OnClick, the handler from SetUp records the two flags and asks the game manager
// to buy, and the card is refreshed only if that succeeds. A test therefore sets the balances,
// calls Refresh to choose the card's face, taps, and then compares the recorded taps, the level
// and both balances. The base SetUp has to run first, because the item, the canvas, the manager
// and the gold wallet come from it.
class DoubleCurrencyWidgetTest : public UpgradeWidgetsTest {
protected:
    void SetUp() override {
        UpgradeWidgetsTest::SetUp();
        item = upgrades->GetUpgradeItem<RateOfFireUpgrade>();
        widget = UpgradeItemDoubleCurrencyWidget::Create(MakeArea(600.f, 124.f));
        Frames(1); // laid out before the two-part button takes its widths
        widget->Initialize(*item);
        // The owner, as the wheel stage's screen has it: one purchase per tap.
        widget->OnClick.Subscribe([this](UpgradeItemDoubleCurrencyWidget* w, bool rewarded, bool isGold) {
            taps.push_back({rewarded, isGold});
            // The two flags go on unchanged, so the manager knows which way of paying was tapped.
            // A refused purchase returns false and leaves the card's texts as they were.
            if (manager->TryUpgradeItem(*w->UpgradeItem(), manager->PlayerWallet.get(), rewarded, isGold))
                w->UpdateData();
        });
        // The card's own OnClick has the same name as the base class's event and hides it, so the
        // cast is needed to reach the event with the shorter signature.
        static_cast<UpgradeItemWidget*>(widget)->OnClick.Subscribe([this](UpgradeItemWidget*, bool) { ++singleTaps; });
        gold->OnPurchaseFailedWithInsufficientFunds.Subscribe([this] { ++refusedGold; });
    }
    // The owner's refresh for the money it has.
    void Refresh() {
        const int price = item->Price();
        // The advertisement is offered only when money is short. At price 58 with 57 in the
        // wallet, an open kind and a ready advertisement give true; with 58 it is false and the
        // card goes to money mode.
        const bool rewardedActive = item->RewardedOpen() && Money() < price && Ads()->IsRewardedAdsReady();
        // With too little money and no advertisement the card is switched off as a whole.
        widget->SetActive(Money() >= price || rewardedActive);
        widget->SetRewardedActive(rewardedActive);
        widget->SetButtonMode(Money() >= price);
    }
    int Level() const { return item->Level(); }
    CurrencyOrRewardedButton& TwoPart() { return *widget->currencyOrRewardedButton; }
    // A tap on a part: the narrow one first becomes the wide one.
    void TapPart(Part part) {
        TwoPart().SetActivePart(part, true);
        TwoPart().TapPart(part);
    }

    struct Tap {
        bool Rewarded, Gold;
        // Lets EXPECT_EQ compare whole vectors, which checks the number of taps, their order and
        // both flags at once.
        bool operator==(const Tap&) const = default;
    };
    RateOfFireUpgrade* item = nullptr;
    UpgradeItemDoubleCurrencyWidget* widget = nullptr;
    std::vector<Tap> taps;
    int singleTaps = 0;
    int refusedGold = 0;
};

TEST_F(DoubleCurrencyWidgetTest, MoneyModeWhileAffordableElseTheGoldOrAdvertisementButton) {
    EXPECT_EQ(widget->titleText->GetText(), "Speed");
    EXPECT_EQ(widget->priceText->GetText(), "40 <sprite=0>");
    EXPECT_EQ(TwoPart().CurrencyPrice, 5) << "the gold price on the two-part button";
    EXPECT_EQ(widget->IapWallet(), gold.get());

    // Exactly the first price, so the comparison with the price has to accept equality.
    SetMoney(40);
    Refresh();
    EXPECT_TRUE(widget->IsSoftCurrencyMode());
    EXPECT_TRUE(widget->priceText->Object().ActiveSelf());
    EXPECT_FALSE(widget->doubleCurrencyLayout->ActiveSelf());
    EXPECT_TRUE(widget->Button()->Interactable());
    widget->Button()->Press();
    EXPECT_EQ(taps, (std::vector<Tap>{{false, false}}));
    EXPECT_EQ(Level(), 2);
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(TwoPart().CurrencyPrice, 7) << "refreshed by the owner's UpdateData";

    // One short of the second level's 58, which turns the card to its other face.
    SetMoney(57);
    Refresh();
    EXPECT_FALSE(widget->IsSoftCurrencyMode());
    EXPECT_FALSE(widget->priceText->Object().ActiveSelf());
    EXPECT_TRUE(widget->doubleCurrencyLayout->ActiveSelf());
    EXPECT_FALSE(widget->Button()->Enabled()) << "its own button is off while the advertisement is offered";
    widget->SetDisabledState(true);
    EXPECT_TRUE(widget->deactiveImage->ActiveSelf());
    EXPECT_EQ(singleTaps, 0) << "the single form's event is never raised";
}

TEST_F(DoubleCurrencyWidgetTest, AGoldTapIsPaidOnceByTheOwnersPurchase) {
    SetMoney(0);
    Refresh();
    // Equal to the first gold price, while the money is 0, so the level can only have been bought
    // with gold.
    gold->SetExactCurrency(5);
    TapPart(Part::Currency);
    EXPECT_EQ(taps, (std::vector<Tap>{{false, true}}));
    EXPECT_EQ(gold->CurrencyAmount(), 0) << "exactly the gold price, taken once";
    EXPECT_EQ(Level(), 2);

    gold->SetExactCurrency(6); // one short of the next level's 7
    TapPart(Part::Currency);
    EXPECT_EQ(gold->CurrencyAmount(), 6);
    EXPECT_EQ(Level(), 2);
    EXPECT_EQ(refusedGold, 1) << "the gold wallet reports the refusal";
}

TEST_F(DoubleCurrencyWidgetTest, AnAdvertisementBuysOnlyWhenItPaysAndOtherwiseFreesTheCard) {
    SetMoney(0);
    Refresh();
    // The first showing is closed and the second pays, both on the same card, so the test also
    // covers starting again after an advertisement without a reward.
    TapPart(Part::Rewarded);
    EXPECT_FALSE(widget->Button()->Interactable()) << "while the advertisement runs";
    WaitForRewardedPanel();
    Ads()->RewardedPanel().Close();
    Frames(2);
    EXPECT_TRUE(taps.empty());
    EXPECT_TRUE(widget->Button()->Interactable()) << "interactable again without a reward";
    EXPECT_EQ(Level(), 1);

    TapPart(Part::Rewarded);
    WaitForRewardedPanel();
    Ads()->RewardedPanel().GetReward();
    Frames(2);
    // The list was still empty after the closed advertisement, so this single entry belongs to the
    // one that paid.
    EXPECT_EQ(taps, (std::vector<Tap>{{true, false}}));
    EXPECT_EQ(Level(), 2);
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(gold->CurrencyAmount(), 0);
}

} // namespace
