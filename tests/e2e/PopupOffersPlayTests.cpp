// The popup offers in a headless game through the real screens and the pointer: a returning
// player's store (tutorial done) ends the previous play one hour before the local world-time
// server's answer, with an average income of 2 a second, and the remote values give the hour
// example's offline-income configuration. The offer's amount is logged ("UNCLAMPED REWARD <=> "
// 3600, "FINAL REWARD <=> " 1000) and the offline offer asks to be shown; its claimed close (as
// the panel reports it) pays 2000 with "OfflineIncomeData". The board holds two Addition pieces
// of level 4; a drag merges them and the new-number offer asks with level 3, whose claim puts a
// level-3 piece on the board. A money offer of 300 declined pays 300 with "MoneyOffer". The
// stored "_IsPopupMissed" flags follow the closes, the start count won from offers is added to
// every new ball, and after quit "PopupGlobalLifeTime" holds the game time the clock ran once
// the quiet period was over; the next start reads it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/game/GameManager.h"
#include "core/game/GameState.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/GameplayStage.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "core/session/RealtimeHelper.h"
#include "core/session/TickTime.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/UIManager.h"
#include "core/wallet/PlayerWallet.h"
#include "offers/pins/MoneyOffersPinManager.h"
#include "offers/popups/MoneyPopupOffer.h"
#include "offers/popups/NewNumberPopupOffer.h"
#include "offers/popups/OfflineIncomePopupOffer.h"
#include "offers/popups/PopupOffersController.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/scene/FrameLoop.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Application.h"
#include "platform/ui/RectTransform.h"
#include "playfield/board/BoardSlotControllerBase.h"
#include "playfield/board/BoardSlotManager.h"
#include "playfield/board/DraggableNumber.h"
#include "playfield/boardpanel/BoardPanel.h"
#include "tests/e2e/GameSession.h"

