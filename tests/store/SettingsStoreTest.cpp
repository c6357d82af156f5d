// Tests of the settings store against real SQLite files in temporary folders.
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <vector>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::SettingsStore;

// A file that cannot be opened gives an empty string, the same as an empty file. Binary mode
// matters because the results are compared byte for byte and edited at fixed offsets.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces the whole file, or creates it. The damage cases read all bytes, change some in memory
// and write them back, so the file keeps its length unless the case changes it.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The standard fixes the output of mt19937, so one size and seed give the same bytes on each run.
// RepeatedDamageKeepsEveryCopy relies on this to build the expected content a second time instead
// of storing it.
std::string Garbage(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

// Runs SQL on a file through a connection of its own, as another program would.
void RawExec(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it, and the connection is closed before
    // the result is asserted: a failing ASSERT returns from the function at once and would leave
    // the file held open.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Gives -1 when the file cannot be opened or has no readable settings table, so an expected 0
// proves that the table exists and is empty. Opening read-only keeps a missing file from being
// created by the check itself.
int RawCount(const fs::path& path) {
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, "SELECT count(*) FROM settings",
            [](void* out, int, char** values, char**) {
                *static_cast<int*>(out) = std::atoi(values[0]);
                return 0;
            },
            &count, nullptr);
    }
    sqlite3_close(db);
    return count;
}

