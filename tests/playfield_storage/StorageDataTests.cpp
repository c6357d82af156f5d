// The storage's saved texts: what each stored text restores (bad entries dropped, the rest
// kept; foreign versions and unreadable text give an empty storage) and what is written back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "playfield/storage/StorageSlotDataManager.h"
#include "platform/store/SettingsStore.h"

namespace {

using Data = StorageSlotDataManager::Data;
constexpr MathOperationType Add = MathOperationType::Addition;
constexpr MathOperationType Mul = MathOperationType::Multiplication;

// Writes texts or lists to the settings store and reads them back through one manager of six
// cells, so cells 0 to 5 are valid. The store is shared by the static accessors and outlives the
// fixture, hence the wipe before and after each test.
class StorageDataTest : public testing::Test {
protected:
    void SetUp() override { Platform::SettingsStore::DeleteAll(); }
    void TearDown() override { Platform::SettingsStore::DeleteAll(); }
    StorageSlotDataManager _data{6};
};

// A text is the prefix "110#" and entries joined by "_", each a sign, a level, "?" and a cell. The
// first valid entry for a cell wins. Text without a prefix holds values instead of levels: +8
// gives level 3, since 8 is 2 to the power of 3, while 0 and -4 have no level and are dropped.
TEST_F(StorageDataTest, StoredPiecesReadBackWithBadEntriesDropped) {
    struct Case {
        const char* Name;
        const char* Text;
        std::vector<Data> Expected;
    };
    const std::vector<Case> cases = {
        {"written form", "110#+3?0_%1?4", {{Add, 3, 0}, {Mul, 1, 4}}},
        {"second entry for a cell", "110#+3?0_%2?0_+1?5", {{Add, 3, 0}, {Add, 1, 5}}},
        {"entry without place", "110#+3_%1?4", {{Mul, 1, 4}}},
        {"unreadable level", "110#+x?1_%1?4", {{Mul, 1, 4}}},
        {"unreadable place", "110#+2?y_+1?2", {{Add, 1, 2}}},
        {"level below 0", "110#+-1?2_%1?4", {{Mul, 1, 4}}},
        {"cell outside the storage", "110#+1?6_+1?-1_+2?5", {{Add, 2, 5}}},
        {"unknown sign", "110#-1?1_+2?3", {{Add, 2, 3}}},
        {"empty list", "110#", {}},
        {"empty text", "", {}},
        {"foreign version", "120#+1?0", {}},
        {"older numbers", "+8?1_%20?2", {{Add, 3, 1}, {Mul, 1, 2}}},
        {"older value of 0 or less", "+0?1_+-4?3_+8?2", {{Add, 3, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The same manager serves all cases, so LoadData has to read the store anew on each call.
        StorageSlotDataManager::SetLastSavedStorageOperatorData(c.Text);
        EXPECT_EQ(_data.LoadData(), c.Expected);
    }
}

TEST_F(StorageDataTest, PiecesAndCellsAreWrittenInTheSavedListForm) {
    _data.SaveData({{Add, 3, 0}, {Mul, 1, 4}});
    EXPECT_EQ(StorageSlotDataManager::LastSavedStorageOperatorData(), "110#+3?0_%1?4");
    // An empty list is still written with its prefix, which tells it apart from the empty text
    // left by a reset.
    _data.SaveData({});
    EXPECT_EQ(StorageSlotDataManager::LastSavedStorageOperatorData(), "110#");
    _data.SaveAcquiredData({0, 2, 4});
    EXPECT_EQ(StorageSlotDataManager::AcquiredStorageSlotsSaveData(), "110#0_2_4");
    EXPECT_EQ(_data.LoadAcquiredData(), (std::vector<int>{0, 2, 4}));
    // Saving no cells writes a bare prefix, which loads as no list at all and not as an empty one.
    _data.SaveAcquiredData({});
    EXPECT_EQ(StorageSlotDataManager::AcquiredStorageSlotsSaveData(), "110#");
}

TEST_F(StorageDataTest, AcquiredCellsWithoutAListAreNone) {
    // Unlike stored pieces, bought cells have no older form: "0_2_4" without a prefix is refused
    // as a whole.
    for (const char* text : {"110#", "0_2_4", "", "#0_1", "100#0_1"}) {
        SCOPED_TRACE(text);
        StorageSlotDataManager::SetAcquiredStorageSlotsSaveData(text);
        EXPECT_EQ(_data.LoadAcquiredData(), std::nullopt);
    }
    StorageSlotDataManager::SetAcquiredStorageSlotsSaveData("110#0_x_9_2_2");
    EXPECT_EQ(_data.LoadAcquiredData(), (std::vector<int>{0, 2})) << "unreadable, outside and repeated cells dropped";
}

// Pieces and bought cells lie under separate keys, so one can be erased at a map's end while the
// other is kept.
TEST_F(StorageDataTest, ResetsEmptyTheirOwnKeyOnly) {
    _data.SaveData({{Add, 3, 0}});
    _data.SaveAcquiredData({0, 1});
    StorageSlotDataManager::ResetStoredNumboSaveData();
    EXPECT_EQ(StorageSlotDataManager::LastSavedStorageOperatorData(), "");
    EXPECT_EQ(StorageSlotDataManager::AcquiredStorageSlotsSaveData(), "110#0_1");
    StorageSlotDataManager::ResetSlotAcquirementSaveData();
    EXPECT_EQ(StorageSlotDataManager::AcquiredStorageSlotsSaveData(), "");
    _data.SaveData({{Add, 3, 0}});
    _data.SaveAcquiredData({0});
    StorageSlotDataManager::ResetAllSaveData();
    EXPECT_EQ(StorageSlotDataManager::LastSavedStorageOperatorData(), "");
    EXPECT_EQ(StorageSlotDataManager::AcquiredStorageSlotsSaveData(), "");
}

} // namespace
