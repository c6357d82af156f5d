/*
 * Records analytics calls as JSON lines in an append-only file. OnInitialize picks the path and
 * opens the file, each reporting method builds one object, and WriteLine puts it on disk. The open
 * file handle is the shared state: while it is null, whether before initialization, after a failed
 * opening or after a failed write, calls are dropped silently.
 */
#include "marketing/adapters/RecordingAnalyticsPlatform.h"

#include "marketing/MarketingConfigs.h"
#include "platform/log/Log.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/store/SettingsStore.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <system_error>

namespace KaltroGames::Marketing::Analytics {

PLATFORM_REGISTER_TYPE(RecordingAnalyticsPlatform, AnalyticsPlatformBase)

namespace {

// Ordered: keys keep the order they were set in.
using Json = nlohmann::ordered_json;

// A null pointer becomes JSON null, while an empty set still gives three empty objects, so a
// reader can tell them apart. Keeping the types in separate objects lets one key appear in several
// of them without overwriting.
Json ParamsJson(const Parameters* parameters) {
    if (parameters == nullptr) return nullptr;
    Json strings = Json::object();
    for (const auto& [key, value] : parameters->StringValues()) strings[key] = value;
    Json ints = Json::object();
    for (const auto& [key, value] : parameters->IntValues()) ints[key] = value;
    Json doubles = Json::object();
    for (const auto& [key, value] : parameters->DoubleValues()) doubles[key] = value;
    Json out = Json::object();
    out["strings"] = std::move(strings);
    out["ints"] = std::move(ints);
    out["doubles"] = std::move(doubles);
    if (parameters->HasCustomData()) out["custom"] = parameters->CustomData();
    return out;
}

} // namespace

std::string RecordingAnalyticsPlatform::DefaultPath() {
    return Platform::SettingsStore::DataDirectory() + "/analytics.jsonl";
}

RecordingAnalyticsPlatform::~RecordingAnalyticsPlatform() {
    if (_file != nullptr) std::fclose(_file);
}

void RecordingAnalyticsPlatform::OnInitialize() {
    const MarketingConfigs* configs = Configs();
    _path = configs != nullptr && !configs->AnalyticsRecordFilePath.empty() ? configs->AnalyticsRecordFilePath
                                                                              : DefaultPath();
    // A repeated initialization closes the earlier file first; otherwise its handle would leak
    // when _file is replaced.
    if (_file != nullptr) {
        std::fclose(_file);
        _file = nullptr;
    }
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(_path).parent_path();
    // A bare file name has no parent folder to create. The error code only keeps this call from
    // throwing and is not examined, because a folder that could not be made shows up as a failed
    // fopen.
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    // Append mode keeps the lines of earlier sessions, and binary mode keeps "\n" as a single byte
    // on every platform.
    _file = std::fopen(_path.c_str(), "ab");
    if (_file == nullptr) {
        Platform::Log::Error("Analytics record file \"" + _path + "\" cannot be opened; events are not recorded");
        InitializeCompleted(false, "cannot open " + _path);
        return;
    }
    InitializeCompleted(true);
}

void RecordingAnalyticsPlatform::WriteLine(const Json& line) {
    if (_file == nullptr) return;
    // An indent of -1 gives compact output, and line breaks inside strings are escaped, so each
    // record stays on one line. The replace handler substitutes invalid UTF-8 bytes, where the
    // default handler would throw.
    const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    // Flushed per line: the record must survive a crash or a killed process.
    if (std::fwrite(text.data(), 1, text.size(), _file) != text.size() || std::fflush(_file) != 0) {
        // Clearing the handle after a failure makes later calls return at the top, so a full disk
        // gives one error line instead of one for each event.
        Platform::Log::Error("Analytics record file \"" + _path + "\" cannot be written; recording stops");
        std::fclose(_file);
        _file = nullptr;
    }
}

void RecordingAnalyticsPlatform::SendEvent(std::string_view eventName, int level, const Parameters* parameters) {
    // The braces become an object, not an array, because each inner element is a pair whose first
    // part is a string. Every pair added here must keep that form.
    WriteLine({{"kind", "event"}, {"channel", "plain"}, {"name", eventName}, {"level", level},
               {"params", ParamsJson(parameters)}});
}

void RecordingAnalyticsPlatform::SendMarketingEvent(std::string_view eventName, int level,
                                                    const Parameters* parameters) {
    WriteLine({{"kind", "event"}, {"channel", "marketing"}, {"name", eventName}, {"level", level},
               {"params", ParamsJson(parameters)}});
}

// The three level reports differ only in the report word, so a field added here reaches all of
// them.
void RecordingAnalyticsPlatform::Level(std::string_view report, int level, std::string_view levelID,
                                       const Parameters* parameters) {
    WriteLine({{"kind", "level"}, {"report", report}, {"level", level}, {"levelId", levelID},
               {"params", ParamsJson(parameters)}});
}

void RecordingAnalyticsPlatform::LevelStarted(int level, std::string_view levelID, const Parameters* parameters) {
    Level("started", level, levelID, parameters);
}
void RecordingAnalyticsPlatform::LevelCompleted(int level, std::string_view levelID, const Parameters* parameters) {
    Level("completed", level, levelID, parameters);
}
void RecordingAnalyticsPlatform::LevelFailed(int level, std::string_view levelID, const Parameters* parameters) {
    Level("failed", level, levelID, parameters);
}

// Both amounts are written as given, with no check that they agree. Unlike the other records, this
// one has no "params" key.
void RecordingAnalyticsPlatform::Transaction(std::string_view type, int level, int64_t amount, int64_t finalAmount,
                                             std::string_view source) {
    WriteLine({{"kind", "transaction"}, {"type", type}, {"level", level}, {"amount", amount},
               {"finalAmount", finalAmount}, {"source", source}});
}

} // namespace KaltroGames::Marketing::Analytics
