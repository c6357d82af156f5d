// A new player's first session, headless, through the real screens and the pointer: the
// first-play tutorial's merge and placement, a bought piece carried into the storage, a storage
// cell bought, a gift box broken by taps, gold nuggets ground, and the mystery box opened with
// the test rewarded advertisement; then what the store and the analytics reports hold.
#include <gtest/gtest.h>

#include <string>

#include "core/game/GameManager.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/UIManager.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/boosts/BoostManager.h"
#include "marketing/Ads/AdsManager.h"
#include "marketing/MarketingManager.h"
#include "marketing/dummy/RewardedDummyPanel.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Vector2.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "playfield/board/BoardSlotControllerBase.h"
#include "playfield/board/BoardSlotManager.h"
#include "playfield/board/DraggableNumber.h"
#include "playfield/boardpanel/AddNumberButton.h"
#include "playfield/boardpanel/BoardPanel.h"
#include "playfield/field/GiftBoxController.h"
#include "playfield/field/GiftBoxGenerator.h"
#include "playfield/mysterybox/MysteryBoxGenerator.h"
#include "playfield/sockets/SlotState.h"
#include "playfield/storage/StoragePanel.h"
#include "playfield/storage/StorageSlotController.h"
#include "playfield/storage/StorageSlotManager.h"
#include "tests/e2e/GameSession.h"

