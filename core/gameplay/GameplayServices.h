#pragma once
// GameplayServices: the neighbouring managers of a map as the gameplay controller uses them
// (upgrades, vault, wheel stage, mine event, offers, field generators, ball and gold-ore
// managers, board and storage, the money and gold wallets, the camera rig). The scene binds
// one implementation over the real managers; tests give their own. Every operation says what
// the controller relies on; an implementation that lacks a manager does nothing there and
// answers the neutral value named.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/gameplay/GameplayStage.h"
#include "core/maps/MapDescription.h"
#include "core/savedata/MathOperationType.h"
#include "core/savedata/OperationSaveEntry.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

class BoardSlotManagerBase;
class BoostManager;
class GameplayController;
class LiveEventManagerBase;
class MoneyOffersPinManager;
class Level;
class PassiveIncomeCalculator;
class PlayerWallet;
class SlotManagerBase;
class VaultManager;
class UpgradesController;
namespace Kaltro::Tallix::WheelSystem {
class WheelSystemManager;
}

class GameplayServices {
public:
    virtual ~GameplayServices() = default;

    // --- Start-up, split where the controller's own steps come between.
    // Upgrades (subscribing the controller's upgrade handler), next-map tasks, gold wallet, vault.
    virtual void InitializeEconomy(GameplayController& controller) = 0;
    // The camera rig's starting values, splash pool and ball manager, gold ore, mystery boxes, safe positions, gift boxes, TNT,
    // boosts, popup offers, passive income, previous earnings, wheel stage, mine event, money
    // pins, interstitial-break informer, shop, in that order.
    virtual void InitializeMapManagers(GameplayController& controller) = 0;

    // --- Upgrade values (neutral: 1 and 1).
    virtual float RateOfFireValue() = 0;
    virtual int NumberLevelValue() = 0;
    // Extra gold-ore chance in percent from the vault (neutral 0).
    virtual float GoldOreDropChanceExtra() = 0;
    // Wheel mode (neutral false, 0).
    virtual bool IsWheelSystemEnabled() = 0;
    virtual int WheelTotalCreateValue() = 0;
    // Start count won for good from offers (neutral 0).
    virtual int PermanentStartCount() = 0;

    // --- Map preparation and unload.
    // Bonus level built: gift boxes prepared without sockets, previous earnings off.
    virtual void PrepareBonusLevel(bool giftBoxActive) = 0;
    // Normal map built (the controller has subscribed its Drop): the ball and gold-ore managers'
    // safe rectangle = level.RectBoundary(), their money and gold-ore events to the controller's
    // handlers; gift boxes and TNT prepared with the map's sockets (TNT on); the safe-position
    // finder's zone; the wheel stage's LevelLoaded; the money pins' socket manager; previous
    // earnings active exactly when the index > 0 and both previous-earnings settings > 0; the
    // next-map tasks' Prepare(index).
    virtual void PrepareNormalLevel(Level& level, int linearLevelIndex) = 0;
    // Board and storage leave the map (before the map's own unload).
    virtual void UnloadBoardAndStorage() = 0;
    // Upgrade levels reset per the transfer switches (after the map's own unload).
    virtual void ResetMapUpgrades() = 0;
    // Balls, gold ore, gift boxes, TNT, mystery boxes, offers, income timer, pins, storage
    // save data, wheel stage, next-map tasks, in that order (after the map is destroyed).
    virtual void UnloadMapManagers() = 0;

    // --- Play.
    virtual void SpawnGoldOre(int value, const SpoutPoint& spout) = 0;
    virtual void SpawnBall(int startNumber, const SpoutPoint& spout) = 0;
    virtual void SetMysteryBoxesActive(bool active) = 0;
    // BoostManager::GiveRandomBoostAsGift (a gift box was opened).
    virtual void GiveRandomBoostAsGift() = 0;
    // What the boosts act on and pay with (neutral: none): the vault's perks, the gold wallet,
    // and the current normal map's socket manager and spouts (none between maps and on a
    // bonus map): the spouts' count, FaucetBase::ActivateBoost(multiplier) and EndBoost on each.
    virtual VaultManager* Vault() const { return nullptr; }
    // The upgrades controller (none: no upgrades; the mine event finds no speed upgrade).
    virtual UpgradesController* Upgrades() const { return nullptr; }
    // The grinder-income measurement (none: the offline-income offer resets nothing there).
    virtual PassiveIncomeCalculator* PassiveIncome() const { return nullptr; }
    virtual PlayerWallet* GoldCurrencyWallet() { return nullptr; }
    virtual SlotManagerBase* CurrentSocketManager() { return nullptr; }
    // The main merge board's cells (none: no board; gift pieces of other stages find no room).
    virtual BoardSlotManagerBase* MainBoardSlotManager() { return nullptr; }
    // The neighbours the popup offers listen to and act on (neutral: none, and the offer that
    // needs one never asks): the boosts, the wheel stage, the mine event, the money pins.
    virtual BoostManager* Boosts() const { return nullptr; }
    virtual Kaltro::Tallix::WheelSystem::WheelSystemManager* WheelSystem() const { return nullptr; }
    virtual LiveEventManagerBase* MineEvent() const { return nullptr; }
    virtual MoneyOffersPinManager* MoneyPins() const { return nullptr; }
    virtual int CurrentFaucetCount() { return 0; }
    virtual void ActivateCurrentFaucetsBoost(float) {}
    virtual void EndCurrentFaucetsBoost() {}
    // Gift boxes, mystery boxes, TNT, money pins, passive income, in that order.
    virtual void SetFieldGeneratorsActive(bool active) = 0;
    virtual void SetWheelSystemActive(bool active, bool everything) = 0;
    // Highest bumper level of the operation over sockets, board and (when on) storage; -1 none.
    virtual int HighestItemLevelForOperation(MathOperationType operation) = 0;
    // Merge-lock check: empty board cells plus empty sockets (neutral: many), and the pieces
    // on the board and the sockets' bumpers (appended to out), and the storage's pieces.
    virtual int EmptyPlaceCount() = 0;
    virtual void CollectBoardAndSocketPieces(std::vector<OperationSaveEntry>& out) = 0;
    virtual void CollectStoragePieces(std::vector<OperationSaveEntry>& out) = 0;
    // The wheel and mine stages' camera points (x, height); neutral (0, 21).
    virtual Platform::Vector2 WheelCameraPoint() = 0;
    virtual Platform::Vector2 MineCameraPoint() = 0;

    // --- Wallets and reports.
    // The money wallet's AddCurrency (the position becomes a screen position there).
    virtual void AddMoney(int amount, std::string_view source, std::optional<Platform::Vector3> worldPosition,
                          std::optional<Platform::Vector2> screenDirection) = 0;
    virtual void AddGold(int amount, std::string_view source, const Platform::Vector3& worldPosition,
                         Platform::Vector2 screenDirection) = 0;
    // GameManager::OnRawMoneyCollectedFromGrinder.
    virtual void RaiseRawMoneyCollected(int rawAmount) = 0;

    // --- Camera rig.
    virtual void PlaceCamera(const Platform::Vector3& position) = 0;
    // Moves over duration seconds of game time, then completion; a running move is run to
    // its end (completion included) first.
    virtual void TransitionCamera(const Platform::Vector3& target, float duration, std::function<void()> completion) = 0;
};
