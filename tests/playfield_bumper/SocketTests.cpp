// Playfield sockets: purchase codes and per-map codes, prices by currency, purchases, the two
// saved texts (restore, repeats, unload), the final Acquired state and the drop rule.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "PlayfieldTestFixture.h"
#include "core/utilities/GenericUtilities.h"
#include "playfield/sockets/IMergeBoardCell.h"
#include "playfield/sockets/SlotController.h"
#include "playfield/sockets/SlotManager.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PointerTap.h"
#include "platform/store/SettingsStore.h"

namespace {

using Platform::SettingsStore;
constexpr MathOperationType Add = MathOperationType::Addition;
constexpr MathOperationType Mul = MathOperationType::Multiplication;

// Fixture with ten sockets under one map object. SetUp builds the sockets but does not initialise
// the manager, so a test can first write saved texts, per-map codes or price multipliers; Init
// then reads them. Anything set after Init misses the restore and the first pricing.
class SocketTest : public PlayfieldTest {
protected:
    void SetUp() override {
        PlayfieldTest::SetUp();
        // A bumper's level is its index in these lists, so addition level 2 stands for the number
        // 4 and multiplication level 1 for 2. The saved texts and merge results below depend on
        // this order.
        _configs.AddOperationNumbersList = {1.f, 2.f, 4.f, 8.f};
        _configs.MultiplyOperationNumbersList = {1.5f, 2.f};
        _root = Platform::SceneObject::Create("Map");
        _manager = _root->AddComponent<SlotManager>();
        for (int i = 0; i < 10; ++i) {
            Platform::SceneObject* socket = Platform::SceneObject::Create("Slot" + std::to_string(i), _root);
            // The position in slotControllers is the socket index used by the purchase codes and
            // by both saved texts, so the sockets must be pushed in order.
            _manager->slotControllers.push_back(SlotController::AddTo(*socket, _bumperTemplate));
        }
    }

    void Init(int levelId = 1) { _manager->Initialize(levelId, BumperMaterialSet{}); }
    SlotControllerBase& Slot(int i) { return *_manager->slotControllers[static_cast<size_t>(i)]; }
    // Both helpers read the settings store afresh on each call, so the tests compare what was
    // really written and not a copy kept by the manager.
    static std::string BumperText() { return SettingsStore::GetString(SlotManager::DataKey); }
    static std::string OwnedText() { return SettingsStore::GetString(SlotManager::AcquiredKey); }
    int BumpersUnder(int i) {
        // The frame is ended before counting, so bumpers destroyed earlier in the same frame are
        // gone and do not count as leftovers beside their replacement.
        Platform::Scene::EndOfFrame();
        std::vector<BumperController*> found;
        Slot(i).Object().GetComponentsInChildren(found, true);
        return static_cast<int>(found.size());
    }

