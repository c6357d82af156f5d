// Saved list texts: entry forms, the versioned and older forms, foreign versions, and entries
// that cannot stand being dropped while the rest of the list is kept.
#include <gtest/gtest.h>

#include "core/constants/PlayerPrefKeys.h"
#include "core/savedata/SaveDataText.h"
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"

#include <string>
#include <vector>

using Platform::LogCapture;
using Platform::LogLevel;

namespace {

// The writer marks an addition with + and any other operation with %, so these two aliases cover
// both symbols in the tables below.
constexpr MathOperationType Add = MathOperationType::Addition;
constexpr MathOperationType Mul = MathOperationType::Multiplication;

using Pieces = std::vector<OperationSaveEntry>;
using Placed = std::vector<PlacedOperationSaveEntry>;
using Grid = std::vector<WheelGridSaveEntry>;

// This is also what the older text "+1_+1" decodes to, since log2 1 = 0 for both entries. The
// tests can therefore tell a decoded default text from a returned fallback.
const Pieces BoardDefault = {{Add, 0}, {Add, 0}};
const Pieces Sentinel = {{Mul, 9}}; // a default no reader would produce by itself

// Pins the exact characters of the stored form. A round trip alone would still pass if writer and
// reader changed together, while saves already on disk would no longer be readable.
TEST(SaveDataTextTest, EntryTextsAndWholeRecords) {
    EXPECT_EQ(SaveDataText::GetSaveString(Add, 3), "+3");
    EXPECT_EQ(SaveDataText::GetSaveString(Mul, 0), "%0");
    EXPECT_EQ(SaveDataText::GetSaveString(MathOperationType::None, 2), "%2") << "any other operation writes %";
    // The number after ? is the place: level 2 at place 5. In a wheel entry, * parts the column
    // from the row, so "4?2*3" is level 4 at column 2, row 3.
    EXPECT_EQ(SaveDataText::GetSaveString(Add, 2, 5), "+2?5");
    EXPECT_EQ(SaveDataText::GetSaveString(4, 7), "4?7");
    EXPECT_EQ(SaveDataText::GetSaveString(4, 2, 3), "4?2*3");
    // The writer does not check ranges. A level below 0 is written as it is, and the reader is the
    // one that drops it.
    EXPECT_EQ(SaveDataText::GetSaveString(Add, -1), "+-1");

    EXPECT_EQ(SaveDataText::CurrentVersion(), 110);
    // An empty list still gets its version prefix. That prefix is what lets the board reader tell
    // an emptied board from a record that was never written.
    EXPECT_EQ(SaveDataText::WritePieces(Pieces{}), "110#");
    EXPECT_EQ(SaveDataText::WritePieces(Pieces{{Add, 0}, {Add, 2}, {Mul, 1}}), "110#+0_+2_%1");
    EXPECT_EQ(SaveDataText::WritePlacedPieces(Placed{{Add, 2, 1}, {Mul, 0, 4}}), "110#+2?1_%0?4");
    EXPECT_EQ(SaveDataText::WriteWheelGrid(Grid{{3, 0, 0}, {5, 0, 1}, {3, 1, 0}}), "110#3?0*0_5?0*1_3?1*0");
    EXPECT_EQ(SaveDataText::WriteLevels(std::vector<int>{4, 2}), "110#4_2");
    EXPECT_EQ(SaveDataText::WriteIndices(std::vector<int>{0, 2, 4, 7, 9}), "110#0_2_4_7_9");
    EXPECT_EQ(SaveDataText::WriteIndices(std::vector<int>{}, 111), "111#");
}

// Round trips use limit values: place 9 is the last of 10 places, and cell (2, 3) is the last of a
// 3 x 4 grid. Order has to survive too, because the lists are compared element by element.
TEST(SaveDataTextTest, WrittenRecordsReadBackUnchanged) {
    const Pieces board = {{Add, 0}, {Mul, 7}, {Add, 31}};
    EXPECT_EQ(SaveDataText::ReadPieces(SaveDataText::WritePieces(board), BoardDefault), board);
    const Placed sockets = {{Mul, 2, 0}, {Add, 5, 9}};
    EXPECT_EQ(SaveDataText::ReadPlacedPieces(SaveDataText::WritePlacedPieces(sockets), 10), sockets);
    const Grid grid = {{4, 2, 3}, {0, 0, 0}};
    EXPECT_EQ(SaveDataText::ReadWheelGrid(SaveDataText::WriteWheelGrid(grid), 3, 4), grid);
    EXPECT_EQ(SaveDataText::ReadLevels("110#4_2"), (std::vector<int>{4, 2}));
    EXPECT_EQ(SaveDataText::ReadIndices("110#0_2_4", 5), (std::vector<int>{0, 2, 4}));
}

// The text before # selects the form: 110 is current, another or unreadable version gives the
// default, and a text without # is older. Older additions stored 2 to the power of the level, and
// older multiplications stored 10 times the level plus one, so "%20" gives 20 / 10 - 1 = 1.
TEST(SaveDataTextTest, BoardRecordForms) {
    struct Case {
        const char* Text;
        Pieces Expected;
    };
    const Case cases[] = {
        {"110#+3_%0_+12", {{Add, 3}, {Mul, 0}, {Add, 12}}},
        {"110#", {}},                                      // an empty board, not the default
        {"110#+0_x5_%2", {{Add, 0}, {Mul, 2}}},            // unknown entry skipped
        {"+1_+1", {{Add, 0}, {Add, 0}}},                   // the board's default text, older form
        {"+8_%20", {{Add, 3}, {Mul, 1}}},                  // older: log2 8 = 3; 20 / 10 = 2, minus 1
        {"+6", {{Add, 3}}},                                // log2 6 = 2.58
        {"+3", {{Add, 2}}},                                // log2 3 = 1.58
        {"%25", {{Mul, 1}}},                               // 2.5 rounds to even 2
        {"%15", {{Mul, 1}}},                               // 1.5 rounds to even 2
        {"%35", {{Mul, 3}}},                               // 3.5 rounds to even 4
        {"+2147483647", {{Add, 31}}},                      // the largest older number
        {"#+1", {}},                                       // "#" first: older form, entry skipped
        {"", Sentinel},                                    // empty older text: default data
        {"+1_+x", Sentinel},                               // older number that does not parse
        {"111#+1", Sentinel},                              // another version
        {"105#+0", Sentinel},
        {"abc#+1", Sentinel},                              // unreadable version
    };
    // With Sentinel as the fallback, a refused record cannot be mistaken for a decoded one: "110#"
    // gives an empty list, while "111#+1" gives the single level 9 entry.
    for (const Case& c : cases)
        EXPECT_EQ(SaveDataText::ReadPieces(c.Text, Sentinel), c.Expected) << c.Text;
}

TEST(SaveDataTextTest, AbsentBoardRecordReadsItsDefaultText) {
    // The key has to be absent, so that LoadRecord hands back its second argument. The store is
    // emptied again at the end so that "110#%4" does not reach later tests.
    Platform::SettingsStore::DeleteAll();
    const std::string_view key = PlayerPrefKeys::LastSavedMathOperatorOnBoardData;
    const std::string text = SaveDataText::LoadRecord(key, "+1_+1");
    EXPECT_EQ(text, "+1_+1");
    LogCapture log;
    // Sentinel is passed as the fallback, yet BoardDefault comes back. The default text was
    // therefore decoded by the older rule and not replaced, and it logs no error.
    EXPECT_EQ(SaveDataText::ReadPieces(text, Sentinel, key), BoardDefault);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    SaveDataText::StoreRecord(key, "110#%4");
    // Once a record is stored it wins over the default text, and BoardDefault is now the fallback
    // that must not appear.
    EXPECT_EQ(SaveDataText::ReadPieces(SaveDataText::LoadRecord(key, "+1_+1"), BoardDefault, key), (Pieces{{Mul, 4}}));
    Platform::SettingsStore::DeleteAll();
}

// Unlike the board, an empty placed list "110#" yields the caller's fallback. An older entry
// without a place refuses the whole record, as "+4" shows, whereas in the current form a bad entry
// is dropped alone.
TEST(SaveDataTextTest, SocketAndStorageRecordForms) {
    const Placed fallback = {{Add, 1, 0}};
    struct Case {
        const char* Text;
        Placed Expected;
    };
    const Case cases[] = {
        {"110#+2?5", {{Add, 2, 5}}},
        {"110#+2?1_%0?4", {{Add, 2, 1}, {Mul, 0, 4}}},
        {"110#+2?1_x1?2_%0?3", {{Add, 2, 1}, {Mul, 0, 3}}}, // unknown entry skipped
        {"110#", fallback},                                  // no bumpers: the owner's default
        {"+4?3", {{Add, 2, 3}}},                             // older form
        {"%20?1_+8?2", {{Mul, 1, 1}, {Add, 3, 2}}},
        {"+4", fallback},                                    // older entry without a place
        {"", fallback},
        {"111#+2?5", fallback},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveDataText::ReadPlacedPieces(c.Text, 8, fallback), c.Expected) << c.Text;
    // Without a third argument the fallback is an empty list, so "110#" then means no pieces.
    EXPECT_EQ(SaveDataText::ReadPlacedPieces("110#", 8), Placed{}) << "the sockets' own default is empty";
}

// The entry order matters for duplicates: the first entry keeps a place, so in "+1?0_+5?0" the
// level 5 piece goes. Older values are converted before the level check, which is how "%5" ends up
// at level -1.
TEST(SaveDataTextTest, EntriesThatCannotStandAreDroppedWithAnErrorLine) {
    struct Case {
        const char* Text;
        Placed Expected;
        const char* Reason;
    };
    // Each text holds one good entry, one bad one and another good one.
    const Case cases[] = {
        {"110#+1?0_+-1?1_%2?2", {{Add, 1, 0}, {Mul, 2, 2}}, "level below 0"},
        {"110#+1?0_+1?4_%2?2", {{Add, 1, 0}, {Mul, 2, 2}}, "outside"},    // 4 cells: 0..3
        {"110#+1?0_+1?-1_%2?2", {{Add, 1, 0}, {Mul, 2, 2}}, "outside"},
        {"110#+1?0_+5?0_%2?2", {{Add, 1, 0}, {Mul, 2, 2}}, "already taken"},
        {"110#+1?0_+1?_%2?2", {{Add, 1, 0}, {Mul, 2, 2}}, "unreadable"},
        {"110#+1?0_+99999999999?1_%2?2", {{Add, 1, 0}, {Mul, 2, 2}}, "unreadable"},
        {"+2?0_+0?1_%20?2", {{Add, 1, 0}, {Mul, 1, 2}}, "older value of 0 or less"},
        {"+2?0_%-10?1_%20?2", {{Add, 1, 0}, {Mul, 1, 2}}, "older value of 0 or less"},
        {"+2?0_%5?1_%20?2", {{Add, 1, 0}, {Mul, 1, 2}}, "level below 0"}, // 0.5 rounds to 0, minus 1
        {"+2?0_+2?9_%20?2", {{Add, 1, 0}, {Mul, 1, 2}}, "outside"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(SaveDataText::ReadPlacedPieces(c.Text, 4, {}, "LastSavedInGameOperatorData"), c.Expected) << c.Text;
        // Exactly one line per text: the two good entries stay silent and the bad one is reported
        // once, under a single reason.
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.Text;
        EXPECT_TRUE(log.Contains(c.Reason, LogLevel::Error)) << c.Text;
        // The record name passed to the reader has to appear in the line, since several records
        // share the same reader and the same reasons.
        EXPECT_TRUE(log.Contains("LastSavedInGameOperatorData", LogLevel::Error)) << c.Text;
    }

    LogCapture log;
    EXPECT_EQ(SaveDataText::ReadPieces("110#+1_+-3_%2", BoardDefault), (Pieces{{Add, 1}, {Mul, 2}}));
    EXPECT_EQ(SaveDataText::ReadPieces("+0_+2", BoardDefault), (Pieces{{Add, 1}})) << "log2 0 would be -infinity";
    // 1 / 10 rounds to 0, minus 1 gives level -1, so that entry is dropped; 30 / 10 - 1 = 2 stays.
    // Each of these three reads holds one bad entry, hence three errors.
    EXPECT_EQ(SaveDataText::ReadPieces("%1_%30", BoardDefault), (Pieces{{Mul, 2}}));
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

// The result is optional: a caller gets no value, not an empty list, when nothing was bought or
// the record is refused. With 10 places the accepted indices are 0 to 9.
TEST(SaveDataTextTest, BoughtPlaceLists) {
    EXPECT_EQ(SaveDataText::ReadIndices("110#0_2_4_7_9", 10), (std::vector<int>{0, 2, 4, 7, 9}));
    EXPECT_FALSE(SaveDataText::ReadIndices("110#", 10)) << "110# means nothing bought";
    EXPECT_FALSE(SaveDataText::ReadIndices("", 10));
    EXPECT_FALSE(SaveDataText::ReadIndices("#1_2", 10));
    {
        LogCapture log;
        // A text without # is refused here, though the piece readers would take it as the older
        // form. The capture opens only now, so the count covers just these two refusals.
        EXPECT_FALSE(SaveDataText::ReadIndices("0_2", 10)) << "no older form";
        EXPECT_FALSE(SaveDataText::ReadIndices("111#0_2", 10));
        EXPECT_EQ(log.Count(LogLevel::Error), 2);
    }
    LogCapture log;
    EXPECT_EQ(SaveDataText::ReadIndices("110#0_10_-1_x_2_2_3", 10, "AcquiredSlotsSaveData"),
              (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(log.Count(LogLevel::Error), 4); // 10 and -1 outside, x unreadable, the second 2 taken
}

// The limits are columns first, then rows, so "4?2*3" fits a 3 x 4 grid but would not fit a 4 x 3
// one.
TEST(SaveDataTextTest, WheelGridAndBoard) {
    EXPECT_EQ(SaveDataText::ReadWheelGrid("110#4?2*3", 3, 4), (Grid{{4, 2, 3}}));
    EXPECT_EQ(SaveDataText::ReadWheelGrid("110#", 3, 4), Grid{});
    EXPECT_EQ(SaveDataText::ReadWheelGrid("", 3, 4), Grid{});
    {
        LogCapture log;
        EXPECT_EQ(SaveDataText::ReadWheelGrid("4?2*3", 3, 4), Grid{}) << "only the current form";
        EXPECT_EQ(SaveDataText::ReadWheelGrid("111#4?2*3", 3, 4), Grid{});
        EXPECT_EQ(log.Count(LogLevel::Error), 2);
    }
    {
        LogCapture log;
        // Column 3 and row 4 are outside a 3 x 4 grid; the cell (0, 0) is taken twice; a level
        // below 0; entries missing their parts.
        EXPECT_EQ(SaveDataText::ReadWheelGrid("110#1?0*0_2?3*0_2?0*4_3?0*0_-1?1*1_5?1_6*1_7?2*2", 3, 4),
                  (Grid{{1, 0, 0}, {7, 2, 2}}));
        // Dropped in order: column 3, row 4, the second (0, 0), level -1, "5?1" without a row and
        // "6*1" without a column. The last entry still being read shows that a bad one does not
        // end the parse.
        EXPECT_EQ(log.Count(LogLevel::Error), 6);
    }

    EXPECT_EQ(SaveDataText::ReadLevels("110#"), std::vector<int>{});
    // Level lists have no older form either, so a text without a version reads as empty instead of
    // as levels 4 and 2.
    EXPECT_EQ(SaveDataText::ReadLevels("4_2"), std::vector<int>{});
    LogCapture log;
    EXPECT_EQ(SaveDataText::ReadLevels("110#4_-2_x_2", "WheelBoardSlotSaveData"), (std::vector<int>{4, 2}));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

} // namespace
