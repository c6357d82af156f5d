#pragma once
// PassiveIncomeCalculator: measures the money the grinder makes per second (scene component).
// It keeps the last 100 grinder payouts (raw money, before the money boost) with their game-time
// stamps in a ring written in place, whether or not it is active. Every
// OfflineIncomeSecondsIntervalToRecalculate seconds of game time while active it sums the
// payouts of the last interval, divides by the interval and raises OnIntervalAverageIncomeCalculated
// with the whole-number result (also 0); a result of at least 1 is folded into the player's
// stored average (GameManager::PlayerAverageOfflineIncomeAmount) as a running mean in which the
// value found at the last reset counts as one sample. No calculation is made while the money or
// start-count boost runs (the countdown restarts all the same). An interval of 0 or below stops
// the calculator after its first countdown; it is never divided by.
#include <array>
#include <cstdint>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

class GameplayController;

class PassiveIncomeCalculator : public Platform::Component {
public:
    PLATFORM_CLONEABLE(PassiveIncomeCalculator)

    static constexpr int ARRAY_SIZE = 100;

    // One grinder payout: raw money and the game clock when it came (an empty slot: 0, 0).
    struct CurrencyChangedData {
        int32_t Amount = 0;
        float TimeStamp = 0.f;

        bool IsAmountZero() const { return Amount == 0; }
        // |t| < max(0.000001 |t|, 8 x the smallest positive float).
        bool IsTimeStampAlmostZero() const;
        bool IsTimeStampValueLowerThan(float value) const { return TimeStamp < value; }
    };

    PassiveIncomeCalculator() = default;
    PassiveIncomeCalculator(const PassiveIncomeCalculator& other);

    // Keeps the controller (its boost flags are read), starts the countdown, empties the ring and
    // listens to GameManager::OnRawMoneyCollectedFromGrinder of the scene's game manager.
    void Initialize(GameplayController* gameplayController);
    bool IsInitialized() const { return _isInitialized; }
    void SetActiveState(bool active);
    bool IsActive() const { return _isActive; }
    // The running mean's weight back to 1 and the countdown restarted; the ring keeps its samples.
    void ResetTimerAndSaveIndex();
    // Stores 0 as the player's average.
    void ResetPlayerAverageOfflineIncomeAmount();

    // (money per second over the last interval)
    Platform::Event<int> OnIntervalAverageIncomeCalculated;

    // A grinder payout (the game manager's event calls it).
    void RawMoneyCollected(int rawAmount);
    // The interval's payouts per second as described above: raises the event and updates the
    // stored average; returns the figure.
    int CalculateAverageOfflineIncome();

    float TimeLeftToRecalculate() const { return _timer; }
    int SaveIndex() const { return _saveIndex; }
    int CurrentIndex() const { return _currentIndex; }
    const std::array<CurrencyChangedData, ARRAY_SIZE>& Datas() const { return _datas; }

    void OnFrame() override;
    void OnDestroy() override;

private:
    static int IntervalSeconds();
    void TryUpdatePlayerAverageOfflineIncome(int newAverage);
    void Unsubscribe();

    GameplayController* _gameplayController = nullptr;
    float _timer = 0.f;
    int _saveIndex = 1;
    int _currentIndex = 0;
    std::array<CurrencyChangedData, ARRAY_SIZE> _datas{};
    bool _isInitialized = false;
    bool _isActive = false;
    bool _subscribed = false;
};
