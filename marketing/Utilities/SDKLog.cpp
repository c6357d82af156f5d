/*
 * Filters messages against one process-wide level, adds the level word and frame number, and
 * passes them to the platform log. The header's templates turn a message into text before calling
 * Write, so that work is done even for lines that are then dropped.
 */
#include "marketing/Utilities/SDKLog.h"

#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace KaltroGames::Marketing::Utilities {

namespace {

// The local static is created on first use, so logging during static initialisation finds a valid
// level.
LogLevel& CurrentLevel() {
    static LogLevel level = LogLevel::Error;
    return level;
}

} // namespace

LogLevel SDKLog::GetLogLevel() { return CurrentLevel(); }

void SDKLog::SetLogLevel(LogLevel level, bool /*force*/) { CurrentLevel() = level; }

LogLevel SDKLog::LevelFromInt(int value) {
    switch (value) {
    case 0: return LogLevel::None;
    case 1: return LogLevel::Error;
    case 2: return LogLevel::Warning;
    case 4: return LogLevel::Info;
    case 8: return LogLevel::Debug;
    // The values are powers of two but are not combined as flags: 3 lands here and gives Error.
    default:
        Platform::Log::Error("Marketing log level " + std::to_string(value) +
                             " is not one of 0, 1, 2, 4, 8; using 1 (Error)");
        return LogLevel::Error;
    }
}

std::string SDKLog::FormatText(std::string_view level, std::string_view message) {
    std::string line = "[Kaltro-";
    line += level;
    line += "][";
    line += std::to_string(Platform::Time::FrameCount());
    line += "] | ";
    line += message;
    line += ' ';
    return line;
}

void SDKLog::Write(LogLevel threshold, std::string_view word, const std::string& message) {
    // At level Warning (2), an Error line (1) passes and an Info line (4) is dropped.
    if (threshold != LogLevel::None && static_cast<int>(CurrentLevel()) < static_cast<int>(threshold)) return;
    const std::string line = FormatText(word, message);
    switch (threshold) {
    case LogLevel::Error: Platform::Log::Error(line); break;
    case LogLevel::Warning: Platform::Log::Warning(line); break;
    // Takes Info, Debug and Editor lines.
    default: Platform::Log::Info(line); break;
    }
}

void SDKLog::WriteException(const std::string& message) {
    if (static_cast<int>(CurrentLevel()) < static_cast<int>(LogLevel::Error)) return;
    Platform::Log::Exception(message);
}

} // namespace KaltroGames::Marketing::Utilities