    Platform::SceneObject* _root = nullptr;
    SlotManager* _manager = nullptr;
};

// A merge-board cell as the drop source: the board's own cell class.
class FakeBoardCell : public IDraggableItem, public IMergeBoardCell {
public:
    // The cell only points at the piece and never deletes it. A null piece makes an empty cell.
    explicit FakeBoardCell(BumperBase* piece) : _piece(piece) {}
    bool IsDraggable() override { return true; }
    std::string GetInfoText() override { return ""; }
    bool CanAttach() const override { return true; }
    void SetCanAttach(bool) override {}
    BumperBase* GetBumperItem() override { return _piece; }
    bool IsEmpty() override { return _piece == nullptr; }
    // Operation and level are read through the piece, so neither may be asked of an empty cell.
    MathOperationType GetMathOperationType() override { return _piece->Operation; }
    int GetLevel() override { return _piece->Level; }
    bool GetIsNegative() override { return false; }
    bool CanBeRecycable() override { return true; }
    bool CanBeDraggedToBoard() override { return true; }
    bool CanBeMerged() override { return true; }
    bool CanBeDragged() override { return true; }
    void OnMovedToTrash() override {}
    void OnClick() override {}
    void OnDragStart() override {}
    void OnDragPossibleDrop(IDraggableItem*) override {}
    void OnDragEnd(IDraggableItem*) override {}
    void OnSwap(BumperBase*) override {}
    void OnDroppedOver(IDraggableItem*, DragResult& result) override { result = DragResult::None; }

private:
    BumperBase* _piece;
};

// The two flags of a kind are rewarded, then gold; with both false the socket is bought with
// money. So code 1 is money, 2 is rewarded and 3 is gold.
TEST(SlotPurchaseCodeTest, CodesDecodeToStateAndKind) {
    using Kind = SlotManagerBase::PurchaseKind;
    EXPECT_EQ(SlotManagerBase::DecodePurchaseCode(1), (Kind{SlotState::Buyable, false, false}));
    EXPECT_EQ(SlotManagerBase::DecodePurchaseCode(2), (Kind{SlotState::Buyable, true, false}));
    EXPECT_EQ(SlotManagerBase::DecodePurchaseCode(3), (Kind{SlotState::Buyable, false, true}));
    // Codes outside 1 to 3 give the default kind, including 0, negative values and unknown large
    // ones.
    for (int code : {0, 4, -1, 99}) EXPECT_EQ(SlotManagerBase::DecodePurchaseCode(code), Kind{}) << code;
    // Index 5 in a table of two yields code 0 rather than reading out of range. That is why a
    // short per-map list leaves the remaining sockets owned.
    EXPECT_EQ(SlotManagerBase::PurchaseCodeAt({1, 2}, 5), 0) << "past the table: free";
    EXPECT_EQ(SlotManagerBase::PurchaseCodeAt({1, 2}, -1), 0);
}

// The arguments are the price table, how many sockets were already bought, the socket count and
// the currency multiplier. The bought count selects the table entry, which is then multiplied.
TEST(SlotPriceTest, TableIndexIsClampedAndMoneyNeverWraps) {
    const std::vector<int> table = {100, 1000, 3000};
    EXPECT_EQ(SlotManagerBase::CalculatePrice(table, 0, 10, 1.f), 100);
    // One earlier purchase selects the second entry: 1000 * 2.5 = 2500.
    EXPECT_EQ(SlotManagerBase::CalculatePrice(table, 1, 10, 2.5f), 2500);
    // Past its end the table goes on with its last step. That step is 3000 - 1000 = 2000, and
    // index 4 lies two places beyond the last entry, so the price is 3000 + 2 * 2000 = 7000.
    EXPECT_EQ(SlotManagerBase::CalculatePrice(table, 4, 10, 1.f), 7000) << "continued past the table";
    // With three sockets the count of 50 is cut to 2, which selects the last entry, so no
    // continuation takes place.
    EXPECT_EQ(SlotManagerBase::CalculatePrice(table, 50, 3, 1.f), 3000) << "count clamped to sockets - 1";
    EXPECT_EQ(SlotManagerBase::CalculatePrice(table, -3, 3, 1.f), 100);
    EXPECT_EQ(SlotManagerBase::CalculatePrice(table, 0, 10, 0.125f), 12) << "12.5 rounds half to even";
    // The product would be 8000000000, far beyond int. The result stops at one below INT_MAX
    // instead of wrapping to a small or negative price.
    EXPECT_EQ(SlotManagerBase::CalculatePrice({2000000000}, 0, 1, 4.f), 2147483646) << "saturates";
    // Here the continuation itself overflows: the step is 100000000 and index 9 is eight places
    // past the end, giving 2900000000 before the multiplier is applied.
    EXPECT_EQ(SlotManagerBase::CalculatePrice({2000000000, 2100000000}, 9, 10, 1.f), 2147483646)
        << "a continued entry saturates too";
    // A negative multiplier gives a price of 0, unlike a negative table entry, which makes the
    // socket unbuyable.
    EXPECT_EQ(SlotManagerBase::CalculatePrice(table, 0, 10, -1.f), 0);
    // A table that cannot price a socket never sells it for nothing.
    EXPECT_EQ(SlotManagerBase::CalculatePrice({}, 0, 10, 1.f, "empty"), GenericUtilities::UnbuyablePrice);
    // The bought count of 1 picks the INT_MIN entry. It is refused as a price before the
    // multiplier of 2 could carry it out of range.
    EXPECT_EQ(SlotManagerBase::CalculatePrice({100, INT_MIN}, 1, 10, 2.f, "negative"), GenericUtilities::UnbuyablePrice);
}

TEST_F(SocketTest, DefaultCodesOwnFiveSocketsAndPriceTheRest) {
    _services.SoftMultiplier = 2.f;
    Init();
    const std::vector<SlotState> expected = {SlotState::Acquired, SlotState::Buyable,  SlotState::Acquired,
                                             SlotState::Buyable,  SlotState::Acquired, SlotState::Buyable,
                                             SlotState::Buyable,  SlotState::Acquired, SlotState::Buyable,
                                             SlotState::Acquired};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Slot(i).GetSlotState(), expected[static_cast<size_t>(i)]) << i;
    // Sockets 3 and 6 are the two buyable ones that ask for a reward; 1, 5 and 8 ask for money.
    EXPECT_TRUE(Slot(3).IsBuyableWithRewarded);
    EXPECT_TRUE(Slot(6).IsBuyableWithRewarded);
    EXPECT_TRUE(Slot(0).IsFree);
    EXPECT_FALSE(Slot(1).IsFree);
    // The owned text is the prefix 110# followed by socket indices joined with underscores.
    // Sockets that are free by code are written too, not just bought ones.
    EXPECT_EQ(OwnedText(), "110#0_2_4_7_9");
    // All three money sockets show the same price, because it depends on how many were bought with
    // money and not on the socket's index. None is bought yet, so it is the first entry, 100,
    // times the multiplier 2.
    for (int i : {1, 5, 8}) EXPECT_EQ(Slot(i).BuyPrice, 200) << i;
    EXPECT_EQ(Slot(3).BuyPrice, 0) << "rewarded sockets have no price";
}

