// Stored whole numbers with a known range (the map index, upgrade levels, sale counts): bad
// saved data is said once and mended to the nearest valid value in the store.
#include <gtest/gtest.h>

#include <climits>

#include "core/utilities/GenericUtilities.h"
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"

using Platform::LogCapture;
using Platform::LogLevel;
using Platform::SettingsStore;

namespace {

TEST(StoredIntInRange, BadSavedDataIsSaidOnceAndMendedInTheStore) {
    constexpr int Max = GenericUtilities::MaxStoredLevel;
    struct Case {
        const char* What;
        int Default, Min;
        bool Stored;
        int Value, Expected;
        int Lines;
    };
    const Case cases[] = {
        {"map index -1", 0, 0, true, -1, 0, 1},
        {"upgrade level INT_MIN", 1, 1, true, INT_MIN, 1, 1},
        {"sale count INT_MAX", 0, 0, true, INT_MAX, Max, 1},
        {"a valid level", 1, 1, true, 12, 12, 0},
        {"nothing stored", 1, 1, false, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SettingsStore::DeleteAll();
        if (c.Stored) SettingsStore::SetInt("Key", c.Value);
        LogCapture log;
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_EQ(GenericUtilities::GetStoredIntInRange("Key", c.Default, c.Min, Max), c.Expected) << c.What;
        EXPECT_EQ(log.Count(LogLevel::Error), c.Lines) << c.What;
        if (c.Lines > 0) {
            EXPECT_EQ(SettingsStore::GetInt("Key", -5), c.Expected) << c.What << ": written back";
        }
        EXPECT_EQ(SettingsStore::HasKey("Key"), c.Stored) << c.What;
    }
    SettingsStore::DeleteAll();
}

} // namespace
