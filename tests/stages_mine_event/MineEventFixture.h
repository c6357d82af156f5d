#pragma once
// MineEventFixture: the mine event in the real gameplay controller and game manager, with the
// mine's field built from its description, the upgrades controller, and the session clock
// dated by a loopback world-time server. Real time is the headless simulated clock (the sum
// of the frames' deltas): Frame(3600) moves it an hour while game time moves at most 1/3 s.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "tests/support/GameManagerFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/NeutralGameplayServices.h"

class GameManager;
class GameplayController;
class MineLiveEventManager;
class RealtimeHelper;
class UpgradesController;

// Neutral neighbours, but with the upgrades controller and the mine event initialised in the
// controller's order (as the game's own services do).
class MineEventServices : public NeutralGameplayServices {
public:
    MineEventServices();
    ~MineEventServices() override;
    void InitializeEconomy(GameplayController& controller) override;
    void InitializeMapManagers(GameplayController& controller) override;
    UpgradesController* Upgrades() const override { return _upgrades.get(); }

    MineLiveEventManager* Mine = nullptr;

private:
    std::unique_ptr<UpgradesController> _upgrades;
};

class MineEventFixture : public GameManagerFixture {
protected:
    static constexpr int64_t Second = 10'000'000;
    static constexpr int64_t Hour = 3600 * Second;

    void SetUp() override;
    void TearDown() override;

    // The scene: gameplay controller, game manager, the mine field (not initialised yet).
    void BuildScene();
    // The session clock dated from the loopback server (wall-clock wait for its reply); false
    // when it did not get its date.
    bool DateClock();
    // The clock's request sent against a server that answers with status (an undated clock).
    void FailClock(int status);
    // First frame, loading finished: the controller (and the mine) initialised.
    void Boot();
    // The clock's current real date-time (0 when undated).
    int64_t Now() const;
    void Frame(double seconds = 1.0 / 60.0);
    // Frames of 1/60 s until the condition holds or the game time has moved on by seconds.
    bool RunGameSeconds(double seconds, const std::function<bool()>& until = {});
    // The number of analytics "money" transactions in the log with this amount and source.
    int TransactionCount(int64_t amount, const std::string& source) const;
    int TransactionCount(const std::string& source) const;

    MineEventServices services;
    GameplayController* controller = nullptr;
    GameManager* manager = nullptr;
    MineLiveEventManager* mine = nullptr;
    RealtimeHelper* clock = nullptr;
    LoopbackHttpServer server;
    std::unique_ptr<Platform::LogCapture> log;

private:
    uint64_t _pollHook = 0;
};
