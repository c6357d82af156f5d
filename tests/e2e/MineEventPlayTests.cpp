// The mine live event headless with a loopback world time, through the real screens and the
// pointer: the HUD button locked on map 1, the move on to map index 2 through the next-map
// button, where the 72-hour event starts and the button counts down; the button's popup and
// Enter into the mine, a socket bought with mine money, a board piece dragged onto a socket,
// gems paying mine money into the store and "MineGrinder" reports into the analytics file, Exit;
// then a restart 80 hours on that ends the event and resets the mine's keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/constants/PlayerPrefKeys.h"
#include "core/game/GameManager.h"
#include "core/game/GameState.h"
#include "core/gameplay/GameplayController.h"
#include "core/session/TickTime.h"
#include "core/ui/panels/FinishSuccessPanel.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/NextMapCurrencyButton.h"
#include "core/ui/panels/UIManager.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Vector2.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "playfield/board/BoardSlotControllerBase.h"
#include "playfield/board/DraggableNumber.h"
#include "playfield/sockets/SlotControllerBase.h"
#include "stages/mine/MineBoardPanel.h"
#include "stages/mine/MineBoardSlotManager.h"
#include "stages/mine/MineLiveEventManager.h"
#include "stages/mine/MineSlotManager.h"
#include "stages/mine/ui/MineLiveEventButton.h"
#include "stages/mine/ui/MineLiveEventPopup.h"
#include "stages/mine/ui/MineLiveEventUIPanel.h"
#include "tests/e2e/GameSession.h"

