#pragma once
// SettingsStore: the game's key-value progress store. 32-bit integer, float and text values
// under string keys, kept in an SQLite database with a WAL journal. Every read comes from an
// in-memory cache filled at Open; every write changes the cache at once and reaches the
// database at the next Flush(), all pending changes in one transaction. While no store is
// open the values live in memory only. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

class SettingsStore {
public:
    // Closes (and flushes) any open store, then opens the database at path, creating it and
    // its folders when missing. The file is checked in full: a key index that disagrees with
    // the table is rebuilt in place; a damaged file is moved aside to
    // "<path>.corrupt-<unix-seconds>" and a new store is started with every value that could
    // still be read from it (another program's or version's file is moved aside unread). Each
    // of these is said in one log line. Returns false when the location cannot be used: an
    // error is logged and the in-memory store is used instead (seeded with the file's values
    // when they can still be read).
    static bool Open(const std::string& path);
    // Flushes pending changes and closes the database; the in-memory store (empty) is used after.
    static void Close();
    static bool IsOpen();
    // The open database file; empty while no store is open.
    static const std::string& Path();

    // $NUMBERDROP_STORE when set, else DataDirectory() + "/settings.db". Folders are created.
    static std::string DefaultPath();
    // The user's data folder: $XDG_DATA_HOME/numberdrop, else ~/.local/share/numberdrop. Created.
    static std::string DataDirectory();

    // Each value keeps its kind: reading it with another kind's getter gives the default.
    // Keys and texts longer than 16 MiB are refused with an error (the old value stays).
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetInt(std::string_view key, int32_t value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes every change since the last flush (sets, deletes, DeleteAll) in one transaction;
    // runs no SQL when nothing changed. Never waits for a lock: a failed write is logged once
    // and stays pending for the next Flush.
    static void Flush();
    static bool HasPendingChanges();
    // SQL statements run on the database since it was opened (for checks and diagnostics).
    static int64_t StatementCount();
};

} // namespace Platform