TEST_F(SocketTest, PerMapCodesReplaceTheTable) {
    // The list belongs to map id 3 and takes effect because Init is given the same id. It names
    // sockets 0 and 1 only.
    _configs.LevelBasedSlotPurchaseTypes[3] = {3, 1};
    _services.GoldMultiplier = 3.f;
    Init(3);
    EXPECT_TRUE(Slot(0).IsBuyableWithGold);
    EXPECT_EQ(Slot(0).GetSlotState(), SlotState::Buyable);
    // The gold price has its own multiplier: a base of 1 times 3.
    EXPECT_EQ(Slot(0).BuyPrice, 3);
    EXPECT_EQ(Slot(1).GetSlotState(), SlotState::Buyable);
    for (int i = 2; i < 10; ++i) EXPECT_EQ(Slot(i).GetSlotState(), SlotState::Acquired) << "past the codes: free";
}

TEST_F(SocketTest, MoneyPurchasePaysAndRaisesTheNextPrice) {
    Init();
    EXPECT_TRUE(Slot(1).HandlePurchaseTap());
    EXPECT_EQ(Slot(1).GetSlotState(), SlotState::Acquired);
    // The wallet starts with 1000 and the first money price is 100, which leaves 900.
    EXPECT_EQ(_money->CurrencyAmount(), 900);
    EXPECT_EQ(OwnedText(), "110#0_1_2_4_7_9");
    // The purchase raised the bought count from 0 to 1, so the sockets still for sale move on to
    // the second table entry at once, without another Init.
    EXPECT_EQ(Slot(5).BuyPrice, 1000) << "the second entry for the next money socket";
    EXPECT_EQ(_services.Calls.back(), "tap:SlotUnlock");

    // 900 is short of 1000: the dimmed display takes no tap, a direct request fails.
    EXPECT_FALSE(Slot(5).IsPurchaseAvailable());
    EXPECT_FALSE(Slot(5).HandlePurchaseTap());
    EXPECT_FALSE(Slot(5).PurchaseRequested());
    EXPECT_EQ(Slot(5).GetSlotState(), SlotState::Buyable);
    // A refused purchase must leave the balance alone as well as the state.
    EXPECT_EQ(_money->CurrencyAmount(), 900);
}

