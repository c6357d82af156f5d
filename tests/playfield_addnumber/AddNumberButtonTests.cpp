// The add-number button: its rising price per sale on a map (the table continued past its end,
// times the money multiplier), the advertisement fallback when the money is short, and the
// tap binding across map unloads.
#include <cmath>
#include <limits>
#include <string>

#include "core/utilities/GenericUtilities.h"
#include "playfield/boardpanel/AddNumberButton.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/playfield_addnumber/AddNumberTestFixture.h"

namespace {

// Builds one button on the fixture's wallets and fake services and counts how often it reports a
// completed sale.
class AddNumberButtonTest : public AddNumberTest {
protected:
    // Subscribes before Initialize, so no sale can go uncounted. A further call builds a new
    // button and points _button at it, while _bought keeps its count unless the test resets it.
    AddNumberButton& Make() {
        _button = AddNumberButton::Create(MakeRoot(400.f, 300.f));
        _button->OnClickAddButton.Subscribe([this] { ++_bought; });
        _button->Initialize();
        return *_button;
    }
    // One tap as the player makes it: the frame's interactivity first.
    void Tap(bool hasRoom = true) {
        // This call decides whether the press will take money, ask for an advertisement or do
        // nothing, so it has to come before the press and after any change to money or settings.
        _button->ButtonInteractable(hasRoom, _money.get());
        _button->addNumberButton->Press();
    }

