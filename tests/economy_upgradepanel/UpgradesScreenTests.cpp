// The upgrades strip installed in the real gameplay screen at 540 x 960: it stands in the
// board's upgrades area beside the grid, clear of the cells, the add buttons and the next-map
// button, with its three cards in view and their labels on one line; the board holds it and
// the offline-income card; the screen's money changes and map shows reach the cards.
#include <memory>
#include <string>
#include <vector>

#include "economy/upgradepanel/UpgradeItemWidget.h"
#include "economy/upgradepanel/UpgradesInstaller.h"
#include "economy/upgradepanel/UpgradesPanel.h"
#include "economy/upgrades/RateOfFireUpgrade.h"
#include "economy/upgrades/UpgradesController.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/NextMapCurrencyButton.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/math/Rect.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "playfield/boardpanel/AddNumberButton.h"
#include "playfield/boardpanel/AddNumberRewardedButton.h"
#include "playfield/boardpanel/BoardPanel.h"
#include "tests/core_ui_panels/PanelsFixture.h"

using namespace Platform;

namespace {

// Every check below compares rectangles from this one helper, so objects with different parents
// are measured in the same screen space.
Rect ScreenRectOf(SceneObject& object) { return RectTransform::Of(object).ScreenRect(); }

// True only when the two rectangles intrude on each other by more than half a unit on both axes.
// With a from x 0 to 100, a b starting at 99.7 does not count (99.7 + 0.5 is past 100), while one
// starting at 99 does.
bool Overlap(const Rect& a, const Rect& b) {
    constexpr float slack = 0.5f; // touching edges are fine
    return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
           b.y + slack < a.y + a.height;
}

// Here the slack widens the outer rectangle, so an edge up to half a unit outside still passes. A
// rectangle of no size would pass too, which is why the strip's width gets a check of its own.
bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float slack = 0.5f;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

// Both tests start by calling StartWithUpgrades, which sets strip; Speed() dereferences it and can
// be used only after that.
class UpgradesScreenTest : public PanelsFixture {
protected:
    // The tables come first, then the scene, then the source of the controller, and only then the
    // strip that draws on it. The function returns void because the ASSERT macros leave it with a
    // plain return.
    void StartWithUpgrades() {
        config.RateOfFireUpgradePriceMultiplier = {40, 58};
        config.RateOfFireUpgradeMultipliers = {1.f, 1.1f};
        config.NumberLevelUpgradePriceMultiplier = {20, 27};
        config.NumberLevelUpgradeMultipliers = {1, 2};
        config.MineEventRateOfFireUpgradePriceMultiplier = {50};
        config.MineEventRateOfFireUpgradeMultipliers = {1.f};
        config.OfflineIncomeUpgradePriceMultiplier = {150};
        config.OfflineIncomePercentageUpgradeMultipliers = {1.f};
        BuildScene();
        // The lambda reads the member on each call and hands out a plain pointer; the fixture
        // keeps ownership of the controller.
        ui.Gameplay->upgradesControllerSource = [this] { return upgrades.get(); };
        strip = UpgradesInstaller::Install(*ui.Gameplay);
        ASSERT_NE(strip, nullptr);
        // Time has to pass before the game reaches its Gameplay state, which the next assertion
        // confirms before anything is measured or pressed.
        Seconds(3.2);
        ASSERT_EQ(manager->CurrentGameState, GameState::Gameplay);
        Frames(2);
    }
    BoardPanel& Board() { return *ui.Gameplay->boardPanel; }
    UpgradeItemWidget& Speed() { return *strip->GetUpgradeItem<RateOfFireUpgrade>(); }

