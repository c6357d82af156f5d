#include "platform/store/SettingsStore.h"

#include "platform/log/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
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
    mutable bool KindMismatchReported = false; // a read with another kind's getter, said once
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
// Rows whose key is not text (a blob, say, from an edited or damaged file), by the key's bytes:
// they cannot be read, and writing or deleting the same key removes them so the key has one value.
using StrayRows = std::unordered_map<std::string, std::vector<sqlite3_int64>, KeyHash, std::equal_to<>>;

struct Statements {
    sqlite3_stmt* Begin = nullptr;
    sqlite3_stmt* Commit = nullptr;
    sqlite3_stmt* Rollback = nullptr;
    sqlite3_stmt* Upsert = nullptr;
    sqlite3_stmt* DeleteOne = nullptr;
    sqlite3_stmt* DeleteEvery = nullptr;
    sqlite3_stmt* DeleteRow = nullptr;
};

struct StoreState {
    sqlite3* Db = nullptr;
    Statements Sql;
    std::string Path;
    Cache Values;
    StrayRows Strays;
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

// Corrupt: the file is damaged. Foreign: a sound database, but not a settings store we can read.
enum class OpenResult { Ok, Corrupt, Foreign, Unavailable };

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
         {&sql.Begin, &sql.Commit, &sql.Rollback, &sql.Upsert, &sql.DeleteOne, &sql.DeleteEvery, &sql.DeleteRow}) {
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
        {&sql.DeleteRow, "DELETE FROM settings WHERE rowid = ?1"},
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
float StoredFloat(sqlite3_stmt* statement, int intColumn, int intType, int realType) {
    const std::optional<float> real =
        realType == SQLITE_NULL ? std::nullopt
                                : std::optional<float>(ToFloat(sqlite3_column_double(statement, intColumn + 1)));
    if (intType == SQLITE_INTEGER) {
        const float exact = std::bit_cast<float>(static_cast<uint32_t>(sqlite3_column_int64(statement, intColumn)));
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

// Text from a file or SQLite for a log line: control bytes escaped so the line stays one line,
// and long text cut short.
std::string Printable(std::string_view text, size_t limit = 80) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (const char ch : text) {
        if (out.size() >= limit) return out + "...";
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != 0x7f) {
            out += ch;
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string Count(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

const char* TypeName(int type) {
    switch (type) {
    case SQLITE_INTEGER: return "integer";
    case SQLITE_FLOAT: return "real";
    case SQLITE_BLOB: return "blob";
    case SQLITE_NULL: return "null";
    default: return "text";
    }
}

enum class RowRead { Value, NoKey, OtherKey, Unreadable };

// Decodes one row from the statement's columns first.. (key, kind, int_value, real_value,
// text_value). note tells why a value read had to be changed (an out-of-range integer) or
// why a row cannot be read.
RowRead ReadRow(sqlite3_stmt* statement, int first, std::string& key, Entry& entry, std::string& note) {
    const int keyType = sqlite3_column_type(statement, first);
    if (keyType == SQLITE_NULL) return RowRead::NoKey;
    key = ColumnBytes(statement, first);
    // A blob never equals a text key in SQLite, so it would shadow the setting of the same name.
    if (keyType != SQLITE_TEXT) {
        note = std::string("a ") + TypeName(keyType) + " key";
        return RowRead::OtherKey;
    }
    const sqlite3_int64 kind = sqlite3_column_int64(statement, first + 1);
    const int intType = sqlite3_column_type(statement, first + 2);
    const int realType = sqlite3_column_type(statement, first + 3);
    if (kind == static_cast<int>(Kind::Int) && intType == SQLITE_INTEGER) {
        const sqlite3_int64 raw = sqlite3_column_int64(statement, first + 2);
        entry.Type = Kind::Int;
        entry.Int = ToInt32(raw);
        if (entry.Int != raw) note = "out of range (" + std::to_string(raw) + "); using " + std::to_string(entry.Int);
        return RowRead::Value;
    }
    if (kind == static_cast<int>(Kind::Float) &&
        (realType == SQLITE_FLOAT || realType == SQLITE_INTEGER || realType == SQLITE_NULL)) {
        entry.Type = Kind::Float;
        entry.Real = StoredFloat(statement, first + 2, intType, realType);
        return RowRead::Value;
    }
    if (kind == static_cast<int>(Kind::Text) && sqlite3_column_type(statement, first + 4) != SQLITE_NULL) {
        entry.Type = Kind::Text;
        entry.Text = ColumnBytes(statement, first + 4);
        return RowRead::Value;
    }
    note = "kind " + std::to_string(kind);
    return RowRead::Unreadable;
}

// Reads every row into values, in rowid order: should a damaged file hold two rows for one
// key, the newer row (the higher rowid) is the one kept. A bad row is logged and skipped; the
// rest still load.
int LoadRows(sqlite3* db, const std::string& path, Cache& values, StrayRows& strays) {
    ++State().StatementsRun;
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db,
                                "SELECT rowid, key, kind, int_value, real_value, text_value FROM settings NOT INDEXED "
                                "ORDER BY rowid",
                                -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        std::string key;
        std::string note;
        Entry entry;
        switch (ReadRow(statement, 1, key, entry, note)) {
        case RowRead::NoKey: Log::Error("Settings store " + path + ": skipped an entry without a key"); continue;
        case RowRead::OtherKey:
            Log::Error("Settings store " + path + ": skipped unreadable entry '" + Printable(key) + "' (" + note +
                       "); writing or deleting that key replaces it");
            strays[key].push_back(sqlite3_column_int64(statement, 0));
            continue;
        case RowRead::Unreadable:
            Log::Error("Settings store " + path + ": skipped unreadable entry '" + Printable(key) + "' (" + note + ")");
            continue;
        case RowRead::Value:
            if (!note.empty()) Log::Error("Settings store " + path + ": value of '" + Printable(key) + "' is " + note);
            break;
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

// Makes a new file a settings store.
int CreateSchema(sqlite3* db) {
    int rc = Query(db, "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                       "int_value INTEGER, real_value REAL, text_value TEXT)");
    if (rc == SQLITE_OK) rc = Query(db, ("PRAGMA user_version=" + std::to_string(FormatVersion)).c_str());
    return rc;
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

int OpenConnection(const std::string& path, Access access, sqlite3*& db) {
    int flags = access == Access::Write ? (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) : SQLITE_OPEN_READONLY;
    if (access == Access::ReadImmutable) flags |= SQLITE_OPEN_URI;
    const std::string name = access == Access::ReadImmutable ? ImmutableUri(path) : path;
    const int rc = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, OpenBusyTimeoutMs);
    return SQLITE_OK;
}

// The index SQLite keeps for the key column (the table's primary key).
constexpr std::string_view KeyIndexName = "index sqlite_autoindex_settings_1";

// What PRAGMA integrity_check found; no problems means the file is sound.
struct Integrity {
    std::vector<std::string> Problems;

    // Every problem is the key index disagreeing with the table (missing, extra or duplicate
    // entries); damage to pages, the free list or the table itself is reported differently.
    bool OnlyKeyIndex() const {
        return !Problems.empty() && std::all_of(Problems.begin(), Problems.end(), [](const std::string& problem) {
                   return problem.find(KeyIndexName) != std::string::npos;
               });
    }

    // The first problems, for one log line.
    std::string Summary() const {
        std::string text;
        for (size_t i = 0; i < Problems.size() && i < 2; ++i) text += (i ? "; " : "") + Printable(Problems[i], 120);
        if (Problems.size() > 2) text += "; and " + std::to_string(Problems.size() - 2) + " more";
        return text;
    }
};

// The full check rather than quick_check: only it compares the key index with the table, and
// for a store of a few pages it costs little more.
int CheckIntegrity(sqlite3* db, Integrity& out) {
    ++State().StatementsRun;
    out.Problems.clear();
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        std::string_view rest(text ? reinterpret_cast<const char*>(text) : "");
        // A row may hold several lines, the first naming the database.
        while (!rest.empty()) {
            const size_t end = std::min(rest.find('\n'), rest.size());
            const std::string_view line = rest.substr(0, end);
            rest.remove_prefix(std::min(end + 1, rest.size()));
            if (!line.empty() && line != "ok" && !line.starts_with("*** in database")) out.Problems.emplace_back(line);
        }
    }
    // The check itself may stop at damage it cannot step over; that is one more problem found.
    if (IsCorruption(rc)) {
        out.Problems.push_back(ErrorText(db, rc));
        rc = SQLITE_DONE;
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// SQLite writes whole pages, so a file that ends inside a page has lost its end; gives why, or
// empty when the size is sound.
std::string CutShort(sqlite3* db, const std::string& path) {
    std::string text;
    if (Query(db, "PRAGMA page_size", &text) != SQLITE_OK) return {};
    const long long pageSize = std::strtoll(text.c_str(), nullptr, 10);
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec || pageSize <= 0 || size % static_cast<unsigned long long>(pageSize) == 0) return {};
    return "the file ends inside a page (" + std::to_string(size) + " bytes in pages of " + text + ")";
}

// Inside a write transaction: rebuilds the key index from the table and checks the file again.
// A write the damaged index could not find went in as a second row for its key; of such rows
// the newest (highest rowid) is kept, as LoadRows would read it. removed counts the others.
int RebuildKeyIndex(sqlite3* db, int& removed, std::string& why) {
    int rc = Query(db, "DELETE FROM settings NOT INDEXED WHERE rowid NOT IN "
                       "(SELECT max(rowid) FROM settings NOT INDEXED GROUP BY key)");
    if (rc == SQLITE_OK) removed = sqlite3_changes(db);
    if (rc == SQLITE_OK) rc = Query(db, "REINDEX settings");
    if (rc != SQLITE_OK) {
        why = ErrorText(db, rc);
        return rc;
    }
    Integrity after;
    if ((rc = CheckIntegrity(db, after)) != SQLITE_OK) {
        why = ErrorText(db, rc);
        return rc;
    }
    if (after.Problems.empty()) return SQLITE_OK;
    why = "still " + after.Summary();
    return SQLITE_CORRUPT;
}

// Opens and checks the file. With Write access the database is left ready in s with its values
// loaded; a read access only loads the values into s.Values and closes the file again.
OpenResult TryOpen(StoreState& s, const std::string& path, Access access, std::string& reason) {
    sqlite3* db = nullptr;
    const bool readOnly = access != Access::Write;
    int rc = OpenConnection(path, access, db);
    auto fail = [&](OpenResult result, const std::string& why) {
        reason = why;
        sqlite3_close_v2(db);
        return result;
    };
    if (rc != SQLITE_OK) return fail(Classify(rc), ErrorText(db, rc));

    Integrity integrity;
    if ((rc = CheckIntegrity(db, integrity)) != SQLITE_OK) return fail(Classify(rc), ErrorText(db, rc));
    if (const std::string cut = CutShort(db, path); !cut.empty()) return fail(OpenResult::Corrupt, cut);
    // A key index that disagrees with a sound table is rebuilt in place below; other damage is
    // not mended in the file.
    const bool rebuildIndex = !readOnly && integrity.OnlyKeyIndex();
    if (!integrity.Problems.empty() && !rebuildIndex)
        return fail(OpenResult::Corrupt, "integrity check: " + integrity.Summary());

    bool fresh = false;
    std::string schemaReason;
    if (!CheckSchema(db, fresh, schemaReason, rc)) {
        if (rc != SQLITE_OK) return fail(Classify(rc), ErrorText(db, rc));
        return fail(OpenResult::Foreign, schemaReason);
    }

    StrayRows strays;
    if (readOnly) {
        if (fresh) return fail(OpenResult::Unavailable, "no settings in it");
        Cache values;
        if ((rc = LoadRows(db, path, values, strays)) != SQLITE_OK) return fail(Classify(rc), ErrorText(db, rc));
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
    if (fresh) rc = CreateSchema(db);
    int duplicates = 0;
    if (rc == SQLITE_OK && rebuildIndex) {
        std::string why;
        if ((rc = RebuildKeyIndex(db, duplicates, why)) != SQLITE_OK) {
            Query(db, "ROLLBACK");
            return fail(OpenResult::Corrupt,
                        "integrity check: " + integrity.Summary() + "; rebuilding the key index failed: " + why);
        }
    }
    if (rc == SQLITE_OK) rc = Query(db, "COMMIT");
    if (rc != SQLITE_OK) {
        const std::string why = ErrorText(db, rc);
        Query(db, "ROLLBACK");
        return fail(Classify(rc), why);
    }
    if (rebuildIndex) {
        Log::Warning("Settings store " + path + ": the key index did not match the table (" + integrity.Summary() +
                     "); rebuilt it" +
                     (duplicates ? ", keeping the newest row of each key and removing " +
                                       Count(static_cast<size_t>(duplicates), "older row", "older rows")
                                 : std::string()));
    }

    Cache values;
    if ((rc = LoadRows(db, path, values, strays)) != SQLITE_OK) return fail(Classify(rc), ErrorText(db, rc));
    Statements sql;
    if ((rc = PrepareStatements(db, sql)) != SQLITE_OK) return fail(Classify(rc), ErrorText(db, rc));
    sqlite3_busy_timeout(db, FrameBusyTimeoutMs);

    s.Db = db;
    s.Sql = sql;
    s.Path = path;
    s.Values = std::move(values);
    s.Strays = std::move(strays);
    return OpenResult::Ok;
}

// What could still be read from a damaged store.
struct Salvaged {
    Cache Values;
    int Unreadable = 0;        // rows read that hold no setting this game can use
    int Gaps = 0;              // stretches of the table that could not be read
    bool TableFound = false;   // the table could be found at all
    bool FirstPageReplaced = false;
};

// Reads the settings table row by row in rowid order (of two rows for one key the newer wins,
// as at a normal open). A stretch that fails to read, a damaged page or a broken row, is stepped
// over: ever further rowids are tried until reading works again and the boundary is then
// narrowed down, so one bad page costs only the rows on it.
void SalvageRows(sqlite3* db, Salvaged& out) {
    using Rowid = sqlite3_int64;
    constexpr Rowid Last = std::numeric_limits<Rowid>::max();
    // However the file is damaged, the search stays short.
    constexpr int MaxProbes = 4000;

    ++State().StatementsRun;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT rowid, key, kind, int_value, real_value, text_value FROM settings NOT INDEXED "
                           "WHERE rowid >= ?1 ORDER BY rowid",
                           -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return;
    }
    out.TableFound = true;
    const auto readFrom = [&](Rowid from) {
        ++State().StatementsRun;
        sqlite3_reset(statement);
        sqlite3_bind_int64(statement, 1, from);
        return sqlite3_step(statement);
    };
    const auto reads = [](int rc) { return rc == SQLITE_ROW || rc == SQLITE_DONE; };

    int probes = 0;
    Rowid next = std::numeric_limits<Rowid>::min();
    int rc = readFrom(next);
    for (;;) {
        for (; rc == SQLITE_ROW; rc = sqlite3_step(statement)) {
            const Rowid rowid = sqlite3_column_int64(statement, 0);
            std::string key;
            std::string note;
            Entry entry;
            if (ReadRow(statement, 1, key, entry, note) == RowRead::Value)
                out.Values.insert_or_assign(std::move(key), std::move(entry));
            else
                ++out.Unreadable;
            if (rowid == Last) {
                rc = SQLITE_DONE;
                break;
            }
            next = std::max(next, rowid + 1);
        }
        if (rc == SQLITE_DONE) break;
        ++out.Gaps;
        // Reading from bad fails; find the first rowid from which it works again.
        Rowid bad = next;
        std::optional<Rowid> good;
        for (Rowid step = 1; !good && probes < MaxProbes && bad <= Last - step; ++probes) {
            if (reads(readFrom(bad + step))) {
                good = bad + step;
            } else {
                bad += step;
                if (step <= Last / 2) step *= 2;
            }
        }
        if (!good) break;
        for (; *good - bad > 1 && probes < MaxProbes; ++probes) {
            const Rowid middle = bad + (*good - bad) / 2;
            if (reads(readFrom(middle))) good = middle;
            else bad = middle;
        }
        next = *good;
        rc = readFrom(next);
    }
    sqlite3_finalize(statement);
}

std::string ReadFile(const std::string& path, uintmax_t limit) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    if (ec || size > limit) return {};
    std::string bytes(static_cast<size_t>(size), '\0');
    std::ifstream in(path, std::ios::binary);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) return {};
    return bytes;
}

// A store whose first page (the file header and the list of tables) is damaged still holds its
// rows on the pages after it. Every store starts with the same first page, made by CreateSchema
// (the table's root is page 2, its key index page 3), so a copy of the file with a new store's
// first page in place of its own reads again.
void SalvageWithNewFirstPage(const std::string& path, Salvaged& out) {
    // Beyond this a file is no store of ours, and not worth copying.
    constexpr uintmax_t MaxCopyBytes = 64u << 20;
    const std::string copy = path + ".salvage";
    std::error_code ec;
    fs::remove(copy, ec);
    sqlite3* db = nullptr;
    const bool made = OpenConnection(copy, Access::Write, db) == SQLITE_OK && CreateSchema(db) == SQLITE_OK;
    sqlite3_close_v2(db);
    std::string first = made ? ReadFile(copy, MaxCopyBytes) : std::string();
    std::string bytes = ReadFile(path, MaxCopyBytes);
    if (first.size() >= 100) {
        const size_t raw = static_cast<unsigned char>(first[16]) << 8 | static_cast<unsigned char>(first[17]);
        const size_t pageSize = raw == 1 ? 65536 : raw;
        if (pageSize >= 512 && first.size() >= pageSize && bytes.size() >= 2 * pageSize) {
            bytes.resize((bytes.size() + pageSize - 1) / pageSize * pageSize, '\0');
            bytes.replace(0, pageSize, first, 0, pageSize);
            // The header's page count is trusted; it must cover the whole copy.
            const auto pages = static_cast<uint32_t>(bytes.size() / pageSize);
            for (int i = 0; i < 4; ++i) bytes[28 + i] = static_cast<char>(pages >> (8 * (3 - i)));
            std::ofstream file(copy, std::ios::binary | std::ios::trunc);
            if (file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) && file.flush()) {
                file.close();
                Salvaged attempt;
                db = nullptr;
                if (OpenConnection(copy, Access::ReadImmutable, db) == SQLITE_OK) SalvageRows(db, attempt);
                sqlite3_close_v2(db);
                if (!attempt.Values.empty()) {
                    out = std::move(attempt);
                    out.FirstPageReplaced = true;
                }
            }
        }
    }
    for (const char* suffix : {"", "-journal"}) fs::remove(copy + suffix, ec);
}

// Everything that can still be read from a damaged store.
Salvaged Salvage(const std::string& path) {
    Salvaged out;
    for (const Access access : {Access::Read, Access::ReadImmutable}) {
        Salvaged attempt;
        sqlite3* db = nullptr;
        if (OpenConnection(path, access, db) == SQLITE_OK) SalvageRows(db, attempt);
        sqlite3_close_v2(db);
        if (attempt.TableFound) {
            out = std::move(attempt);
            break;
        }
    }
    if (out.Values.empty()) SalvageWithNewFirstPage(path, out);
    return out;
}

// How much of a damaged store was kept, for its log line.
std::string KeptText(const Salvaged& kept) {
    if (kept.Values.empty()) return "no settings could be read from it";
    std::string text = Count(kept.Values.size(), "setting", "settings") + " could still be read";
    if (kept.FirstPageReplaced) text += " past its damaged first page";
    if (kept.Gaps > 0) text += ", " + Count(kept.Gaps, "damaged stretch", "damaged stretches") + " skipped";
    if (kept.Unreadable > 0) text += ", " + Count(kept.Unreadable, "unreadable entry", "unreadable entries") + " skipped";
    return text;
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
    s.Strays.clear();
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

// Removes the rows of a non-text key with the same bytes as a key just written or deleted.
int WriteStrays(StoreState& s, const std::string& key) {
    const auto it = s.Strays.find(key);
    if (it == s.Strays.end()) return SQLITE_OK;
    int rc = SQLITE_OK;
    for (size_t i = 0; rc == SQLITE_OK && i < it->second.size(); ++i) {
        sqlite3_bind_int64(s.Sql.DeleteRow, 1, it->second[i]);
        rc = Step(s.Sql.DeleteRow);
    }
    return rc;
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

    // SQLite creates the file before its first write, so an empty file is what a first start cut
    // short leaves, or a file whose contents were lost; there is nothing in it to keep.
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec)
        Log::Warning("Settings store " + path + " is an empty file; starting a new store in it");

    std::string reason;
    OpenResult result = TryOpen(s, path, Access::Write, reason);
    Salvaged kept;
    if (result == OpenResult::Corrupt || result == OpenResult::Foreign) {
        // A damaged file gives up what can still be read; another program's or version's file is
        // not ours to read.
        const bool damaged = result == OpenResult::Corrupt;
        if (damaged) kept = Salvage(path);
        const std::string what = " is " + std::string(damaged ? "damaged" : "not a store this game can read") +
                                 " (" + Printable(reason, 300) + ")" + (damaged ? "; " + KeptText(kept) : std::string());
        const std::string aside = MoveAside(path);
        if (aside.empty()) {
            Log::Error("Settings store " + path + what + "; settings are kept in memory and will not be saved");
            s.Values = std::move(kept.Values);
            return false;
        }
        Log::Error("Settings store " + path + what + "; moved it to " + aside + " and started a new store" +
                   (kept.Values.empty() ? "" : " with those settings"));
        result = TryOpen(s, path, Access::Write, reason);
    }
    if (result != OpenResult::Ok) {
        Log::Error("Cannot use settings store " + path + " (" + Printable(reason, 300) +
                   "); settings are kept in memory and will not be saved");
        if (!kept.Values.empty()) {
            s.Values = std::move(kept.Values);
            return false;
        }
        // Still show the saved progress for this session when the file can be read.
        if (fs::exists(path, ec)) {
            std::string readReason;
            if (TryOpen(s, path, Access::Read, readReason) == OpenResult::Ok ||
                TryOpen(s, path, Access::ReadImmutable, readReason) == OpenResult::Ok) {
                Log::Info("Loaded " + std::to_string(s.Values.size()) + " settings from " + path + " read-only");
            } else if (kept = Salvage(path); !kept.Values.empty()) {
                s.Values = std::move(kept.Values);
                Log::Info("Loaded " + std::to_string(s.Values.size()) + " settings from damaged store " + path +
                          " read-only (" + Printable(readReason, 300) + ")");
            } else {
                Log::Warning("Cannot read settings store " + path + " either (" + Printable(readReason, 300) + ")");
            }
        }
        return false;
    }
    // The new store gets what was saved from the damaged one, written at once.
    if (!kept.Values.empty()) {
        s.Values = std::move(kept.Values);
        for (CacheNode& node : s.Values) MarkDirty(s, node);
        Flush();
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

namespace {

const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::Int: return "a whole number";
    case Kind::Float: return "a number";
    case Kind::Text: return "a text";
    default: return "nothing";
    }
}

// A stored value read with another kind's getter is bad saved data (or a changed key's
// meaning): the default is used, and that is said once per key.
bool OfKind(const Entry* e, Kind wanted, std::string_view key, const std::string& defaultText) {
    if (e == nullptr) return false;
    if (e->Type == wanted) return true;
    if (!e->KindMismatchReported) {
        e->KindMismatchReported = true;
        Log::Error("Settings store: " + Printable(key) + " holds " + KindName(e->Type) + ", not " + KindName(wanted) +
                   "; the default " + defaultText + " is used");
    }
    return false;
}

} // namespace

int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) {
    const Entry* e = Find(State(), key);
    if (e != nullptr && e->Type == Kind::Int) return e->Int;
    OfKind(e, Kind::Int, key, std::to_string(defaultValue));
    return defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) {
    const Entry* e = Find(State(), key);
    if (e != nullptr && e->Type == Kind::Float) return e->Real;
    OfKind(e, Kind::Float, key, std::to_string(defaultValue));
    return defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) {
    const Entry* e = Find(State(), key);
    if (e != nullptr && e->Type == Kind::Text) return e->Text;
    OfKind(e, Kind::Text, key, "\"" + Printable(defaultValue) + "\"");
    return std::string(defaultValue);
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
    if (it == s.Values.end() && s.Db && s.Strays.contains(key)) {
        // Stored only as an unreadable row (a non-text key): a marker deletes that row at the flush.
        MarkDirty(s, *s.Values.try_emplace(std::string(key)).first);
        return;
    }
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
    for (size_t i = 0; rc == SQLITE_OK && i < s.Dirty.size(); ++i) {
        rc = WriteEntry(s, *s.Dirty[i]);
        if (rc == SQLITE_OK && !s.Strays.empty()) rc = WriteStrays(s, s.Dirty[i]->first);
    }
    if (rc == SQLITE_OK) rc = Step(s.Sql.Commit);
    if (rc != SQLITE_OK) {
        const std::string why = ErrorText(s.Db, rc);
        if (!sqlite3_get_autocommit(s.Db)) Step(s.Sql.Rollback);
        // Everything stays pending for the next flush; said once until saving works again.
        if (!s.FlushFailing) Log::Error("Cannot save settings to " + s.Path + " (" + why + "); will retry");
        s.FlushFailing = true;
        return;
    }

    if (s.ClearAll) s.Strays.clear();
    for (CacheNode* node : s.Dirty) {
        node->second.Dirty = false;
        if (!s.Strays.empty()) s.Strays.erase(node->first);
        if (node->second.Type == Kind::None) s.Values.erase(s.Values.find(node->first));
    }
    s.Dirty.clear();
    s.ClearAll = false;
    if (s.FlushFailing) Log::Info("Settings are saved to " + s.Path + " again");
    s.FlushFailing = false;
}

} // namespace Platform
