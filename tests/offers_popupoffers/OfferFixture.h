#pragma once
// The concrete popup offers' tests start from the game manager with the real gameplay
// controller on map 1 (Numbo stage, state Gameplay), the marketing facade on its test
// platforms with a rewarded advertisement ready and a scripted store for purchases, and
// neighbouring services whose offer neighbours (boosts, wheel stage, mine event, money pins,
// merge board, gold wallet) each test sets before the popup offers controller creates its
// offers. A stand-in panel shows every offer handed over at once; money paid by the offers is
// recorded with its source.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/gameplay/GameplayController.h"
#include "core/maps/LevelManager.h"
#include "marketing/InAppPurchase/InAppPurchasePlatformBase.h"
#include "offers/popups/PopupOffersController.h"
#include "playfield/board/BoardServices.h"
#include "tests/support/GameManagerFixture.h"
#include "tests/support/NeutralGameplayServices.h"

class BoardSlotManagerBase;
class BoardSlotManager;
class GameManager;
class PlayerWallet;

namespace OfferTesting {

// A store that is ready at once, sells every product it is asked about and records requests;
// the test answers them with Answer.
class RecordingStore : public KaltroGames::Marketing::InAppPurchase::InAppPurchasePlatformBase {
public:
    std::vector<std::string> Requests;
    void Answer(const std::string& productID, bool success) { PurchaseResult(productID, success); }

protected:
    void OnInitialize() override { InitializeCompleted(true, ""); }
    void OnInitializeProductData(KaltroGames::Marketing::InAppPurchase::IAPProduct& product) override;
    void OnPurchaseProduct(KaltroGames::Marketing::InAppPurchase::IAPProduct& product, const std::string&) override {
        Requests.push_back(product.ProductID());
    }
};

class QuietBoardServices : public BoardServices {
public:
    bool IsTutorialCompleted() override { return true; }
    bool IsBonusLevel() override { return false; }
    bool IsPointerOverUIObject() override { return false; }
    void SendEvent(std::string_view) override {}
    void PlaySound(std::string_view) override {}
    void DoHaptic(Platform::HapticPreset) override {}
};

class OfferServices : public NeutralGameplayServices {
public:
    BoostManager* BoostsManager = nullptr;
    Kaltro::Tallix::WheelSystem::WheelSystemManager* Wheel = nullptr;
    LiveEventManagerBase* Mine = nullptr;
    MoneyOffersPinManager* Pins = nullptr;
    BoardSlotManagerBase* Board = nullptr;
    PlayerWallet* Gold = nullptr;
    std::vector<std::pair<int, std::string>> Money;

    BoostManager* Boosts() const override { return BoostsManager; }
    Kaltro::Tallix::WheelSystem::WheelSystemManager* WheelSystem() const override { return Wheel; }
    LiveEventManagerBase* MineEvent() const override { return Mine; }
    MoneyOffersPinManager* MoneyPins() const override { return Pins; }
    BoardSlotManagerBase* MainBoardSlotManager() override { return Board; }
    PlayerWallet* GoldCurrencyWallet() override { return Gold; }
    void AddMoney(int amount, std::string_view source, std::optional<Platform::Vector3>,
                  std::optional<Platform::Vector2>) override {
        Money.emplace_back(amount, std::string(source));
    }
};

class OfferTest : public GameManagerFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    static void Frame();
    static void Frames(int count);
    static void RunSeconds(double seconds);
    // The popup offers controller with the game's own offers over the services set so far.
    void StartOffers();
    // A merge board of rows x columns cells, initialised, as the services' main board.
    BoardSlotManager* MakeBoard(int rows, int columns);
    // The offers handed to the panel so far, by key.
    std::vector<std::string> HandedKeys() const;
    static void SetRewardedReady(bool ready);
    // The working configuration the game reads (published from config at the first frame).
    static GameConfigs& Live() { return *GameConfigs::Instance; }

    template <typename T> T& Offer() {
        T* offer = offers->GetPopupOffer<T>();
        EXPECT_NE(offer, nullptr);
        return *offer;
    }

    OfferServices services;
    QuietBoardServices boardServices;
    GameManager* manager = nullptr;
    GameplayController* controller = nullptr;
    LevelManager* levels = nullptr;
    PopupOffersController* offers = nullptr;
    RecordingStore* store = nullptr;
    std::vector<PopupOfferBase*> handed;
    bool panelShowsAtOnce = true;
};

} // namespace OfferTesting