// A damaged store may have its write-ahead log moved along with it, so names ending in -wal are
// left out and one set-aside store counts as one copy. Sorting makes the result independent of the
// order in which the folder is listed.
std::vector<fs::path> CorruptCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& item : fs::directory_iterator(dir)) {
        const std::string name = item.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos && !name.ends_with("-wal")) found.push_back(item.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Gives each test a folder of its own. The store is reached through static calls and so outlives a
// test, which is why it is closed on both sides. SetUp does not open it, because many tests first
// have to put a file in place or count the log lines of the opening.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::Close();
        std::string pattern = (fs::temp_directory_path() / "store-test-XXXXXX").string();
        // mkdtemp writes the unique name over the X characters in place, so it needs the string's
        // own buffer, and the pattern holds the real folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        _path = (_dir / "settings.db").string();
    }

    void TearDown() override {
        SettingsStore::Close();
        std::error_code ec;
        // ReadOnlyStoreIsReadButNotWritten takes write permission away and may stop at a failed
        // assertion before giving it back. Without these rights remove_all could not empty the
        // folder. The error code overloads keep a failure here from throwing out of the teardown.
        for (const auto& item : fs::recursive_directory_iterator(_dir, ec))
            fs::permissions(item.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(_dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(_dir, ec);
    }

    // Sends the values through the file. Callers often set values and come here without a Flush,
    // so they also check that Close saves what is pending. A failed ASSERT ends only this helper,
    // not the test that called it.
    void Reopen() {
        SettingsStore::Close();
        ASSERT_TRUE(SettingsStore::Open(_path));
    }

    fs::path _dir;
    std::string _path;
};

// --- values --------------------------------------------------------------------------------

const std::string LongText(100000, 'x');
// The length is given because the constructor from a C string would stop at the zero byte and keep
// only "a". The key below needs its 4 for the same reason. Both must be defined before the case
// tables, which copy them during static initialisation in the order of this file.
const std::string NulText("a\0b", 3);
const std::string NulKey("k\0ey", 4);

struct IntCase {
    std::string Key;
    int32_t Value;
};
struct FloatCase {
    std::string Key;
    float Value;
};
struct TextCase {
    std::string Key;
    std::string Value;
};

// Besides the limits of the type, the keys are the hard part here: an empty one, one that would
// end the SQL statement if it were pasted into it, and one with a zero byte inside that must not
// be cut to "k".
const std::vector<IntCase> IntCases = {
    {"int.zero", 0},
    {"int.negative", -7},
    {"int.min", std::numeric_limits<int32_t>::min()},
    {"int.max", std::numeric_limits<int32_t>::max()},
    {"", 42},
    {"'); DROP TABLE settings; --", 13},
    {NulKey, 99},
};
// These are the values that a detour through text or a plain comparison would lose. SQLite turns a
// NaN bound as a real into NULL, and negative zero compares equal to zero, so both need care when
// they are stored and when they are checked.
const std::vector<FloatCase> FloatCases = {
    {"float.zero", 0.f},
    {"float.negative-zero", -0.f},
    {"float.half", 1.5f},
    {"float.max", std::numeric_limits<float>::max()},
    {"float.lowest", std::numeric_limits<float>::lowest()},
    {"float.denormal", std::numeric_limits<float>::denorm_min()},
    {"float.inf", std::numeric_limits<float>::infinity()},
    {"float.-inf", -std::numeric_limits<float>::infinity()},
    {"float.nan", std::numeric_limits<float>::quiet_NaN()},
};
// Non-ASCII text is spelled as UTF-8 bytes. One literal is split in two before a "d" because a hex
// escape takes as many hex digits as follow, and "d" is one of them.
const std::vector<TextCase> TextCases = {
    {"text.empty", ""},
    {"text.plain", "hello"},
    {"text.unicode", "\xc3\xbcn\xc3\xaf c\xc3\xb8" "d\xc3\xa9 \xe2\x9c\x93"},
    {"text.nul", NulText},
    {"text.long", LongText},
    {"text.quote", "it's \"quoted\"; DELETE FROM settings;"},
    {"\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87", "unicode key"},
};

// Nothing is flushed here, so the first round of checks in ValuesKeepTheirKindAcrossReopen reads
// values that are still pending.
void SetAllCases() {
    for (const auto& c : IntCases) SettingsStore::SetInt(c.Key, c.Value);
    for (const auto& c : FloatCases) SettingsStore::SetFloat(c.Key, c.Value);
    for (const auto& c : TextCases) SettingsStore::SetString(c.Key, c.Value);
}

// Reads each key with the getter of its own kind and with the other two, which must give the
// default and not a converted value. The defaults -1, 2.5 and "none" occur in none of the tables,
// so a default cannot pass for a stored value.
void ExpectAllCases(const char* when) {
    SCOPED_TRACE(when);
    for (const auto& c : IntCases) {
        SCOPED_TRACE("int key '" + c.Key + "'");
        EXPECT_TRUE(SettingsStore::HasKey(c.Key));
        EXPECT_EQ(SettingsStore::GetInt(c.Key, -1), c.Value);
        EXPECT_EQ(SettingsStore::GetFloat(c.Key, 2.5f), 2.5f);
        EXPECT_EQ(SettingsStore::GetString(c.Key, "none"), "none");
    }
    for (const auto& c : FloatCases) {
        SCOPED_TRACE("float key '" + c.Key + "'");
        const float got = SettingsStore::GetFloat(c.Key, 2.5f);
        // NaN is unequal to itself and needs its own check. For the others the sign bit is
        // compared as well, since 0.f == -0.f would hide a lost sign.
        if (std::isnan(c.Value)) {
            EXPECT_TRUE(std::isnan(got));
        } else {
            EXPECT_EQ(got, c.Value);
            EXPECT_EQ(std::signbit(got), std::signbit(c.Value));
        }
        EXPECT_EQ(SettingsStore::GetInt(c.Key, -1), -1);
        EXPECT_EQ(SettingsStore::GetString(c.Key, "none"), "none");
    }
    for (const auto& c : TextCases) {
        SCOPED_TRACE("text key '" + c.Key + "'");
        EXPECT_EQ(SettingsStore::GetString(c.Key, "none"), c.Value);
        // The whole number getter has to be the first wrong one for a text key: only the first
        // wrong read of a key is logged, and the calling test looks for the message that names the
        // default -1.
        EXPECT_EQ(SettingsStore::GetInt(c.Key, -1), -1);
        EXPECT_EQ(SettingsStore::GetFloat(c.Key, 2.5f), 2.5f);
    }
    EXPECT_FALSE(SettingsStore::HasKey("missing"));
    EXPECT_EQ(SettingsStore::GetInt("missing", 5), 5);
    EXPECT_EQ(SettingsStore::GetInt("missing"), 0);
    EXPECT_EQ(SettingsStore::GetFloat("missing"), 0.f);
    EXPECT_EQ(SettingsStore::GetString("missing"), "");
}

TEST_F(SettingsStoreTest, ValuesKeepTheirKindAcrossReopen) {
    // The capture starts before the first Open so that the counts below cover both openings of the
    // store.
    LogCapture log;
    ASSERT_TRUE(SettingsStore::Open(_path));
    EXPECT_TRUE(SettingsStore::IsOpen());
    EXPECT_EQ(SettingsStore::Path(), _path);
    SetAllCases();
    ExpectAllCases("before flush");
    Reopen();
    ExpectAllCases("after reopen");
    // Each key read with another kind's getter is said once per opened store.
    const int keys = static_cast<int>(IntCases.size() + FloatCases.size() + TextCases.size());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    // ExpectAllCases makes two wrong reads for each key, but they give one line together. With 7 +
    // 9 + 7 = 23 keys and two openings that makes 46 lines, not 92.
    EXPECT_EQ(log.Count(LogLevel::Error), 2 * keys);
    EXPECT_TRUE(log.Contains("holds a text, not a whole number; the default -1 is used", LogLevel::Error));
    // Lookups by C string and string_view find the same entries.
    const char* key = "int.negative";
    EXPECT_EQ(SettingsStore::GetInt(key), -7);
    // The view covers the first 12 characters, "int.negative", and is followed by ".suffix"
    // instead of a zero byte. A lookup that ignored the length would search for the longer name
    // and miss.
    EXPECT_EQ(SettingsStore::GetInt(std::string_view("int.negative.suffix").substr(0, 12)), -7);
}

TEST_F(SettingsStoreTest, WritingAnotherKindReplacesTheValue) {
    ASSERT_TRUE(SettingsStore::Open(_path));
    SettingsStore::SetInt("k", 5);
    // The flush puts the whole number into the file first, so the text written next has to replace
    // an existing row and not just a pending value.
    SettingsStore::Flush();
    SettingsStore::SetString("k", "text");
    EXPECT_EQ(SettingsStore::GetInt("k", -1), -1);
    EXPECT_EQ(SettingsStore::GetString("k"), "text");
    Reopen();
    EXPECT_EQ(SettingsStore::GetInt("k", -1), -1);
    EXPECT_EQ(SettingsStore::GetString("k"), "text");
    SettingsStore::SetFloat("k", 0.25f);
    Reopen();
    EXPECT_EQ(SettingsStore::GetString("k", "none"), "none");
    EXPECT_EQ(SettingsStore::GetFloat("k"), 0.25f);
    // Zero is a real value here: the default -1 in the last check tells a stored 0 from a missing
    // key.
    SettingsStore::SetInt("k", 0);
    Reopen();
    EXPECT_EQ(SettingsStore::GetFloat("k", 1.f), 1.f);
    EXPECT_EQ(SettingsStore::GetInt("k", -1), 0);
}

// --- deleting ------------------------------------------------------------------------------

TEST_F(SettingsStoreTest, DeletesPersistAcrossReopen) {
    ASSERT_TRUE(SettingsStore::Open(_path));
    SettingsStore::SetInt("a", 1);
    SettingsStore::SetString("b", "two");
    SettingsStore::SetFloat("c", 3.f);
    SettingsStore::SetInt("d", 4);
    // From here on the four keys are rows in the file, so the deletions below have to reach the
    // file and not just the pending changes.
    SettingsStore::Flush();

    SettingsStore::DeleteKey("b");
    // Deleting a key that does not exist is allowed and has no effect on the others.
    SettingsStore::DeleteKey("never-there");
    EXPECT_FALSE(SettingsStore::HasKey("b"));
    EXPECT_EQ(SettingsStore::GetString("b", "gone"), "gone");
    // Deleted and written again before the flush: the new value wins.
    SettingsStore::DeleteKey("d");
    SettingsStore::SetInt("d", 44);
    // Written and deleted before the flush: never stored.
    SettingsStore::SetInt("brief", 9);
    SettingsStore::DeleteKey("brief");
    Reopen();
    EXPECT_TRUE(SettingsStore::HasKey("a"));
    EXPECT_FALSE(SettingsStore::HasKey("b"));
    EXPECT_EQ(SettingsStore::GetFloat("c"), 3.f);
    EXPECT_EQ(SettingsStore::GetInt("d"), 44);
    EXPECT_FALSE(SettingsStore::HasKey("brief"));

    // DeleteAll with writes after it in the same flush keeps only those writes.
    SettingsStore::DeleteAll();
    EXPECT_FALSE(SettingsStore::HasKey("a"));
    SettingsStore::SetInt("after", 1);
    Reopen();
    EXPECT_FALSE(SettingsStore::HasKey("a"));
    EXPECT_FALSE(SettingsStore::HasKey("c"));
    EXPECT_FALSE(SettingsStore::HasKey("d"));
    EXPECT_EQ(SettingsStore::GetInt("after"), 1);

    // This time no write follows, so the deletion alone has to count as a change worth saving. The
    // row count on the closed file shows that the rows are gone, not merely hidden from the
    // getters.
    SettingsStore::DeleteAll();
    Reopen();
    EXPECT_FALSE(SettingsStore::HasKey("after"));
    SettingsStore::Close();
    EXPECT_EQ(RawCount(_path), 0);
}

// --- flushing ------------------------------------------------------------------------------

TEST_F(SettingsStoreTest, FlushRunsNoSqlWhenNothingChanged) {
    ASSERT_TRUE(SettingsStore::Open(_path));
    SettingsStore::SetInt("i", 1);
    SettingsStore::SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    SettingsStore::SetString("s", "text");
    SettingsStore::Flush();
    EXPECT_FALSE(SettingsStore::HasPendingChanges());

    // Two measures are taken after everything is saved: the number of statements run and the size
    // of the write-ahead log. The log file exists while the store is open, and file_size would
    // throw if it did not.
    const int64_t statements = SettingsStore::StatementCount();
    const auto walSize = fs::file_size(_path + "-wal");
    for (int frame = 0; frame < 100; ++frame) {
        SettingsStore::GetInt("i");
        SettingsStore::GetString("s");
        // Writing what is already stored is no change.
        SettingsStore::SetInt("i", 1);
        // A NaN differs from itself, so a store that compared with == would see a change in each
        // of the 100 rounds and write each time.
        SettingsStore::SetFloat("f", std::numeric_limits<float>::quiet_NaN());
        SettingsStore::SetString("s", "text");
        SettingsStore::DeleteKey("not-there");
        SettingsStore::Flush();
    }
    EXPECT_FALSE(SettingsStore::HasPendingChanges());
    EXPECT_EQ(SettingsStore::StatementCount(), statements);
    EXPECT_EQ(fs::file_size(_path + "-wal"), walSize);

    // A real change is written in one transaction: begin, one write, commit.
    SettingsStore::SetInt("i", 2);
    SettingsStore::SetInt("i", 3);
    EXPECT_TRUE(SettingsStore::HasPendingChanges());
    SettingsStore::Flush();
    EXPECT_EQ(SettingsStore::StatementCount(), statements + 3);
    EXPECT_FALSE(SettingsStore::HasPendingChanges());
    SettingsStore::SetFloat("f", -0.f);
    SettingsStore::SetFloat("f", 0.f);
    SettingsStore::Flush();
    EXPECT_EQ(SettingsStore::StatementCount(), statements + 6);
}

// While another connection holds the lock, the new values are readable from memory and stay
// pending. A later flush has to write them together with newer changes, without the caller setting
// them again.
TEST_F(SettingsStoreTest, LockedDatabaseKeepsChangesUntilTheyAreSaved) {
    ASSERT_TRUE(SettingsStore::Open(_path));
    SettingsStore::SetInt("coins", 1);
    SettingsStore::Flush();

    // Another connection holds the write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(_path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture log;
    SettingsStore::SetInt("coins", 2);
    SettingsStore::SetString("name", "ada");
    SettingsStore::Flush();
    // The second flush fails as well but adds no line. A game that flushes each frame would
    // otherwise fill the log for as long as the lock is held.
    SettingsStore::Flush();
    EXPECT_TRUE(SettingsStore::HasPendingChanges());
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "one error line per failing streak";
    EXPECT_TRUE(log.Contains(_path, LogLevel::Error));
    EXPECT_EQ(SettingsStore::GetInt("coins"), 2);

    // Ending the transaction releases the lock. The next flush then has three values to write: the
    // two that failed earlier and "gems".
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    SettingsStore::SetInt("gems", 3);
    SettingsStore::Flush();
    EXPECT_FALSE(SettingsStore::HasPendingChanges());
    // The recovery is reported too, so that the single error line above has a visible end in the
    // log.
    EXPECT_TRUE(log.Contains("again", LogLevel::Info));
    Reopen();
    EXPECT_EQ(SettingsStore::GetInt("coins"), 2);
    EXPECT_EQ(SettingsStore::GetString("name"), "ada");
    EXPECT_EQ(SettingsStore::GetInt("gems"), 3);
}

// --- damaged files -------------------------------------------------------------------------

// SQLite's default page size, which the store keeps.
constexpr size_t PageSize = 4096;

// First column of the first row of a query on a file, through a connection of its own.
std::string RawQuery(const fs::path& path, const std::string& sql) {
    // Gives "(no row)" when the file cannot be opened, the query fails or nothing is found.
    // Callers that expect a number pass the result to atoi, which makes 0 of that text.
    sqlite3* db = nullptr;
    std::string value = "(no row)";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, sql.c_str(),
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) = values[0] ? values[0] : "NULL";
                // A result other than 0 makes sqlite3_exec stop after this row. The abort code it
                // then returns is not looked at, since the value has already been copied.
                return 1;
            },
            &value, nullptr);
    }
    sqlite3_close(db);
    return value;
}

