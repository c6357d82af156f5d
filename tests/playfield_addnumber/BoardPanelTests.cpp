// The board panel: where new pieces go, what the add-number purchase and the random offer
// give, the offer before its first draw, the merge-lock safety on random purchases, the
// per-frame interactivity and the panel's show, activity and unload steps.
#include <set>
#include <string>

#include "core/gameplay/GameplayController.h"
#include "core/ui/buttons/CurrencyOrRewardedButton.h"
#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "playfield/board/BoardSlotManager.h"
#include "playfield/boardpanel/AddNumberButton.h"
#include "playfield/boardpanel/AddNumberRewardedButton.h"
#include "playfield/boardpanel/BoardPanel.h"
#include "playfield/boardpanel/IUpgradeItemWidget.h"
#include "economy/upgrades/UpgradeItemBase.h"
#include "playfield/bumpers/OperationItem.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/playfield_addnumber/AddNumberTestFixture.h"

namespace {

using Kind = CurrencyOrRewardedButton::PartKind;
using Op = MathOperationType;

// An upgrade kind with nothing but a key (only its address travels through the board).
class StubUpgradeItem : public UpgradeItemBase {
public:
    // Supplies the key the base class wants. The overrides return neutral values because the tests
    // compare this item by address.
    StubUpgradeItem() : UpgradeItemBase("StubUpgradeItem") {}
    std::string Name() const override { return "Stub"; }
    std::string_view Key() const override { return "StubUpgrade"; }
    int Priority() const override { return 0; }
    bool RewardedOpen() const override { return false; }
    std::string GetIconSprite() const override { return {}; }
    std::string GetBackgroundSprite() const override { return {}; }
    int GetPriceForLevel(int) const override { return 0; }
    std::string GetPriceText(int) const override { return {}; }
    std::string GetGoldPriceText(int) const override { return {}; }
    float GetGameValueForLevel(int) const override { return 0.f; }
};

// The offline-income widget as the board sees it.
class FakeUpgradeWidget : public Platform::Component, public IUpgradeItemWidget {
public:
    UpgradeItemBase* Item = nullptr;
    // The money rows of the widget test are built around this price: 100 is just enough and 99 is
    // one short.
    int Price = 100;
    bool RewardedOpen = false;
    bool Visible = true, Interactable = false, RewardedFace = false;
    // Counts RefreshData calls, which tells a paid upgrade from a refused one.
    int Refreshes = 0;
    // Carries the widget and whether the upgrade is to be paid for by an advertisement. Tests
    // raise it to stand for a click.
    Platform::Event<IUpgradeItemWidget*, bool> Clicked;

    void InitializeWidget(UpgradeItemBase& item) override { Item = &item; }
    UpgradeItemBase* UpgradeItem() override { return Item; }
    int ItemPrice() override { return Price; }
    bool ItemRewardedOpen() override { return RewardedOpen; }
    void SetWidgetVisible(bool visible) override { Visible = visible; }
    void SetWidgetInteractable(bool interactable) override { Interactable = interactable; }
    void SetRewardedActive(bool rewarded) override { RewardedFace = rewarded; }
    void RefreshData() override { ++Refreshes; }
    Platform::Event<IUpgradeItemWidget*, bool>& OnUpgradeClicked() override { return Clicked; }
};

// The panel's services with an offline-income upgrade whose payment the test decides.
class UpgradeServices : public FakeBoardPanelServices {
public:
    StubUpgradeItem Item;
    bool UpgradeSucceeds = true;
    std::vector<bool> Upgrades; // withRewarded of each request
    UpgradeItemBase* OfflineIncomeUpgrade() override { return &Item; }
    bool TryUpgradeItem(UpgradeItemBase& item, bool withRewarded) override {
        // The panel must hand back the very item it received from OfflineIncomeUpgrade, not
        // another one.
        EXPECT_EQ(&item, &Item);
        Upgrades.push_back(withRewarded);
        return UpgradeSucceeds;
    }
};

// Adds a gameplay controller with fake neighbours to the add-number fixture, and helpers that read
// the board cell by cell.
class BoardPanelTest : public AddNumberTest {
protected:
    void SetUp() override {
        AddNumberTest::SetUp();
        Platform::SceneObject* controllerObject = Platform::SceneObject::Create("GameplayController");
        _controller = controllerObject->AddComponent<GameplayController>();
        // Connected before any panel exists, because the panel asks the controller's neighbours
        // for the highest levels and empty places when it draws and places pieces.
        _controller->services = &_gameplay;
    }

