#pragma once
// Log: the game's info, warning, error and exception records. Every record goes to
// standard error and, once a file is set, to the log file; sinks let tests and the
// debug console see records too. Exception records stand in for crash reports: they
// are recorded, never thrown.
// A record is one line: line breaks become spaces and a message longer than
// MaxMessageLength is cut (saying how much was left out). On standard error and in the file
// the same message from the same place is written once and then counted: a repeat is
// written again as a summary ("... (N more times)") at most every DefaultRepeatSummarySeconds.
// Sinks get every record.
#include <cstdint>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Exception = 3 };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static constexpr size_t MaxMessageLength = 1000;
    static constexpr double DefaultRepeatSummarySeconds = 10.0;

    using Place = std::source_location;
    static void Info(std::string_view message, Place where = Place::current());
    static void Warning(std::string_view message, Place where = Place::current());
    static void Error(std::string_view message, Place where = Place::current());
    // A caught failure or a crash-report record: logged at the exception level, never thrown.
    static void Exception(std::string_view message, Place where = Place::current());

    static void Write(LogLevel level, std::string_view message, Place where = Place::current());
    // Forgets the repeats counted so far and sets how often a repeat is summed up (tests).
    static void ResetRepeats(double summarySeconds = DefaultRepeatSummarySeconds);

    // Appends every later record to this file (created with its folders); empty closes it.
    static void SetFile(const std::string& path);
    static const std::string& File();
    // Records below this level are dropped from standard error (the file and sinks still get them).
    static void SetConsoleLevel(LogLevel level);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // Number of exception records written since start-up (crash-report count).
    static int64_t ExceptionCount();

    static std::string_view LevelName(LogLevel level);
};

// Collects every record written while it lives; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Record {
        LogLevel Level;
        std::string Message;
    };
    const std::vector<Record>& Records() const { return _records; }
    bool Contains(std::string_view text, LogLevel level) const;
    bool Contains(std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear() { _records.clear(); }

private:
    int _sink = 0;
    std::vector<Record> _records;
};

} // namespace Platform