// Rows stored under a text key, counted from the table itself rather than through its index.
int RawRowsOf(const fs::path& path, const std::string& key) {
    // The key is pasted between single quotes, so it must not contain one itself. NOT INDEXED
    // matters after index damage: otherwise SQLite could answer from the index that is under test.
    return std::atoi(RawQuery(path, "SELECT count(*) FROM settings NOT INDEXED WHERE key = '" + key + "'").c_str());
}

// A replaced key keeps one row and a deleted one none, counted in the file after closing.
void ReplaceKey3AndDeleteKey4(const fs::path& path) {
    // Needs an open store that holds both keys, and leaves it closed. Callers have to open it
    // again before they use the getters.
    SettingsStore::SetString("key3", "replaced");
    SettingsStore::DeleteKey("key4");
    SettingsStore::Close();
    EXPECT_EQ(RawRowsOf(path, "key3"), 1);
    EXPECT_EQ(RawRowsOf(path, "key4"), 0);
}

// An unknown name gives 0, which is no page number, as SQLite counts pages from 1. EmptyKeyIndex
// asserts on this before it touches the file.
uint32_t RootPage(const fs::path& path, const std::string& name) {
    return static_cast<uint32_t>(
        std::atoi(RawQuery(path, "SELECT rootpage FROM sqlite_master WHERE name = '" + name + "'").c_str()));
}

