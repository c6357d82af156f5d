// A first-time player, headless, with the pointer only: the loading screen is waited out, the
// two starting pieces are merged on the board and the result is dragged onto a socket as the
// first-play tutorial shows, a piece is bought with the add-number button, and the money
// counter rises.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include "core/game/GameManager.h"
#include "core/game/GameState.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "core/ui/hud/CurrencyHudWidget.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/LoadingPanel.h"
#include "core/ui/panels/UIManager.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Vector2.h"
#include "platform/scene/FrameLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "playfield/board/BoardSlotControllerBase.h"
#include "playfield/board/BoardSlotManager.h"
#include "playfield/board/DraggableNumber.h"
#include "playfield/boardpanel/AddNumberButton.h"
#include "playfield/boardpanel/BoardPanel.h"
#include "playfield/bumpers/BumperController.h"
#include "playfield/sockets/SlotControllerBase.h"
#include "playfield/sockets/SlotManager.h"
#include "tests/e2e/GameSession.h"

namespace {

using Platform::Vector2;

UIManager* Ui() { return UIManager::Instance; }
GameplayPanel* Gameplay() { return Ui() != nullptr ? Ui()->gameplayPanel.Get() : nullptr; }
BoardPanel* Board() { return Gameplay() != nullptr ? Gameplay()->boardPanel.Get() : nullptr; }
BoardSlotManager* Cells() { return Board() != nullptr ? Board()->boardSlotManager.Get() : nullptr; }
int Money() {
    GameManager* manager = GameManager::Instance;
    return manager != nullptr && manager->PlayerWallet != nullptr ? manager->PlayerWallet->CurrencyAmount() : -1;
}
int MoneyCounter() {
    CurrencyHudWidget* counter = Ui() != nullptr ? Ui()->currencyHudWidget.Get() : nullptr;
    return counter != nullptr ? counter->CurrencyAmount() : -1;
}
DraggableNumber* PieceAt(int cell) {
    BoardSlotControllerBase* slot = Cells()->GetBoardSlotControllerAtIndex(cell);
    return slot != nullptr ? slot->ActiveDraggableObject.Get() : nullptr;
}
Vector2 ScreenPointOf(Platform::SceneObject& object) {
    Vector2 point;
    Platform::RectTransform::Of(object).GetScreenPoint(point);
    return point;
}
// The socket that holds a bumper (after the tutorial: the one it placed).
SlotControllerBase* SocketWithBumper() {
    SceneGameplayServices* services = GameSession::Services();
    SlotManager* sockets = services != nullptr ? services->CurrentSlotManager() : nullptr;
    if (sockets == nullptr) return nullptr;
    for (SlotControllerBase* slot : sockets->slotControllers)
        if (slot != nullptr && slot->ActiveBumperController.Get() != nullptr) return slot;
    return nullptr;
}

class FirstTimePlayer : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(_session.Start("first_time_player")); }
    void TearDown() override { _session.Stop(); }

    static bool RunUntil(const std::function<bool()>& condition, double seconds) {
        return GameSession::RunUntil(condition, seconds);
    }
    static bool Play(Platform::ScriptedInput& script) { return GameSession::Play(script); }

    GameSession _session;
};

TEST_F(FirstTimePlayer, MergesAndPlacesThroughTheTutorialThenBuysAndEarns) {
    // The loading screen first, alone; then the gameplay screen with the starting board.
    bool loadingShownAlone = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (Ui() != nullptr && Ui()->loadingPanel.Get() != nullptr && Ui()->loadingPanel->IsShown())
                loadingShownAlone = Gameplay() == nullptr || !Gameplay()->IsShown();
            return Gameplay() != nullptr && Gameplay()->IsShown() && Cells() != nullptr &&
                   Cells()->GetActiveBoardSlotCount() == 2;
        },
        10.0))
        << "the gameplay screen with the two starting pieces";
    EXPECT_TRUE(loadingShownAlone);
    EXPECT_EQ(GameManager::Instance->CurrentGameState, GameState::Gameplay);
    EXPECT_NE(GameManager::Instance->GoldWallet, nullptr) << "gold-priced upgrades have a wallet to pay from";
    EXPECT_EQ(SocketWithBumper(), nullptr) << "a new player has nothing on the sockets";

    // The two starting pieces (addition, level 0) merge into one of level 1, then the result
    // goes onto the socket the hand points at, as the tutorial shows.
    ASSERT_NE(PieceAt(0), nullptr);
    ASSERT_NE(PieceAt(1), nullptr);
    ASSERT_EQ(PieceAt(0)->Level, 0);
    ASSERT_EQ(PieceAt(1)->Level, 0);
    ASSERT_TRUE(GameSession::PlayFirstPlayTutorial());
    EXPECT_EQ(Cells()->GetActiveBoardSlotCount(), 0) << "the merged piece went to a socket";
    SlotControllerBase* socket = SocketWithBumper();
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(socket->ActiveBumperController->Operation, MathOperationType::Addition);
    EXPECT_EQ(socket->ActiveBumperController->Level, 1) << "two pieces of level 0, merged";
    EXPECT_TRUE(GameManager::IsTutorialCompleted());

    // The bumper's balls pay for the first piece.
    AddNumberButton* buy = Board()->addNumberButton.Get();
    ASSERT_NE(buy, nullptr);
    const int price = buy->Price;
    ASSERT_GT(price, 0);
    ASSERT_TRUE(RunUntil([&] { return Money() >= price; }, 90.0)) << "money for the first piece";
    Platform::ScriptedInput tapBuy;
    tapBuy.Tap(ScreenPointOf(buy->addNumberButton->Object())).Wait(2);
    ASSERT_TRUE(Play(tapBuy));
    ASSERT_EQ(Cells()->GetActiveBoardSlotCount(), 1) << "the bought piece is on the board";
    EXPECT_EQ(buy->AddNumberLevel(), 1) << "one piece sold on this map";
    EXPECT_GT(buy->Price, price) << "the next piece costs more";

    // Balls passing the bumper keep the money counter rising.
    const int counterAfterPurchase = MoneyCounter();
    EXPECT_TRUE(RunUntil([&] { return MoneyCounter() > counterAfterPurchase; }, 60.0)) << "the money counter rises";
    EXPECT_EQ(MoneyCounter(), Money()) << "the counter shows the wallet";
    std::cout << "money " << counterAfterPurchase << " -> " << MoneyCounter() << "\n";
}

} // namespace