    // Creates and initializes the panel but does not show it, so a test can still set optional
    // parts or switches that OnShown reads.
    BoardPanel& Make() {
        Platform::RectTransform& root = MakeRoot(1080.f, 1920.f);
        _panel = BoardPanel::Create(root, Platform::Rect(0.f, 0.f, 1080.f, 900.f));
        _panel->Initialize(*_controller);
        return *_panel;
    }
    BoardPanel& MakeShown() {
        BoardPanel& panel = Make();
        panel.OnShown();
        panel.SetActiveState(true);
        // Interactivity is worked out once per frame, so the buttons have no reliable state until
        // some frames have run.
        RunFrames(3);
        return panel;
    }
    BoardSlotManager& Board() { return *_panel->boardSlotManager; }
    AddNumberRewardedButton& Random() { return *_panel->addNumberRewardedButton; }
    // The piece in a cell as (operation, level); None, -1 when the cell is empty.
    std::pair<Op, int> Cell(int index) {
        // A missing cell and an empty one give the same answer, so an index past the board reads
        // as empty and does not crash.
        BoardSlotControllerBase* cell = Board().GetBoardSlotControllerAtIndex(index);
        if (cell == nullptr || !cell->IsFull()) return {Op::None, -1};
        return {cell->ActiveDraggableObject->Operation, cell->ActiveDraggableObject->Level};
    }
    // The fallback text tells a board that was never saved from one saved as empty.
    std::string SavedBoard() { return Platform::SettingsStore::GetString(BoardSlotManager::DataKey, "<none>"); }
    void FillBoard() {
        while (Board().HasEmptyBoardSlotController()) Board().CreateDraggableNumber(Op::Addition, 0, false);
    }
    // Draws until the offer is of the operation (the highest levels decide which can succeed).
    void DrawUntil(Op operation) {
        // Returns at once when the current offer already fits. Otherwise up to 200 draws are
        // tried, since a draw for an operation without a piece fails and leaves the offer as it
        // was.
        for (int i = 0; i < 200 && _panel->OfferedOperation != operation; ++i)
            _panel->ChangeAddNumberRewardedButtonNumber();
        // Inside a helper this ends only the helper, but the test is still marked as failed.
        ASSERT_EQ(_panel->OfferedOperation, operation);
    }
    // A gold purchase through the pay-or-watch button (swap to the gold part, then buy).
    void BuyRandomWithGold() {
        CurrencyOrRewardedButton& pay = *Random().currencyOrRewardedButton;
        // If gold is already in front, a swap press would buy at once and the second press would
        // buy again, so the swap is skipped.
        if (pay.ActivePart != Kind::Currency) {
            pay.GetPart(Kind::Currency).button->Press();
            RunFrames(20);
        }
        pay.GetPart(Kind::Currency).button->Press();
    }

