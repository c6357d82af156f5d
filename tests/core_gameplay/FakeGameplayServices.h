/*
 * Lets a test script the controller's surroundings: plain fields are inputs that the getters
 * return, while lists and optionals are outputs that the overrides fill. Lifecycle calls share one
 * list, so their relative order can be checked; balls, ores, money and gold have lists of their
 * own, and camera and generator state keep just the last value. The lists grow until a test clears
 * them. A camera move stays pending until FinishCameraMove or the next transition, which lets a
 * test look at the controller in the middle of a stage change.
 */
#pragma once
// FakeGameplayServices: records what the gameplay controller asks of its neighbouring managers
// and answers with values the test sets; camera moves wait until the test completes them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/gameplay/GameplayServices.h"

// The controller holds a plain pointer to this object, so it has to outlive the controller.
class FakeGameplayServices : public GameplayServices {
public:
    // Source is an owned string because the view passed in may not outlast the call.
    struct Money {
        int Amount;
        std::string Source;
        bool HasPosition;
    };

    float RateOfFire = 1.f;
    int NumberLevel = 1;
    float GoldOreExtra = 0.f;
    bool WheelEnabled = false;
    int WheelValue = 0;
    int Permanent = 0;
    // Indexed by the numeric value of the operation, so that value must stay within 0 to 2.
    int Highest[3] = {0, 0, 0};

    int EmptyPlaces = 5;
    std::vector<OperationSaveEntry> Placed, Stored;

    std::vector<std::string> Calls;
    std::vector<Money> MoneyAdded, GoldAdded;
    std::vector<int> RawReported;
    std::vector<int> Balls, GoldOres;
    // Empty means the camera was not placed at all, which a zero vector could not tell from a
    // placement at the origin.
    std::optional<Platform::Vector3> PlacedAt;
    std::function<void()> PendingMove;
    float MoveDuration = 0.f;
    Platform::Vector3 MoveTarget;
    std::optional<bool> GeneratorsActive;

    // Runs a move that is waiting (the camera reached its target).
    void FinishCameraMove() {
        // The callback is taken out and the member emptied before it runs, because it may start
        // another move; clearing afterwards would drop that new one. With nothing pending the call
        // does nothing.
        auto move = std::move(PendingMove);
        PendingMove = nullptr;
        if (move) move();
    }

    void InitializeEconomy(GameplayController&) override { Calls.push_back("InitializeEconomy"); }
    void InitializeMapManagers(GameplayController&) override { Calls.push_back("InitializeMapManagers"); }
    float RateOfFireValue() override { return RateOfFire; }
    int NumberLevelValue() override { return NumberLevel; }
    float GoldOreDropChanceExtra() override { return GoldOreExtra; }
    bool IsWheelSystemEnabled() override { return WheelEnabled; }
    int WheelTotalCreateValue() override { return WheelValue; }
    int PermanentStartCount() override { return Permanent; }
    void PrepareBonusLevel(bool) override { Calls.push_back("PrepareBonusLevel"); }
    void PrepareNormalLevel(Level&, int index) override { Calls.push_back("PrepareNormalLevel " + std::to_string(index)); }
    void UnloadBoardAndStorage() override { Calls.push_back("UnloadBoardAndStorage"); }
    void ResetMapUpgrades() override { Calls.push_back("ResetMapUpgrades"); }
    void UnloadMapManagers() override { Calls.push_back("UnloadMapManagers"); }
    void SpawnGoldOre(int value, const SpoutPoint&) override { GoldOres.push_back(value); }
    void SpawnBall(int start, const SpoutPoint&) override { Balls.push_back(start); }
    void SetMysteryBoxesActive(bool active) override { Calls.push_back(active ? "MysteryBoxesOn" : "MysteryBoxesOff"); }
    void GiveRandomBoostAsGift() override { Calls.push_back("GiveRandomBoostAsGift"); }
    void SetFieldGeneratorsActive(bool active) override { GeneratorsActive = active; }
    void SetWheelSystemActive(bool active, bool everything) override {
        // Gives "Wheel on", "Wheel off", "Wheel on all" or "Wheel off all"; tests compare these
        // texts exactly.
        Calls.push_back(std::string("Wheel ") + (active ? "on" : "off") + (everything ? " all" : ""));
    }
    int HighestItemLevelForOperation(MathOperationType op) override { return Highest[static_cast<int>(op)]; }
    int EmptyPlaceCount() override { return EmptyPlaces; }
    void CollectBoardAndSocketPieces(std::vector<OperationSaveEntry>& out) override {
        // Appends instead of assigning, so board and storage pieces can be gathered in one vector.
        out.insert(out.end(), Placed.begin(), Placed.end());
    }
    void CollectStoragePieces(std::vector<OperationSaveEntry>& out) override {
        out.insert(out.end(), Stored.begin(), Stored.end());
    }
    Platform::Vector2 WheelCameraPoint() override { return {0.f, 30.f}; }
    Platform::Vector2 MineCameraPoint() override { return {60.f, 25.f}; }
    void AddMoney(int amount, std::string_view source, std::optional<Platform::Vector3> position,
                  std::optional<Platform::Vector2>) override {
        MoneyAdded.push_back({amount, std::string(source), position.has_value()});
    }
    void AddGold(int amount, std::string_view source, const Platform::Vector3&, Platform::Vector2) override {
        GoldAdded.push_back({amount, std::string(source), true});
    }
    void RaiseRawMoneyCollected(int raw) override { RawReported.push_back(raw); }
    void PlaceCamera(const Platform::Vector3& position) override { PlacedAt = position; }
    void TransitionCamera(const Platform::Vector3& target, float duration, std::function<void()> completion) override {
        // Must come before the assignments below, which would otherwise overwrite the earlier
        // completion and leave its stage change without an end.
        FinishCameraMove(); // a running move completes first
        MoveTarget = target;
        MoveDuration = duration;
        PendingMove = std::move(completion);
    }
};
