// Map 2 from a fresh store, headless, through the real screens and the pointer: the balls from
// the spouts break the brick that covers a socket, the stored "BrickData" follows every hit, the
// socket shows its price when the brick bursts, and a tap on it buys it once the grinders have
// paid enough.
#include <gtest/gtest.h>

#include "GameSession.h"

#include <iostream>
#include <string>
#include <vector>

#include "core/constants/PlayerPrefKeys.h"
#include "core/game/GameManager.h"
#include "core/game/GameState.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "core/maps/Level.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/UIManager.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"
#include "playfield/field/BrickManager.h"
#include "playfield/sockets/SlotController.h"
#include "playfield/sockets/SlotManager.h"

namespace {

PlayerWallet* Money() { return GameManager::Instance != nullptr ? GameManager::Instance->PlayerWallet.get() : nullptr; }

bool OnMapTwo() {
    UIManager* ui = UIManager::Instance;
    return GameManager::Instance != nullptr && GameManager::Instance->CurrentGameState == GameState::Gameplay &&
           ui != nullptr && ui->gameplayPanel.Get() != nullptr && ui->gameplayPanel->IsShown() &&
           GameSession::CurrentMap() != nullptr && GameSession::CurrentMap()->LevelUniqueID == 2;
}

// Every brick's health (0 for gone ones) as the stored text must read after a change.
std::vector<int> Healths(const BrickManager& bricks) {
    std::vector<int> values;
    for (const auto& ref : bricks.bricks) values.push_back(ref.Get() != nullptr ? ref->Health : 0);
    return values;
}

class BrickSocketPlay : public testing::Test {
protected:
    void TearDown() override { _session.Stop(); }
    GameSession _session;
};

TEST_F(BrickSocketPlay, BallsBreakTheBrickOverASocketWhichATapThenBuys) {
    ASSERT_TRUE(_session.Start("brick_socket", {{"LinearLevelIndex", 1}, {"IsTutorialCompleted", 1}}));
    ASSERT_TRUE(GameSession::RunUntil(OnMapTwo, 10.0)) << "map 2 after the loading screen";
    Level& map = *GameSession::CurrentMap();
    auto* bricks = map.Object().GetComponent<BrickManager>();
    ASSERT_NE(bricks, nullptr);
    ASSERT_TRUE(bricks->IsInitialized);
    Brick* cover = nullptr;
    for (const auto& ref : bricks->bricks)
        if (ref.Get() != nullptr && ref->HiddenSlot() != nullptr) cover = ref.Get();
    ASSERT_NE(cover, nullptr) << "map 2 has a brick over a socket";
    auto* socket = dynamic_cast<SlotController*>(cover->HiddenSlot());
    ASSERT_NE(socket, nullptr);
    const Platform::Ref<Brick> coverRef(cover);
    const int coverHealth = cover->defaultHealth;
    EXPECT_EQ(socket->GetSlotState(), SlotState::Hidden);
    EXPECT_FALSE(socket->IsBuyableWithRewarded) << "the covered socket is one bought with money";
    EXPECT_EQ(BrickManager::BrickDataString(), BrickManager::MapBoundText(2, Healths(*bricks)))
        << "the defaults are stored at once";
    EXPECT_EQ(cover->healthText->GetText(), std::to_string(cover->defaultHealth));

    // After every hit and burst of any brick, the stored text is every brick's health.
    int changes = 0, mismatches = 0, coverHits = 0;
    auto check = [&] {
        ++changes;
        if (BrickManager::BrickDataString() != BrickManager::MapBoundText(2, Healths(*bricks))) {
            ++mismatches;
            std::cout << "stored \"" << BrickManager::BrickDataString() << "\" after a change\n";
        }
    };
    for (const auto& ref : bricks->bricks) {
        if (ref.Get() == nullptr) continue;
        ref->OnTookDamage.Subscribe(this, [&](int, Platform::Vector3) { check(); });
        ref->OnDemolish.Subscribe(this, [&](Brick*) { check(); });
    }
    cover->OnTookDamage.Subscribe(this, [&](int, Platform::Vector3) { ++coverHits; });

    const bool burst = GameSession::RunUntil([&] { return socket->GetSlotState() != SlotState::Hidden; }, 240.0);
    std::cout << "cover hits " << coverHits << " in " << Platform::Time::GameTime() << " s, brick changes " << changes
              << ", stored \"" << BrickManager::BrickDataString() << "\"\n";
    ASSERT_TRUE(burst) << "the spouts' balls never broke the brick over the socket";
    EXPECT_EQ(coverHits, coverHealth - 1) << "one point a hit, the last one bursts it";
    EXPECT_GE(changes, coverHits + 1);
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(socket->GetSlotState(), SlotState::Buyable);
    GameSession::RunUntil([] { return false; }, 0.1); // the burst brick leaves at the end of its frame
    EXPECT_EQ(coverRef.Get(), nullptr) << "the brick is gone";

    // Its price is shown, from the socket table like any socket for sale.
    PlayerWallet* money = Money();
    ASSERT_NE(money, nullptr);
    ASSERT_GT(socket->BuyPrice, 0);
    EXPECT_TRUE(socket->buyGeneralContainer->ActiveSelf());
    EXPECT_TRUE(socket->currencyBuyContainer->ActiveSelf());
    EXPECT_EQ(socket->currencyPriceText->GetText(),
              money->CreateTextWithIcon(socket->BuyPrice, PlayerWallet::IconPlacement::After));

    // A tap on the socket once the grinders have paid its price buys it (a ball passing in front
    // of the finger may take a tap: tapped again then).
    const int price = socket->BuyPrice;
    ASSERT_TRUE(GameSession::RunUntil([&] { return money->CurrencyAmount() >= price; }, 240.0))
        << "the grinders never paid " << price << " (" << money->CurrencyAmount() << ")";
    std::cout << "price " << price << " paid by " << Platform::Time::GameTime() << " s\n";
    Platform::Camera* camera = Platform::Camera::Main();
    ASSERT_NE(camera, nullptr);
    // What the taps spend (the grinders keep paying meanwhile, so the balance alone does not tell).
    std::vector<int> spent;
    money->OnCurrencyChanged.Subscribe(&spent, [&spent](int, int change, const std::string&, auto, auto) {
        if (change < 0) spent.push_back(-change);
    });
    for (int attempt = 0; attempt < 5 && socket->GetSlotState() != SlotState::Acquired; ++attempt) {
        const Platform::Vector3 at = camera->WorldToScreenPoint(socket->GetTransform().Position());
        Platform::ScriptedInput tap;
        tap.Tap({at.x, at.y}).Wait(2);
        ASSERT_TRUE(GameSession::Play(tap));
    }
    money->OnCurrencyChanged.Unsubscribe(&spent);
    EXPECT_EQ(socket->GetSlotState(), SlotState::Acquired);
    EXPECT_EQ(spent, std::vector<int>{price}) << "the socket's price, paid once";
    SlotManager* sockets = GameSession::Services() != nullptr ? GameSession::Services()->CurrentSlotManager() : nullptr;
    ASSERT_NE(sockets, nullptr);
    const std::string owned = sockets->DataManager->AcquiredSlotsSaveData();
    EXPECT_NE(("_" + owned.substr(owned.find('#') + 1) + "_").find("_" + std::to_string(socket->SlotIndex) + "_"),
              std::string::npos)
        << owned;

    for (const auto& ref : bricks->bricks)
        if (ref.Get() != nullptr) {
            ref->OnTookDamage.Unsubscribe(this);
            ref->OnDemolish.Unsubscribe(this);
        }
}

} // namespace