    // The highest levels, empty places and pieces that the panel sees. Tests change them in place,
    // and the next draw or purchase uses the new values.
    FakeGameplayServices _gameplay;
    GameplayController* _controller = nullptr;
    BoardPanel* _panel = nullptr;
};

TEST_F(BoardPanelTest, TheOperationDrawGivesMultiplicationUpToTheRoundedChance) {
    struct Case {
        int Draw;
        float Chance;
        Op Operation;
    };
    // A draw gives multiplication when it is not above the rounded chance. For 30 that is 0 to 30,
    // so 31 of 100 draws. A chance of 0 would still let draw 0 through, so -1 is what rules
    // multiplication out completely.
    const Case cases[] = {
        {0, 30.f, Op::Multiplication},  {30, 30.f, Op::Multiplication}, // 31 draws of 100
        {31, 30.f, Op::Addition},       {99, 30.f, Op::Addition},
        {30, 29.5f, Op::Multiplication}, {31, 30.5f, Op::Addition},   // halves to even: 30 both
        {0, -1.f, Op::Addition},        {99, 100.f, Op::Multiplication},
        {0, std::numeric_limits<float>::quiet_NaN(), Op::Multiplication}, // NaN reads as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Draw) + " vs " + std::to_string(c.Chance));
        EXPECT_EQ(BoardPanel::OperationForDraw(c.Draw, c.Chance), c.Operation);
    }
}

TEST_F(BoardPanelTest, NewPiecesGoToTheFirstEmptyCellAndNowhereOnAFullBoard) {
    MakeShown();
    ASSERT_EQ(Cell(0), std::make_pair(Op::Addition, 0)); // the saved start "+1_+1"
    ASSERT_EQ(Cell(1), std::make_pair(Op::Addition, 0));
    // Leaves a gap in front of a full cell, so the next piece shows whether the first empty cell
    // is used or the one after the last piece.
    Board().GetBoardSlotControllerAtIndex(0)->DestroyActiveDraggableObject();

    _panel->AddNewNumber(Op::Multiplication, 3);
    EXPECT_EQ(Cell(0), std::make_pair(Op::Multiplication, 3));
    _panel->AddNewNumber(Op::Addition, 2);
    // Cell 1 still holds its starting piece, so the search passes over it to cell 2.
    EXPECT_EQ(Cell(2), std::make_pair(Op::Addition, 2));

    Platform::LogCapture log;
    _panel->AddNewNumber(Op::None, 0);
    // A piece without an operation is refused with an error, and the next free cell stays empty.
    EXPECT_EQ(Cell(3), std::make_pair(Op::None, -1));
    EXPECT_TRUE(log.Contains("without an operation", Platform::LogLevel::Error));

    FillBoard();
    const std::string full = SavedBoard();
    _panel->AddNewNumber(Op::Multiplication, 1);
    // On a full board the request leaves the saved text exactly as it was, so no piece was
    // replaced.
    EXPECT_EQ(SavedBoard(), full);
}

TEST_F(BoardPanelTest, TheBoughtPieceFollowsTheSpawnChanceAndTheAddNumberPerk) {
    struct Case {
        const char* Name;
        float Chance, Bonus, Factor;
        Op Operation;
        std::set<int> Levels;
    };
    const Case cases[] = {
        {"never multiplication", -1.f, 0.f, 0.f, Op::Addition, {0}},
        {"perk makes it certain", 50.f, 60.f, 0.f, Op::Multiplication, {0}},
        {"perk of 250: two sure steps, half a chance of a third", -1.f, 0.f, 250.f, Op::Addition, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each row needs an unused board and price level, so the fixture is taken down and set up
        // again. The chance, bonus and factor are therefore set after this and before the panel is
        // made.
        TearDown();
        SetUp();
        // The perk bonus is added to the chance: 50 + 60 = 110 is above the highest draw of 99, so
        // every bought piece is a multiplication.
        _configs.MultiplyOperationSpawnChance = c.Chance;
        _services.MultiplyBonus = c.Bonus;
        // Every full 100 of the factor is one sure level and the rest is the chance of one more:
        // 250 gives level 2, with 50 in 100 for level 3.
        _services.AddNumberFactor = c.Factor;
        _money->SetExactCurrency(100000);
        MakeShown();
        std::set<int> levels;
        // Cells 0 and 1 hold the starting pieces, so ten purchases fill cells 2 to 11. The tenth
        // costs 140 and all ten together 730, so money never decides the outcome.
        for (int i = 2; i < 12; ++i) {
            _panel->addNumberButton->addNumberButton->Press();
            ASSERT_EQ(Cell(i).first, c.Operation) << "cell " << i;
            levels.insert(Cell(i).second);
        }
        // Comparing whole sets asks for both levels in the third row as well as for no others. The
        // fixed seed keeps that from varying between runs.
        EXPECT_EQ(levels, c.Levels);
        EXPECT_EQ(_panel->addNumberButton->AddNumberLevel(), 10);
    }
}

TEST_F(BoardPanelTest, ARandomAdditionOfferForHighestLevelFiveIsLevelTwoToSixForSixGold) {
    _gameplay.Highest = {{Op::Addition, 5}}; // no multiplication piece anywhere
    MakeShown();
    std::set<int> levels;
    int failures = 0;
    // Many draws, so that all five levels and some failed draws turn up.
    for (int i = 0; i < 300; ++i) {
        // Remembered before the draw, because a failed one must leave the operation, the level and
        // the shown text as they were.
        const Op before = _panel->OfferedOperation;
        const int beforeLevel = _panel->OfferedLevel;
        const std::string beforeText = Random().numberText->GetText();
        if (!_panel->ChangeAddNumberRewardedButtonNumber()) {
            ++failures; // a multiplication draw: the previous offer stays
            EXPECT_EQ(_panel->OfferedOperation, before);
            EXPECT_EQ(_panel->OfferedLevel, beforeLevel);
            EXPECT_EQ(Random().numberText->GetText(), beforeText);
            continue;
        }
        ASSERT_EQ(_panel->OfferedOperation, Op::Addition);
        levels.insert(_panel->OfferedLevel);
        // The price is 6 whichever level was drawn: it follows the highest existing level, 5, and
        // not the level on offer.
        EXPECT_EQ(Random().Price(), 6);
        EXPECT_EQ(Random().numberText->GetText(), OperationItem::GetOperationString(Op::Addition, _panel->OfferedLevel));
    }
    // The range runs from three below the highest level to one above it.
    EXPECT_EQ(levels, (std::set<int>{2, 3, 4, 5, 6}));
    // Makes sure the branch for failed draws was really reached, as its checks would otherwise
    // prove nothing.
    EXPECT_GT(failures, 0);
    EXPECT_EQ(BoardPanel::RandomOfferGoldPrice(5, false), 6);
    EXPECT_EQ(BoardPanel::RandomOfferGoldPrice(0, true), 2);
}

TEST_F(BoardPanelTest, BeforeTheFirstSuccessfulDrawNothingCanBeBought) {
    _gameplay.Highest = {}; // the first draws find no piece of their operation
    // Plenty of gold, so that the missing offer is the only thing standing in the way of a
    // purchase.
    _gold->SetExactCurrency(100);
    MakeShown();
    ASSERT_EQ(_panel->OfferedOperation, Op::None);
    const std::string saved = SavedBoard();

    EXPECT_FALSE(Random().canvasGroup->Interactable);
    EXPECT_FALSE(Random().currencyOrRewardedButton->IsActive);
    // Tries every way in, the two handlers directly as well, since they could be called although
    // the button looks disabled.
    BuyRandomWithGold();
    Random().OnButtonClicked();
    Random().OnRewardedButtonClicked();
    EXPECT_EQ(_gold->CurrencyAmount(), 100);
    EXPECT_TRUE(_services.PendingRewarded.empty());

    // Even if the event were raised, no piece without an operation is placed.
    Platform::LogCapture log;
    // Reports a finished purchase without any payment. The panel itself has to notice that there
    // is no offer and leave the saved board unchanged.
    Random().SetPurchaseSuccesful();
    EXPECT_TRUE(log.Contains("no random offer", Platform::LogLevel::Error));
    EXPECT_EQ(SavedBoard(), saved);
    EXPECT_EQ(SavedBoard().find('%'), std::string::npos);

    // Once an offer exists, it sells.
    _gameplay.Highest = {{Op::Addition, 1}};
    DrawUntil(Op::Addition);
    // The buttons take the new offer into account on the next frame, so without this the purchase
    // would still be refused.
    RunFrames(1);
    EXPECT_TRUE(Random().canvasGroup->Interactable);
    BuyRandomWithGold();
    EXPECT_EQ(_gold->CurrencyAmount(), 98); // the addition list's entry 1
    EXPECT_EQ(Cell(2).first, Op::Addition);
}

TEST_F(BoardPanelTest, ARandomPurchaseOnABoardThatWouldLockGetsTheMergeLockLevel) {
    _gameplay.Highest = {{Op::Addition, 5}};
    _gold->SetExactCurrency(100);
    MakeShown();
    DrawUntil(Op::Addition);
    const int offered = _panel->OfferedLevel;
    // The replacement level below is 1, so an offer of at least 2 keeps the two outcomes apart.
    ASSERT_GE(offered, 2);

    // One place left and nothing that could merge: the lowest existing addition level instead.
    _gameplay.EmptyPlaces = 1;
    // No two pieces share both operation and level, so nothing can merge. The lowest addition is
    // level 1; the multiplication at level 0 does not count, because the offer is an addition.
    _gameplay.Pieces = {{Op::Addition, 1}, {Op::Multiplication, 0}, {Op::Addition, 7}};
    RunFrames(1);
    BuyRandomWithGold();
    EXPECT_EQ(Cell(2), std::make_pair(Op::Addition, 1));
    // The full price of 6 is taken although the piece placed has a lower level than the offer.
    EXPECT_EQ(_gold->CurrencyAmount(), 94);

    // With room to spare the offer is placed as it is.
    _gameplay.EmptyPlaces = 5;
    // The offer may have changed with the purchase, so it is made an addition again and its level
    // read afterwards.
    DrawUntil(Op::Addition);
    const int next = _panel->OfferedLevel;
    RunFrames(1);
    BuyRandomWithGold();
    EXPECT_EQ(Cell(3), std::make_pair(Op::Addition, next));
}

TEST_F(BoardPanelTest, TheButtonsAreUsableOnlyWithRoomAndWhileTheTutorialAllowsThem) {
    // With a piece of both operations on hand any draw can succeed, so an offer is there from the
    // start.
    _gameplay.Highest = {{Op::Addition, 0}, {Op::Multiplication, 0}};
    _money->SetExactCurrency(100000);
    _gold->SetExactCurrency(100);
    MakeShown();
    ASSERT_NE(_panel->OfferedOperation, Op::None);
    EXPECT_TRUE(_panel->addNumberButton->canvasGroup->Interactable);
    EXPECT_TRUE(Random().canvasGroup->Interactable);

    _panel->SetAddButtonsEnabled(false);
    // The switch takes effect in the per-frame update, so the button state is read after a frame.
    RunFrames(1);
    EXPECT_FALSE(_panel->addNumberButton->canvasGroup->Interactable);
    EXPECT_FALSE(Random().canvasGroup->Interactable);

    // Allowed again before the board is filled, so the full board alone has to disable both
    // buttons.
    _panel->SetAddButtonsEnabled(true);
    FillBoard();
    RunFrames(1);
    EXPECT_FALSE(_panel->addNumberButton->canvasGroup->Interactable);
    EXPECT_FALSE(Random().canvasGroup->Interactable);
}

TEST_F(BoardPanelTest, ShowingActivityAndUnloadFollowTheMapAndTheSwitches) {
    _gameplay.Highest = {{Op::Addition, 0}};
    _configs.EnableRandomAddNumberButton = false;
    _services.WheelEnabled = true;
    _money->SetExactCurrency(1000);
    BoardPanel& panel = Make();
    Platform::SceneObject* upgrades = Platform::SceneObject::Create("Upgrades");
    // Set before OnShown, which hides this object because the wheel is switched on.
    panel.upgradesPanel = upgrades;
    panel.OnShown();
    panel.OnShown(); // shown twice on one map: the saved pieces are placed once
    panel.SetActiveState(true);
    RunFrames(2);
    // Two is the number of starting pieces. Loading the saved board a second time would have given
    // four.
    EXPECT_EQ(Board().GetActiveBoardSlotCount(), 2);
    EXPECT_FALSE(Random().Object().ActiveSelf());
    EXPECT_FALSE(upgrades->ActiveSelf());
    EXPECT_FLOAT_EQ(panel.canvasGroup->Alpha, 1.f);
    EXPECT_TRUE(panel.addNumberButton->IsActive);

    // One sale gives the unload below something to undo: the level goes to 1 and a third piece is
    // on the board.
    panel.addNumberButton->addNumberButton->Press();
    EXPECT_EQ(panel.addNumberButton->AddNumberLevel(), 1);
    EXPECT_EQ(Board().GetActiveBoardSlotCount(), 3);

    // Deactivating hides the panel through its canvas group and passes the inactive state on to
    // both add buttons.
    panel.SetActiveState(false); // a bonus level
    EXPECT_FLOAT_EQ(panel.canvasGroup->Alpha, 0.f);
    EXPECT_FALSE(panel.canvasGroup->BlocksRaycasts);
    EXPECT_FALSE(panel.addNumberButton->IsActive);
    EXPECT_FALSE(Random().IsActive);

    panel.UnloadLevel();
    EXPECT_EQ(Board().GetActiveBoardSlotCount(), 0);
    EXPECT_EQ(panel.addNumberButton->AddNumberLevel(), 0);
    // The countdown goes back to full length, even though the random button is switched off in
    // this test.
    EXPECT_FLOAT_EQ(Random().Timer(), Random().EffectiveRefreshDuration());

    // The next map loads its fresh board and starts the prices again.
    panel.OnShown();
    EXPECT_EQ(Board().GetActiveBoardSlotCount(), 2);
    // The first table entry again, and not the 20 that would have followed the sale on the map
    // before.
    EXPECT_EQ(panel.addNumberButton->Price, 10);

    // Unloaded by the gameplay controller's seam alone (the board, not the panel): the next
    // show still loads the fresh board.
    Board().UnloadLevel();
    // The board's own unload has to be enough to make the next show load again. A loaded mark kept
    // by the panel alone would leave the board empty here.
    panel.OnShown();
    EXPECT_EQ(Board().GetActiveBoardSlotCount(), 2);
}

TEST_F(BoardPanelTest, TheDefaultLookPlacesTheGridAboveTheTwoButtonsInsideTheArea) {
    Platform::RectTransform& root = MakeRoot(1080.f, 1920.f);
    // With the pivot and the position at zero, the root's lower left corner lies at the origin, so
    // the numbers of the area can be compared with world positions directly.
    root.SetPivot({0.f, 0.f});
    root.SetAnchoredPosition({0.f, 0.f});
    const Platform::Rect area(40.f, 100.f, 1000.f, 900.f);
    _panel = BoardPanel::Create(root, area);
    _panel->Initialize(*_controller);
    _panel->OnShown();
    // Corners 0 and 2 lie diagonally opposite each other, lower left and upper right, which is
    // enough for an upright rectangle.
    const auto bounds = [](Platform::Component& c) {
        Platform::Vector3 corners[4];
        Platform::RectTransform::Of(c.Object()).GetWorldCorners(corners);
        return Platform::Rect::MinMax(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
    };
    const auto inside = [](const Platform::Rect& inner, const Platform::Rect& outer) {
        // A small margin for rounding, so that edges which merely touch still count as inside.
        const float e = 0.01f;
        return inner.XMin() >= outer.XMin() - e && inner.YMin() >= outer.YMin() - e &&
               inner.XMax() <= outer.XMax() + e && inner.YMax() <= outer.YMax() + e;
    };
    const Platform::Rect panelRect = bounds(*_panel);
    EXPECT_FLOAT_EQ(panelRect.x, 40.f);
    EXPECT_FLOAT_EQ(panelRect.height, 900.f);
    const Platform::Rect add = bounds(*_panel->addNumberButton);
    const Platform::Rect random = bounds(Random());
    EXPECT_TRUE(inside(add, panelRect));
    EXPECT_TRUE(inside(random, panelRect));
    EXPECT_LE(add.XMax(), random.XMin()) << "side by side";
    ASSERT_EQ(Board().CellCount(), 15);
    for (int i = 0; i < Board().CellCount(); ++i) {
        SCOPED_TRACE("cell " + std::to_string(i));
        const Platform::Rect cell = bounds(*Board().GetBoardSlotControllerAtIndex(i));
        EXPECT_TRUE(inside(cell, panelRect));
        // y grows upwards, so a cell's lower edge must not lie below the upper edge of the taller
        // button.
        EXPECT_GE(cell.YMin(), std::max(add.YMax(), random.YMax())) << "above the buttons";
        EXPECT_GT(cell.width, 100.f);
    }
    // The pay-or-watch button took its widths from a laid-out rectangle.
    EXPECT_GT(Random().currencyOrRewardedButton->DeactivePartWidth(), 50.f);
}

TEST_F(BoardPanelTest, TheOfflineIncomeWidgetFollowsMoneyAdvertisementsAndItsSwitches) {
    UpgradeServices services;
    services.Money = _money.get();
    // Has to be in place before Initialize, which fetches the offline-income item from the
    // services and hands it to the widget.
    BoardPanelServices::Instance = &services;
    Platform::RectTransform& root = MakeRoot(1080.f, 1920.f);
    _panel = BoardPanel::Create(root, Platform::Rect(0.f, 0.f, 1080.f, 900.f));
    auto* widget = root.Object().AddComponent<FakeUpgradeWidget>();
    // The widget is an optional part of the panel and is set before Initialize, so that it
    // receives its item and its click is connected.
    _panel->offlineUpgradeItemWidget = widget;
    _panel->Initialize(*_controller);
    EXPECT_EQ(widget->Item, &services.Item);

    // Three switches and the result: the widget shows with the wheel and the upgrade on and the
    // vault off. The last three rows each change one switch from the visible row.
    struct Shown {
        bool Wheel, Upgrade, Vault, Visible;
    };
    for (const Shown& c : {Shown{true, true, false, true}, Shown{false, true, false, false},
                           Shown{true, false, false, false}, Shown{true, true, true, false}}) {
        services.WheelEnabled = c.Wheel;
        _configs.EnableOfflineIncomeUpgrade = c.Upgrade;
        _configs.EnableVaultPanel = c.Vault;
        _panel->OnShown();
        EXPECT_EQ(widget->Visible, c.Visible) << c.Wheel << c.Upgrade << c.Vault;
    }

    struct Money {
        const char* Name;
        int Amount;
        bool RewardedOpen, AdReady;
        bool Interactable, RewardedFace;
    };
    const Money cases[] = {
        {"enough money", 100, true, true, true, false},
        {"short, by advertisement", 99, true, true, true, true},
        {"short, no advertisement ready", 99, true, false, false, false},
        {"short, not opened by advertisement", 99, false, true, false, false},
    };
    for (const Money& c : cases) {
        SCOPED_TRACE(c.Name);
        widget->RewardedOpen = c.RewardedOpen;
        services.RewardedReady = c.AdReady;
        // The amount is passed in directly and the wallet is left alone, so each row depends on
        // this number and the two flags set above.
        _panel->MainPlayerCurrencyUpdated(c.Amount);
        EXPECT_EQ(widget->Interactable, c.Interactable);
        EXPECT_EQ(widget->RewardedFace, c.RewardedFace);
    }

    // A paid upgrade refreshes the widget against the money left; a refused one changes nothing.
    _money->SetExactCurrency(500);
    // With the advertisement way closed and the widget left unusable by the last row, becoming
    // usable below can only come from the 500 in the wallet.
    widget->RewardedOpen = false;
    widget->Clicked.Raise(widget, false);
    EXPECT_EQ(services.Upgrades, std::vector<bool>{false});
    // The panel refreshes the widget once after the successful payment. The fake takes no money,
    // so 500 still covers the price of 100.
    EXPECT_EQ(widget->Refreshes, 1);
    EXPECT_TRUE(widget->Interactable);
    services.UpgradeSucceeds = false;
    // The request with an advertisement reaches the services but is refused, so it is recorded
    // while the refresh count stays at 1.
    widget->Clicked.Raise(widget, true);
    EXPECT_EQ(services.Upgrades, (std::vector<bool>{false, true}));
    EXPECT_EQ(widget->Refreshes, 1);
    // The local services end with this test body, so the global pointer goes back to the fixture's
    // own before that.
    BoardPanelServices::Instance = &_services;
}

TEST_F(BoardPanelTest, TheWheelSwitchMovesToTheWheelStage) {
    _services.WheelEnabled = true;
    Platform::RectTransform& root = MakeRoot(1080.f, 1920.f);
    _panel = BoardPanel::Create(root, Platform::Rect(0.f, 0.f, 1080.f, 900.f));
    auto* wheel = UiTheme::MakeButton(root, "Wheel", "Wheel");
    // The wheel button is optional too and is set before Initialize, so that its press is
    // connected.
    _panel->wheelSystemButton = wheel;
    Platform::SceneObject* upgrades = Platform::SceneObject::Create("Upgrades");
    _panel->upgradesPanel = upgrades;
    _panel->Initialize(*_controller);
    _panel->OnShown();
    EXPECT_TRUE(wheel->Object().ActiveSelf());
    EXPECT_FALSE(upgrades->ActiveSelf());

    // Starts from the other stage, so that the press has to change it.
    _controller->CurrentStage = GameplayStage::Numbo;
    wheel->Press();
    EXPECT_EQ(_controller->CurrentStage, GameplayStage::Wheel);
    EXPECT_TRUE(_services.Called("tap:SwitchToWheelFromNumboStage"));
    EXPECT_TRUE(_services.Called("haptic"));
    EXPECT_TRUE(_services.Called("sound"));

    _services.WheelEnabled = false;
    // The switch is read again when the panel is shown. The wheel button and the upgrades panel
    // then trade places.
    _panel->OnShown();
    EXPECT_FALSE(wheel->Object().ActiveSelf());
    EXPECT_TRUE(upgrades->ActiveSelf());
}

TEST_F(BoardPanelTest, ThePerkTextNamesTheNextLevelOfBothOperations) {
    Make();
    std::string text;
    float chance = -1.f;
    // 250 means two sure levels, so the text names level 3 and the chance is the remaining 50.
    _panel->GetUpgradableLevelChanceInfo(250.f, text, chance);
    EXPECT_EQ(text, OperationItem::GetOperationString(Op::Addition, 3) + " or " +
                        OperationItem::GetOperationString(Op::Multiplication, 3));
    EXPECT_FLOAT_EQ(chance, 50.f);
    _panel->GetUpgradableLevelChanceInfo(0.f, text, chance);
    // With nothing sure the next level is 1: entry 1 of the lists, 2 and 1.2, written as +2 and
    // %20. The level is still named although its chance is 0.
    EXPECT_EQ(text, "+2 or %20");
    EXPECT_FLOAT_EQ(chance, 0.f);
}

} // namespace