namespace {

using Platform::SettingsStore;
using Platform::Vector2;

GameplayPanel* Gameplay() { return UIManager::Instance != nullptr ? UIManager::Instance->gameplayPanel.Get() : nullptr; }
BoardPanel* Board() { return Gameplay()->boardPanel.Get(); }
BoardSlotManager* Cells() { return Board()->boardSlotManager.Get(); }
StoragePanel* Storage() { return dynamic_cast<StoragePanel*>(Gameplay()->storagePanel.Get()); }
StorageSlotController* StorageCell(int i) { return Storage()->slotManager->CellAt(i); }
SceneGameplayServices* Services() { return GameSession::Services(); }
int Money() { return GameManager::Instance->PlayerWallet->CurrencyAmount(); }
bool Drag(Vector2 from, Vector2 to) {
    Platform::ScriptedInput drag;
    drag.Press(from).Wait(2).DragTo(to, 14).Wait(1).Release().Wait(2);
    return GameSession::Play(drag);
}
// The first board cell with a piece of the player's (not the mystery box).
BoardSlotControllerBase* PlayerPieceCell() {
    DraggableNumber* box = Services()->mysteryBoxGenerator->Box();
    for (const auto& ref : Cells()->boardSlotControllers)
        if (ref && ref->IsFull() && ref->ActiveDraggableObject.Get() != box) return ref.Get();
    return nullptr;
}
bool HasLine(const std::vector<std::string>& lines, std::initializer_list<const char*> parts) {
    return GameSession::HasLine(lines, parts);
}

class FirstSession : public testing::Test {
protected:
    void SetUp() override {
        // The storage on, a mystery box every 5 s, gift boxes on the first free owned socket
        // that also break by taps (remote values apply once per process: ctest runs each test
        // case in its own).
        ASSERT_TRUE(_session.Start("first_session", {}, {},
                                   R"({"EnableStoragePanel": true, "MysteryBoxSpawnCycleDuration": 5, "WheelSystemEnabled": false,
                                       "GiftBoxTakeDamageByClick": true, "GiftBoxCanSpawnOnPin": true})"));
    }
    void TearDown() override { _session.Stop(); }
    GameSession _session;
};

TEST_F(FirstSession, TutorialStorageGiftBoxGoldAndMysteryBox) {
    // The tutorial first: merge, place, done.
    ASSERT_TRUE(GameSession::PlayFirstPlayTutorial());
    EXPECT_EQ(SettingsStore::GetInt("IsTutorialCompleted", 0), 1);

    // Earn and buy a piece with the add-number button.
    AddNumberButton* buy = Board()->addNumberButton.Get();
    const int price = buy->Price;
    ASSERT_TRUE(GameSession::RunUntil([&] { return Money() >= price; }, 120.0)) << "money for a piece";
    ASSERT_TRUE(GameSession::Tap(GameSession::ScreenPointOf(buy->addNumberButton->Object())));
    BoardSlotControllerBase* bought = PlayerPieceCell();
    ASSERT_NE(bought, nullptr) << "the bought piece is on the board";

    // Open the storage and drag the piece into its first free cell.
    Platform::Button* storageButton = Gameplay()->storageButton.Get();
    ASSERT_TRUE(storageButton->Object().ActiveInHierarchy());
    ASSERT_TRUE(GameSession::Tap(GameSession::ScreenPointOf(storageButton->Object())));
    ASSERT_TRUE(Storage()->IsShown());
    ASSERT_TRUE(Drag(GameSession::ScreenPointOf(bought->ActiveDraggableObject->Object()),
                     GameSession::ScreenPointOf(StorageCell(0)->Object())));
    ASSERT_NE(StorageCell(0)->ActiveDraggableObject.Get(), nullptr) << "the piece is in the storage";
    const std::string stored = SettingsStore::GetString("LastSavedStorageOperatorData", "");
    EXPECT_EQ(stored.rfind("110#", 0), 0u) << stored;
    EXPECT_NE(stored.find("?0"), std::string::npos) << stored;

    // Earn the first money cell's price and buy it with a tap.
    StorageSlotController* moneyCell = StorageCell(1);
    ASSERT_EQ(moneyCell->GetSlotState(), SlotState::Buyable);
    ASSERT_TRUE(GameSession::RunUntil([&] { return Money() >= moneyCell->BuyPrice; }, 300.0)) << "money for a cell";
    ASSERT_TRUE(GameSession::Tap(GameSession::ScreenPointOf(moneyCell->Object())));
    EXPECT_EQ(moneyCell->GetSlotState(), SlotState::Acquired);
    EXPECT_EQ(SettingsStore::GetString("AcquiredStorageSlotsSaveData", ""), "110#0_1_2_4");
    ASSERT_TRUE(GameSession::Tap(GameSession::ScreenPointOf(Storage()->closeButton->Object())));
    ASSERT_FALSE(Storage()->IsShown());

    // A gift box comes onto a free socket; taps on it break it.
    GiftBoxGenerator* gifts = Services()->giftBoxGenerator;
    ASSERT_TRUE(GameSession::RunUntil([&] { return gifts->ActiveGiftBoxController.Get() != nullptr; }, 60.0))
        << "a gift box";
    for (int tap = 0; tap < 40 && SettingsStore::GetInt("GiftBoxSaveData", 0) == 0; ++tap) {
        GiftBoxController* box = gifts->ActiveGiftBoxController.Get();
        if (box == nullptr) break;
        const Platform::Vector3 p = Platform::Camera::Main()->WorldToScreenPoint(box->GetTransform().Position());
        ASSERT_TRUE(GameSession::Tap({p.x, p.y}));
    }
    EXPECT_EQ(SettingsStore::GetInt("GiftBoxSaveData", 0), 1) << "one gift box broken";
    // Its reward: one of the timed boosts, started with its gift duration (10 s as shipped).
    BoostManager* boosts = Services()->boostManager;
    ASSERT_NE(boosts, nullptr);
    int giftBoosts = 0;
    for (BoostBase* boost : boosts->AllBoosts())
        if (boost->IsInUse() && boost->CurrentEffectTotalDuration == 10.f) ++giftBoosts;
    EXPECT_EQ(giftBoosts, 1) << "a gift boost runs";

    // The mystery box: a tap asks for the test rewarded advertisement; its reward opens the box.
    MysteryBoxGenerator* mystery = Services()->mysteryBoxGenerator;
    ASSERT_TRUE(GameSession::RunUntil([&] { return mystery->Box() != nullptr && mystery->Cell() != nullptr; }, 30.0))
        << "a mystery box on the board";
    BoardSlotControllerBase* boxCell = mystery->Cell();
    const int piecesBefore = Cells()->GetActiveBoardSlotCount();
    auto* ads = KaltroGames::Marketing::MarketingManager::Ads();
    ASSERT_TRUE(GameSession::RunUntil([&] { return ads->IsRewardedAdsReady(); }, 30.0)) << "a rewarded advertisement ready";
    ASSERT_TRUE(GameSession::Tap(GameSession::ScreenPointOf(boxCell->Object())));
    ASSERT_TRUE(GameSession::RunUntil([&] { return ads->RewardedPanel().IsShown(); }, 5.0)) << "the test rewarded panel";
    ads->RewardedPanel().GetReward();
    ASSERT_TRUE(GameSession::RunUntil([&] { return mystery->Box() == nullptr; }, 2.0)) << "the box opened";
    ASSERT_NE(boxCell->ActiveDraggableObject.Get(), nullptr) << "into a piece";
    EXPECT_EQ(Cells()->GetActiveBoardSlotCount(), piecesBefore) << "the piece stands where the box stood, saved";

    // Gold nuggets from the spouts pay gold at the grinder.
    std::vector<std::string> lines;
    ASSERT_TRUE(GameSession::RunUntil(
        [&] {
            lines = _session.AnalyticsLines();
            return HasLine(lines, {"\"transaction\"", "gold_ore", "\"Grinder\""});
        },
        120.0))
        << "a gold_ore transaction from the grinder";
    EXPECT_TRUE(HasLine(lines, {"button_tapped", "MysteryBox"}));
    EXPECT_TRUE(HasLine(lines, {"button_tapped", "StorageSlotUnlock"}));
}

} // namespace
