/*
 * Stands up the mine event inside a real controller and game manager and steers it frame by frame.
 * SetUp resets the world-time state, points the service at the loopback server and fills the
 * configuration; a test may still alter that configuration until BuildScene passes it on. The
 * usual order is BuildScene, then DateClock or FailClock, then Boot, which reaches the mine
 * through the services object. Waiting is done by running frames, since the HTTP client is polled
 * from a frame hook. What the event sends is judged by searching the captured log.
 */
#include "tests/stages_mine_event/MineEventFixture.h"

#include <chrono>
#include <thread>

#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/session/RealtimeHelper.h"
#include "core/session/WorldTimeAPI.h"
#include "core/session/WorldTimeService.h"
#include "platform/routine/Routines.h"
#include "economy/upgrades/UpgradesController.h"
#include "platform/http/HttpClient.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "stages/mine/MineFieldBuilder.h"
#include "stages/mine/MineLiveEventManager.h"
#include "tests/support/GameplayTestScene.h"

using namespace Platform;

namespace {

// Replies are believed from the build's date on: 1 March of the year after the build.
std::string ReplyBody() {
    const std::string year = std::to_string(WorldTimeService::BuildDate().Year + 1);
    return R"({"year":)" + year + R"(,"month":3,"day":1,"hour":12,"minute":0,"seconds":0,"milliSeconds":0,)"
           R"("dateTime":")" + year + R"(-03-01T12:00:00","timeZone":"Europe/Istanbul","dayOfWeek":"Friday","dstActive":false})";
}

} // namespace

// Defined here and not in the header, where UpgradesController is only declared: the unique_ptr
// needs the complete type to destroy it.
MineEventServices::MineEventServices() = default;
MineEventServices::~MineEventServices() = default;

void MineEventServices::InitializeEconomy(GameplayController&) { _upgrades = std::make_unique<UpgradesController>(); }

// BuildScene sets Mine after the gameplay scene is built, so the set-up proper happens at Boot.
// With no mine the step is skipped and the scene can do without one.
void MineEventServices::InitializeMapManagers(GameplayController& controller) {
    if (Mine == nullptr) return;
    Mine->Initialize(&controller);
    Mine->SetActiveState(true);
}

void MineEventFixture::SetUp() {
    GameManagerFixture::SetUp();
    WorldTimeService::ResetSettings();
    WorldTimeAPI::ResetForTests();
    // World-time replies are picked up by this poll at the start of a frame. Without it the loops
    // in DateClock and FailClock would run to their ten-second limit.
    _pollHook = FrameLoop::AddHook(LoopPhase::FrameStart, 0, [] { HttpClient::Poll(); });
    ASSERT_TRUE(server.IsRunning());
    ASSERT_TRUE(WorldTimeService::SetHost(server.Url("")));
    config = GameConfigs();
    config.EnableMineLiveEvent = true;
    config.MineLiveEventDurationInHours = 72;
    config.MineLiveEventUnlockLevel = 3;
    config.EnableMineLiveEventUnlockLoop = false;
    // In seconds; the report test steps around it with runs of 61, 30 and 40.
    config.GrinderTransactionSendEventInterval = 60.f;
    config.MineLiveEventAddOperationNumbersList = {1.f, 2.f, 3.f, 5.f, 8.f};
    config.MineLiveEventMultiplyDisplayList = {1.2f, 1.5f, 2.f};
    config.MineEventRateOfFireUpgradeMultipliers = {1.f, 1.5f, 2.f};
    config.MineEventRateOfFireUpgradePriceMultiplier = {50, 100, 200};
    config.NextMapMultiplierDataForTransferedMoney = "";
    log = std::make_unique<LogCapture>();
}

void MineEventFixture::TearDown() {
    log.reset();
    GameManagerFixture::TearDown();
    // A start still waiting for the world time: its routine is freed here, as a next frame would.
    Platform::Routines::ResetForTests();
    FrameLoop::RemoveHook(_pollHook);
    WorldTimeAPI::ResetForTests();
    WorldTimeService::ResetSettings();
}

void MineEventFixture::BuildScene() {
    const GameplayTestScene scene = GameplayTestScene::Build(services, config);
    controller = scene.Controller;
    manager = scene.Manager;
    const MineFieldBuilder::Built field = MineFieldBuilder::BuildFrom(MineFieldBuilder::DefaultDescription());
    mine = field.Manager;
    // Has to be set before Boot, because InitializeMapManagers reads it then.
    services.Mine = mine;
    clock = SceneObject::Create("RealtimeHelper")->AddComponent<RealtimeHelper>();
    clock->Initialize(true);
}

// The reply is registered before the session starts, so the first request already finds it.
bool MineEventFixture::DateClock() {
    server.SetResponse(std::string(WorldTimeService::Path), LoopbackHttpServer::JsonReply(ReplyBody()));
    clock->StartSession();
    const auto start = std::chrono::steady_clock::now();
    while (clock->IsRequestPending()) {
        FrameLoop::RunFrame(1.0 / 60.0);
        // The limit is measured on the steady clock because the server answers in wall-clock time,
        // while the frames only advance the simulated clock.
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    FrameLoop::RunFrame(1.0 / 60.0); // the next Tick gives the current date-time
    return Now() != 0;
}

// Returns nothing: a request still pending after ten seconds simply ends the wait.
void MineEventFixture::FailClock(int status) {
    server.SetResponse(std::string(WorldTimeService::Path), LoopbackHttpServer::Reply(status, "{}"));
    clock->StartSession();
    const auto start = std::chrono::steady_clock::now();
    while (clock->IsRequestPending() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        FrameLoop::RunFrame(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void MineEventFixture::Boot() {
    Frame();
    manager->InitializeAfterLoading();
}

int64_t MineEventFixture::Now() const {
    int64_t now = 0;
    return clock != nullptr && clock->TryGetCurrentSessionNow(now) ? now : 0;
}

void MineEventFixture::Frame(double seconds) { FrameLoop::RunFrame(seconds); }

// The condition is tested before each frame, so one that already holds costs no frame, and once
// more after the last frame. Without a condition the result is true. One second takes about 60
// frames.
bool MineEventFixture::RunGameSeconds(double seconds, const std::function<bool()>& until) {
    const double end = Time::GameTime() + seconds;
    while (Time::GameTime() < end) {
        if (until && until()) return true;
        Frame();
    }
    return until ? until() : true;
}

// The comma on both sides of the amount keeps 7 from matching 17 or 70, and the closing bracket
// ends the source name. Purchases are looked up with a negative amount, such as -100. Only records
// since the last Clear count.
int MineEventFixture::TransactionCount(int64_t amount, const std::string& source) const {
    int count = 0;
    for (const LogCapture::Record& record : log->Records())
        if (record.Message.find("Transaction event request (Type:money") != std::string::npos &&
            record.Message.find(", Amount:" + std::to_string(amount) + ",") != std::string::npos &&
            record.Message.find("Source:" + source + ")") != std::string::npos)
            ++count;
    return count;
}

int MineEventFixture::TransactionCount(const std::string& source) const {
    int count = 0;
    for (const LogCapture::Record& record : log->Records())
        if (record.Message.find("Transaction event request (Type:money") != std::string::npos &&
            record.Message.find("Source:" + source + ")") != std::string::npos)
            ++count;
    return count;
}
