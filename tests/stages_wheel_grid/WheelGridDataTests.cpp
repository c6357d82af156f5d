// The saved texts of the wheel grid ("WheelSlotSaveData") and the spare board
// ("WheelBoardSlotSaveData"): writing, reading back, and damaged or foreign texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WheelGridFixture.h"
#include "stages/wheel/WheelBoardSlotDataManager.h"
#include "stages/wheel/WheelSlotDataManager.h"

namespace WheelGridTesting {
namespace {

using GridData = WheelSlotDataManager::Data;
using BoardData = WheelBoardSlotDataManager::Data;

class WheelGridDataTest : public WheelGridTest {};

TEST_F(WheelGridDataTest, GridTextReadsOnly_CurrentVersionKeepingReadableEntries) {
    struct Case {
        const char* text;
        std::vector<GridData> wheels; // read on a 3 by 2 grid
        bool isList;                  // LoadData_v110 gives a list
        bool logsError;
    };
    const Case cases[] = {
        {"110#3?0*0_5?0*1_3?1*0", {{3, 0, 0}, {5, 0, 1}, {3, 1, 0}}, true, false},
        {"110#", {}, false, false},
        {"", {}, false, false},
        {"111#3?0*0", {}, false, true},
        {"#3?0*0", {}, false, true},
        {"3?0*0", {}, false, true},
        {"110#3?0*0_2?5*0", {{3, 0, 0}}, true, true},            // cell outside the grid
        {"110#3?0*0_4?0*0", {{3, 0, 0}}, true, true},            // cell taken
        {"110#0?1*0_-2?2*0_3?0*1", {{3, 0, 1}}, true, true},     // levels below 1
        {"110#3?0*0_x?1*0_2?1*0_4?1_5*1*1", {{3, 0, 0}, {2, 1, 0}}, true, true}, // unreadable entries
    };
    WheelSlotDataManager data(3, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        _errors.clear();
        Platform::SettingsStore::SetString(PlayerPrefKeys::WheelSlotSaveData, c.text);
        EXPECT_EQ(data.LoadData(), c.wheels);
        EXPECT_EQ(data.LoadData_v110(c.text).has_value(), c.isList);
        EXPECT_EQ(!_errors.empty(), c.logsError);
    }
}

TEST_F(WheelGridDataTest, GridWritesVersionThenEntriesAndResetsToEmpty) {
    WheelSlotDataManager data(3, 2);
    data.SaveData({{3, 0, 0}, {5, 0, 1}, {3, 1, 0}});
    EXPECT_EQ(GridText(), "110#3?0*0_5?0*1_3?1*0");
    EXPECT_EQ(data.LoadData(), (std::vector<GridData>{{3, 0, 0}, {5, 0, 1}, {3, 1, 0}}));
    data.SaveData({});
    EXPECT_EQ(GridText(), "110#");
    data.ResetSaveData();
    EXPECT_EQ(GridText(), "");
    EXPECT_TRUE(data.LoadData().empty());
}

TEST_F(WheelGridDataTest, BoardTextReadsLevelsInOrder) {
    struct Case {
        const char* text;
        std::vector<BoardData> levels;
        bool logsError;
    };
    const Case cases[] = {
        {"110#4_2", {{4}, {2}}, false},
        {"110#5_5_5", {{5}, {5}, {5}}, false},
        {"110#", {}, false},
        {"", {}, false},
        {"111#4", {}, true},
        {"110#0_2_-1", {{2}}, true},
        {"110#a_3__7", {{3}, {7}}, true},
    };
    WheelBoardSlotDataManager data;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        _errors.clear();
        Platform::SettingsStore::SetString(PlayerPrefKeys::WheelBoardSlotSaveData, c.text);
        EXPECT_EQ(data.LoadData(), c.levels);
        EXPECT_EQ(!_errors.empty(), c.logsError);
    }
    data.SaveData({{4}, {2}});
    EXPECT_EQ(BoardText(), "110#4_2");
    data.SaveData({});
    EXPECT_EQ(BoardText(), "110#");
    data.ResetSaveData();
    EXPECT_EQ(BoardText(), "");
}

TEST_F(WheelGridDataTest, LoadingPutsSavedWheelsInTheirCellsWithoutWriting) {
    Platform::SettingsStore::SetString(PlayerPrefKeys::WheelSlotSaveData, "110#3?0*0_5?0*1_3?1*0_2?5*0_7?0*0");
    Platform::SettingsStore::SetString(PlayerPrefKeys::WheelBoardSlotSaveData, "110#5_5_5");
    Build(3, 2, 2);
    EXPECT_EQ(Row(0), "3 3 -");
    EXPECT_EQ(Row(1), "5 - -");
    EXPECT_EQ(BoardLayout(), "5 5");
    // Only the readable wheels were made: none for the skipped entries.
    EXPECT_EQ(LiveWheels(), 5);
    // Loading writes nothing back.
    EXPECT_EQ(GridText(), "110#3?0*0_5?0*1_3?1*0_2?5*0_7?0*0");
    EXPECT_EQ(BoardText(), "110#5_5_5");
    EXPECT_EQ(_slotsChanged, 0);
    EXPECT_EQ(_boardChanged, 0);
}

TEST_F(WheelGridDataTest, BoardRefillsFromItsFirstSlotAfterARestart) {
    Platform::SettingsStore::SetString(PlayerPrefKeys::WheelBoardSlotSaveData, "110#2_4");
    Build(3, 2, 4);
    // The second board wheel goes into the grid; the board saves what is left.
    EXPECT_EQ(Drop(BoardSlot(1), Slot(0, 0)), DragResult::EmptyPosition);
    EXPECT_EQ(BoardText(), "110#2");
    EXPECT_EQ(GridText(), "110#4?0*0");
    // Moving the remaining wheel to the last slot does not change the text: places are not kept.
    EXPECT_EQ(Drop(BoardSlot(0), BoardSlot(3)), DragResult::EmptyPosition);
    EXPECT_EQ(BoardLayout(), "- - - 2");
    EXPECT_EQ(BoardText(), "110#2");

    Platform::Scene::Clear(false);
    Frames(1);
    Build(3, 2, 4);
    EXPECT_EQ(BoardLayout(), "2 - - -");
    EXPECT_EQ(Row(0), "4 - -");
}

} // namespace
} // namespace WheelGridTesting
