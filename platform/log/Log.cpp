#include "platform/log/Log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

namespace Platform {
namespace {

struct LogState {
    std::mutex Lock; // http replies are prepared off the main thread and may log
    std::ofstream FileStream;
    std::string FilePath;
    LogLevel ConsoleLevel = LogLevel::Info;
    std::vector<std::pair<int, Log::Sink>> Sinks;
    int NextSink = 1;
    int64_t Exceptions = 0;
};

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
    return "info";
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
void Log::Exception(std::string_view message) { Write(LogLevel::Exception, message); }

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::vector<std::pair<int, Sink>> sinks;
    {
        std::lock_guard<std::mutex> guard(s.Lock);
        if (level == LogLevel::Exception) ++s.Exceptions;
        if (level >= s.ConsoleLevel) {
            std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LevelName(level).size()), LevelName(level).data(),
                         static_cast<int>(message.size()), message.data());
        }
        if (s.FileStream.is_open()) {
            s.FileStream << '[' << LevelName(level) << "] " << message << '\n';
            s.FileStream.flush();
        }
        sinks = s.Sinks;
    }
    // Sinks run outside the lock so that they may log themselves.
    const std::string text(message);
    for (auto& [id, sink] : sinks) sink(level, text);
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard<std::mutex> guard(s.Lock);
    if (s.FileStream.is_open()) s.FileStream.close();
    s.FilePath = path;
    if (path.empty()) return;
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    s.FileStream.open(path, std::ios::app);
    if (!s.FileStream.is_open()) {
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