namespace {

using Platform::SettingsStore;

GameplayController* Controller() {
    return GameManager::Instance != nullptr ? GameManager::Instance->gameplayController.Get() : nullptr;
}
PopupOffersController* Offers() {
    SceneGameplayServices* services = GameSession::Services();
    return services != nullptr ? services->popupOffersController : nullptr;
}
BoardSlotManager* Board() {
    GameplayPanel* panel = UIManager::Instance != nullptr ? UIManager::Instance->gameplayPanel.Get() : nullptr;
    BoardPanel* board = panel != nullptr ? panel->boardPanel.Get() : nullptr;
    return board != nullptr ? board->boardSlotManager.Get() : nullptr;
}
// The board's pieces as (operation, level), sorted.
std::vector<std::pair<MathOperationType, int>> Pieces() {
    std::vector<std::pair<MathOperationType, int>> pieces;
    if (BoardSlotManager* board = Board())
        for (const auto& cell : board->boardSlotControllers)
            if (cell && cell->IsFull())
                pieces.emplace_back(cell->ActiveDraggableObject->Operation, cell->ActiveDraggableObject->Level);
    std::sort(pieces.begin(), pieces.end());
    return pieces;
}
Platform::Vector2 PieceScreenPoint(const BoardSlotControllerBase& cell) {
    Platform::Vector2 point;
    Platform::RectTransform::Of(cell.ActiveDraggableObject->Object()).GetScreenPoint(point);
    return point;
}
// The popup on screen is reported shown and then closed, as its panel would.
void ShowAndClose(PopupOfferBase& offer, bool claimed) {
    offer.OfferShown();
    GameSession::RunUntil([] { return false; }, 0.1);
    offer.OfferClosed(claimed);
}

struct Request {
    PopupOfferBase* Offer;
    int NewNumberLevel; // the new-number offer's level when it asked (-1 for other offers)
    MathOperationType NewNumberOperation;
};
struct Credit {
    int32_t Added;
    std::string Source;
};

class PopupOffersPlay : public testing::Test {
protected:
    void TearDown() override { _session.Stop(); }
    GameSession _session;
};

TEST_F(PopupOffersPlay, OfflineIncomeAndNewNumberOffersAskTheClosesPayAndTheClockIsStoredAtQuit) {
    Platform::LogCapture log;
    const int64_t previousEnd = TickTime::Subtract(_session.WorldTimeTicks(), TickTime::TicksPerHour);
    ASSERT_TRUE(_session.Start(
        "popup_offers_play", {{"IsTutorialCompleted", 1}, {"PermanentStartCountOfferData", 5}},
        {{std::string(RealtimeHelper::OngoingSessionEndKey), TickTime::ToText(previousEnd)},
         {"OfflineIncomeAverageKey", "2"},
         {"LastSavedMathOperatorOnBoardData", "110#+4_+4"}},
        // The hour example: 50 % of the average, a cap of 1000 (the upgrade's second value is 1
        // at level 1), vault and hour cap off; the income figure waits, so the average stays 2.
        R"({"OfflineIncomePercentageOfReward": 50, "OfflineIncomeMaxEarnableAmount": 1000,
            "EnableVaultPanel": false, "OfflineIncomeMaxEarnableHoursCapEnabled": false,
            "OfflineIncomeSecondsIntervalToRecalculate": 600})"));
    ASSERT_TRUE(GameSession::RunUntil([] { return Offers() != nullptr && Offers()->IsInitialized(); }, 15.0))
        << "the gameplay controller creates the popup offers";
    PopupOffersController* offers = Offers();
    std::vector<Request> requests;
    offers->OnPopupShowRequested.Subscribe([&requests](PopupOfferBase* offer) {
        auto* number = dynamic_cast<NewNumberPopupOffer*>(offer);
        requests.push_back({offer, number != nullptr ? number->OfferedLevel : -1,
                            number != nullptr ? number->OfferedOperation : MathOperationType::None});
    });
    std::vector<Credit> credits;
    GameManager::Instance->PlayerWallet->OnCurrencyChanged.Subscribe(
        [&credits](int32_t, int32_t added, const std::string& source, auto, auto) {
            if (source != "Grinder") credits.push_back({added, source});
        });
    auto asked = [&requests](const PopupOfferBase* offer) {
        return std::any_of(requests.begin(), requests.end(), [offer](const Request& r) { return r.Offer == offer; });
    };

    // Back after an hour: the offline-income offer asks as soon as the away time is known.
    auto* offline = offers->GetPopupOffer<OfflineIncomePopupOffer>();
    ASSERT_NE(offline, nullptr);
    ASSERT_TRUE(GameSession::RunUntil([&] { return asked(offline); }, 20.0)) << "the offline-income offer";
    EXPECT_EQ(RealtimeHelper::Instance->AwayTime(), TickTime::TicksPerHour);
    EXPECT_TRUE(log.Contains("UNCLAMPED REWARD <=> 3600", Platform::LogLevel::Info));
    EXPECT_TRUE(log.Contains("FINAL REWARD <=> 1000", Platform::LogLevel::Info));
    EXPECT_EQ(offline->OfferedOfflineIncome, 1000);
    EXPECT_FLOAT_EQ(offline->TimePassedBetweenSessionsInHours, 1.f);
    EXPECT_EQ(offers->CurrentShowingPopupOffer(), offline) << "handed to the panel";

    // The start with the two level-4 pieces may have raised the new-number offer (level 2)
    // behind it; every popup handed over is closed the way its panel would close it.
    ShowAndClose(*offline, true);
    ASSERT_FALSE(credits.empty());
    EXPECT_EQ(credits.back().Added, 2000);
    EXPECT_EQ(credits.back().Source, "OfflineIncomeData");
    EXPECT_EQ(SettingsStore::GetInt("OfflineIncomeData_IsPopupMissed", -1), 0);
    for (int i = 0; i < 5 && offers->CurrentShowingPopupOffer() != nullptr; ++i)
        ShowAndClose(*offers->CurrentShowingPopupOffer(), false);
    ASSERT_EQ(offers->CurrentShowingPopupOffer(), nullptr);
    EXPECT_EQ(offers->QueuedOfferCount(), 0);

    // The start count won from offers is added to every new ball.
    SceneGameplayServices* services = GameSession::Services();
    EXPECT_EQ(services->PermanentStartCount(), 5);
    EXPECT_EQ(Controller()->CalculateStartNumber(), services->NumberLevelValue() + 5);

    // Merge the two level-4 pieces with the pointer: a level-5 piece, and the new-number offer
    // asks with level 3.
    ASSERT_EQ(Pieces(), (std::vector<std::pair<MathOperationType, int>>{{MathOperationType::Addition, 4},
                                                                          {MathOperationType::Addition, 4}}));
    std::vector<BoardSlotControllerBase*> full;
    for (const auto& cell : Board()->boardSlotControllers)
        if (cell && cell->IsFull()) full.push_back(cell.Get());
    ASSERT_EQ(full.size(), 2u);
    const size_t before = requests.size();
    Platform::ScriptedInput drag;
    drag.Press(PieceScreenPoint(*full[0])).Wait(2).DragTo(PieceScreenPoint(*full[1]), 12).Wait(1).Release().Wait(2);
    ASSERT_TRUE(GameSession::Play(drag));
    EXPECT_EQ(Pieces(), (std::vector<std::pair<MathOperationType, int>>{{MathOperationType::Addition, 5}}));
    auto* newNumber = offers->GetPopupOffer<NewNumberPopupOffer>();
    ASSERT_NE(newNumber, nullptr);
    ASSERT_TRUE(GameSession::RunUntil([&] { return requests.size() > before; }, 2.0)) << "the new-number offer";
    EXPECT_EQ(requests[before].Offer, newNumber);
    EXPECT_EQ(requests[before].NewNumberLevel, 3);
    EXPECT_EQ(requests[before].NewNumberOperation, MathOperationType::Addition);
    ShowAndClose(*newNumber, true);
    EXPECT_EQ(Pieces(), (std::vector<std::pair<MathOperationType, int>>{{MathOperationType::Addition, 3},
                                                                          {MathOperationType::Addition, 5}}))
        << "the claim puts its piece on the board";
    EXPECT_EQ(SettingsStore::GetInt("NewNumber_IsPopupMissed", -1), 0);

    // A tapped money pin of 300, declined: 300 with "MoneyOffer", stored as missed. The shipped
    // game has no pins yet (their manager is not in the scene): the tap goes to the offer's handler.
    auto* money = offers->GetPopupOffer<MoneyPopupOffer>();
    ASSERT_NE(money, nullptr);
    GameSession::RunUntil([] { return false; }, 0.5); // the tap comes in a later frame
    if (MoneyOffersPinManager* pins = services->moneyOffersPinManager) pins->OnRequestMoneyOfferPopup.Raise(300);
    else money->MoneyOffersPinManager_RequestMoneyOfferPopup(300);
    ASSERT_TRUE(asked(money));
    EXPECT_EQ(offers->CurrentShowingPopupOffer(), money);
    ShowAndClose(*money, false);
    EXPECT_EQ(credits.back().Added, 300);
    EXPECT_EQ(credits.back().Source, "MoneyOffer");
    EXPECT_EQ(SettingsStore::GetInt("MoneyOffer_IsPopupMissed", -1), 1);

    // The last event popup's close restarted the quiet period; from its end the clock counts
    // game time. Count the frames in which it runs (60 frames a second, time scale 1).
    EXPECT_FALSE(offers->IsLifeTimeActive);
    EXPECT_DOUBLE_EQ(offers->PopupGlobalLifeTime(), 0.0) << "a first start: nothing counted yet";
    double running = 0.0;
    int quietFrames = 0;
    for (int frame = 0; frame < 75 * 60; ++frame) {
        if (offers->IsLifeTimeActive) running += 1.0 / 60.0;
        else ++quietFrames;
        Platform::FrameLoop::RunFrame(1.0 / 60.0);
    }
    EXPECT_NEAR(quietFrames / 60.0, 60.0, 0.1) << "the start quiet period, counted anew after the close";
    EXPECT_NEAR(offers->PopupGlobalLifeTime(), running, 1e-6);
    EXPECT_GT(running, 14.0);

    // Quit: the clock is stored, and the next start reads it back.
    Platform::Application::NotifyQuit();
    const float stored = SettingsStore::GetFloat("PopupGlobalLifeTime", -1.f);
    EXPECT_NEAR(stored, running, 1e-3);
    ASSERT_TRUE(_session.Restart(0.0));
    ASSERT_TRUE(GameSession::RunUntil([] { return Offers() != nullptr && Offers()->IsInitialized(); }, 15.0));
    EXPECT_DOUBLE_EQ(Offers()->PopupGlobalLifeTime(), static_cast<double>(stored));
    EXPECT_FALSE(Offers()->IsLifeTimeActive) << "the start quiet period first";
}

} // namespace
