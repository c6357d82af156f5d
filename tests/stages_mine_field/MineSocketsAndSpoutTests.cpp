// The mine's sockets (purchase codes, prices, the three ways to pay, the reset that sets them
// up again), its bumpers' and board pieces' numbers and labels, and its spout (speed from the
// upgrade and after a finish, gems at its drops, paused while the mine is not shown).
#include "MineFieldFixture.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/upgrades/MineEventRateOfFireUpgrade.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "playfield/spouts/Faucet.h"
#include "stages/mine/MineBumperController.h"
#include "stages/mine/MineDraggableNumber.h"
#include "stages/mine/MineFaucetController.h"
#include "stages/mine/MineGemController.h"
#include "stages/mine/MineGemControllerManager.h"
#include "stages/mine/MineLiveEventManager.h"
#include "stages/mine/MineSlotController.h"
#include "stages/mine/MineSlotManager.h"

using namespace Platform;

namespace {
// The index goes straight into slotControllers with no range check here, so callers must stay
// within 0 to 9, the ten sockets these tests walk through.
SlotControllerBase& SocketAt(const MineFieldBuilder::Built& field, int i) {
    return *field.Sockets->slotControllers[static_cast<size_t>(i)];
}
// Matches whole entries, so "shop" is not counted inside a longer call name. The cast brings
// std::count's signed difference type down to the int the expectations compare with.
int Count(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}
} // namespace

TEST_F(MineFieldTest, DefaultCodesGiveFreeMoneyAndAdvertisementSocketsPricedByTheMap) {
    // Set before BuildField so that the sockets are priced with it: socket 1 costs 100 x 2 = 200
    // below.
    _services.SoftMultiplier = 2.f;
    BuildField();
    const SlotState expected[] = {SlotState::Acquired, SlotState::Buyable,  SlotState::Acquired, SlotState::Buyable,
                                  SlotState::Acquired, SlotState::Buyable,  SlotState::Buyable,  SlotState::Acquired,
                                  SlotState::Buyable,  SlotState::Acquired};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(SocketAt(_field, i).GetSlotState(), expected[i]) << "socket " << i;
    // Socket 3 is Buyable like socket 1, so the state alone cannot tell an advertisement socket
    // from a money socket; this flag does.
    EXPECT_TRUE(SocketAt(_field, 3).IsBuyableWithRewarded);
    EXPECT_EQ(SocketAt(_field, 1).BuyPrice, 200); // 100 x the map's money multiplier
    // Both sides must be the same wallet, otherwise a socket would spend money the manager does
    // not hold.
    EXPECT_EQ(_field.Sockets->GetPlayerWallet(), _field.Manager->PlayerWallet());
}

TEST_F(MineFieldTest, ASocketPastTheCodeTableIsFree) {
    // A table of one entry: code 1 makes socket 0 a money socket, and sockets 1 to 9 have no entry
    // and come out Acquired instead of failing on the short table.
    _configs.MineSlotPurchaseTypes = {1};
    BuildField();
    EXPECT_EQ(SocketAt(_field, 0).GetSlotState(), SlotState::Buyable);
    for (int i = 1; i < 10; ++i) EXPECT_EQ(SocketAt(_field, i).GetSlotState(), SlotState::Acquired) << i;
}

TEST_F(MineFieldTest, MineMoneyBuysASocketOnlyWhenItCovers) {
    BuildField();
    PlayerWallet& mine = *_field.Manager->PlayerWallet();
    mine.AddCurrency(150, "Test");
    auto& socket = static_cast<MineSlotController&>(SocketAt(_field, 1));
    // The price is overwritten so that the sums below do not depend on the configuration: 150 is
    // refused, 150 + 100 = 250 is enough, and 250 - 200 leaves 50.
    socket.BuyPrice = 200;
    EXPECT_FALSE(socket.PurchaseRequested());
    EXPECT_EQ(socket.GetSlotState(), SlotState::Buyable);
    mine.AddCurrency(100, "Test");
    EXPECT_TRUE(socket.PurchaseRequested());
    EXPECT_EQ(socket.GetSlotState(), SlotState::Acquired);
    EXPECT_EQ(mine.CurrencyAmount(), 50);
    EXPECT_EQ(_money->CurrencyAmount(), 1000); // the main money is not touched
    // Two taps for one sale: the refused request is reported as well as the paid one.
    EXPECT_EQ(Count(_services.Calls, "tap:MineSlotUnlock"), 2);
    // Looks for a '1' anywhere in the stored text, so the check does not depend on the layout of
    // the rest.
    EXPECT_NE(SettingsStore::GetString(MineSlotManager::AcquiredKey, "").find('1'), std::string::npos);
}