// SQLite stores the numbers of its file format with the highest byte first. The bytes 0x0f 0xa0
// give 15 * 256 + 160 = 4000. The cast to unsigned char keeps a byte above 0x7f from being
// sign-extended over the higher bits. The size may be at most 4.
uint32_t BigEndian(const std::string& bytes, size_t offset, int size) {
    uint32_t value = 0;
    for (int i = 0; i < size; ++i) value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

// Page 1 starts at offset 0 and page 3 at 8192. The page must be at least 1, because the unsigned
// subtraction would wrap around for 0.
size_t PageOffset(uint32_t page) { return (page - 1) * PageSize; }

// The leaf page holding the table's first rows: the first child of its interior root page.
uint32_t FirstTableLeaf(const fs::path& path) {
    // An interior table page, type 0x05, has a 12-byte header followed by 2-byte offsets of its
    // cells, and each cell starts with the 4-byte number of a child page. So the first offset
    // leads to the first cell, and that cell to the leaf. The store must hold enough rows to need
    // more than one page.
    const std::string bytes = ReadBytes(path);
    const size_t root = PageOffset(RootPage(path, "settings"));
    EXPECT_EQ(bytes[root], 0x05) << "the table has more than one page";
    const uint32_t firstCell = BigEndian(bytes, root + 12, 2);
    return BigEndian(bytes, root + firstCell, 4);
}

// The number makes each value distinct, and the 500 characters of padding make 40 entries take
// more than 20,000 bytes, so that the table spreads over several pages.
std::string ValueOf(int i) { return "value " + std::to_string(i) + " " + std::string(500, 'v'); }

// Builds a proper store holding entries "key<i>" = ValueOf(i), closed, at path.
void MakeStore(const std::string& path, int entries) {
    ASSERT_TRUE(SettingsStore::Open(path));
    for (int i = 0; i < entries; ++i) SettingsStore::SetString("key" + std::to_string(i), ValueOf(i));
    // The damage cases edit the main file alone. Closing the last connection moves the write-ahead
    // log back into it, so all rows are there to be damaged.
    SettingsStore::Close();
}

// How many of the first entries keys of MakeStore read back with their own value.
int IntactEntries(int entries) {
    // A missing key reads as an empty string, which equals no ValueOf, so lost entries and changed
    // ones are both left out of the count.
    int intact = 0;
    for (int i = 0; i < entries; ++i) intact += SettingsStore::GetString("key" + std::to_string(i)) == ValueOf(i);
    return intact;
}

int ProblemLines(const LogCapture& log) { return log.Count(LogLevel::Warning) + log.Count(LogLevel::Error); }

// Paths and keys end up in messages, and a key from a damaged file can contain a line break, which
// would split one log record into two lines.
void ExpectSingleLineRecords(const LogCapture& log) {
    for (const auto& r : log.Records()) EXPECT_EQ(r.Message.find_first_of("\r\n"), std::string::npos) << r.Message;
}

// Damage gets the path of a closed store with 40 entries. Key5 is what "key5" must read as after
// the repair; it differs from the original value only in the case that adds a second row for that
// key.
struct IndexDamageCase {
    const char* Name;
    std::function<void(const fs::path&)> Damage;
    bool Reported;   // a problem line is expected
    bool SetAside;   // the file is rebuilt as a new store rather than mended in place
    std::string Key5 = ValueOf(5);
};

// Makes the key index's root page a valid leaf with no entries.
void EmptyKeyIndex(const fs::path& path) {
    // SQLite creates this index by itself for the table's primary key. The new page has a valid
    // type, a cell count of zero and a content start of 4096, whose high byte is 0x10. It is
    // therefore well formed and merely disagrees with the table, unlike a page of zeros.
    const uint32_t page = RootPage(path, "sqlite_autoindex_settings_1");
    ASSERT_GT(page, 1u);
    std::string bytes = ReadBytes(path);
    std::string empty(PageSize, '\0');
    empty[0] = 0x0a;                        // index leaf
    empty[5] = static_cast<char>(PageSize >> 8); // cell content starts at the page's end
    bytes.replace(PageOffset(page), PageSize, empty);
    WriteBytes(path, bytes);
}

// The expectations differ by kind of damage. An index that is well formed but wrong can be rebuilt
// from the table, so the file stays. A page that is no valid page leads to a new store, though no
// row may be lost there either. Garbage in unused bytes is not reported at all.
const std::vector<IndexDamageCase> IndexDamageCases = {
    {"zeroed index page",
     [](const fs::path& path) {
         const uint32_t page = RootPage(path, "sqlite_autoindex_settings_1");
         std::string bytes = ReadBytes(path);
         bytes.replace(PageOffset(page), PageSize, std::string(PageSize, '\0'));
         WriteBytes(path, bytes);
     },
     true, true},
    {"emptied index page", EmptyKeyIndex, true, false},
    {"index entry of a key changed",
     [](const fs::path& path) {
         std::string bytes = ReadBytes(path);
         const size_t index = PageOffset(RootPage(path, "sqlite_autoindex_settings_1"));
         const size_t at = bytes.find("key2", index);
         // The search could run on into later pages, where the table has the same text. The limit
         // makes sure that the index entry is hit and not the row.
         ASSERT_LT(at, index + PageSize);
         // The "y" becomes "z", so an entry such as "key2" reads "kez2" while the row in the table
         // keeps its key. A lookup through the index then misses a row that exists.
         bytes[at + 2] = 'z';
         WriteBytes(path, bytes);
     },
     true, false},
    {"second row for a key",
     [](const fs::path& path) {
         // The index must be emptied first. With it intact the insert would fail on the primary
         // key; with it empty the uniqueness check finds nothing and the table gets a second
         // "key5". The later row is expected to win.
         EmptyKeyIndex(path);
         // A write that the damaged index could not find went in as a new row.
         RawExec(path, "INSERT INTO settings VALUES ('key5', 3, NULL, NULL, 'newer')");
     },
     true, false, "newer"},
    {"garbage in a page's free space",
     [](const fs::path& path) {
         std::string bytes = ReadBytes(path);
         const size_t leaf = PageOffset(FirstTableLeaf(path));
         // A leaf page has an 8-byte header, with the cell count at offset 3 and the start of the
         // cell content at offset 5, then one 2-byte pointer for each cell. Seven cells would end
         // the pointers at 8 + 14 = 22. What lies between there and the content is unused, so
         // overwriting it harms no row.
         const size_t cellsEnd = 8 + 2 * BigEndian(bytes, leaf + 3, 2);
         const size_t contentStart = BigEndian(bytes, leaf + 5, 2);
         ASSERT_GT(contentStart, cellsEnd + 16);
         bytes.replace(leaf + cellsEnd, contentStart - cellsEnd, Garbage(contentStart - cellsEnd, 5));
         WriteBytes(path, bytes);
     },
     false, false},
    {"garbage free list",
     [](const fs::path& path) {
         ASSERT_TRUE(SettingsStore::Open(path.string()));
         for (int i = 40; i < 80; ++i) SettingsStore::SetString("gone" + std::to_string(i), ValueOf(i));
         // Without this flush the writes and the deletions below would cancel out in memory. The
         // rows have to take up pages in the file first, so that deleting them leaves free pages
         // behind.
         SettingsStore::Flush();
         for (int i = 40; i < 80; ++i) SettingsStore::DeleteKey("gone" + std::to_string(i));
         SettingsStore::Close();
         std::string bytes = ReadBytes(path);
         // Offset 32 of the file header holds the number of the first page in the list of free
         // pages; 0 would mean that there are none.
         const uint32_t trunk = BigEndian(bytes, 32, 4);
         ASSERT_GT(trunk, 1u) << "the store has free pages";
         bytes.replace(PageOffset(trunk), PageSize, Garbage(PageSize, 6));
         WriteBytes(path, bytes);
     },
     true, true},
};

// After damage to the key index or to free space every row is still there, and a key that is
// replaced or deleted has one row or none, also after the next start.
TEST_F(SettingsStoreTest, DamagedKeyIndexOrFreeSpaceKeepsEveryRowAndOneRowPerKey) {
    constexpr int entries = 40;
    for (const IndexDamageCase& c : IndexDamageCases) {
        SCOPED_TRACE(c.Name);
        SettingsStore::Close();
        // Copies set aside in an earlier case would be counted in this one, and a leftover log
        // file could be taken for part of the new store.
        for (const auto& item : fs::directory_iterator(_dir)) fs::remove_all(item.path());
        MakeStore(_path, entries);
        // A failed ASSERT inside Damage only leaves that function. The wrapper stops the test as
        // well, so that an undamaged file is not judged as a damaged one.
        ASSERT_NO_FATAL_FAILURE(c.Damage(_path));
        const int changed = c.Key5 != ValueOf(5);

        LogCapture log;
        ASSERT_TRUE(SettingsStore::Open(_path));
        // In the case with the second row "key5" no longer has its MakeStore value, so 39 entries
        // match; in the others all 40 do.
        EXPECT_EQ(IntactEntries(entries), entries - changed);
        EXPECT_EQ(SettingsStore::GetString("key5"), c.Key5);
        EXPECT_EQ(ProblemLines(log), c.Reported ? 1 : 0);
        EXPECT_EQ(CorruptCopies(_dir).size(), c.SetAside ? 1u : 0u);
        ExpectSingleLineRecords(log);

        ReplaceKey3AndDeleteKey4(_path);
        // The getters show just one value for a key, so only the table itself can tell whether the
        // older duplicate was removed. The store was closed by the helper above, as these queries
        // need.
        EXPECT_EQ(RawRowsOf(_path, "key5"), 1);
        EXPECT_EQ(RawQuery(_path, "PRAGMA integrity_check"), "ok");

        // Cleared so that the count below judges only the second opening: a repair made in memory
        // alone would be reported again here.
        log.Clear();
        ASSERT_TRUE(SettingsStore::Open(_path));
        EXPECT_EQ(ProblemLines(log), 0) << "mended for good";
        EXPECT_EQ(SettingsStore::GetString("key3"), "replaced");
        EXPECT_FALSE(SettingsStore::HasKey("key4"));
        EXPECT_EQ(SettingsStore::GetString("key5"), c.Key5);
        // The replaced and the deleted key no longer match, which leaves 38 of 40, or 37 where
        // "key5" was changed too.
        EXPECT_EQ(IntactEntries(entries), entries - 2 - changed);
    }
}

struct DamageCase {
    const char* Name;
    int Entries;  // written by MakeStore before the damage
    // Damages (or writes) the file; gives how many entries the damage may cost at most.
    std::function<int(const fs::path&)> Damage;
};

const std::vector<DamageCase> DamageCases = {
    {"last byte cut off", 40,
     [](const fs::path& path) {
         // The file is no longer a whole number of pages. The missing byte can belong to one entry
         // at most.
         fs::resize_file(path, fs::file_size(path) - 1);
         return 1;
     }},
    {"wiped header", 40,
     [](const fs::path& path) {
         // The first 100 bytes are SQLite's file header, without which it does not recognise the
         // file as a database. The pages behind it are whole, so the allowed loss is zero: each
         // row has to be recovered without the header.
         std::string bytes = ReadBytes(path);
         bytes.replace(0, 100, std::string(100, '\0'));
         WriteBytes(path, bytes);
         return 0;
     }},
    {"garbage in a table page", 40,
     [](const fs::path& path) {
         std::string bytes = ReadBytes(path);
         const size_t leaf = PageOffset(FirstTableLeaf(path));
         // The cell count is read before the page is overwritten. It is the number of rows on that
         // leaf and thus the most that may be lost; rows on the other leaves must survive.
         const int onPage = static_cast<int>(BigEndian(bytes, leaf + 3, 2));
         bytes.replace(leaf, PageSize, Garbage(PageSize, 4));
         WriteBytes(path, bytes);
         return onPage;
     }},
    {"truncated store", 200,
     [](const fs::path& path) {
         // Leaves three pages and 100 bytes, 12388 in all, of a store with more than 100,000 bytes
         // of values. How much can be read is left open, so all 200 entries may go and the other
         // checks carry the case.
         fs::resize_file(path, PageSize * 3 + 100);
         return 200;
     }},
    {"overwritten pages", 200,
     [](const fs::path& path) {
         std::string bytes = ReadBytes(path);
         // Starting one page into the file, this overwrites pages 2 and 3 and leaves the header on
         // page 1 valid, so the damage shows only when the content is read.
         bytes.replace(PageSize, 2 * PageSize, Garbage(2 * PageSize, 3));
         WriteBytes(path, bytes);
         return 200;
     }},
    {"garbage bytes", 0,
     [](const fs::path& path) {
         WriteBytes(path, Garbage(5000, 1));
         // A log file that is garbage too must not stop the opening. It may be set aside next to
         // the store, and CorruptCopies does not count it.
         WriteBytes(path.string() + "-wal", Garbage(3000, 2));
         return 0;
     }},
    {"text file", 0,
     [](const fs::path& path) {
         WriteBytes(path, "coins=10\nlevel=3\n");
         return 0;
     }},
};

// The damaged file is set aside and the new store starts with whatever could still be read.
TEST_F(SettingsStoreTest, DamagedFileIsSetAsideAndItsReadableRowsKept) {
    for (const DamageCase& c : DamageCases) {
        SCOPED_TRACE(c.Name);
        SettingsStore::Close();
        for (const auto& item : fs::directory_iterator(_dir)) fs::remove_all(item.path());
        if (c.Entries > 0) MakeStore(_path, c.Entries);
        const int atRisk = c.Damage(_path);
        // Read after the damage and before Open, since the copy set aside has to match the damaged
        // file byte for byte.
        const std::string original = ReadBytes(_path);

        LogCapture log;
        ASSERT_TRUE(SettingsStore::Open(_path));
        const int intact = IntactEntries(c.Entries);
        EXPECT_GE(intact, c.Entries - atRisk);
        // Counts the keys that are present whatever their value, because the log line gives the
        // number of settings kept. IntactEntries can be lower if a value came back altered.
        int kept = 0;
        for (int i = 0; i < c.Entries; ++i) kept += SettingsStore::HasKey("key" + std::to_string(i));

        const auto copies = CorruptCopies(_dir);
        ASSERT_EQ(copies.size(), 1u);
        const std::string aside = copies[0].string();
        EXPECT_TRUE(aside.starts_with(_path + ".corrupt-")) << aside;
        EXPECT_EQ(ReadBytes(aside), original);
        // One line says what happened: both files and how much was kept.
        ASSERT_EQ(ProblemLines(log), 1);
        const auto line = std::find_if(log.Records().begin(), log.Records().end(),
                                       [](const LogCapture::Record& r) { return r.Level == LogLevel::Error; });
        ASSERT_NE(line, log.Records().end());
        EXPECT_NE(line->Message.find(_path + " is damaged"), std::string::npos) << line->Message;
        EXPECT_NE(line->Message.find(aside), std::string::npos) << line->Message;
        EXPECT_NE(line->Message.find(kept == 0 ? "no settings" : std::to_string(kept) + " settings"),
                  std::string::npos)
            << line->Message;
        ExpectSingleLineRecords(log);

        // What was kept is saved in the new store.
        SettingsStore::SetInt("fresh", 7);
        Reopen();
        EXPECT_EQ(SettingsStore::GetInt("fresh"), 7);
        EXPECT_EQ(IntactEntries(c.Entries), intact);
        EXPECT_EQ(CorruptCopies(_dir).size(), 1u);
    }
}

// A sound database that is not a settings store of this version is set aside unread.
TEST_F(SettingsStoreTest, ForeignFileIsSetAsideAndANewStoreStarts) {
    // The three files fail at different points: no settings table, a format number that is not the
    // store's own, and the right format number over a table with other columns. The last one shows
    // that checking the number alone is not enough.
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> cases = {
        {"another program's database",
         [](const fs::path& path) { RawExec(path, "CREATE TABLE scores (name TEXT, points INTEGER)"); }},
        {"newer format version",
         [](const fs::path& path) {
             // These entries are readable, so the missing "key0" below proves that a file of
             // another format is not mined for rows as a damaged one is.
             MakeStore(path, 3);
             RawExec(path, "PRAGMA user_version=99");
         }},
        {"wrong table layout",
         [](const fs::path& path) {
             RawExec(path, "CREATE TABLE settings (key TEXT PRIMARY KEY, value); PRAGMA user_version=1");
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        SettingsStore::Close();
        for (const auto& item : fs::directory_iterator(_dir)) fs::remove_all(item.path());
        make(_path);
        const std::string original = ReadBytes(_path);

        LogCapture log;
        ASSERT_TRUE(SettingsStore::Open(_path));
        EXPECT_FALSE(SettingsStore::HasKey("key0"));
        const auto copies = CorruptCopies(_dir);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadBytes(copies[0]), original);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(copies[0].string(), LogLevel::Error));
        Reopen();
        EXPECT_FALSE(SettingsStore::HasKey("key0"));
    }
}

TEST_F(SettingsStoreTest, RepeatedDamageKeepsEveryCopy) {
    for (unsigned round = 0; round < 3; ++round) {
        // Each round puts new garbage where the previous round left a working store. The three
        // openings follow each other closely, so the copies need distinct names even then.
        SettingsStore::Close();
        WriteBytes(_path, Garbage(2000, round + 10));
        ASSERT_TRUE(SettingsStore::Open(_path));
    }
    const auto copies = CorruptCopies(_dir);
    ASSERT_EQ(copies.size(), 3u);
    // The copies are sorted by name, which need not be the order of the rounds, so each expected
    // content is searched for in all of them.
    for (unsigned round = 0; round < 3; ++round) {
        bool found = false;
        for (const auto& copy : copies) found |= ReadBytes(copy) == Garbage(2000, round + 10);
        EXPECT_TRUE(found) << "copy of round " << round;
    }
}

// An empty file is what a first start killed before its first write leaves: it is said in one
// line and becomes the new store; there is nothing in it to set aside.
TEST_F(SettingsStoreTest, EmptyOrMissingFileIsANewStore) {
    // One capture spans the whole test: the empty file accounts for the only warning, while the
    // missing file, whose parent folders do not exist either, is created without a word.
    LogCapture log;
    WriteBytes(_path, "");
    ASSERT_TRUE(SettingsStore::Open(_path));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(_path + " is an empty file", LogLevel::Warning));
    SettingsStore::SetInt("x", 1);
    SettingsStore::Close();
    const std::string nested = (_dir / "a" / "b" / "store.db").string();
    ASSERT_TRUE(SettingsStore::Open(nested));
    EXPECT_FALSE(SettingsStore::HasKey("x"));
    EXPECT_TRUE(CorruptCopies(_dir).empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // The nested store is still open here. Opening another path switches over directly, and each
    // store shows its own values only.
    ASSERT_TRUE(SettingsStore::Open(_path));
    EXPECT_EQ(SettingsStore::GetInt("x"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(SettingsStoreTest, BadEntriesAreSkippedWithAnError) {
    // The columns are key, kind, whole number, real and text, with kinds 1, 2 and 3 in that order.
    // SQLite accepts a text in a whole number column, so rows like these are possible in a sound
    // file.
    MakeStore(_path, 1);
    RawExec(_path,
            "INSERT INTO settings VALUES ('odd kind', 9, 1, NULL, NULL);"
            "INSERT INTO settings VALUES ('int as text', 1, 'many', NULL, NULL);"
            "INSERT INTO settings VALUES ('text missing', 3, NULL, NULL, NULL);"
            "INSERT INTO settings VALUES ('huge int', 1, 1000000000000, NULL, NULL);"
            "INSERT INTO settings VALUES ('tiny int', 1, -1000000000000, NULL, NULL);"
            "INSERT INTO settings VALUES ('huge real', 2, NULL, 1e300, NULL);"
            "INSERT INTO settings VALUES ('int real', 2, NULL, 3, NULL);"
            // Exact bits of 1.0 left behind by a hand edit of real_value.
            "INSERT INTO settings VALUES ('edited real', 2, 1065353216, 2.5, NULL);");
    LogCapture log;
    ASSERT_TRUE(SettingsStore::Open(_path));
    EXPECT_TRUE(CorruptCopies(_dir).empty()) << "bad entries do not cost the good ones";
    EXPECT_TRUE(SettingsStore::HasKey("key0"));
    for (const char* key : {"odd kind", "int as text", "text missing"}) {
        EXPECT_FALSE(SettingsStore::HasKey(key)) << key;
        EXPECT_TRUE(log.Contains(key, LogLevel::Error)) << key;
    }
    // Numbers outside the range are held to the nearest limit instead of being dropped:
    // 1000000000000 becomes 2147483647, and 1e300 becomes the largest float.
    EXPECT_EQ(SettingsStore::GetInt("huge int"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(SettingsStore::GetInt("tiny int"), std::numeric_limits<int32_t>::min());
    EXPECT_TRUE(log.Contains("huge int", LogLevel::Error));
    EXPECT_EQ(SettingsStore::GetFloat("huge real"), std::numeric_limits<float>::max());
    EXPECT_EQ(SettingsStore::GetFloat("int real"), 3.f);
    // The stored bits say 1.0 and the real column says 2.5. When they disagree, the readable
    // column wins, so a value edited by hand takes effect.
    EXPECT_EQ(SettingsStore::GetFloat("edited real"), 2.5f);
    // DeleteAll also clears the rows that could not be read.
    SettingsStore::DeleteAll();
    SettingsStore::Close();
    EXPECT_EQ(RawCount(_path), 0);
}

// SQLite never takes a blob for the text key of the same bytes, so such a row would shadow the
// setting: it is reported, and writing or deleting the key leaves that key one row or none.
TEST_F(SettingsStoreTest, NonTextKeyIsUnreadableAndCanBeReplacedOrDeleted) {
    MakeStore(_path, 1);
    RawExec(_path,
            "INSERT INTO settings VALUES (CAST('coins' AS BLOB), 1, 5, NULL, NULL);"
            "INSERT INTO settings VALUES (CAST('gems' AS BLOB), 1, 6, NULL, NULL);"
            "INSERT INTO settings VALUES (X'6c696e650a6272', 1, 7, NULL, NULL);");
    // Comparing both sides as blobs counts text and blob keys alike, whereas RawRowsOf matches
    // text keys only. A result of 1 from both means that the one row left has a text key.
    const auto rowsOf = [&](const char* key) {
        return std::atoi(
            RawQuery(_path, std::string("SELECT count(*) FROM settings WHERE CAST(key AS BLOB) = CAST('") + key +
                                "' AS BLOB)")
                .c_str());
    };

    LogCapture log;
    ASSERT_TRUE(SettingsStore::Open(_path));
    EXPECT_TRUE(SettingsStore::HasKey("key0"));
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    // The messages name the key and say that it is a blob; a line break inside a key is written
    // out as \x0a, which keeps the record on one line.
    for (const char* key : {"'coins' (a blob key)", "'gems' (a blob key)", "'line\\x0abr'"})
        EXPECT_TRUE(log.Contains(key, LogLevel::Error)) << key;
    ExpectSingleLineRecords(log);
    EXPECT_FALSE(SettingsStore::HasKey("coins"));
    EXPECT_EQ(SettingsStore::GetInt("coins", -1), -1);
    EXPECT_TRUE(CorruptCopies(_dir).empty());

    SettingsStore::SetInt("coins", 9);
    // HasKey gives false for this key, and yet the deletion has to reach the file. Treating it as
    // a key that is not there, with nothing to do, would leave the blob row in place.
    SettingsStore::DeleteKey("gems");
    EXPECT_FALSE(SettingsStore::HasKey("gems"));
    SettingsStore::Close();
    EXPECT_EQ(rowsOf("coins"), 1);
    EXPECT_EQ(RawRowsOf(_path, "coins"), 1);
    EXPECT_EQ(rowsOf("gems"), 0);

    log.Clear();
    ASSERT_TRUE(SettingsStore::Open(_path));
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "only the row nobody touched is left to report";
    EXPECT_EQ(SettingsStore::GetInt("coins"), 9);
    EXPECT_FALSE(SettingsStore::HasKey("gems"));
}

// Single flipped bytes anywhere in the file: whatever is reported, the store opens, a replaced
// key has one value and a deleted key stays deleted.
TEST_F(SettingsStoreTest, FlippedBytesNeverBringADeletedKeyBack) {
    constexpr int entries = 40;
    MakeStore(_path, entries);
    const std::string pristine = ReadBytes(_path);
    // The fixed seed repeats the same 150 changes on each run, and the trace names the byte, so a
    // failing round can be found again.
    std::mt19937 random(20240611);
    for (int round = 0; round < 150; ++round) {
        SettingsStore::Close();
        for (const auto& item : fs::directory_iterator(_dir)) fs::remove_all(item.path());
        std::string bytes = pristine;
        const size_t at = random() % bytes.size();
        // The mask lies between 1 and 255. It is not 0, so the byte really changes.
        bytes[at] = static_cast<char>(bytes[at] ^ (1 + random() % 255));
        WriteBytes(_path, bytes);
        SCOPED_TRACE("byte " + std::to_string(at));

        LogCapture log;
        ASSERT_TRUE(SettingsStore::Open(_path));
        ExpectSingleLineRecords(log);
        // Closes the store, so the checks below see what was saved after the damage and not what
        // was held in memory.
        ReplaceKey3AndDeleteKey4(_path);
        ASSERT_TRUE(SettingsStore::Open(_path));
        EXPECT_EQ(SettingsStore::GetString("key3"), "replaced");
        EXPECT_FALSE(SettingsStore::HasKey("key4"));
    }
}

// --- unusable locations and the in-memory store --------------------------------------------

TEST_F(SettingsStoreTest, UnusableLocationFallsBackToMemory) {
    // A regular file stands where a folder is needed, so the path cannot be created by any user,
    // root included.
    WriteBytes(_dir / "file", "not a folder");
    const std::string path = (_dir / "file" / "settings.db").string();
    LogCapture log;
    EXPECT_FALSE(SettingsStore::Open(path));
    EXPECT_FALSE(SettingsStore::IsOpen());
    EXPECT_EQ(SettingsStore::Path(), "");
    EXPECT_TRUE(log.Contains(path, LogLevel::Error));

    SettingsStore::SetInt("coins", 5);
    SettingsStore::SetString("name", "ada");
    SettingsStore::Flush();
    EXPECT_EQ(SettingsStore::GetInt("coins"), 5);
    EXPECT_EQ(SettingsStore::GetString("name"), "ada");
    SettingsStore::DeleteKey("name");
    EXPECT_FALSE(SettingsStore::HasKey("name"));
    // With no file to save to, nothing counts as pending; otherwise a caller waiting for the
    // changes to be saved would wait forever.
    EXPECT_FALSE(SettingsStore::HasPendingChanges());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);

    EXPECT_FALSE(SettingsStore::Open(""));
}

TEST_F(SettingsStoreTest, ReadOnlyStoreIsReadButNotWritten) {
    if (geteuid() == 0) GTEST_SKIP() << "file permissions do not stop root";
    ASSERT_TRUE(SettingsStore::Open(_path));
    SettingsStore::SetInt("coins", 5);
    SettingsStore::Close();
    fs::permissions(_path, fs::perms::owner_read);
    // The folder loses its write permission as well, since SQLite creates its log files next to
    // the database.
    fs::permissions(_dir, fs::perms::owner_read | fs::perms::owner_exec);

    LogCapture log;
    // The result false means that nothing can be saved, not that nothing was read: the values of
    // the file are loaded and later changes live in memory.
    EXPECT_FALSE(SettingsStore::Open(_path));
    EXPECT_FALSE(SettingsStore::IsOpen());
    EXPECT_TRUE(log.Contains(_path, LogLevel::Error));
    EXPECT_EQ(SettingsStore::GetInt("coins"), 5) << "saved progress is still shown";
    SettingsStore::SetInt("coins", 6);
    SettingsStore::Flush();
    EXPECT_EQ(SettingsStore::GetInt("coins"), 6);
    SettingsStore::Close();
    EXPECT_TRUE(CorruptCopies(_dir).empty()) << "an unwritable store is not damaged";

    fs::permissions(_dir, fs::perms::owner_all);
    fs::permissions(_path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(SettingsStore::Open(_path));
    // The 6 set above was kept in memory only, so the file still has the 5.
    EXPECT_EQ(SettingsStore::GetInt("coins"), 5);
}

TEST_F(SettingsStoreTest, WithoutAStoreValuesLiveInMemoryOnly) {
    LogCapture log;
    // Ten writes without an open store give a single warning, as the count below shows.
    for (int i = 0; i < 10; ++i) {
        SettingsStore::SetInt("coins", i);
        EXPECT_EQ(SettingsStore::GetInt("coins"), i);
    }
    SettingsStore::SetFloat("speed", 2.f);
    EXPECT_EQ(SettingsStore::GetFloat("speed"), 2.f);
    EXPECT_EQ(SettingsStore::GetString("speed", "d"), "d");
    SettingsStore::DeleteAll();
    EXPECT_FALSE(SettingsStore::HasKey("coins"));
    SettingsStore::SetInt("coins", 3);
    SettingsStore::Flush();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("not open", LogLevel::Warning));

    ASSERT_TRUE(SettingsStore::Open(_path));
    // Values set before the opening are dropped, not merged into the store, so settings have to be
    // opened before anything worth keeping is written.
    EXPECT_FALSE(SettingsStore::HasKey("coins"));
    SettingsStore::Close();
    EXPECT_EQ(RawCount(_path), 0);
}

TEST_F(SettingsStoreTest, OversizedValuesAreRefused) {
    ASSERT_TRUE(SettingsStore::Open(_path));
    SettingsStore::SetString("big", "small");
    LogCapture log;
    // One byte more than 16 MiB. The refusal leaves the old value in place, and the write and
    // reopen that follow show that it does not block later saves.
    SettingsStore::SetString("big", std::string((16u << 20) + 1, 'x'));
    EXPECT_TRUE(log.Contains("refused", LogLevel::Error));
    EXPECT_EQ(SettingsStore::GetString("big"), "small");
    SettingsStore::SetInt("after", 1);
    Reopen();
    EXPECT_EQ(SettingsStore::GetInt("after"), 1);
}

// --- default locations ---------------------------------------------------------------------

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    // An empty optional removes the variable, which is not the same as setting it to an empty
    // text. The old value is copied because the pointer from getenv may become invalid once the
    // environment changes. The name is kept as a pointer and must outlive the object; the callers
    // pass literals.
    ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old) setenv(_name, _old->c_str(), 1);
        else unsetenv(_name);
    }
    // A copy would restore the variable a second time, possibly after another scope had changed
    // it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

TEST_F(SettingsStoreTest, DefaultPathFollowsTheEnvironment) {
    const std::string home = (_dir / "home").string();
    const std::string xdg = (_dir / "xdg").string();
    ScopedEnv homeEnv("HOME", home);
    {
        const std::string store = (_dir / "a" / "b" / "mine.db").string();
        ScopedEnv storeEnv("NUMBERDROP_STORE", store);
        ScopedEnv xdgEnv("XDG_DATA_HOME", xdg);
        EXPECT_EQ(SettingsStore::DefaultPath(), store);
        // Asking for the path also creates its parent folder, so the result can be opened straight
        // away. The folder did not exist before the call above.
        EXPECT_TRUE(fs::is_directory(_dir / "a" / "b"));
        // The variable that names the store file moves just that file; the data folder still
        // follows the other variable.
        EXPECT_EQ(SettingsStore::DataDirectory(), xdg + "/numberdrop");
    }
    ScopedEnv storeEnv("NUMBERDROP_STORE", std::nullopt);
    {
        ScopedEnv xdgEnv("XDG_DATA_HOME", xdg);
        EXPECT_EQ(SettingsStore::DefaultPath(), xdg + "/numberdrop/settings.db");
        EXPECT_TRUE(fs::is_directory(xdg + "/numberdrop"));
    }
    // Unset, empty and relative values all lead to the folder under HOME. A relative path would
    // depend on the folder the program was started from, and the check after the loop shows that
    // none was created there.
    for (const std::optional<std::string>& ignored : {std::optional<std::string>(), std::optional<std::string>(""),
                                                       std::optional<std::string>("relative/path")}) {
        ScopedEnv xdgEnv("XDG_DATA_HOME", ignored);
        EXPECT_EQ(SettingsStore::DataDirectory(), home + "/.local/share/numberdrop");
        EXPECT_EQ(SettingsStore::DefaultPath(), home + "/.local/share/numberdrop/settings.db");
    }
    EXPECT_TRUE(fs::is_directory(home + "/.local/share/numberdrop"));
    EXPECT_FALSE(fs::exists("relative"));
    // The test sets every variable the default depends on, whatever the caller's environment holds.
    ScopedEnv noXdg("XDG_DATA_HOME", std::nullopt);
    ASSERT_TRUE(SettingsStore::Open(SettingsStore::DefaultPath()));
    EXPECT_EQ(SettingsStore::Path(), home + "/.local/share/numberdrop/settings.db");
}

// --- killed writer -------------------------------------------------------------------------

std::string FrameText(int frame) {
    // Number, length and letter all depend on the frame, so a text left from another frame is
    // noticed. Frame 51 gives 1097 times "z". The length goes up to 5753, more than a page, so
    // rows keep growing and shrinking in the file.
    std::string text = "frame " + std::to_string(frame) + " ";
    text.append(1000 + static_cast<size_t>(frame % 50) * 97, static_cast<char>('a' + frame % 26));
    return text;
}

// The game's frame loop in miniature: change a few values, flush, then tell the parent.
[[noreturn]] void RunFrames(const std::string& path, int reportFd) {
    Platform::Log::SetConsoleLevel(LogLevel::Error);
    // _exit ends the child without running the exit handlers or flushing the output buffers it
    // inherited from the test process. The codes 3 and 4 tell a failed opening from a failed
    // report.
    if (!SettingsStore::Open(path)) _exit(3);
    // Continues after the last saved frame, or at 0 in a new store, and has no end of its own: the
    // parent has to kill it.
    for (int frame = SettingsStore::GetInt("frame", -1) + 1;; ++frame) {
        SettingsStore::SetInt("frame", frame);
        SettingsStore::SetString("text", FrameText(frame));
        SettingsStore::SetFloat("half", static_cast<float>(frame) * 0.5f);
        SettingsStore::SetInt("frame " + std::to_string(frame % 40), frame);
        // The flush must come before the report. The parent takes a reported frame as saved, which
        // is the rule the test checks after the kill.
        SettingsStore::Flush();
        if (write(reportFd, &frame, sizeof frame) != static_cast<ssize_t>(sizeof frame)) _exit(4);
    }
}

TEST_F(SettingsStoreTest, KilledWriterNeverLeavesAnUnreadableStore) {
    int stored = -1;
    // The frames to wait for before each kill. A 0 can hit the child while it is still opening the
    // store, and the long runs let the log file grow before the kill.
    const int killAfter[] = {0, 1, 3, 0, 17, 60, 2, 150, 400, 5};
    for (size_t run = 0; run < std::size(killAfter); ++run) {
        SCOPED_TRACE("run " + std::to_string(run) + ", kill after " + std::to_string(killAfter[run]) + " frames");
        // A SQLite connection must not be carried across a fork, so the parent's store is closed
        // before the child is created.
        SettingsStore::Close();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunFrames(_path, fds[1]);
        }
        // The parent must give up its copy of the writing end. Otherwise the reads below would
        // wait for more data after the child has died instead of seeing the end of the pipe.
        close(fds[1]);

        // If the child is killed before it reports anything, the frame saved by the previous run
        // is still the least that has to be found.
        int last = stored;
        int reported = 0;
        while (reported < killAfter[run]) {
            int frame = 0;
            if (read(fds[0], &frame, sizeof frame) != static_cast<ssize_t>(sizeof frame)) break;
            last = frame;
            ++reported;
        }
        // Land the kill at a different point of a frame each run.
        usleep(static_cast<useconds_t>((run * 173) % 700));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The child goes on during the wait and its reports stay in the pipe. They are read after
        // it has ended, so that "last" is the last frame it reported and not merely the last one
        // waited for.
        for (int frame = 0; read(fds[0], &frame, sizeof frame) == static_cast<ssize_t>(sizeof frame);) last = frame;
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended by itself: " << status;

        LogCapture log;
        ASSERT_TRUE(SettingsStore::Open(_path));
        // A transaction cut off by the kill is ordinary for SQLite, which recovers on the next
        // opening, so no error may be logged.
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        const int frame = SettingsStore::GetInt("frame", -1);
        // Every reported frame is kept; at most one more was saved but not yet reported.
        EXPECT_GE(frame, last);
        EXPECT_LE(frame, last + 1);
        // The frame is still -1 if the child has been killed each time before its first save, and
        // then there are no values to compare.
        if (frame >= 0) {
            // Values of one frame were saved together.
            EXPECT_EQ(SettingsStore::GetString("text"), FrameText(frame));
            EXPECT_EQ(SettingsStore::GetFloat("half"), static_cast<float>(frame) * 0.5f);
            EXPECT_EQ(SettingsStore::GetInt("frame " + std::to_string(frame % 40)), frame);
        }
        stored = frame;
    }
    // The runs wait for 638 reports in total, so the last frame is at least 637 if each run
    // resumes where the one before stopped. The last run waits for only 5, so a store that had
    // started over would fall far short of 400.
    EXPECT_GT(stored, 400);
    EXPECT_TRUE(CorruptCopies(_dir).empty());
}

} // namespace
