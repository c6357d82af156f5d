// The operation item: numbers from the configured tables (rounded, continued past the end),
// labels with both multiplication styles and a bound formatter, negatives and saved entries.
#include <gtest/gtest.h>

#include <string>

#include "core/config/GameConfigs.h"
#include "playfield/bumpers/OperationItem.h"

namespace {

constexpr MathOperationType Add = MathOperationType::Addition;
constexpr MathOperationType Mul = MathOperationType::Multiplication;

// Needs no scene: OperationItem has static methods that read the published configuration. They
// read it at each call, so a test may change a table after SetUp and see the effect at once.
class OperationItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        _configs.AddOperationNumbersList = {1.f, 2.5f, 3.5f, 1000.f, 0.4f};
        _configs.MultiplyOperationNumbersList = {1.2f, 1.5f, 2.f, 0.5f};
        _configs.Initialize();
    }
    // The formatter is static and would otherwise stay bound for the tests that follow.
    void TearDown() override { OperationItem::SetNumberFormatter({}); }
    GameConfigs _configs;
};

TEST_F(OperationItemTest, AdditionNumbersRoundHalfToEvenAndContinuePastTheTable) {
    struct Case {
        int level;
        int number;
    };
    // 2.5 -> 2 and 3.5 -> 4 (halves to even), 0.4 -> 0.
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 4}, Case{3, 1000}, Case{4, 0}})
        EXPECT_EQ(OperationItem::GetAdditionNumberFromLevel(c.level), c.number) << "level " << c.level;

    _configs.AddOperationNumbersList = {1.f, 2.f, 4.f};
    // The last step is 4 - 2 = 2, so level 3 gives 4 + 2 = 6 and level 5 gives 4 + 3 x 2 = 10.
    EXPECT_EQ(OperationItem::GetAdditionNumberFromLevel(3), 6) << "the last step continues";
    EXPECT_EQ(OperationItem::GetAdditionNumberFromLevel(5), 10);
    _configs.AddOperationNumbersList = {7.f};
    EXPECT_EQ(OperationItem::GetAdditionNumberFromLevel(9), 7) << "a one-entry table repeats";
    // The step is about 2e9, so level 3 would come near 6e9, far beyond an int; the result stops
    // at a fixed top value.
    _configs.AddOperationNumbersList = {1.f, 2e9f};
    EXPECT_EQ(OperationItem::GetAdditionNumberFromLevel(3), 2147483646) << "saturates, never wraps";
}

TEST_F(OperationItemTest, MultiplicationFactorsAreUnroundedAndContinue) {
    EXPECT_FLOAT_EQ(OperationItem::GetMultiplicationNumberFromLevel(0), 1.2f);
    EXPECT_FLOAT_EQ(OperationItem::GetMultiplicationNumberFromLevel(1), 1.5f);
    _configs.MultiplyOperationNumbersList = {1.5f, 2.f};
    // The step is 0.5, so two levels past the end give 2 + 2 x 0.5 = 3.
    EXPECT_FLOAT_EQ(OperationItem::GetMultiplicationNumberFromLevel(3), 3.f);
    EXPECT_FLOAT_EQ(OperationItem::GetNumber(Mul, 1), 2.f);
    // GetNumber rounds additions as well: the table holds 2.5 here.
    EXPECT_FLOAT_EQ(OperationItem::GetNumber(Add, 1), 2.f);
    EXPECT_FLOAT_EQ(OperationItem::GetNumber(MathOperationType::None, 1), 0.f);
}

TEST_F(OperationItemTest, LabelsForEveryOperation) {
    EXPECT_EQ(OperationItem::GetOperationString(Add, 0), "+1");
    EXPECT_EQ(OperationItem::GetOperationString(Add, 3), "+1k");
    EXPECT_EQ(OperationItem::GetOperationString(Add, 4), "0") << "below 1: the kilo text alone";
    // A negative number brings its own minus sign, so no plus is put before it.
    _configs.AddOperationNumbersList = {-2.f};
    EXPECT_EQ(OperationItem::GetOperationString(Add, 0), "-2");

    // (factor - 1) x 100 in single precision: 1.2 reads 20 (19.99998 rounds up), 0.5 reads -50.
    EXPECT_EQ(OperationItem::GetOperationString(Mul, 0), "%20");
    EXPECT_EQ(OperationItem::GetOperationString(Mul, 1), "%50");
    EXPECT_EQ(OperationItem::GetOperationString(Mul, 3), "%-50");
    _configs.ShowMultiplyOperationWithPercent = false;
    // With the percent style off the factor itself is shown, without a trailing ".0" for whole
    // ones.
    EXPECT_EQ(OperationItem::GetOperationString(Mul, 1), "x1.5");
    EXPECT_EQ(OperationItem::GetOperationString(Mul, 2), "x2");

    EXPECT_EQ(OperationItem::GetOperationString(MathOperationType::None, 0), "NA");
}

TEST_F(OperationItemTest, BoundFormatterIsUsedForLabels) {
    OperationItem::SetNumberFormatter([](int n) { return "<" + std::to_string(n) + ">"; });
    // The formatter gets the bare number; the signs "+" and "%" are put before its result.
    EXPECT_EQ(OperationItem::GetOperationString(Add, 1), "+<2>");
    EXPECT_EQ(OperationItem::GetOperationString(Mul, 1), "%<50>");
    // An empty function brings the built-in text back.
    OperationItem::SetNumberFormatter({});
    EXPECT_EQ(OperationItem::GetOperationString(Add, 1), "+2");
}

TEST_F(OperationItemTest, NegativesAndSavedEntries) {
    EXPECT_TRUE(OperationItem::IsNegative(Add, 0.f));
    EXPECT_FALSE(OperationItem::IsNegative(Add, 1.f));
    EXPECT_TRUE(OperationItem::IsNegative(Mul, 0.99f));
    EXPECT_FALSE(OperationItem::IsNegative(Mul, 1.f)) << "exactly 1 is not negative";
    EXPECT_FALSE(OperationItem::IsNegative(MathOperationType::None, -5.f));
    // Level 3 stands for 1000 here, but the entry saves the level, so a saved item follows later
    // changes of the table.
    EXPECT_EQ(OperationItem::GetSaveString(Add, 3), "+3");
    EXPECT_EQ(OperationItem::GetSaveString(Mul, 0), "%0");
}

TEST(OperationItemWithoutConfigTest, NoConfigurationGivesZeroNotACrash) {
    // Uses no fixture, and stops at once if a configuration of an earlier test is still published,
    // since the zeroes below would then prove nothing.
    ASSERT_EQ(GameConfigs::Instance, nullptr);
    EXPECT_EQ(OperationItem::GetAdditionNumberFromLevel(2), 0);
    EXPECT_FLOAT_EQ(OperationItem::GetMultiplicationNumberFromLevel(2), 0.f);
}

} // namespace