TEST_F(SocketTest, PurchaseDisplayFollowsTheState) {
    Init();
    EXPECT_EQ(Slot(1).Object().Layer(), TagsAndLayers::SlotLayerIndex());
    EXPECT_TRUE(Slot(1).buyGeneralContainer->ActiveSelf());
    EXPECT_TRUE(Slot(1).currencyBuyContainer->ActiveSelf());
    EXPECT_FALSE(Slot(1).rewardedBuyContainer->ActiveSelf());
    EXPECT_FALSE(Slot(1).emptyVisualMeshRenderer->Object().ActiveSelf());
    EXPECT_EQ(Slot(1).currencyPriceText->GetText(), _money->CreateTextWithIcon(100, PlayerWallet::IconPlacement::After));
    EXPECT_TRUE(Slot(3).rewardedBuyContainer->ActiveSelf());
    EXPECT_FALSE(Slot(0).buyGeneralContainer->ActiveSelf());
    EXPECT_TRUE(Slot(0).emptyVisualMeshRenderer->Object().ActiveSelf());

    // A tap released over the socket (no camera to re-check the pointer) buys it.
    Platform::PointerTap tap;
    // The tap has to name the socket's own collider as its target, as a real release over the
    // socket would.
    tap.Target = Slot(1).GetComponent<Platform::Collider>();
    Slot(1).OnTapUp(tap);
    EXPECT_EQ(Slot(1).GetSlotState(), SlotState::Acquired);
    // The state and the empty visual change with the tap itself, while the purchase container
    // stays until the tween sequence has finished.
    EXPECT_TRUE(Slot(1).emptyVisualMeshRenderer->Object().ActiveSelf());
    // Forty steps of 0.05 seconds play two seconds of tweens, enough for the acquired sequence to
    // end. Without them the container would still be active below.
    for (int i = 0; i < 40; ++i) Platform::Tweens::Update(0.05f, 0.05f);
    EXPECT_FALSE(Slot(1).buyGeneralContainer->ActiveSelf()) << "hidden at the end of the acquired sequence";
    EXPECT_FLOAT_EQ(Slot(1).emptyVisualMeshRenderer->GetTransform().LocalScale().x, 1.f);
}

TEST_F(SocketTest, RewardedSocketOpensOnlyWithTheReward) {
    Init();
    // The request returns false because the outcome arrives later, through the callback that the
    // service stub keeps in PendingRewarded.
    EXPECT_FALSE(Slot(3).PurchaseRequested()) << "the request itself never buys";
    ASSERT_EQ(_services.PendingRewarded.size(), 1u);
    // A reward that was not granted leaves the socket for sale, so it can be requested again.
    _services.PendingRewarded[0](false);
    EXPECT_EQ(Slot(3).GetSlotState(), SlotState::Buyable);
    EXPECT_FALSE(Slot(3).PurchaseRequested());
    // The stub keeps the callbacks already answered, so the second request is at index 1.
    _services.PendingRewarded[1](true);
    EXPECT_EQ(Slot(3).GetSlotState(), SlotState::Acquired);
    EXPECT_EQ(OwnedText(), "110#0_2_3_4_7_9");
    // The money price still uses the first entry, since the bought count was not raised by the
    // reward.
    EXPECT_EQ(Slot(1).BuyPrice, 100) << "a rewarded socket does not count as bought with money";
}

TEST_F(SocketTest, ShortGoldOpensTheShopAndStaysTappable) {
    _configs.LevelBasedSlotPurchaseTypes[1] = {3};
    Init();
    // Unlike a money socket that costs too much, a gold socket stays available when gold is short,
    // because the tap is what leads the player to the shop.
    EXPECT_TRUE(Slot(0).IsPurchaseAvailable());
    EXPECT_FALSE(Slot(0).HandlePurchaseTap());
    EXPECT_EQ(Slot(0).GetSlotState(), SlotState::Buyable);
    // The whole call list is searched because other calls may have been recorded after the shop
    // was opened.
    EXPECT_NE(std::find(_services.Calls.begin(), _services.Calls.end(), "shop"), _services.Calls.end());
    _gold->SetExactCurrency(5);
    EXPECT_TRUE(Slot(0).HandlePurchaseTap());
    // With enough gold the same tap buys the socket for 1, leaving 4 of 5.
    EXPECT_EQ(_gold->CurrencyAmount(), 4);
}