TEST_F(MineFieldTest, AGoldSocketShortOfGoldAsksForTheShop) {
    _configs.MineSlotPurchaseTypes = {3};
    BuildField();
    auto& socket = static_cast<MineSlotController&>(SocketAt(_field, 0));
    EXPECT_TRUE(socket.IsBuyableWithGold);
    EXPECT_EQ(socket.BuyPrice, 2);
    // The gold wallet is still empty here: the 5 added later minus the price of 2 leave exactly 3.
    // The refusal opens the shop once and still counts as a tap.
    EXPECT_FALSE(socket.PurchaseRequested());
    EXPECT_EQ(Count(_services.Calls, "shop"), 1);
    EXPECT_EQ(Count(_services.Calls, "tap:MineSlotUnlock"), 1);
    _gold->AddCurrency(5, "Test");
    EXPECT_TRUE(socket.PurchaseRequested());
    EXPECT_EQ(_gold->CurrencyAmount(), 3);
    EXPECT_EQ(socket.GetSlotState(), SlotState::Acquired);
}

TEST_F(MineFieldTest, TheResetEmptiesTheSocketsAndSetsThemUpAgain) {
    BuildField();
    PlayerWallet& mine = *_field.Manager->PlayerWallet();
    // Enough for two purchases at 100 each; the second one, after the reset, relies on what is
    // left of this sum.
    mine.AddCurrency(1000, "Test");
    auto& bought = static_cast<MineSlotController&>(SocketAt(_field, 1));
    ASSERT_TRUE(bought.PurchaseRequested());
    // Puts a level 1 bumper in a free socket so that the reset has saved bumper data to clear,
    // besides the purchase. The assertion below makes sure that data exists, or the later check
    // for an empty text would prove nothing.
    SocketAt(_field, 0).SpawnBumperController(MathOperationType::Addition, 1);
    ASSERT_FALSE(SettingsStore::GetString(MineSlotManager::DataKey, "").empty());

    _field.Sockets->ResetSaveData();
    // The checks describe the state one frame after the reset, not directly after the call.
    Frames(1);
    EXPECT_EQ(SettingsStore::GetString(MineSlotManager::DataKey, ""), "");
    EXPECT_EQ(SettingsStore::GetString(MineSlotManager::AcquiredKey, ""), "");
    EXPECT_TRUE(_field.Sockets->IsInitialized);
    EXPECT_EQ(bought.GetSlotState(), SlotState::Buyable);
    EXPECT_EQ(bought.BuyPrice, 100); // the first money socket's price again
    EXPECT_FALSE(SocketAt(_field, 0).ActiveBumperController);
    // -1 stands for no bumper of that operation. It has to differ from 0, because 0 is a real
    // level, as the spawn below shows.
    EXPECT_EQ(_field.Sockets->GetHighestItemLevelForOperation(MathOperationType::Addition), -1);

    // It works again: a bumper is saved, a purchase is stored.
    SocketAt(_field, 2).SpawnBumperController(MathOperationType::Addition, 0);
    EXPECT_FALSE(SettingsStore::GetString(MineSlotManager::DataKey, "").empty());
    // The new bumper has level 0 while the one before the reset had level 1, so a remembered old
    // level would show up here as 1.
    EXPECT_EQ(_field.Sockets->GetHighestItemLevelForOperation(MathOperationType::Addition), 0);
    ASSERT_TRUE(bought.PurchaseRequested());
    EXPECT_NE(SettingsStore::GetString(MineSlotManager::AcquiredKey, "").find('1'), std::string::npos);
}

TEST_F(MineFieldTest, MineBumpersAndPiecesCarryTheMinesNumbersAndLabels) {
    SceneObject* pieceTemplate = MineDraggableNumber::CreateTemplate();
    // This one piece is initialized again for every case, so Initialize has to replace the number
    // and the label of the case before. The bumper is made anew each time.
    auto* piece = Scene::Instantiate(*pieceTemplate)->GetComponent<MineDraggableNumber>();
    struct Case {
        MathOperationType operation;
        int level;
        float number;
        std::string label;
    };
    // Levels count from 0. Level 4 must still give a number, and multiplication, which has no
    // numbers in the mine, gives 0 and "NA" instead of an addition value.
    const Case cases[] = {{MathOperationType::Addition, 0, 3.f, "+3"},
                          {MathOperationType::Addition, 1, 5.f, "+5"},
                          {MathOperationType::Addition, 4, 20.f, "+20"}, // continued past the table
                          {MathOperationType::Multiplication, 1, 0.f, "NA"}};
    for (const Case& c : cases) {
        MineBumperController* bumper = MakeBumper(0, Vector3::Zero());
        // The null third argument and the default material set are enough here, since just the
        // number and the label are read.
        bumper->Initialize(c.operation, c.level, nullptr, BumperMaterialSet());
        EXPECT_FLOAT_EQ(bumper->Number, c.number) << c.level;
        EXPECT_EQ(bumper->OperationString, c.label);
        piece->Initialize(c.operation, c.level, Vector3::Zero());
        EXPECT_FLOAT_EQ(piece->Number, c.number);
        EXPECT_EQ(piece->OperationString, c.label);
    }
}