    // Created together with the fixture, so before StartWithUpgrades fills the tables. That order
    // works because the upgrade items look up prices and values when asked, not when constructed.
    std::unique_ptr<UpgradesController> upgrades = std::make_unique<UpgradesController>();
    UpgradesPanel* strip = nullptr;
};

TEST_F(UpgradesScreenTest, TheStripStandsBesideTheGridClearOfEverythingElse) {
    StartWithUpgrades();
    BoardPanel& board = Board();
    EXPECT_EQ(board.upgradesPanel.Get(), &strip->Object());
    // The board holds this card under a more general type. The cast gives null both for an empty
    // slot and for another kind of widget, so one assertion covers the two cases.
    auto* offline = dynamic_cast<UpgradeItemWidget*>(board.offlineUpgradeItemWidget.Get());
    ASSERT_NE(offline, nullptr);
    EXPECT_FALSE(offline->Object().ActiveInHierarchy()) << "only in the wheel stage";
    ASSERT_TRUE(strip->Object().ActiveInHierarchy());
    // Offline income has its own card on the board, which leaves the two speed upgrades and the
    // start count for the strip.
    ASSERT_EQ(strip->Widgets().size(), 3u);

    const Rect stripRect = ScreenRectOf(strip->Object());
    const Rect boardRect = ScreenRectOf(board.Object());
    EXPECT_TRUE(Inside(stripRect, boardRect)) << "in the board area";
    EXPECT_GT(stripRect.width, 120.f) << "wide enough for its cards at 540 x 960";
    const std::vector<std::pair<const char*, Rect>> others = {
        {"grid", ScreenRectOf(board.numberBoardsCanvasGroup->Object())},
        {"add button", ScreenRectOf(board.addNumberButton->Object())},
        {"random button", ScreenRectOf(board.addNumberRewardedButton->Object())},
        {"next map", ScreenRectOf(ui.Gameplay->nextMapCurrencyButton->Object())},
        {"settings", ScreenRectOf(ui.Gameplay->settingsButton->Object())},
    };
    for (const auto& [name, area] : others) EXPECT_FALSE(Overlap(stripRect, area)) << name;

    for (const auto& card : strip->Widgets()) {
        // Traced by stored key, not by title, because the two speed upgrades both carry the name
        // "Speed".
        SCOPED_TRACE(card->UpgradeItem()->SavePrefKey());
        EXPECT_TRUE(Inside(ScreenRectOf(card->Object()), stripRect)) << "in view without scrolling";
        for (Text* label : {card->titleText.Get(), card->levelText.Get(), card->priceText.Get()}) {
            // Two separate conditions: a label can stay on one line and still run out of its box.
            const TextLayoutResult& layout = label->Layout();
            EXPECT_EQ(layout.LineCount(), 1) << label->GetText();
            EXPECT_FALSE(layout.Overflows) << label->GetText();
        }
    }
}

TEST_F(UpgradesScreenTest, MoneyChangesAndMapShowsReachTheCards) {
    StartWithUpgrades();
    PlayerWallet& money = *manager->PlayerWallet;
    // 40 is the first entry of the speed price table, the price at level 1.
    ASSERT_GE(money.CurrencyAmount(), 40);
    EXPECT_TRUE(Speed().Button()->Interactable()) << "the starting money covers the speed card";

    // Setting an exact amount raises no currency change, so the cards hear of the new balance
    // through the AddCurrency calls: 39 leaves the card one short, and 1 more reaches the price of
    // 40.
    money.SetExactCurrency(0);
    money.AddCurrency(39, "Grinder");
    EXPECT_FALSE(Speed().Button()->Interactable()) << "one short, no advertisement ready";
    money.AddCurrency(1, "Grinder");
    ASSERT_TRUE(Speed().Button()->Interactable());

    // The press runs the whole purchase: 40 is paid, the level goes from 1 to 2 and the label
    // follows. The button then closes again because the next level costs 58 and the wallet is
    // empty.
    Speed().Button()->Press();
    EXPECT_EQ(upgrades->GetUpgradeItem<RateOfFireUpgrade>()->Level(), 2);
    EXPECT_EQ(money.CurrencyAmount(), 0);
    EXPECT_EQ(Speed().levelText->GetText(), "Level 2");
    EXPECT_FALSE(Speed().Button()->Interactable());

    // A level reset with the map change shows when the screen shows the next map.
    upgrades->ResetSaveDataForUpgradeItem<RateOfFireUpgrade>();
    // A reset raises no upgrade event, so the card learns of it only when the panel is shown
    // again; hiding first makes the show a real one.
    ui.Gameplay->HidePanel();
    ui.Gameplay->ShowPanel();
    Frames(2);
    EXPECT_EQ(Speed().levelText->GetText(), "Level 1");
    // Back at level 1 the price is the first table entry again, 40 and not 58.
    EXPECT_EQ(Speed().priceText->GetText(), "40 <sprite=0>");
}

} // namespace