TEST_F(SocketTest, AcquiredNeverChangesStateAgain) {
    Init();
    int events = 0;
    // The listener is added before the first change, so the count covers the step to Acquired and
    // any event that wrongly follows it.
    Slot(1).OnSlotStateChanged.Subscribe([&](SlotControllerBase*, SlotState) { ++events; });
    Slot(1).ChangeSlotState(SlotState::Acquired, false);
    EXPECT_EQ(events, 1);
    // The loop also repeats Acquired itself: setting the same state again must be as silent as
    // trying to leave it.
    for (SlotState s : {SlotState::Buyable, SlotState::Hidden, SlotState::None, SlotState::Acquired}) {
        Slot(1).ChangeSlotState(s, false);
        EXPECT_EQ(Slot(1).GetSlotState(), SlotState::Acquired);
    }
    EXPECT_EQ(events, 1) << "no further state events";
}

TEST_F(SocketTest, SavedTextsAreWrittenAndRestored) {
    // An entry is the operation sign, the level, a question mark and the socket index; underscores
    // separate entries. So +2?1 is addition level 2 in socket 1, and %0?4 is multiplication level
    // 0 in socket 4.
    SettingsStore::SetString(SlotManager::DataKey, "110#+2?1_%0?4");
    Init();
    EXPECT_EQ(Slot(1).GetSlotState(), SlotState::Acquired) << "a saved bumper makes its socket owned";
    EXPECT_EQ(OwnedText(), "110#0_1_2_4_7_9") << "rewritten once initialised";
    ASSERT_NE(Slot(1).ActiveBumperController.Get(), nullptr);
    EXPECT_EQ(Slot(1).GetMathOperationType(), Add);
    EXPECT_EQ(Slot(1).GetLevel(), 2);
    // The info text shows the number and not the level: level 2 is the third addition number, 4.
    EXPECT_EQ(Slot(1).GetInfoText(), "+4");
    EXPECT_EQ(Slot(4).GetMathOperationType(), Mul);
    EXPECT_EQ(BumperText(), "110#+2?1_%0?4");

    Slot(4).DestroyActiveBumperController(false);
    // Removing or spawning a bumper rewrites the text immediately, so no separate save call is
    // needed.
    EXPECT_EQ(BumperText(), "110#+2?1");
    Slot(4).SpawnBumperController(Mul, 0);
    EXPECT_EQ(BumperText(), "110#+2?1_%0?4");

    // Not saveable (the special bumper) stays out of the text.
    Slot(0).SpawnBumperController(Add, 0, [](BumperController& b) { b.SetProperties(false, false, false, true, false); });
    EXPECT_EQ(BumperText(), "110#+2?1_%0?4");
    // The unsaved bumper still counts as active: three are in the list while the text holds two.
    EXPECT_EQ(_manager->ActiveBumperControllers.size(), 3u);

    // Unloading erases both texts as well as the bumpers, so the next Init starts from the
    // purchase codes alone.
    _manager->UnloadLevel();
    EXPECT_EQ(BumperText(), "");
    EXPECT_EQ(OwnedText(), "");
    EXPECT_EQ(BumpersUnder(1) + BumpersUnder(4) + BumpersUnder(0), 0);
}

