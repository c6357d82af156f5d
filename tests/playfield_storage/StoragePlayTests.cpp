// The storage through the real screens, headless, with the pointer only: the storage button
// opens the popup with the board's grid inside, a board piece is dragged into a free storage
// cell, a money cell is bought with a tap, the close button puts the grid back; leaving the
// map empties the storage and keeps the bought cells.
#include <gtest/gtest.h>

#include <functional>

#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "core/ui/panels/FinishSuccessPanel.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/UIManager.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Vector2.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "playfield/board/BoardSlotManager.h"
#include "playfield/board/DraggableNumber.h"
#include "playfield/boardpanel/BoardPanel.h"
#include "playfield/storage/StorageSlotController.h"
#include "playfield/storage/StorageSlotDataManager.h"
#include "playfield/storage/StorageSlotManager.h"
#include "playfield/storage/StoragePanel.h"
#include "tests/e2e/GameSession.h"

namespace {

using Platform::Vector2;

// Finds the live screens anew on each call and gives null while a link of the chain is still
// missing, which lets the test poll these helpers during start-up.
GameplayPanel* Gameplay() { return UIManager::Instance != nullptr ? UIManager::Instance->gameplayPanel.Get() : nullptr; }
StoragePanel* Storage() {
    // The gameplay panel holds its storage panel under another type, so the cast yields null if
    // something else sits there.
    return Gameplay() != nullptr ? dynamic_cast<StoragePanel*>(Gameplay()->storagePanel.Get()) : nullptr;
}
BoardSlotManager* Board() {
    BoardPanel* panel = Gameplay() != nullptr ? Gameplay()->boardPanel.Get() : nullptr;
    return panel != nullptr ? panel->boardSlotManager.Get() : nullptr;
}
// Has no null check of its own: call it after Storage() is known to exist.
StorageSlotController* StorageCell(int i) { return Storage()->slotManager->CellAt(i); }
Vector2 ScreenPointOf(Platform::SceneObject& object) {
    Vector2 point;
    Platform::RectTransform::Of(object).GetScreenPoint(point);
    return point;
}
// Reads the raw stored text, not the manager's view of it. A missing key and an erased one both
// come back as an empty string.
std::string StoredText() { return Platform::SettingsStore::GetString(StorageSlotDataManager::StoredNumbersKey, ""); }
std::string AcquiredText() { return Platform::SettingsStore::GetString(StorageSlotDataManager::AcquiredSlotsKey, ""); }

class StoragePlay : public testing::Test {
protected:
    // A failed assertion here makes the test framework skip the test body but still run TearDown,
    // so the session is stopped in either case.
    void SetUp() override { ASSERT_TRUE(_session.Start("storage_play", {{"IsTutorialCompleted", 1}})); }
    void TearDown() override { _session.Stop(); }
    GameSession _session;
};

// One continuous session: each stage starts from what the one before left behind, so the stages
// can't be reordered. Most checks are fatal where the next step would otherwise use a null pointer
// or tap a screen that isn't there.
TEST_F(StoragePlay, APlayerStoresAPieceAndBuysACell) {
    ASSERT_TRUE(GameSession::RunUntil(
        [] { return Gameplay() != nullptr && Gameplay()->IsShown() && Board() != nullptr && Board()->GetActiveBoardSlotCount() == 2; },
        10.0));
    Platform::Button* button = Gameplay()->storageButton.Get();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->Object().ActiveInHierarchy()) << "the shipped game shows the storage button";
    ASSERT_NE(Storage(), nullptr);
    EXPECT_EQ(AcquiredText(), "110#0_2_4");

    Platform::ScriptedInput open;
    // Screen points are worked out while a script is being built, not while it plays. Each script
    // is therefore built after the previous one has finished and its target is in place.
    open.Tap(ScreenPointOf(button->Object())).Wait(5);
    ASSERT_TRUE(GameSession::Play(open));
    ASSERT_TRUE(Storage()->IsShown());
    ASSERT_TRUE(Storage()->IsNumberBoardsInside());

    // Looked up after the popup has opened, because the grid has moved into the popup and the
    // piece's screen point with it.
    DraggableNumber* piece = Board()->GetBoardSlotControllerAtIndex(0)->ActiveDraggableObject.Get();
    ASSERT_NE(piece, nullptr);
    Platform::ScriptedInput store;
    store.Press(ScreenPointOf(piece->Object())).Wait(2).DragTo(ScreenPointOf(StorageCell(2)->Object()), 12).Wait(1).Release().Wait(2);
    ASSERT_TRUE(GameSession::Play(store));
    EXPECT_EQ(Board()->GetActiveBoardSlotCount(), 1);
    ASSERT_NE(StorageCell(2)->ActiveDraggableObject.Get(), nullptr);
    // The piece has level 0, a valid level, and lies in cell 2.
    EXPECT_EQ(StoredText(), "110#+0?2");

    // Money for the first money cell, then a tap buys it.
    GameManager::Instance->PlayerWallet->SetExactCurrency(StorageCell(1)->BuyPrice);
    Platform::ScriptedInput buy;
    buy.Tap(ScreenPointOf(StorageCell(1)->Object())).Wait(2);
    ASSERT_TRUE(GameSession::Play(buy));
    EXPECT_EQ(StorageCell(1)->GetSlotState(), SlotState::Acquired);
    // The wallet held exactly the price, so nothing may be left; a second charge or a wrong price
    // would show here.
    EXPECT_EQ(GameManager::Instance->PlayerWallet->CurrencyAmount(), 0);
    EXPECT_EQ(AcquiredText(), "110#0_1_2_4");

    Platform::ScriptedInput close;
    close.Tap(ScreenPointOf(Storage()->closeButton->Object())).Wait(5);
    ASSERT_TRUE(GameSession::Play(close));
    EXPECT_FALSE(Storage()->IsShown());
    EXPECT_FALSE(Storage()->IsNumberBoardsInside());

    // The next map: the storage is emptied, the bought cells stay bought (transfer on).
    Storage()->ShowPanel();
    // The map is finished while the popup is open and holds the grid, so hiding the gameplay
    // screen has to close it and give the grid back.
    GameManager::Instance->gameplayController->FinishGameplay(true);
    FinishSuccessPanel* finish = UIManager::Instance->finishSuccessPanel.Get();
    // Being shown is not enough: the wait also covers the time until the continue button accepts a
    // press.
    ASSERT_TRUE(GameSession::RunUntil([&] { return finish->IsShown() && finish->continueButton->IsInteractable(); }, 10.0));
    EXPECT_FALSE(Storage()->IsShown()) << "the gameplay screen's hide closes the storage";
    EXPECT_FALSE(Storage()->IsNumberBoardsInside());
    finish->continueButton->Press();
    // Waits for the erased text, not for "110#", which would mean a saved empty list. The next
    // check makes sure the piece is gone from the cell as well as from the store.
    ASSERT_TRUE(GameSession::RunUntil([] { return StoredText().empty(); }, 10.0)) << "the stored pieces are erased";
    EXPECT_EQ(StorageCell(2)->ActiveDraggableObject.Get(), nullptr);
    // Cell 1, bought above, is still listed beside 0, 2 and 4, which were there from the start.
    EXPECT_EQ(AcquiredText(), "110#0_1_2_4");
}

} // namespace
