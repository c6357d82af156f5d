/*
 * Turns each log call into one cleaned line and hands it to standard error, an optional file and
 * the registered sinks. The calls share one LogState, whose mutex guards the counts, the settings
 * and the output. Log::Write does the work: it cleans the text, counts the record against earlier
 * ones with the same key, writes it or holds it back, then calls a copy of the sink list once the
 * lock is released. LogCapture is one such sink, registered for as long as the object lives.
 */
#include "platform/log/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace Platform {
namespace {

// How often one message from one place was written, for the repeat summaries.
struct Repeat {
    // Repeats since the last written line; a summary reports this number and sets it back to 0.
    int64_t Unwritten = 0;
    std::chrono::steady_clock::time_point LastWritten;
};

// More places than this are forgotten at once (the counts start again).
constexpr size_t MaxTrackedRepeats = 4096;

struct LogState {
    std::mutex Lock; // http replies are prepared off the main thread and may log
    std::ofstream FileStream;
    std::string FilePath;
    LogLevel ConsoleLevel = LogLevel::Info;
    std::vector<std::pair<int, Log::Sink>> Sinks;
    int NextSink = 1;
    int64_t Exceptions = 0;
    std::unordered_map<uint64_t, Repeat> Repeats;
    double RepeatSummarySeconds = Log::DefaultRepeatSummarySeconds;
};

// One line of readable length: the message itself when it is one already (no copy), else its
// copy in room with the line breaks as spaces, cut at the readable length.
std::string_view OneLine(std::string_view message, std::string& room) {
    // The returned view points into message or into room, so both must outlive it. A message of
    // 1500 characters becomes its first 1000 plus "... (500 more characters)".
    const size_t kept = std::min(message.size(), Log::MaxMessageLength);
    if (kept == message.size() && message.find_first_of("\r\n") == std::string_view::npos) return message;
    room.assign(message.substr(0, kept));
    for (char& c : room)
        if (c == '\n' || c == '\r') c = ' ';
    if (kept < message.size())
        room += "... (" + std::to_string(message.size() - kept) + " more characters)";
    return room;
}

// Mixes text, file, line and level into one number, so the same text from two lines, or at two
// levels, is counted apart. Write passes the cleaned text, not the raw message.
uint64_t RepeatKey(LogLevel level, std::string_view message, const std::source_location& where) {
    uint64_t key = std::hash<std::string_view>{}(message);
    const auto mix = [&key](uint64_t v) { key ^= v + 0x9e3779b97f4a7c15ull + (key << 6) + (key >> 2); };
    mix(std::hash<std::string_view>{}(where.file_name()));
    mix(where.line());
    mix(static_cast<uint64_t>(level));
    return key;
}

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

} // namespace

std::string_view Log::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
    }
    // Reached only by a value outside the enum.
    return "info";
}

void Log::Info(std::string_view message, Place where) { Write(LogLevel::Info, message, where); }
void Log::Warning(std::string_view message, Place where) { Write(LogLevel::Warning, message, where); }
void Log::Error(std::string_view message, Place where) { Write(LogLevel::Error, message, where); }
void Log::Exception(std::string_view message, Place where) { Write(LogLevel::Exception, message, where); }

void Log::Write(LogLevel level, std::string_view message, Place where) {
    LogState& s = State();
    std::string room;
    const std::string_view text = OneLine(message, room);
    std::vector<std::pair<int, Sink>> sinks;
    {
        std::lock_guard<std::mutex> guard(s.Lock);
        // Counted before the repeat check, so exception records that are held back as repeats
        // count too.
        if (level == LogLevel::Exception) ++s.Exceptions;
        // Repeats of one message from one place are counted, and summed up now and then.
        const auto now = std::chrono::steady_clock::now();
        // Must come before try_emplace: clearing afterwards would leave the entry reference below
        // dangling.
        if (s.Repeats.size() >= MaxTrackedRepeats) s.Repeats.clear();
        auto [it, first] = s.Repeats.try_emplace(RepeatKey(level, text, where));
        Repeat& repeat = it->second;
        std::string written;
        if (first) {
            written = text;
            repeat.LastWritten = now;
        } else {
            // With a 10 second interval, records at 0, 3 and 12 seconds give the plain line at 0,
            // nothing at 3, and "(2 more times)" at 12. No timer is involved: a summary is written
            // only when another repeat arrives.
            ++repeat.Unwritten;
            if (std::chrono::duration<double>(now - repeat.LastWritten).count() >= s.RepeatSummarySeconds) {
                written.assign(text);
                written += " (" + std::to_string(repeat.Unwritten) + " more times)";
                repeat.Unwritten = 0;
                repeat.LastWritten = now;
            }
        }
        // An empty string means there is nothing to write for this record. The console level is
        // tested after counting, so a line kept off standard error still starts the repeat
        // interval.
        if (!written.empty()) {
            if (level >= s.ConsoleLevel) {
                std::fprintf(stderr, "[%.*s] %s\n", static_cast<int>(LevelName(level).size()), LevelName(level).data(),
                             written.c_str());
            }
            if (s.FileStream.is_open()) {
                s.FileStream << '[' << LevelName(level) << "] " << written << '\n';
                s.FileStream.flush();
            }
        }
        // Copying the list lets a sink add or remove sinks without disturbing the loop below.
        sinks = s.Sinks;
    }
    // Sinks run outside the lock so that they may log themselves. A repeat with no sink to
    // take it allocates nothing.
    if (sinks.empty()) return;
    const std::string line(text);
    for (auto& [id, sink] : sinks) sink(level, line);
}

// An interval of 0 writes every repeat at once, each as "(1 more times)".
void Log::ResetRepeats(double summarySeconds) {
    std::lock_guard<std::mutex> guard(State().Lock);
    State().Repeats.clear();
    State().RepeatSummarySeconds = summarySeconds;
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard<std::mutex> guard(s.Lock);
    if (s.FileStream.is_open()) s.FileStream.close();
    s.FilePath = path;
    if (path.empty()) return;
    // With an error code create_directories reports failure without throwing; a missing folder
    // then shows up as a failed open below.
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    s.FileStream.open(path, std::ios::app);
    if (!s.FileStream.is_open()) {
        // Printed directly because Log::Error would lock the mutex this function already holds.
        std::fprintf(stderr, "[error] Cannot open log file %s\n", path.c_str());
        s.FilePath.clear();
    }
}

const std::string& Log::File() { return State().FilePath; }

void Log::SetConsoleLevel(LogLevel level) {
    std::lock_guard<std::mutex> guard(State().Lock);
    State().ConsoleLevel = level;
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard<std::mutex> guard(s.Lock);
    // Ids start at 1 and are not reused, so removing an old id cannot hit a newer sink.
    const int id = s.NextSink++;
    s.Sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard<std::mutex> guard(s.Lock);
    std::erase_if(s.Sinks, [id](const auto& entry) { return entry.first == id; });
}

int64_t Log::ExceptionCount() {
    std::lock_guard<std::mutex> guard(State().Lock);
    return State().Exceptions;
}

// The sink holds this object's address, which is why the class cannot be copied. It stores the
// cleaned line, so Contains searches the text after line breaks are replaced and long messages
// cut.
LogCapture::LogCapture() {
    _sink = Log::AddSink([this](LogLevel level, const std::string& message) { _records.push_back({level, message}); });
}

LogCapture::~LogCapture() { Log::RemoveSink(_sink); }

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
    for (const auto& r : _records)
        if (r.Level == level && r.Message.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& r : _records)
        if (r.Message.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& r : _records)
        if (r.Level == level) ++n;
    return n;
}

} // namespace Platform