TEST_F(SocketTest, RepeatedSocketIndexKeepsTheFirstEntryAndOneClonePerSocket) {
    // Two entries name socket 1 and one names socket 99, which does not exist. Only +2?1 and +3?4
    // can be restored.
    SettingsStore::SetString(SlotManager::DataKey, "110#+2?1_%1?1_+3?4_+0?99");
    // The capture must exist before Init, since the errors are logged while the text is being
    // restored.
    Platform::LogCapture log;
    Init();
    EXPECT_EQ(Slot(1).GetMathOperationType(), Add);
    EXPECT_EQ(Slot(1).GetLevel(), 2);
    EXPECT_EQ(BumpersUnder(1), 1) << "no orphan bumper under the socket";
    EXPECT_EQ(BumpersUnder(4), 1);
    EXPECT_EQ(_manager->ActiveBumperControllers.size(), 2u);
    EXPECT_GE(log.Count(Platform::LogLevel::Error), 1) << "the dropped entries are reported";

    // Spawning again replaces the bumper: still one clone in the socket and one saved entry.
    Slot(4).SpawnBumperController(Add, 1);
    EXPECT_EQ(BumpersUnder(4), 1);
    EXPECT_EQ(_manager->ActiveBumperControllers.size(), 2u);
    // The entry for socket 4 changes from +3 to +1 in place of gaining a second one.
    EXPECT_EQ(BumperText(), "110#+2?1_+1?4");
}

TEST_F(SocketTest, ForeignOrEmptyTextsGiveCodesOnly) {
    // The prefix is 111 and not 110, so the whole text is ignored. Had it been read, socket 1
    // would hold a bumper and be owned.
    SettingsStore::SetString(SlotManager::DataKey, "111#+2?1");
    // A correct prefix with no indices after it is an empty list, and the sockets that are free by
    // code are still owned.
    SettingsStore::SetString(SlotManager::AcquiredKey, "110#");
    Init();
    EXPECT_EQ(_manager->ActiveBumperControllers.size(), 0u);
    EXPECT_EQ(Slot(1).GetSlotState(), SlotState::Buyable);
    EXPECT_EQ(OwnedText(), "110#0_2_4_7_9");
}

TEST_F(SocketTest, OlderBumperTextIsConverted) {
    // The older form has no prefix and stores a number in place of a level. The 4 in +4?3 is found
    // at index 2 of the addition list, so socket 3 gets level 2. The entry %20?0 becomes
    // multiplication level 1, whose number is 2. The entry x1?2 is not restored, so socket 2 stays
    // empty.
    SettingsStore::SetString(SlotManager::DataKey, "+4?3_x1?2_%20?0");
    Init();
    EXPECT_EQ(Slot(3).GetLevel(), 2);
    EXPECT_EQ(Slot(3).GetMathOperationType(), Add);
    EXPECT_EQ(Slot(0).GetMathOperationType(), Mul);
    EXPECT_EQ(Slot(0).GetLevel(), 1);
    EXPECT_TRUE(Slot(2).IsEmpty());
}

TEST_F(SocketTest, DropRule) {
    Init();
    BumperController* source = Slot(2).SpawnBumperController(Add, 1);
    source->SetDestructDuration(8.f);
    // Three of the eight seconds are used up before the drop, so a copy that restarted its timer
    // would show 8 instead of 5.
    source->AdvanceDestructTimer(3.f);

    DragResult result = DragResult::None;
    Slot(1).OnDroppedOver(&Slot(2), result);
    EXPECT_EQ(result, DragResult::None) << "not owned";

    // The drop changes only the target. Socket 2 keeps its bumper until its own OnDragEnd is
    // called, which is why it can serve as the source again further down.
    Slot(0).OnDroppedOver(&Slot(2), result);
    EXPECT_EQ(result, DragResult::EmptyPosition);
    ASSERT_NE(Slot(0).ActiveBumperController.Get(), nullptr);
    EXPECT_EQ(Slot(0).GetLevel(), 1);
    EXPECT_FLOAT_EQ(Slot(0).ActiveBumperController->DestructionTimeLeft(), 5.f) << "time left is carried";

    Slot(4).SpawnBumperController(Add, 1);
    // Both bumpers are addition level 1, so they merge into one of level 2.
    Slot(0).OnDroppedOver(&Slot(4), result);
    EXPECT_EQ(result, DragResult::Merge);
    EXPECT_EQ(Slot(0).GetLevel(), 2);
    EXPECT_FALSE(Slot(0).ActiveBumperController->IsTimeDestructed()) << "a merged bumper has default flags";

    Slot(0).OnDroppedOver(&Slot(2), result);
    // Socket 0 now holds level 2 and socket 2 still holds level 1, so they cannot merge.
    EXPECT_EQ(result, DragResult::Swap) << "different levels";

    // A bumper that may not go to the board refuses board pieces but swaps with sockets.
    Slot(7).SpawnBumperController(Mul, 0, [](BumperController& b) { b.SetProperties(false, false, false, true, false); });
    // The cell carries the very bumper that socket 2 holds. The two drops below therefore differ
    // only in where the piece comes from, which shows that the kind of source decides the result.
    FakeBoardCell cell(Slot(2).GetBumperItem());
    Slot(7).OnDroppedOver(&cell, result);
    EXPECT_EQ(result, DragResult::None);
    Slot(7).OnDroppedOver(&Slot(2), result);
    EXPECT_EQ(result, DragResult::Swap);
}

