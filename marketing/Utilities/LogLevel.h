#pragma once
// LogLevel: how much the marketing library's log writes. Plain values compared by size:
// a line is written when the configured level is at least the line's level.
namespace KaltroGames::Marketing::Utilities {

enum class LogLevel { None = 0, Error = 1, Warning = 2, Info = 4, Debug = 8 };

} // namespace KaltroGames::Marketing::Utilities