namespace {

using Platform::SettingsStore;
using Platform::Vector2;

constexpr int PlentyOfMoney = 2000000000;

UIManager* Ui() { return UIManager::Instance; }
GameplayPanel* Gameplay() { return Ui() != nullptr ? Ui()->gameplayPanel.Get() : nullptr; }
FinishSuccessPanel* FinishSuccess() { return Ui() != nullptr ? Ui()->finishSuccessPanel.Get() : nullptr; }
GameplayController* Controller() {
    return GameManager::Instance != nullptr ? GameManager::Instance->gameplayController.Get() : nullptr;
}
MineLiveEventManager* Mine() { return Platform::Scene::FindComponent<MineLiveEventManager>(true); }
MineLiveEventButton* MineButton() {
    return Gameplay() != nullptr ? Gameplay()->Object().GetComponentInChildren<MineLiveEventButton>(true) : nullptr;
}
MineLiveEventPopup* MinePopup() {
    return Gameplay() != nullptr ? Gameplay()->Object().GetComponentInChildren<MineLiveEventPopup>(true) : nullptr;
}
bool InGameplay() {
    return GameManager::Instance != nullptr && GameManager::Instance->CurrentGameState == GameState::Gameplay &&
           Gameplay() != nullptr && Gameplay()->IsShown();
}
bool OnNormalMap() { return InGameplay() && GameSession::CurrentMap() != nullptr; }
GameplayStage Stage() { return Controller() != nullptr ? Controller()->CurrentStage : GameplayStage::None; }

Vector2 ScreenPointOf(Platform::SceneObject& object) {
    Vector2 corners[4];
    if (!Platform::RectTransform::Of(object).GetScreenCorners(corners)) return {};
    return (corners[0] + corners[2]) * 0.5f;
}
Vector2 ScreenPointOfWorld(const Platform::Vector3& world) {
    Platform::Camera* camera = Platform::Camera::Main();
    if (camera == nullptr) return {};
    const Platform::Vector3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
}
bool Tap(Vector2 point) {
    Platform::ScriptedInput tap;
    tap.Tap(point).Wait(3);
    return GameSession::Play(tap);
}
bool Tap(Platform::SceneObject& object) { return Tap(ScreenPointOf(object)); }
bool Drag(Vector2 from, Vector2 to) {
    Platform::ScriptedInput drag;
    drag.Press(from).Wait(2).DragTo(to, 20).Wait(1).Release().Wait(3);
    return GameSession::Play(drag);
}
int Stored(std::string_view key, int fallback = -999) { return SettingsStore::GetInt(key, fallback); }

// NEXT MAP, then CONTINUE: on to the next map through the screens.
bool MoveOnToTheNextMap() {
    GameManager::Instance->PlayerWallet->SetExactCurrency(PlentyOfMoney);
    NextMapCurrencyButton* next = Gameplay()->nextMapCurrencyButton.Get();
    if (next == nullptr || next->button.Get() == nullptr) return false;
    if (!GameSession::RunUntil([&] { return next->button->IsInteractable(); }, 2.0)) return false;
    if (!Tap(next->button->Object())) return false;
    if (!GameSession::RunUntil([] { return FinishSuccess() != nullptr && FinishSuccess()->IsShown(); }, 5.0)) return false;
    Platform::ScriptedInput tap;
    tap.Wait(30).Tap(ScreenPointOf(FinishSuccess()->continueButton->Object())).Wait(2);
    if (!GameSession::Play(tap)) return false;
    return GameSession::RunUntil(OnNormalMap, 10.0);
}

class MineEventPlay : public testing::Test {
protected:
    void TearDown() override { _session.Stop(); }
    GameSession _session;
};

TEST_F(MineEventPlay, TheEventStartsOnMapThreePaysInTheMineAndEndsAfterARestartEightyHoursOn) {
    // The first-play tutorial is done (the mine's own first-play hints are not part of the game).
    // No bonus map between the maps (this run moves from map to map).
    ASSERT_TRUE(_session.Start("mine_event", {{"IsTutorialCompleted", 1}, {"MinePlayerCurrencyAmount", 1000}}, {},
                               R"({"BonusLevelStartAfterIndex": -1})"));
    ASSERT_TRUE(GameSession::RunUntil(OnNormalMap, 10.0)) << "the first map after the loading screen";
    ASSERT_NE(Mine(), nullptr);
    ASSERT_TRUE(Mine()->IsLiveEventEnabled()) << "switched on as shipped";
    EXPECT_EQ(MineLiveEventManager::MineLastStartAtLevelIndex(), -4);
    EXPECT_EQ(MineLiveEventManager::MineLastFinishAtLevelIndex(), -1);

    // Map 1: the button is locked and names map 3.
    MineLiveEventButton* button = MineButton();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(GameSession::RunUntil([&] { return button->CurrentState() == MineLiveEventButton::State::Locked; }, 2.0));
    EXPECT_EQ(button->lockedTitleText->GetText(), "Reach\nMap 3");
    ASSERT_TRUE(Tap(button->button->Object()));
    EXPECT_FALSE(MinePopup()->IsShown()) << "locked: no popup";

    // On to map index 2 through the next-map button: the event starts with the world time.
    ASSERT_TRUE(MoveOnToTheNextMap());
    EXPECT_EQ(Stored(PlayerPrefKeys::IsMineEventOnGoing, 0), 0) << "map index 1 is not the event's map";
    ASSERT_TRUE(MoveOnToTheNextMap());
    ASSERT_EQ(GameManager::LinearLevelIndex(), 2);
    ASSERT_TRUE(GameSession::RunUntil([] { return LiveEventManagerBase::IsLiveEventOnGoing(); }, 6.0));
    EXPECT_EQ(Stored(PlayerPrefKeys::IsMineEventOnGoing), 1);
    const std::string startText = SettingsStore::GetString(PlayerPrefKeys::MineEventStartTime);
    const std::optional<int64_t> start = TickTime::ParseText(startText);
    ASSERT_TRUE(start.has_value()) << startText;
    EXPECT_GE(*start, _session.WorldTimeTicks());
    EXPECT_LT(*start, _session.WorldTimeTicks() + TickTime::TicksPerHour) << "the world time plus the minutes played";
    EXPECT_EQ(MineLiveEventManager::MineLastStartAtLevelIndex(), 2);
    ASSERT_TRUE(GameSession::RunUntil([&] { return button->CurrentState() == MineLiveEventButton::State::OnGoing; }, 2.0));
    ASSERT_TRUE(GameSession::RunUntil([&] { return !button->durationTitleText->GetText().empty(); }, 2.0));
    const std::string countdown = button->durationTitleText->GetText();
    EXPECT_TRUE(countdown == "3d 0h" || countdown == "2d 23h") << countdown;

    // The popup with its tasks, and Enter: the fade, then the mine stage.
    ASSERT_TRUE(Tap(button->button->Object()));
    MineLiveEventPopup* popup = MinePopup();
    ASSERT_TRUE(popup->IsShown());
    EXPECT_FALSE(popup->PopupItems().empty());
    ASSERT_TRUE(Tap(popup->enterButton->Object()));
    ASSERT_TRUE(GameSession::RunUntil([] { return Stage() == GameplayStage::MineEvent; }, 5.0));
    ASSERT_TRUE(GameSession::RunUntil([&] { return !popup->IsShown(); }, 3.0));
    GameSession::RunUntil([] { return false; }, 2.5); // the fade out and the camera's move
    ASSERT_TRUE(Mine()->IsActive());

    // A socket bought with mine money (the mine's second socket by the purchase codes).
    MineSlotManager* sockets = Mine()->slotManager.Get();
    ASSERT_NE(sockets, nullptr);
    SlotControllerBase* buyable = nullptr;
    for (SlotControllerBase* socket : sockets->slotControllers)
        if (socket != nullptr && socket->GetSlotState() == SlotState::Buyable && !socket->IsBuyableWithRewarded &&
            !socket->IsBuyableWithGold) {
            buyable = socket;
            break;
        }
    ASSERT_NE(buyable, nullptr);
    const int price = buyable->BuyPrice;
    ASSERT_LE(price, 1000);
    ASSERT_TRUE(Tap(ScreenPointOfWorld(buyable->GetTransform().Position())));
    ASSERT_TRUE(GameSession::RunUntil([&] { return buyable->GetSlotState() == SlotState::Acquired; }, 1.0))
        << "the tap on the socket buys it";
    // Paid at once (gems falling meanwhile may have paid a little back).
    EXPECT_LT(Stored(PlayerPrefKeys::MinePlayerCurrencyAmount), 1000 - price + 20);
    EXPECT_NE(SettingsStore::GetString(PlayerPrefKeys::MineAcquiredSlotSaveData), "");

    // A board piece dragged onto the bought socket.
    MineLiveEventUIPanel* screen = Gameplay()->Object().GetComponentInChildren<MineLiveEventUIPanel>(true);
    ASSERT_NE(screen, nullptr);
    MineBoardSlotManager* board = screen->boardPanel ? screen->boardPanel->boardSlotManager.Get() : nullptr;
    ASSERT_NE(board, nullptr);
    DraggableNumber* piece = nullptr;
    for (const auto& cell : board->boardSlotControllers)
        if (cell && cell->ActiveDraggableObject) piece = cell->ActiveDraggableObject.Get();
    ASSERT_NE(piece, nullptr) << "the first mine board's pieces";
    Vector2 from;
    Platform::RectTransform::Of(piece->Object()).GetScreenPoint(from);
    ASSERT_TRUE(Drag(from, ScreenPointOfWorld(buyable->GetTransform().Position())));
    ASSERT_TRUE(GameSession::RunUntil([&] { return buyable->ActiveBumperController.Get() != nullptr; }, 1.0))
        << "the piece became the socket's bumper";

    // Gems drop, hit bumpers and pay mine money at the grinder.
    const int before = Stored(PlayerPrefKeys::MinePlayerCurrencyAmount);
    ASSERT_TRUE(GameSession::RunUntil(
        [&] { return Stored(PlayerPrefKeys::MinePlayerCurrencyAmount) > before && Stored("TotalEarnedSoftCurrencyAmount", 0) > 0; },
        90.0))
        << "no gem paid in 90 s";
    // The grouped report after its interval.
    GameSession::RunUntil([] { return false; }, 62.0);
    const std::vector<std::string> lines = _session.AnalyticsLines();
    EXPECT_TRUE(GameSession::HasLine(lines, {"\"transaction\"", "\"money\"", "\"source\":\"MineGrinder\""}));
    EXPECT_TRUE(GameSession::HasLine(lines, {"\"transaction\"", "\"money\"", "\"source\":\"MineSlotPurchase\"",
                                             ("\"amount\":" + std::to_string(-price)).c_str()}));
    for (const char* tap : {"MineLiveEventButton", "MineLiveEventPopupEnterButton", "MineSlotUnlock"})
        EXPECT_TRUE(GameSession::HasLine(lines, {"button_tapped", tap})) << tap;

    // Exit through the popup: back on the map.
    ASSERT_TRUE(Tap(button->button->Object()));
    ASSERT_TRUE(popup->IsShown());
    ASSERT_TRUE(Tap(popup->exitButton->Object()));
    ASSERT_TRUE(GameSession::RunUntil([] { return Stage() == GameplayStage::Numbo; }, 5.0));
    EXPECT_FALSE(Mine()->IsActive());

    // A restart 80 hours on: the first check ends the event and resets the mine.
    ASSERT_TRUE(_session.Restart(80.0));
    ASSERT_TRUE(GameSession::RunUntil(OnNormalMap, 10.0));
    ASSERT_TRUE(GameSession::RunUntil([] { return !LiveEventManagerBase::IsLiveEventOnGoing(); }, 10.0));
    EXPECT_EQ(SettingsStore::GetString(PlayerPrefKeys::MineEventStartTime), "0");
    EXPECT_EQ(Stored(PlayerPrefKeys::IsMineEventOnGoing), 0);
    EXPECT_EQ(Stored(PlayerPrefKeys::MinePlayerCurrencyAmount), 0);
    EXPECT_EQ(Stored("TotalEarnedSoftCurrencyAmount", 0), 0);
    EXPECT_EQ(Stored("MineEventRateOfFireUpgrade", 1), 1);
    EXPECT_EQ(SettingsStore::GetString(PlayerPrefKeys::MineSlotSaveData), "");
    EXPECT_EQ(SettingsStore::GetString(PlayerPrefKeys::MineAcquiredSlotSaveData), "");
    EXPECT_EQ(Stored("UnlockAdditionBumperAchievementKey", 0), 0);
    EXPECT_EQ(MineLiveEventManager::MineLastFinishAtLevelIndex(), 2);
    EXPECT_EQ(MineLiveEventManager::NextEventLevelIndex(), -1) << "no loop as shipped: played once";
    ASSERT_TRUE(GameSession::RunUntil([] { return MineButton() != nullptr; }, 1.0));
    EXPECT_EQ(MineButton()->CurrentState(), MineLiveEventButton::State::Hidden);
}

} // namespace