TEST_F(SocketTest, DropFeedbackShowsOnlyInFramesWithAReportedDrop) {
    Init();
    Slot(2).SpawnBumperController(Add, 1);
    // Hovering only records the result; the sprites change in OnLateFrame, which then clears the
    // record. A drag must therefore report again in each frame to keep its feedback visible.
    Slot(0).OnDragPossibleDrop(&Slot(2));
    EXPECT_EQ(Slot(0).LastFeedbackResult(), DragResult::EmptyPosition);
    Slot(0).OnLateFrame();
    EXPECT_TRUE(Slot(0).dragDropSpriteRenderer->Object().ActiveSelf());
    EXPECT_FALSE(Slot(0).swapSpriteRenderer->Object().ActiveSelf());
    EXPECT_EQ(Slot(0).LastFeedbackResult(), DragResult::None) << "reset after each frame";
    // No drop was reported since the last frame, so the sprite goes away without an explicit end
    // call.
    Slot(0).OnLateFrame();
    EXPECT_FALSE(Slot(0).dragDropSpriteRenderer->Object().ActiveSelf());

    // Swap feedback needs the swap switch and a bumper here that may be lifted.
    Slot(4).SpawnBumperController(Add, 2);
    // Level 1 over level 2 of the same operation is a swap case, so the merge and empty-position
    // feedback cannot hide what the switch does.
    Slot(4).OnDragPossibleDrop(&Slot(2));
    Slot(4).OnLateFrame();
    EXPECT_FALSE(Slot(4).swapSpriteRenderer->Object().ActiveSelf());
    _configs.EnableDragDropSwap = true;
    Slot(4).OnDragPossibleDrop(&Slot(2));
    Slot(4).OnLateFrame();
    EXPECT_TRUE(Slot(4).swapSpriteRenderer->Object().ActiveSelf());
}

TEST_F(SocketTest, DragStartHidesAndDragEndShowsOrGivesUpTheBumper) {
    Init();
    BumperController* bumper = Slot(2).SpawnBumperController(Add, 1);
    EXPECT_TRUE(Slot(2).IsDraggable());
    // Socket 1 is still for sale and holds nothing that could be lifted.
    EXPECT_FALSE(Slot(1).IsDraggable());
    Slot(2).OnDragStart();
    EXPECT_FALSE(bumper->Object().ActiveSelf());
    // A null target means the drag ended nowhere, so the hidden bumper is shown again in its own
    // socket.
    Slot(2).OnDragEnd(nullptr);
    EXPECT_TRUE(bumper->Object().ActiveSelf());
    // With a real target the source gives up its bumper. It does not place one in the target; that
    // is the work of OnDroppedOver, which is not called here.
    Slot(2).OnDragEnd(&Slot(0));
    EXPECT_TRUE(Slot(2).IsEmpty());
    // With no bumpers left the text keeps its bare prefix, whereas unloading leaves it empty.
    EXPECT_EQ(BumperText(), "110#");

    Slot(4).SpawnBumperController(Mul, 1);
    Slot(4).OnMovedToTrash();
    EXPECT_TRUE(Slot(4).IsEmpty());
    EXPECT_NE(std::find(_services.Calls.begin(), _services.Calls.end(), "sound:trash"), _services.Calls.end());
}

