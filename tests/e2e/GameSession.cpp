/*
 * Runs one whole game per test out of a temporary folder and drives it frame by frame. Start fills
 * the folder with the store and remote values the game will read, then StartEngine brings up the
 * world-time host, the engine and the scene in that order. Restart and RestartWithNewSettingsStore
 * take the engine down and up again in the same folder, while Stop also removes the folder and the
 * host. The static helpers look into the running game through its global managers and give null
 * until those exist. Input helpers build a pointer script and hand it to Play, which steps frames
 * through RunUntil.
 */
#include "GameSession.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <unistd.h>

#include "app/EngineRuntime.h"
#include "core/session/TickTime.h"
#include "core/session/WorldTimeService.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"
#include "tests/support/LoopbackHttpServer.h"
#include "app/GameScene.h"
#include "app/showcases/ShowcaseScenes.h"
#include "core/game/GameManager.h"
#include "core/game/GameState.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "core/maps/LevelManager.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/UIManager.h"
#include "platform/math/Vector2.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "playfield/board/BoardSlotControllerBase.h"
#include "playfield/board/BoardSlotManager.h"
#include "playfield/board/DraggableNumber.h"
#include "playfield/boardpanel/BoardPanel.h"
#include "playfield/sockets/SlotControllerBase.h"
#include "playfield/sockets/SlotManager.h"
#include "playfield/tutorial/TutorialControlllerPanel.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/log/Log.h"

namespace fs = std::filesystem;

// Without an index the list stays empty, so the other Start writes no store at all and the engine
// begins without one.
bool GameSession::Start(const std::string& name, std::optional<int> linearLevelIndex) {
    std::vector<std::pair<std::string, int>> stored;
    if (linearLevelIndex) stored.emplace_back("LinearLevelIndex", *linearLevelIndex);
    return Start(name, stored);
}

