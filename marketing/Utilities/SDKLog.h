#pragma once
// SDKLog: the marketing library's levelled log. Every line reads
// "[Kaltro-<LEVEL>][<frame>] | <message> " (with the trailing space) and is written only when
// the configured level reaches the line's level; Editor lines are always written. Messages
// may be of any type that has a text form (texts, numbers, anything with operator<<).
#include "marketing/Utilities/LogLevel.h"

#include <exception>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace KaltroGames::Marketing::Utilities {

class SDKLog {
public:
    static LogLevel GetLogLevel();
    // The force flag is accepted for callers that pass it; it changes nothing.
    static void SetLogLevel(LogLevel level, bool force = false);
    // A level from its stored integer (MarketingConfigs::MarketingManagerLogLevel); values
    // that name no level give Error with an error line.
    static LogLevel LevelFromInt(int value);

    template <typename T>
    static void Error(const T& message) { Write(LogLevel::Error, "ERROR", ToText(message)); }
    template <typename T>
    static void Warning(const T& message) { Write(LogLevel::Warning, "WARNING", ToText(message)); }
    template <typename T>
    static void Info(const T& message) { Write(LogLevel::Info, "INFO", ToText(message)); }
    template <typename T>
    static void Debug(const T& message) { Write(LogLevel::Debug, "DEBUG", ToText(message)); }
    template <typename T>
    static void Editor(const T& message) { Write(LogLevel::None, "EDITOR", ToText(message)); }
    // An exception record of the exception's text; anything else gives an empty record.
    template <typename T>
    static void Exception(const T& message) {
        if constexpr (std::is_base_of_v<std::exception, T>) {
            WriteException(message.what());
        } else {
            WriteException("");
        }
    }

    // "[Kaltro-<level>][<frame>] | <message> ".
    template <typename T>
    static std::string Format(std::string_view level, const T& message) { return FormatText(level, ToText(message)); }
    static std::string FormatText(std::string_view level, std::string_view message);

    template <typename T>
    static std::string ToText(const T& message) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(message));
        } else if constexpr (std::is_same_v<T, bool>) {
            return message ? "True" : "False";
        } else {
            std::ostringstream out;
            out << message;
            return out.str();
        }
    }

private:
    // threshold None marks Editor lines (always written).
    static void Write(LogLevel threshold, std::string_view word, const std::string& message);
    static void WriteException(const std::string& message);
};

} // namespace KaltroGames::Marketing::Utilities