TEST_F(SocketTest, SwapCopiesTheSpecialBumperWithItsTimeLeft) {
    Init();
    BumperController* special = Slot(0).SpawnBumperController(Mul, 1, [](BumperController& b) {
        b.SetProperties(false, false, false, true, false);
        b.SetDestructDuration(30.f);
        b.SetAsSpecialBumper();
    });
    // Of 30 seconds 10 are gone, so the copy must be left with 20.
    special->AdvanceDestructTimer(10.f);
    Slot(2).SpawnBumperController(Add, 3);
    // OnSwap receives the other socket's bumper and builds a copy of it here, replacing the
    // addition bumper. It handles one side only, so the original stays in socket 0.
    Slot(2).OnSwap(Slot(0).GetBumperItem());
    BumperController* copy = Slot(2).ActiveBumperController.Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Operation, Mul);
    EXPECT_TRUE(copy->CanWorldCanvasVisible);
    EXPECT_FLOAT_EQ(copy->DestructionTimeLeft(), 20.f);
    EXPECT_FALSE(copy->IsSaveable);
    // The replaced addition bumper was saveable, so its entry must also have left the text.
    EXPECT_EQ(BumperText(), "110#") << "neither special bumper is saved";
    EXPECT_EQ(BumpersUnder(2), 1);
}

TEST_F(SocketTest, TimedBumperLeavesItsSocketAndTheText) {
    Init();
    BumperController* bumper = Slot(0).SpawnBumperController(Add, 0);
    bumper->SetDestructDuration(1.f);
    EXPECT_EQ(BumperText(), "110#+0?0");
    // Reaching the duration exactly is enough to end the bumper. It clears the socket's reference
    // and its saved entry by itself, with no call on the socket.
    bumper->AdvanceDestructTimer(1.f);
    EXPECT_TRUE(Slot(0).IsEmpty());
    EXPECT_EQ(BumperText(), "110#");
    EXPECT_EQ(BumpersUnder(0), 0);
}

TEST_F(SocketTest, LevelQueriesSkipSpecialAndGiftBumpers) {
    Init();
    // With no matching bumper the answers are -1 and 100, which lie outside the levels used here,
    // so callers can tell them from a real level.
    EXPECT_EQ(_manager->GetHighestItemLevelForOperation(Add), -1);
    EXPECT_EQ(_manager->GetLowestItemLevelForOperation(Add), 100);
    Slot(0).SpawnBumperController(Add, 2);
    Slot(2).SpawnBumperController(Add, 5, [](BumperController& b) { b.SetAsSpecialBumper(); });
    Slot(4).SpawnBumperController(Add, 1, [](BumperController& b) { b.SetAsGift(); });
    // The special bumper's level 5 would win if it were counted.
    EXPECT_EQ(_manager->GetHighestItemLevelForOperation(Add), 2);
    EXPECT_EQ(_manager->GetLowestItemLevelForOperation(Add), 1) << "gifts count for the lowest";
    // Of the five owned sockets 0, 2 and 4 are filled, leaving 7 and 9. Sockets still for sale
    // hold nothing either but do not count as empty.
    EXPECT_EQ(_manager->EmptySlotCount(), 2);
    int index = -1;
    EXPECT_TRUE(_manager->HasEmptySlot(index));
    EXPECT_EQ(index, 7);
    // Socket 7 stays empty but no longer accepts attachments, so the attach queries see only
    // socket 9.
    Slot(7).SetCanAttach(false);
    EXPECT_EQ(_manager->EmptySlotCountWithAttachAttribute(), 1);
    SlotControllerBase* slot = nullptr;
    EXPECT_TRUE(_manager->TryGetEmptySlotWithAttachAttribute(slot));
    EXPECT_EQ(slot, &Slot(9));
    // The choice is random, so only its existence is checked.
    EXPECT_NE(_manager->GetRandomEmptySlot(), nullptr);
}

} // namespace
