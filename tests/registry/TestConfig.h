/*
 * Declares TestConfig from a single list in which each entry gives kind, name, default, group and
 * marks. The list is expanded here into the struct's members and again in the source file into the
 * table that Fields() returns, so the two cannot drift apart. Tests rely on the exact order,
 * defaults and marks.
 */
#pragma once
// A small configuration record with one field of every kind, for the field table tests.
#include "platform/registry/FieldTable.h"

// Order sets the numbers: Single is 0, Burst 1, Rain 2. The tests use both the names and the
// numbers.
#define DROP_MODE_VALUES(V) V(Single) V(Burst) V(Rain)
PLATFORM_ENUM(DropMode, DROP_MODE_VALUES)

#define TEST_CONFIG_FIELDS(X)                                                                                          \
    X(Bool, AutoDrop, true, "Drop", Marks::None)                                                                       \
    X(Int, StartingMoney, 100, "Economy", Marks::RemoteParameter)                                                      \
    X(Long, MoneyCap, 5000000000LL, "Economy", Marks::None)                                                            \
    X(Float, DropSpeed, 1.5f, "Drop", Marks::RemoteParameter)                                                          \
    X(Double, GrindRate, 0.25, "Economy", Marks::None)                                                                 \
    X(Text, Title, "Number Drop", "Text", Marks::None)                                                                 \
    X(BoolList, LaneOpen, (std::vector<bool>{true, false}), "Drop", Marks::None)                                       \
    X(IntList, BumperValues, (std::vector<int>{1, 2, 3}), "Bumpers", Marks::None)                                      \
    X(LongList, PriceSteps, (std::vector<int64_t>{10, 10000000000LL}), "Economy", Marks::None)                         \
    X(FloatList, SpeedTable, (std::vector<float>{1.f, 1.1f, 1.2f}), "Drop", Marks::Discard)                            \
    X(DoubleList, Multipliers, (std::vector<double>{2.0}), "Bumpers",                                                  \
      Marks::RemoteParameter | Marks::NamePrefix("shop_"))                                                             \
    X(TextList, Names, (std::vector<std::string>{"a", "b"}), "Text", Marks::None)                                      \
    X(Enum, Mode, DropMode::Burst, "Drop", Marks::None)                                                                \
    X(AssetRef, BallPrefab, "balls/basic", "Assets", Marks::None)                                                      \
    X(FloatList, GrindCurve, {}, "Economy", Marks::None)

struct TestConfig {
    // Expands to one member per list entry, each starting at its listed default, so a plain
    // TestConfig{} already matches the table.
    TEST_CONFIG_FIELDS(PLATFORM_FIELD_MEMBER)
    static const Platform::FieldTable<TestConfig>& Fields();
};
