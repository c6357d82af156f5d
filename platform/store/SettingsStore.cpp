#include "platform/store/SettingsStore.h"

#include "platform/log/Log.h"

#include <sqlite3.h>

#include <bit>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace Platform {
namespace {

namespace fs = std::filesystem;

// Written to PRAGMA user_version; a file with another version is not ours to read.
constexpr int FormatVersion = 1;
// Waiting for another connection's lock: a while when opening and closing, never in a frame
// (a locked frame's flush fails at once and the next frame tries again).
constexpr int OpenBusyTimeoutMs = 1000;
constexpr int FrameBusyTimeoutMs = 0;
// Keys and texts beyond this are refused: one oversized value must never block saving the rest.
constexpr size_t MaxBytes = 16u << 20;

// Stored in the kind column. None marks a cached key deleted since the last flush.
enum class Kind : int { None = 0, Int = 1, Float = 2, Text = 3 };

struct Entry {
    Kind Type = Kind::None;
    bool Dirty = false;
    int32_t Int = 0;
    float Real = 0.f;
    std::string Text;
};

// Transparent so lookups by string_view or const char* build no std::string.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

using Cache = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
using CacheNode = Cache::value_type;

struct Statements {
    sqlite3_stmt* Begin = nullptr;
    sqlite3_stmt* Commit = nullptr;
    sqlite3_stmt* Rollback = nullptr;
    sqlite3_stmt* Upsert = nullptr;
    sqlite3_stmt* DeleteOne = nullptr;
    sqlite3_stmt* DeleteEvery = nullptr;
};

struct StoreState {
    sqlite3* Db = nullptr;
    Statements Sql;
    std::string Path;
    Cache Values;
    // Nodes of Values changed since the last flush (node addresses survive rehashing).
    std::vector<CacheNode*> Dirty;
    bool ClearAll = false;
    bool MemoryWarned = false;
    bool FlushFailing = false;
    int64_t StatementsRun = 0;
};

StoreState& State() {
    static StoreState state;
    return state;
}

enum class OpenResult { Ok, Corrupt, Unavailable };

// Damage in the file itself, as opposed to a file we may not open, lock or write.
bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

OpenResult Classify(int rc) { return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Unavailable; }

std::string ErrorText(sqlite3* db, int rc) {
    const char* message = db ? sqlite3_errmsg(db) : nullptr;
    return message && *message ? std::string(message) : std::string(sqlite3_errstr(rc));
}

// Runs one statement to completion, counting it; the statement is reset for the next use.
int Step(sqlite3_stmt* statement) {
    ++State().StatementsRun;
    int rc = sqlite3_step(statement);
    while (rc == SQLITE_ROW) rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Runs fixed SQL text (no outside input) and gives the first column of its first row.
int Query(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    ++State().StatementsRun;
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (first && firstValue) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            firstValue->assign(text ? reinterpret_cast<const char*>(text) : "",
                               static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
        }
        first = false;
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void FinalizeStatements(Statements& sql) {
    for (sqlite3_stmt** statement :
         {&sql.Begin, &sql.Commit, &sql.Rollback, &sql.Upsert, &sql.DeleteOne, &sql.DeleteEvery}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
}

int PrepareStatements(sqlite3* db, Statements& sql) {
    const struct {
        sqlite3_stmt** Target;
        const char* Text;
    } list[] = {
        {&sql.Begin, "BEGIN IMMEDIATE"},
        {&sql.Commit, "COMMIT"},
        {&sql.Rollback, "ROLLBACK"},
        {&sql.Upsert, "INSERT OR REPLACE INTO settings (key, kind, int_value, real_value, text_value) "
                      "VALUES (?1, ?2, ?3, ?4, ?5)"},
        {&sql.DeleteOne, "DELETE FROM settings WHERE key = ?1"},
        {&sql.DeleteEvery, "DELETE FROM settings"},
    };
    for (const auto& item : list) {
        const int rc = sqlite3_prepare_v3(db, item.Text, -1, SQLITE_PREPARE_PERSISTENT, item.Target, nullptr);
        if (rc != SQLITE_OK) {
            FinalizeStatements(sql);
            return rc;
        }
    }
    return SQLITE_OK;
}

// Stored doubles may be anything (an edited file); out-of-range values saturate.
float ToFloat(double value) {
    if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
    constexpr double limit = std::numeric_limits<float>::max();
    if (value > limit) return std::isinf(value) ? std::numeric_limits<float>::infinity() : std::numeric_limits<float>::max();
    if (value < -limit) return std::isinf(value) ? -std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

int32_t ToInt32(sqlite3_int64 value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// A float row keeps its value in real_value and its exact bits in int_value: SQLite keeps
// neither the sign of a zero nor a NaN (stored as NULL) in a REAL column. The bits win while
// they agree with real_value; a hand-edited real_value wins over stale bits.
float StoredFloat(sqlite3_stmt* statement, int intType, int realType) {
    const std::optional<float> real = realType == SQLITE_NULL
                                          ? std::nullopt
                                          : std::optional<float>(ToFloat(sqlite3_column_double(statement, 3)));
    if (intType == SQLITE_INTEGER) {
        const float exact = std::bit_cast<float>(static_cast<uint32_t>(sqlite3_column_int64(statement, 2)));
        if (std::isnan(exact) ? !real.has_value() : (real.has_value() && exact == *real)) return exact;
    }
    return real.value_or(std::numeric_limits<float>::quiet_NaN());
}

std::string ColumnBytes(sqlite3_stmt* statement, int column) {
    const void* data = sqlite3_column_blob(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    if (!data || size <= 0) return {};
    return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

// Reads every row into values. A bad row is logged and skipped; the rest still load.
int LoadRows(sqlite3* db, const std::string& path, Cache& values) {
    ++State().StatementsRun;
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, int_value, real_value, text_value FROM settings", -1,
                                &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (sqlite3_column_type(statement, 0) == SQLITE_NULL) {
            Log::Error("Settings store " + path + ": skipped an entry without a key");
            continue;
        }
        std::string key = ColumnBytes(statement, 0);
        const sqlite3_int64 kind = sqlite3_column_int64(statement, 1);
        Entry entry;
        const int intType = sqlite3_column_type(statement, 2);
        const int realType = sqlite3_column_type(statement, 3);
        if (kind == static_cast<int>(Kind::Int) && intType == SQLITE_INTEGER) {
            const sqlite3_int64 raw = sqlite3_column_int64(statement, 2);
            entry.Type = Kind::Int;
            entry.Int = ToInt32(raw);
            if (entry.Int != raw) {
                Log::Error("Settings store " + path + ": value of '" + key + "' is out of range (" +
                           std::to_string(raw) + "); using " + std::to_string(entry.Int));
            }
        } else if (kind == static_cast<int>(Kind::Float) &&
                   (realType == SQLITE_FLOAT || realType == SQLITE_INTEGER || realType == SQLITE_NULL)) {
            entry.Type = Kind::Float;
            entry.Real = StoredFloat(statement, intType, realType);
        } else if (kind == static_cast<int>(Kind::Text) && sqlite3_column_type(statement, 4) != SQLITE_NULL) {
            entry.Type = Kind::Text;
            entry.Text = ColumnBytes(statement, 4);
        } else {
            Log::Error("Settings store " + path + ": skipped unreadable entry '" + key + "' (kind " +
                       std::to_string(kind) + ")");
            continue;
        }
        values.insert_or_assign(std::move(key), std::move(entry));
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Whether the file holds our table (true), nothing yet (fresh), or something else (reason set).
bool CheckSchema(sqlite3* db, bool& fresh, std::string& reason, int& rc) {
    std::string text;
    if ((rc = Query(db, "PRAGMA user_version", &text)) != SQLITE_OK) return false;
    const long version = std::strtol(text.c_str(), nullptr, 10);
    std::string objects;
    if ((rc = Query(db, "SELECT count(*) FROM sqlite_master", &objects)) != SQLITE_OK) return false;
    fresh = version == 0 && objects == "0";
    if (fresh) return true;
    if (version != FormatVersion) {
        reason = version == 0 ? "not a settings store" : "unknown format version " + std::to_string(version);
        return false;
    }
    // The columns, in order, with key as the primary key.
    ++State().StatementsRun;
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('settings') ORDER BY cid", -1, &statement,
                            nullptr);
    if (rc != SQLITE_OK) return false;
    static constexpr const char* expected[] = {"key", "kind", "int_value", "real_value", "text_value"};
    size_t column = 0;
    bool matches = true;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(statement, 0);
        const bool primary = sqlite3_column_int(statement, 1) != 0;
        if (column >= std::size(expected) || !name || std::string_view(reinterpret_cast<const char*>(name)) != expected[column] ||
            primary != (column == 0)) {
            matches = false;
        }
        ++column;
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) return false;
    rc = SQLITE_OK;
    if (!matches || column != std::size(expected)) {
        reason = "unexpected table layout";
        return false;
    }
    return true;
}

// How TryOpen opens the file. Immutable reads need no lock or shared-memory file, so they work
// in a folder we may not write; they miss changes still in the WAL.
enum class Access { Write, Read, ReadImmutable };

// The path as an SQLite file URI (percent-encoded, so no character of it is taken as syntax).
std::string ImmutableUri(const std::string& path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

// Opens and checks the file. With Write access the database is left ready in s with its values
// loaded; a read access only loads the values into s.Values and closes the file again.
OpenResult TryOpen(StoreState& s, const std::string& path, Access access, std::string& reason) {
    sqlite3* db = nullptr;
    const bool readOnly = access != Access::Write;
    int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (access == Access::ReadImmutable) flags |= SQLITE_OPEN_URI;
    const std::string name = access == Access::ReadImmutable ? ImmutableUri(path) : path;
    int rc = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](OpenResult result, const std::string& why) {
        reason = why;
        sqlite3_close_v2(db);
        return result;
    };
    if (rc != SQLITE_OK) return fail(Classify(rc), ErrorText(db, rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, OpenBusyTimeoutMs);

    std::string check;
    if ((rc = Query(db, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(Classify(rc), ErrorText(db, rc));
    if (check != "ok") return fail(OpenResult::Corrupt, "integrity check failed: " + check);

    bool fresh = false;
    std::string schemaReason;
    if (!CheckSchema(db, fresh, schemaReason, rc)) {
        if (rc != SQLITE_OK) return fail(Classify(rc), ErrorText(db, rc));
        return fail(OpenResult::Corrupt, schemaReason);
    }

    if (readOnly) {
        if (fresh) return fail(OpenResult::Unavailable, "no settings in it");
        Cache values;
        if ((rc = LoadRows(db, path, values)) != SQLITE_OK) return fail(Classify(rc), ErrorText(db, rc));
        s.Values = std::move(values);
        sqlite3_close_v2(db);
        return OpenResult::Ok;
    }

    if (sqlite3_db_readonly(db, "main") == 1) return fail(OpenResult::Unavailable, "the file is read-only");
    std::string mode;
    if ((rc = Query(db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(Classify(rc), ErrorText(db, rc));
    // With WAL a killed process loses at most the transactions not yet written and the file stays
    // readable at NORMAL; a file system without WAL support keeps the rollback journal, synced fully.
    const bool wal = mode == "wal";
    if (!wal) Log::Warning("Settings store " + path + " cannot use a WAL journal here (journal mode " + mode + ")");
    if ((rc = Query(db, wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL")) != SQLITE_OK)
        return fail(Classify(rc), ErrorText(db, rc));
    Query(db, "PRAGMA journal_size_limit=1048576");

    // Creating the table (or an empty write transaction) proves the location is writable.
    if ((rc = Query(db, "BEGIN IMMEDIATE")) != SQLITE_OK) return fail(Classify(rc), ErrorText(db, rc));
    if (fresh) {
        rc = Query(db, "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                       "int_value INTEGER, real_value REAL, text_value TEXT)");
        if (rc == SQLITE_OK) rc = Query(db, ("PRAGMA user_version=" + std::to_string(FormatVersion)).c_str());
    }
    if (rc == SQLITE_OK) rc = Query(db, "COMMIT");
    if (rc != SQLITE_OK) {
        const std::string why = ErrorText(db, rc);
        Query(db, "ROLLBACK");
        return fail(Classify(rc), why);
    }

    Cache values;
    if ((rc = LoadRows(db, path, values)) != SQLITE_OK) return fail(Classify(rc), ErrorText(db, rc));
    Statements sql;
    if ((rc = PrepareStatements(db, sql)) != SQLITE_OK) return fail(Classify(rc), ErrorText(db, rc));
    sqlite3_busy_timeout(db, FrameBusyTimeoutMs);

    s.Db = db;
    s.Sql = sql;
    s.Path = path;
    s.Values = std::move(values);
    return OpenResult::Ok;
}

// Renames a damaged store (and its journal files) aside; gives the new name, or empty on failure.
std::string MoveAside(const std::string& path) {
    const std::string stem = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string aside = stem;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n) aside = stem + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        Log::Error("Cannot move unreadable settings store " + path + " to " + aside + ": " + ec.message());
        return {};
    }
    // A journal left beside the old file must never be replayed into the new one.
    for (const char* suffix : {"-wal", "-journal"}) {
        const std::string journal = path + suffix;
        if (!fs::exists(journal, ec)) continue;
        fs::rename(journal, aside + suffix, ec);
        if (ec) fs::remove(journal, ec);
    }
    fs::remove(path + "-shm", ec);
    return aside;
}

void ResetCache(StoreState& s) {
    s.Values.clear();
    s.Dirty.clear();
    s.ClearAll = false;
}

void NoteMemoryUse(StoreState& s) {
    if (s.Db || s.MemoryWarned) return;
    s.MemoryWarned = true;
    Log::Warning("Settings store is not open; settings are kept in memory and will not be saved");
}

const Entry* Find(StoreState& s, std::string_view key) {
    NoteMemoryUse(s);
    const auto it = s.Values.find(key);
    return it == s.Values.end() || it->second.Type == Kind::None ? nullptr : &it->second;
}

bool Fits(std::string_view key, size_t valueBytes) {
    if (key.size() <= MaxBytes && valueBytes <= MaxBytes) return true;
    Log::Error("Settings store refused a value of " + std::to_string(valueBytes) + " bytes under a key of " +
               std::to_string(key.size()) + " bytes (limit " + std::to_string(MaxBytes) + ")");
    return false;
}

CacheNode& FindOrAdd(StoreState& s, std::string_view key) {
    NoteMemoryUse(s);
    auto it = s.Values.find(key);
    if (it == s.Values.end()) it = s.Values.try_emplace(std::string(key)).first;
    return *it;
}

void MarkDirty(StoreState& s, CacheNode& node) {
    if (!s.Db || node.second.Dirty) return;
    node.second.Dirty = true;
    s.Dirty.push_back(&node);
}

int WriteEntry(StoreState& s, const CacheNode& node) {
    const Entry& e = node.second;
    const std::string& key = node.first;
    if (e.Type == Kind::None) {
        sqlite3_bind_text(s.Sql.DeleteOne, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        return Step(s.Sql.DeleteOne);
    }
    sqlite3_stmt* upsert = s.Sql.Upsert;
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, static_cast<int>(e.Type));
    switch (e.Type) {
    case Kind::Int: sqlite3_bind_int(upsert, 3, e.Int); break;
    case Kind::Float:
        sqlite3_bind_int64(upsert, 3, std::bit_cast<uint32_t>(e.Real));
        sqlite3_bind_double(upsert, 4, static_cast<double>(e.Real));
        break;
    case Kind::Text:
        sqlite3_bind_text(upsert, 5, e.Text.data(), static_cast<int>(e.Text.size()), SQLITE_STATIC);
        break;
    case Kind::None: break;
    }
    return Step(upsert);
}

} // namespace

bool SettingsStore::Open(const std::string& path) {
    StoreState& s = State();
    if (s.Db) Close();
    ResetCache(s);
    s.MemoryWarned = false;
    s.FlushFailing = false;
    s.StatementsRun = 0;
    if (path.empty()) {
        Log::Error("Settings store path is empty; settings are kept in memory and will not be saved");
        return false;
    }

    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        fs::create_directories(parent, ec);
        if (ec || !fs::is_directory(parent)) {
            Log::Error("Cannot create the folder of settings store " + path + " (" + ec.message() +
                       "); settings are kept in memory and will not be saved");
            return false;
        }
    }

    std::string reason;
    OpenResult result = TryOpen(s, path, Access::Write, reason);
    if (result == OpenResult::Corrupt) {
        const std::string aside = MoveAside(path);
        if (aside.empty()) {
            Log::Error("Settings store " + path + " is unreadable (" + reason +
                       "); settings are kept in memory and will not be saved");
            return false;
        }
        Log::Error("Settings store " + path + " is unreadable (" + reason + "); moved it to " + aside +
                   " and started a new store");
        result = TryOpen(s, path, Access::Write, reason);
    }
    if (result != OpenResult::Ok) {
        Log::Error("Cannot use settings store " + path + " (" + reason +
                   "); settings are kept in memory and will not be saved");
        // Still show the saved progress for this session when the file can be read.
        if (fs::exists(path, ec)) {
            std::string readReason;
            if (TryOpen(s, path, Access::Read, readReason) == OpenResult::Ok ||
                TryOpen(s, path, Access::ReadImmutable, readReason) == OpenResult::Ok) {
                Log::Info("Loaded " + std::to_string(s.Values.size()) + " settings from " + path + " read-only");
            } else {
                Log::Warning("Cannot read settings store " + path + " either (" + readReason + ")");
            }
        }
        return false;
    }
    Log::Info("Settings store " + path + " opened with " + std::to_string(s.Values.size()) + " settings");
    return true;
}

void SettingsStore::Close() {
    StoreState& s = State();
    if (s.Db) {
        sqlite3_busy_timeout(s.Db, OpenBusyTimeoutMs);
        Flush();
        if (s.FlushFailing) Log::Error("Settings store " + s.Path + " closed with changes that could not be saved");
        FinalizeStatements(s.Sql);
        sqlite3_close_v2(s.Db);
        s.Db = nullptr;
    }
    s.Path.clear();
    ResetCache(s);
    s.MemoryWarned = false;
    s.FlushFailing = false;
}

bool SettingsStore::IsOpen() { return State().Db != nullptr; }

const std::string& SettingsStore::Path() { return State().Path; }

std::string SettingsStore::DataDirectory() {
    fs::path dir;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative values are to be ignored by the XDG rules.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        dir = fs::path(xdg) / "numberdrop";
    } else {
        std::string home;
        if (const char* env = std::getenv("HOME"); env && *env) home = env;
        if (home.empty()) {
            if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) home = user->pw_dir;
        }
        if (home.empty()) {
            Log::Warning("No home folder is known; keeping user data in the current folder");
            home = ".";
        }
        dir = fs::path(home) / ".local" / "share" / "numberdrop";
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Log::Error("Cannot create data folder " + dir.string() + ": " + ec.message());
    return dir.string();
}

std::string SettingsStore::DefaultPath() {
    if (const char* env = std::getenv("NUMBERDROP_STORE"); env && *env) {
        const fs::path parent = fs::path(env).parent_path();
        std::error_code ec;
        if (!parent.empty()) fs::create_directories(parent, ec);
        if (ec) Log::Error("Cannot create folder " + parent.string() + ": " + ec.message());
        return env;
    }
    return (fs::path(DataDirectory()) / "settings.db").string();
}

int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) {
    const Entry* e = Find(State(), key);
    return e && e->Type == Kind::Int ? e->Int : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) {
    const Entry* e = Find(State(), key);
    return e && e->Type == Kind::Float ? e->Real : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) {
    const Entry* e = Find(State(), key);
    return e && e->Type == Kind::Text ? e->Text : std::string(defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) { return Find(State(), key) != nullptr; }

void SettingsStore::SetInt(std::string_view key, int32_t value) {
    StoreState& s = State();
    if (!Fits(key, 0)) return;
    CacheNode& node = FindOrAdd(s, key);
    Entry& e = node.second;
    if (e.Type == Kind::Int && e.Int == value) return;
    e.Type = Kind::Int;
    e.Int = value;
    e.Text.clear();
    MarkDirty(s, node);
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    StoreState& s = State();
    if (!Fits(key, 0)) return;
    CacheNode& node = FindOrAdd(s, key);
    Entry& e = node.second;
    // Compared bit for bit so a NaN or a change of sign of zero still counts as a change.
    if (e.Type == Kind::Float && std::bit_cast<uint32_t>(e.Real) == std::bit_cast<uint32_t>(value)) return;
    e.Type = Kind::Float;
    e.Real = value;
    e.Text.clear();
    MarkDirty(s, node);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    StoreState& s = State();
    if (!Fits(key, value.size())) return;
    CacheNode& node = FindOrAdd(s, key);
    Entry& e = node.second;
    if (e.Type == Kind::Text && e.Text == value) return;
    e.Type = Kind::Text;
    e.Text.assign(value.data(), value.size());
    MarkDirty(s, node);
}

void SettingsStore::DeleteKey(std::string_view key) {
    StoreState& s = State();
    NoteMemoryUse(s);
    const auto it = s.Values.find(key);
    if (it == s.Values.end() || it->second.Type == Kind::None) return;
    if (!s.Db) {
        s.Values.erase(it);
        return;
    }
    // Kept as a marker until the flush has deleted the row.
    it->second.Type = Kind::None;
    it->second.Text.clear();
    it->second.Text.shrink_to_fit();
    MarkDirty(s, *it);
}

void SettingsStore::DeleteAll() {
    StoreState& s = State();
    NoteMemoryUse(s);
    s.Values.clear();
    s.Dirty.clear();
    // Also removes rows that were skipped as unreadable at open.
    s.ClearAll = s.Db != nullptr;
}

bool SettingsStore::HasPendingChanges() {
    const StoreState& s = State();
    return s.ClearAll || !s.Dirty.empty();
}

int64_t SettingsStore::StatementCount() { return State().StatementsRun; }

void SettingsStore::Flush() {
    StoreState& s = State();
    if (!s.Db || (s.Dirty.empty() && !s.ClearAll)) return;

    int rc = Step(s.Sql.Begin);
    if (rc == SQLITE_OK && s.ClearAll) rc = Step(s.Sql.DeleteEvery);
    for (size_t i = 0; rc == SQLITE_OK && i < s.Dirty.size(); ++i) rc = WriteEntry(s, *s.Dirty[i]);
    if (rc == SQLITE_OK) rc = Step(s.Sql.Commit);
    if (rc != SQLITE_OK) {
        const std::string why = ErrorText(s.Db, rc);
        if (!sqlite3_get_autocommit(s.Db)) Step(s.Sql.Rollback);
        // Everything stays pending for the next flush; said once until saving works again.
        if (!s.FlushFailing) Log::Error("Cannot save settings to " + s.Path + " (" + why + "); will retry");
        s.FlushFailing = true;
        return;
    }

    for (CacheNode* node : s.Dirty) {
        node->second.Dirty = false;
        if (node->second.Type == Kind::None) s.Values.erase(s.Values.find(node->first));
    }
    s.Dirty.clear();
    s.ClearAll = false;
    if (s.FlushFailing) Log::Info("Settings are saved to " + s.Path + " again");
    s.FlushFailing = false;
}

} // namespace Platform
