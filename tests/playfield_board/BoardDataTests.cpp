// Board save data: the saved texts read back (current form, older form, foreign versions,
// bad entries), the text written after loading, a saved board larger than the board, and the
// texts a map leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardTestFixture.h"
#include "playfield/board/BoardDataManager.h"
#include "platform/log/Log.h"

namespace BoardTesting {
namespace {

using Data = BoardDataManager::Data;
using Platform::SettingsStore;

struct ReadCase {
    const char* Name;
    const char* Stored; // nullptr: the key is absent
    std::vector<Data> Expected;
};

// Levels count from 0, while the older form holds a piece's number: "+1" reads as addition level 0
// and "+8" as level 3. An entry with an unknown sign costs only itself, but an unreadable number
// or a version other than 110 gives up the whole text for the default.
TEST(BoardDataManagerTest, SavedTextsReadBack) {
    const std::vector<Data> defaults = {{Add, 0}, {Add, 0}};
    const std::vector<ReadCase> cases = {
        {"absent key: the default text \"+1_+1\"", nullptr, defaults},
        {"current form", "110#+0_+2_%1", {{Add, 0}, {Add, 2}, {Mul, 1}}},
        {"empty board", "110#", {}},
        {"empty stored text", "", defaults},
        {"another version", "105#+0", defaults},
        {"unreadable version", "1x0#+0", defaults},
        {"unknown entry skipped", "110#+0_x5_%2", {{Add, 0}, {Mul, 2}}},
        {"older form: numbers", "+8_%15_+3", {{Add, 3}, {Mul, 1}, {Add, 2}}},
        {"older form: %20 is x2", "%20", {{Mul, 1}}},
        {"older form: the unload text", "+1", {{Add, 0}}},
        {"older form: unreadable number", "+8_%abc", defaults},
        {"leading # is the older form", "#+0", {}},
    };
    for (const ReadCase& c : cases) {
        // The null case stores nothing, so it relies on this to find no text left by an earlier
        // test.
        SettingsStore::DeleteAll();
        if (c.Stored != nullptr) SettingsStore::SetString("BoardKey", c.Stored);
        Platform::LogCapture capture;
        const BoardDataManager manager("BoardKey", "+1_+1");
        EXPECT_EQ(manager.LoadData(), c.Expected) << c.Name;
    }
    SettingsStore::DeleteAll();
}

TEST(BoardDataManagerTest, WritesTheCurrentForm) {
    SettingsStore::DeleteAll();
    BoardDataManager manager("BoardKey", "+1_+1");
    // With no key the manager hands back the default text just as it was given, still in the older
    // form and without a version in front.
    EXPECT_EQ(manager.LastSavedMathOperatorOnBoardData(), "+1_+1") << "absent: the default text";
    manager.SaveData({{Add, 0}, {Add, 2}, {Mul, 1}});
    EXPECT_EQ(SettingsStore::GetString("BoardKey"), "110#+0_+2_%1");
    // The version and # are written even when there are no pieces. This keeps an emptied board
    // apart from an empty stored text, which reads as the default pieces.
    manager.SaveData({});
    EXPECT_EQ(SettingsStore::GetString("BoardKey"), "110#");
    EXPECT_TRUE(manager.LoadData().empty()) << "an empty board stays empty";
    SettingsStore::DeleteAll();
}

TEST_F(BoardTest, LoadingWritesTheSavedTextAgainInTheCurrentForm) {
    MakeBoard();
    _board->LoadData();
    EXPECT_EQ(Layout().substr(0, 7), "+0 +0 -") << "the default pieces in the first cells";
    EXPECT_EQ(SavedText(), "110#+0_+0");

    SetSavedText("+8_%15_+3");
    _board->LoadData();
    EXPECT_EQ(Layout().substr(0, 10), "+3 %1 +2 -") << "a second load starts again from the saved text";
    EXPECT_EQ(SavedText(), "110#+3_%1_+2");
    // The two pieces of the first load plus these three would give 5, so 3 shows that the earlier
    // ones left the list.
    EXPECT_EQ(_board->ActiveDraggableNumbers.size(), 3u);

    SetSavedText("110#");
    _board->LoadData();
    EXPECT_EQ(_board->GetActiveBoardSlotCount(), 0);
    EXPECT_EQ(SavedText(), "110#");
}

TEST_F(BoardTest, SavedBoardLargerThanTheBoardFillsItAndKeepsWhatFits) {
    MakeBoard(1, 3);
    SetSavedText("110#+0_+1_%0_+2_%3");
    // The capture has to exist before LoadData runs, because the warning is logged during the
    // load.
    Platform::LogCapture capture;
    _board->LoadData();
    EXPECT_EQ(Layout(), "+0 +1 %0");
    // The load writes back only what it placed, so +2 and %3 are gone from the save and a later
    // load on a larger board would not bring them back.
    EXPECT_EQ(SavedText(), "110#+0_+1_%0");
    EXPECT_EQ(capture.Count(Platform::LogLevel::Error), 0) << "no error for an overfull save";
    EXPECT_TRUE(capture.Contains("2 of 5 saved pieces", Platform::LogLevel::Warning)) << "one line says what was left out";
}

struct UnloadCase {
    const char* Name;
    bool TutorialCompleted;
    bool BonusLevel;
    const char* Expected;
    // Layout() after the next load, on a board of two cells.
    const char* NextBoard;
};

TEST_F(BoardTest, LeavingAMapLeavesTheStartingPieces) {
    const std::vector<UnloadCase> cases = {
        {"after the tutorial", true, false, "+1", "+0 -"},
        {"before the tutorial", false, false, "+1_+1", "+0 +0"},
        {"bonus level: untouched", true, true, "110#%2_+3", "%2 +3"},
    };
    MakeBoard(1, 2);
    for (const UnloadCase& c : cases) {
        _services.TutorialCompleted = c.TutorialCompleted;
        _services.BonusLevel = c.BonusLevel;
        SetSavedText("110#%2_+3");
        _board->LoadData();
        // Unloading leaves the starting text in the older form: "+1" then loads as one piece of
        // level 0 and "+1_+1" as two. On a bonus level the save is left alone, so the same pieces
        // return.
        _board->UnloadLevel();
        EXPECT_EQ(SavedText(), c.Expected) << c.Name;
        EXPECT_TRUE(_board->ActiveDraggableNumbers.empty()) << c.Name;
        EXPECT_EQ(_board->GetActiveBoardSlotCount(), 0) << c.Name << ": the cells are empty at once";
        // The cells were checked before this frame, so a late clean-up during the frame could not
        // make that check pass.
        Frame();
        _board->LoadData();
        EXPECT_EQ(Layout(), c.NextBoard) << c.Name << ": the next map's board";
    }
}

} // namespace
} // namespace BoardTesting