TEST_F(MineFieldTest, TheSpoutFollowsItsUpgradeAndTakesLevelOneAtTheFinish) {
    // Builds the field directly and initializes the spout by hand, so that it listens to the local
    // upgrade the test can drive.
    _field = MineFieldBuilder::BuildFrom(MineFieldBuilder::DefaultDescription());
    MineEventRateOfFireUpgrade upgrade;
    _field.Spout->Initialize(_field.Manager, &upgrade);
    Faucet* faucet = _field.Spout->MineFaucet.Get();
    ASSERT_NE(faucet, nullptr);
    EXPECT_FLOAT_EQ(faucet->AnimatorSpeed, 1.f);
    upgrade.ApplyUpgradeOneLevel();
    upgrade.ApplyUpgradeOneLevel();
    // Two levels on top of the first take the animator from 1 to 2, with no further call on the
    // spout: it reacts to the upgrade itself.
    EXPECT_FLOAT_EQ(faucet->AnimatorSpeed, 2.f);
    upgrade.ResetSaveData(); // the finish's reset raises no upgrade event ...
    EXPECT_FLOAT_EQ(faucet->AnimatorSpeed, 2.f);
    _field.Manager->OnLiveEventFinished.Raise(); // ... the spout follows the finish itself
    EXPECT_FLOAT_EQ(faucet->AnimatorSpeed, 1.f);
    // Zero and negative values fall back to speed 1, so a bad value cannot stop the drops or run
    // them backwards; a positive one such as 1.5 passes unchanged.
    EXPECT_FLOAT_EQ(MineFaucetController::SpoutSpeedFor(0.f), 1.f);
    EXPECT_FLOAT_EQ(MineFaucetController::SpoutSpeedFor(-2.f), 1.f);
    EXPECT_FLOAT_EQ(MineFaucetController::SpoutSpeedFor(1.5f), 1.5f);
}

TEST_F(MineFieldTest, TheSpoutDropsGemsOnlyWhileTheMineIsShown) {
    BuildField(true);
    int requests = 0;
    // Counts the drop requests themselves, so the paused stretch can be checked without looking at
    // the gems.
    _field.Spout->OnMineGemControllerSpawnRequest.Subscribe([&](Vector3, Vector3) { ++requests; });
    Faucet* faucet = _field.Spout->MineFaucet.Get();
    ASSERT_NE(faucet, nullptr);
    // Called directly to get one gem at once, without waiting for the animation to reach its drop.
    faucet->DropNumber();
    // An assertion and not an expectation, because the next line dereferences begin().
    ASSERT_EQ(_field.Gems->MineGemControllers.size(), 1u);
    MineGemController* gem = *_field.Gems->MineGemControllers.begin();
    EXPECT_EQ(gem->Value, 1);
    // Negative y is downwards; the tolerance of 0.5 leaves room for small changes from the
    // physics.
    EXPECT_NEAR(gem->body->Velocity().y, -20.f, 0.5f); // pushed along the outlet
    EXPECT_NEAR(gem->GetTransform().Position().x, faucet->SpawnPosition().x, 1e-3f);

    _field.Manager->SetActiveState(false);
    EXPECT_TRUE(faucet->IsPaused);
    EXPECT_TRUE(gem->IsFreeze);
    // Read after the pause, so a drop made before it cannot count against the hidden mine.
    const int before = requests;
    Frames(60 * 4);
    EXPECT_EQ(requests, before);
    _field.Manager->SetActiveState(true);
    EXPECT_FALSE(faucet->IsPaused);
    // 240 frames are 4 s, and 4 / 1.28 is about 3.1, so three drops fit. The lower bound allows
    // for a timer that resumes partway through a drop.
    Frames(60 * 4); // 1.28 s a drop at speed 1
    EXPECT_GE(requests - before, 3);
}