    AddNumberButton* _button = nullptr;
    // Raised by the button's own sale event, so it counts sales and not taps.
    int _bought = 0;
};

TEST_F(AddNumberButtonTest, EachSaleOnAMapCostsTheNextTableEntryTimesTheMoneyMultiplier) {
    _services.SoftMultiplier = 1.5f;
    _money->SetExactCurrency(100000);
    AddNumberButton& button = Make();
    EXPECT_EQ(button.Price, 15);
    EXPECT_EQ(button.priceText->GetText(), "15 <sprite=0>");

    // Table 10, 20, 35, 50 and then on by the last step (65, 80); x 1.5, halves to even.
    const int expected[] = {15, 30, 52, 75, 98, 120};
    // The halves show the rounding: 35 x 1.5 = 52.5 gives 52, and 65 x 1.5 = 97.5 gives 98. The
    // six prices add up to 390, so the wallet never runs short and no sale turns to an
    // advertisement.
    for (int sale = 0; sale < 6; ++sale) {
        SCOPED_TRACE("sale " + std::to_string(sale));
        // Read anew for each sale, so the difference is this sale's price and not the running
        // total.
        const int before = _money->CurrencyAmount();
        Tap();
        EXPECT_EQ(before - _money->CurrencyAmount(), expected[sale]);
        EXPECT_EQ(button.AddNumberLevel(), sale + 1);
        EXPECT_EQ(_bought, sale + 1);
    }
    // The sale count is written to the settings store as well as held by the button, so the price
    // level can be read back from there.
    EXPECT_EQ(Platform::SettingsStore::GetInt("AddNumberButtonLevelData"), 6);
    EXPECT_TRUE(_services.Called("tap:AddNumber_Standard"));
    EXPECT_TRUE(_services.Called("haptic"));
    EXPECT_TRUE(_services.Called("sound"));
}

// A price must stay within 0 and the largest 32-bit integer whatever the table and the multiplier
// hold. For example 2000000000 x 10 does not fit and becomes 2147483647, while NaN and negative
// multipliers give 0.
TEST_F(AddNumberButtonTest, PricesSaturateInsteadOfOverflowing) {
    struct Case {
        std::vector<int> Table;
        int SaleCount;
        float Multiplier;
        int Price;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {{2000000000}, 0, 10.f, std::numeric_limits<int32_t>::max()},
        {{1000, 2000000000}, 5, 1.f, std::numeric_limits<int32_t>::max()}, // the continued table saturates too
        {{100}, 0, nan, 0},
        {{100}, 0, -2.f, 0},
        {{100}, 0, std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("multiplier " + std::to_string(c.Multiplier));
        // The price is worked out from the published configuration at the time of the call, so
        // changing the table in place is enough and no button is needed.
        _configs.AddNumberButtonPriceMultiplier = c.Table;
        EXPECT_EQ(AddNumberButton::PriceFor(c.SaleCount, c.Multiplier), c.Price);
    }
}

// Without a usable table the price must become the unbuyable marker, not 0, or the button would
// give pieces away. The negative entry is written as -2147483647 - 1 because 2147483648 does not
// fit an int before the minus is applied.
TEST_F(AddNumberButtonTest, AnUnusablePriceTableSellsNothing) {
    // The built-in defaults have no price table; a damaged one may hold a negative entry.
    for (const std::vector<int>& table : {std::vector<int>{}, std::vector<int>{-2147483647 - 1}}) {
        SCOPED_TRACE(table.empty() ? "empty table" : "negative entry");
        _configs.AddNumberButtonPriceMultiplier = table;
        _money->SetExactCurrency(3);
        _bought = 0;
        AddNumberButton& button = Make();
        EXPECT_EQ(button.Price, GenericUtilities::UnbuyablePrice);
        // Repeated taps make sure that a refused sale does not move the level on to an entry that
        // could be sold.
        for (int tap = 0; tap < 5; ++tap) Tap();
        EXPECT_EQ(_bought, 0);
        EXPECT_EQ(button.AddNumberLevel(), 0);
        EXPECT_EQ(_money->CurrencyAmount(), 3);
        // Removes this pass's button before the next pass builds another one.
        _button->Object().Destroy();
    }
}

TEST_F(AddNumberButtonTest, ShortMoneyFallsBackToAnAdvertisementOnlyWhenAllowedWithRoomAndAReadyAd) {
    struct Case {
        const char* Name;
        bool Fallback, Room, Affordable, AdReady;
        bool Rewarded, Interactable;
    };
    const Case cases[] = {
        {"affordable", false, true, true, true, false, true},
        {"short, no fallback", false, true, false, true, false, false},
        {"short, fallback, ad ready", true, true, false, true, true, true},
        {"short, fallback, no ad", true, true, false, false, false, false},
        {"short, fallback, board full", true, false, false, true, false, false},
        {"affordable, fallback, board full", true, false, true, true, false, false},
        {"affordable with fallback pays money", true, true, true, true, false, true},
    };
    // One button serves all rows, so every row also has to undo the state left by the row before.
    AddNumberButton& button = Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        _configs.EnabledRewardedForStandardAddNumberButton = c.Fallback;
        _services.RewardedReady = c.AdReady;
        // The short case is exactly one below the price and the affordable case exactly at it,
        // which pins the comparison: having the full price is enough.
        _money->SetExactCurrency(c.Affordable ? button.Price : button.Price - 1);
        button.ButtonInteractable(c.Room, _money.get());
        EXPECT_EQ(button.IsRewarded, c.Rewarded);
        EXPECT_EQ(button.canvasGroup->Interactable, c.Interactable);
        EXPECT_EQ(button.addNumberButton->Interactable(), c.Interactable);
        // The price label and the advertisement picture exclude each other. A button that is short
        // without a usable advertisement still shows its price, though it cannot be pressed.
        EXPECT_EQ(button.priceText->Object().ActiveSelf(), !c.Rewarded);
        EXPECT_EQ(button.rewardedImage->ActiveSelf(), c.Rewarded);
    }
}

TEST_F(AddNumberButtonTest, ARewardedSaleCountsOnlyWhenTheAdvertisementPays) {
    _configs.EnabledRewardedForStandardAddNumberButton = true;
    // 3 is below the first price of 10, so both taps below take the advertisement path.
    _money->SetExactCurrency(3);
    AddNumberButton& button = Make();

    Tap();
    // The tap only starts the advertisement. The sale waits in the stored completion until the
    // test finishes it.
    ASSERT_EQ(_services.PendingRewarded.size(), 1u);
    EXPECT_TRUE(_services.Called("rewarded:AddNumber_Standard"));
    // An advertisement without a reward must leave the count and the level alone, so the next tap
    // offers the same sale again.
    _services.FinishRewarded(false);
    EXPECT_EQ(_bought, 0);
    EXPECT_EQ(button.AddNumberLevel(), 0);

    Tap();
    _services.FinishRewarded(true);
    EXPECT_EQ(_bought, 1);
    EXPECT_EQ(button.AddNumberLevel(), 1);
    EXPECT_EQ(_money->CurrencyAmount(), 3); // no money taken
}

TEST_F(AddNumberButtonTest, UnloadStartsThePricesAgainAndShowingTwiceNeverPaysTwice) {
    _money->SetExactCurrency(1000);
    AddNumberButton& button = Make();
    // If the second call bound the tap again, one press would sell twice: _bought would be 2 and
    // the wallet would lose more than the 10 expected below.
    button.Initialize(); // shown again on the same map
    Tap();
    EXPECT_EQ(_bought, 1);
    EXPECT_EQ(_money->CurrencyAmount(), 990);

    // Unloading both resets the level and drops the tap binding, so the press below has no effect
    // until Initialize binds it again.
    button.UnloadLevel();
    EXPECT_EQ(button.AddNumberLevel(), 0);
    Tap(); // unbound until the next map shows it
    EXPECT_EQ(_bought, 1);

    button.Initialize();
    // Back at the first table entry, not at 20, so the second sale takes another 10 and leaves
    // 980.
    EXPECT_EQ(button.Price, 10);
    Tap();
    EXPECT_EQ(_bought, 2);
    EXPECT_EQ(_money->CurrencyAmount(), 980);
}

} // namespace