bool GameSession::Start(const std::string& name, const std::vector<std::pair<std::string, int>>& storedInts,
                        const std::vector<std::pair<std::string, std::string>>& storedTexts,
                        const std::string& remoteValues) {
    // The process id keeps test processes running side by side in separate folders; a folder left
    // by an earlier process with the same id is emptied first.
    _root = fs::temp_directory_path() / ("numberdrop_e2e_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(_root);
    fs::create_directories(_root);
    ::setenv("XDG_DATA_HOME", _root.string().c_str(), 1);
    const std::string store = (_root / "store.db").string();
    // The file has to be in place before StartEngine, under the data folder that XDG_DATA_HOME now
    // names.
    if (!remoteValues.empty()) {
        fs::create_directories(_root / "numberdrop");
        std::ofstream(_root / "numberdrop" / "remote_config.json") << remoteValues;
    }
    // The values go in through the same settings store the game uses, which is flushed and closed
    // again before the engine is given the same path.
    if (!storedInts.empty() || !storedTexts.empty()) {
        if (!Platform::SettingsStore::Open(store)) return false;
        for (const auto& [key, value] : storedInts) Platform::SettingsStore::SetInt(key, value);
        for (const auto& [key, value] : storedTexts) Platform::SettingsStore::SetString(key, value);
        Platform::SettingsStore::Flush();
        Platform::SettingsStore::Close();
    }
    return StartEngine();
}

// The name is checked before anything is created. It is kept in _showcase until Stop, so a Restart
// comes back to the same showcase.
bool GameSession::StartShowcase(const std::string& showcase, const std::string& name) {
    if (ShowcaseScenes::Find(showcase) == nullptr) {
        Platform::Log::Error("GameSession: no showcase named " + showcase);
        return false;
    }
    _showcase = showcase;
    return Start(name);
}

// Constructor and destructor are defined here because the header only forward-declares
// LoopbackHttpServer, and the unique_ptr member needs the complete type to delete it.
GameSession::GameSession() = default;

GameSession::~GameSession() = default;

// Built in 2025 with restarts of 20 and 4 hours, this gives 2 March 2026, 12:00. Counting from the
// build's year keeps the served date later than the build.
int64_t GameSession::WorldTimeTicks() const {
    const int64_t base = TickTime::FromDate(WorldTimeService::BuildDate().Year + 1, 3, 1, 12, 0, 0).value_or(0);
    return TickTime::Add(base, TickTime::FromSeconds(_hoursLater * 3600.0));
}

// Called at every engine start. The server is made once and kept over restarts; only its answer is
// replaced, and that answer then stands still until the next start.
void GameSession::ServeWorldTime() {
    if (!_worldTime) _worldTime = std::make_unique<LoopbackHttpServer>();
    const std::string path(WorldTimeService::Path);
    if (!_worldTimeAnswers) {
        _worldTime->SetResponse(path, LoopbackHttpServer::Reply(503, "{}"));
    } else {
        // The reply's fields, from the ticks (whole seconds).
        int64_t seconds = WorldTimeTicks() / TickTime::TicksPerSecond;
        // Whole days since 1 January of year 1; the remainder is the time of day, 43200 seconds
        // for 12:00.
        const int64_t days = seconds / 86400;
        seconds %= 86400;
        int year = 1, month = 1;
        // Counts from 0, so whole years and then whole months are taken off until the rest fits.
        // Day 59 of a common year loses 31 and 28, leaving 0 in month 3, which is written as day
        // 1.
        int64_t day = days;
        for (;;) {
            // The length of February tells a leap year, so the calendar rule stays in TickTime.
            const int inYear = TickTime::DaysInMonth(year, 2) == 29 ? 366 : 365;
            if (day < inYear) break;
            day -= inYear;
            ++year;
        }
        while (day >= TickTime::DaysInMonth(year, month)) day -= TickTime::DaysInMonth(year, month++);
        // Of 43200 seconds, 43200 / 3600 gives hour 12 and 43200 / 60 % 60 gives minute 0.
        const std::string body = "{\"year\":" + std::to_string(year) + ",\"month\":" + std::to_string(month) +
                                 ",\"day\":" + std::to_string(day + 1) + ",\"hour\":" + std::to_string(seconds / 3600) +
                                 ",\"minute\":" + std::to_string(seconds / 60 % 60) +
                                 ",\"seconds\":" + std::to_string(seconds % 60) + ",\"milliSeconds\":0}";
        _worldTime->SetResponse(path, LoopbackHttpServer::JsonReply(body));
    }
    WorldTimeService::SetHost(_worldTime->Url(""));
}

// The world-time host and the advertisement variable are set before the engine starts, so the game
// finds them from its first moment.
bool GameSession::StartEngine() {
    ServeWorldTime();
    ::setenv("NUMBERDROP_TEST_ADS", _simulatedAds ? "0" : "1", 1);
    EngineSettings settings;
    settings.Headless = !_windowed;
    settings.StorePath = (_root / "store.db").string();
    EngineRuntime::Start(settings);
    GameScene::Register(GAME_DATA_DIR, "", _showcase.empty() ? nullptr : ShowcaseScenes::Find(_showcase));
    Platform::Scene::Load();
    _started = true;
    return true;
}

// The quit notice goes out while the scene still stands, so its objects can react to it; only then
// are the scene, the game and the engine taken down. Does nothing when no engine is running.
void GameSession::StopEngine() {
    if (!_started) return;
    Platform::Application::NotifyQuit();
    Platform::Scene::Clear();
    GameScene::Shutdown();
    EngineRuntime::Stop();
    _started = false;
}

// Hours add up: Restart(2) and then Restart(3) serve a time 5 hours after the first. The sum must
// change before StartEngine, which builds the host's answer from it.
bool GameSession::Restart(double hours) {
    StopEngine();
    // A new process: real time since start-up from 0, no quit yet.
    Platform::Time::ResetForTests();
    Platform::Application::ResetForTests();
    _hoursLater += hours;
    return StartEngine();
}

bool GameSession::RestartWithNewSettingsStore(const std::vector<std::pair<std::string, int>>& storedInts) {
    StopEngine();
    Platform::Time::ResetForTests();
    Platform::Application::ResetForTests();
    std::error_code ec;
    // The side files go with the database, since a leftover log or journal belongs to the old
    // contents. The error code lets files that don't exist pass without an exception.
    for (const char* file : {"store.db", "store.db-wal", "store.db-shm", "store.db-journal"}) fs::remove(_root / file, ec);
    if (!storedInts.empty()) {
        if (!Platform::SettingsStore::Open((_root / "store.db").string())) return false;
        for (const auto& [key, value] : storedInts) Platform::SettingsStore::SetInt(key, value);
        Platform::SettingsStore::Flush();
        Platform::SettingsStore::Close();
    }
    return StartEngine();
}

// Sends no quit notice, unlike StopEngine. The world-time settings are reset before the server
// they point to is destroyed, and the folder goes last, after the engine has let go of it.
void GameSession::Stop() {
    if (_started) {
        Platform::Scene::Clear();
        GameScene::Shutdown();
        EngineRuntime::Stop();
        _started = false;
    }
    WorldTimeService::ResetSettings();
    _worldTime.reset();
    _showcase.clear();
    std::error_code ec;
    fs::remove_all(_root, ec);
}

// Gives an empty list when the game has written no report file yet.
std::vector<std::string> GameSession::AnalyticsLines() const {
    std::vector<std::string> lines;
    std::ifstream file(_root / "numberdrop" / "analytics.jsonl");
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

SceneGameplayServices* GameSession::Services() {
    GameManager* manager = GameManager::Instance;
    if (manager == nullptr) return nullptr;
    GameplayController* controller = manager->gameplayController.Get();
    return controller != nullptr ? dynamic_cast<SceneGameplayServices*>(controller->services) : nullptr;
}

Level* GameSession::CurrentMap() {
    GameManager* manager = GameManager::Instance;
    if (manager == nullptr) return nullptr;
    GameplayController* controller = manager->gameplayController.Get();
    if (controller == nullptr || controller->levelManager == nullptr) return nullptr;
    return controller->levelManager->CurrentLevelInstanceAsLevel;
}

GameplayController* GameSession::Controller() {
    return GameManager::Instance != nullptr ? GameManager::Instance->gameplayController.Get() : nullptr;
}

Kaltro::Tallix::WheelSystem::WheelSystemManager* GameSession::Wheels() {
    SceneGameplayServices* services = Services();
    return services != nullptr ? services->wheelSystemManager : nullptr;
}

GameplayPanel* GameSession::Gameplay() {
    return UIManager::Instance != nullptr ? UIManager::Instance->gameplayPanel.Get() : nullptr;
}

BoardPanel* GameSession::Board() {
    GameplayPanel* panel = Gameplay();
    return panel != nullptr ? panel->boardPanel.Get() : nullptr;
}

bool GameSession::OnNormalMap() {
    return GameManager::Instance != nullptr && GameManager::Instance->CurrentGameState == GameState::Gameplay &&
           Gameplay() != nullptr && Gameplay()->IsShown() && CurrentMap() != nullptr;
}

// The point keeps its default value when the widget has no screen point.
Platform::Vector2 GameSession::ScreenPointOf(Platform::SceneObject& object) {
    Platform::Vector2 point;
    Platform::RectTransform::Of(object).GetScreenPoint(point);
    return point;
}

// Corners 0 and 2 lie opposite each other, so (100, 200) and (300, 260) give (200, 230).
Platform::Vector2 GameSession::MiddleOnScreen(Platform::SceneObject& object) {
    Platform::Vector2 corners[4];
    if (!Platform::RectTransform::Of(object).GetScreenCorners(corners)) return {};
    return (corners[0] + corners[2]) * 0.5f;
}

bool GameSession::Tap(Platform::Vector2 at) {
    Platform::ScriptedInput tap;
    tap.Tap(at).Wait(3);
    return Play(tap);
}

// The condition is checked before each frame and once more after the last: 2 seconds means up to
// 120 frames and 121 checks. A condition that already holds runs no frame.
bool GameSession::RunUntil(const std::function<bool()>& condition, double seconds) {
    constexpr int FramesPerSecond = 60;
    for (int frame = 0; frame < static_cast<int>(seconds * FramesPerSecond); ++frame) {
        if (condition()) return true;
        Platform::FrameLoop::RunFrame(1.0 / FramesPerSecond);
    }
    return condition();
}

// A script gets at most 10 seconds of game time, 600 frames. It is stopped even when unfinished,
// so it doesn't play on into the caller's next step.
bool GameSession::Play(Platform::ScriptedInput& script) {
    script.Play();
    const bool finished = RunUntil([&] { return script.Finished(); }, 10.0);
    Platform::FrameLoop::RunFrame(1.0 / 60.0); // what the last step set off (destroyed pieces, panels)
    script.Stop();
    return finished && !script.TimedOut();
}

TutorialControlllerPanel* GameSession::Tutorial() {
    UIManager* ui = UIManager::Instance;
    GameplayPanel* gameplay = ui != nullptr ? ui->gameplayPanel.Get() : nullptr;
    return gameplay != nullptr ? gameplay->Object().GetComponentInChildren<TutorialControlllerPanel>(true) : nullptr;
}

namespace {

// An empty cell gives the default point.
Platform::Vector2 PieceScreenPoint(BoardSlotControllerBase& cell) {
    Platform::Vector2 point;
    if (DraggableNumber* piece = cell.ActiveDraggableObject.Get())
        Platform::RectTransform::Of(piece->Object()).GetScreenPoint(point);
    return point;
}

bool Drag(Platform::Vector2 from, Platform::Vector2 to, int frames) {
    Platform::ScriptedInput drag;
    drag.Press(from).Wait(2).DragTo(to, frames).Wait(1).Release().Wait(2);
    return GameSession::Play(drag);
}

} // namespace

// Follows the panel's state from Merge to Place to None, waiting for each before the next drag.
// Targets come from the panel's own search functions, so the drags match what its hint shows.
bool GameSession::PlayFirstPlayTutorial() {
    using State = TutorialControlllerPanel::State;
    // Prints the state as a number, or -1 when there is no tutorial panel, and returns false so a
    // failed step can return its result directly.
    auto stopped = [](const char* step) {
        TutorialControlllerPanel* tutorial = Tutorial();
        std::cout << "first-play tutorial: no " << step << " (state "
                  << (tutorial != nullptr ? static_cast<int>(tutorial->CurrentState) : -1) << ")\n";
        return false;
    };
    if (!RunUntil([] { return Tutorial() != nullptr && Tutorial()->CurrentState == State::Merge; }, 15.0))
        return stopped("merge hint");
    TutorialControlllerPanel* tutorial = Tutorial();
    BoardSlotManagerBase* board = tutorial->boardPanel ? tutorial->boardPanel->boardSlotManager.Get() : nullptr;
    BoardSlotControllerBase* first = nullptr;
    BoardSlotControllerBase* second = nullptr;
    if (board == nullptr || !TutorialControlllerPanel::FindMergePair(*board, first, second)) return stopped("pair to merge");
    if (!Drag(PieceScreenPoint(*first), PieceScreenPoint(*second), 12)) return stopped("merge drag");
    if (!RunUntil([] { return Tutorial()->CurrentState == State::Place; }, 2.0)) return stopped("placement hint");

    BoardSlotControllerBase* cell = nullptr;
    // The merged piece is looked up afresh instead of assuming which cell holds it; with several
    // full cells the last one is taken.
    for (const auto& ref : board->boardSlotControllers)
        if (ref && ref->IsFull()) cell = ref.Get();
    SceneGameplayServices* services = Services();
    SlotManager* sockets = services != nullptr ? services->CurrentSlotManager() : nullptr;
    SlotControllerBase* socket =
        cell != nullptr && sockets != nullptr ? TutorialControlllerPanel::FindPlacementSocket(*sockets, *cell, CurrentMap())
                                              : nullptr;
    Platform::Camera* camera = Platform::Camera::Main();
    if (socket == nullptr || camera == nullptr) return stopped("socket to place on");
    // The socket stands in the world and not on the UI, so its position goes through the camera,
    // while the piece's point comes from its RectTransform.
    const Platform::Vector3 target = camera->WorldToScreenPoint(socket->GetTransform().Position());
    if (!Drag(PieceScreenPoint(*cell), {target.x, target.y}, 20)) return stopped("placement drag");
    if (!RunUntil([] { return Tutorial()->CurrentState == State::None; }, 2.0)) return stopped("end");
    return true;
}

// The parts may stand in any order but must share one line; parts spread over two lines don't
// count. With no lines the answer is false.
bool GameSession::HasLine(const std::vector<std::string>& lines, std::initializer_list<const char*> parts) {
    for (const std::string& line : lines) {
        bool all = true;
        for (const char* part : parts) all = all && line.find(part) != std::string::npos;
        if (all) return true;
    }
    return false;
}
