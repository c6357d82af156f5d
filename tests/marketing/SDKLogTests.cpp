// The marketing log's line format and level gate, and the parameter text of its lines.
#include "marketing/Analytics/Parameters.h"
#include "marketing/Utilities/MarketingUtilities.h"
#include "marketing/Utilities/SDKLog.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "tests/marketing/MarketingTestSupport.h"

#include <stdexcept>

using namespace KaltroGames::Marketing;
using Utilities::LogLevel;
using Utilities::SDKLog;

namespace {

// The fixture brings the frame counter to a known 120, because written lines carry the frame
// number and the tests compare them whole, down to the [120]. Tests that need another level than
// the one the set-up leaves call SetLogLevel themselves, then count what a LogCapture recorded.
class SDKLogTest : public MarketingTest {
protected:
    void SetUp() override {
        MarketingTest::SetUp();
        RunFrames(120); // frame count 120
        // A wrong start stops the test here, before the counter could spoil the text comparisons
        // with a misleading difference.
        ASSERT_EQ(Platform::Time::FrameCount(), 120);
    }
};

struct WriterCase {
    const char* Word;
    void (*Write)(const std::string&);
    // The lowest configured level at which the writer writes; Kind is the platform level its
    // record then carries.
    LogLevel Needs;
    Platform::LogLevel Kind;
};

// Debug and Editor lines reach the platform log as Info. Editor needs None, so no configured level
// silences it. The lambdas capture nothing, which lets them convert to the plain function pointer.
const WriterCase Writers[] = {
    {"ERROR", [](const std::string& m) { SDKLog::Error(m); }, LogLevel::Error, Platform::LogLevel::Error},
    {"WARNING", [](const std::string& m) { SDKLog::Warning(m); }, LogLevel::Warning, Platform::LogLevel::Warning},
    {"INFO", [](const std::string& m) { SDKLog::Info(m); }, LogLevel::Info, Platform::LogLevel::Info},
    {"DEBUG", [](const std::string& m) { SDKLog::Debug(m); }, LogLevel::Debug, Platform::LogLevel::Info},
    {"EDITOR", [](const std::string& m) { SDKLog::Editor(m); }, LogLevel::None, Platform::LogLevel::Info},
};

} // namespace

TEST_F(SDKLogTest, EachWriterIsWrittenExactlyFromItsLevelUpInTheFixedFormat) {
    for (LogLevel configured : {LogLevel::None, LogLevel::Error, LogLevel::Warning, LogLevel::Info, LogLevel::Debug}) {
        SDKLog::SetLogLevel(configured);
        for (const WriterCase& writer : Writers) {
            // A fresh capture for each call, so that the count below belongs to one writer at one
            // level.
            Platform::LogCapture capture;
            writer.Write("boom");
            // The comparison relies on the enumerators rising from None to Debug. At Warning, the
            // Error, Warning and Editor writers pass, while Info and Debug stay silent.
            const bool expected = static_cast<int>(configured) >= static_cast<int>(writer.Needs);
            SCOPED_TRACE(std::string(writer.Word) + " at level " + std::to_string(static_cast<int>(configured)));
            ASSERT_EQ(capture.Records().size(), expected ? 1u : 0u);
            if (!expected) continue;
            // The blank after the message is part of the format.
            EXPECT_EQ(capture.Records()[0].Message, "[Kaltro-" + std::string(writer.Word) + "][120] | boom ");
            EXPECT_EQ(capture.Records()[0].Level, writer.Kind);
        }
    }
}

TEST_F(SDKLogTest, DefaultLevelHidesInfoButWritesErrors) {
    Platform::LogCapture capture;
    SDKLog::Info("hidden");
    SDKLog::Error("boom");
    ASSERT_EQ(capture.Records().size(), 1u);
    EXPECT_EQ(capture.Records()[0].Message, "[Kaltro-ERROR][120] | boom ");
}

TEST_F(SDKLogTest, MessagesOfAnyTypeAreWrittenByTheirText) {
    SDKLog::SetLogLevel(LogLevel::Info);
    Platform::LogCapture capture;
    SDKLog::Info(42);
    SDKLog::Info(true);
    ASSERT_EQ(capture.Records().size(), 2u);
    EXPECT_EQ(capture.Records()[0].Message, "[Kaltro-INFO][120] | 42 ");
    // A bool is written as True with a capital, not as 1.
    EXPECT_EQ(capture.Records()[1].Message, "[Kaltro-INFO][120] | True ");
    EXPECT_EQ(SDKLog::Format("X", "m"), "[Kaltro-X][120] | m ");
}

TEST_F(SDKLogTest, ExceptionRecordsCarryTheExceptionTextOnlyFromErrorUp) {
    {
        // The block ends this capture before the level changes, so that the second capture sees
        // the None level alone.
        Platform::LogCapture capture;
        SDKLog::Exception(std::runtime_error("broken"));
        SDKLog::Exception(std::string("not an exception"));
        ASSERT_EQ(capture.Records().size(), 2u);
        EXPECT_EQ(capture.Records()[0].Level, Platform::LogLevel::Exception);
        // Exception records hold the bare text, without the tag and frame prefix. An argument that
        // is no exception still makes a record, with an empty text.
        EXPECT_EQ(capture.Records()[0].Message, "broken");
        EXPECT_EQ(capture.Records()[1].Message, "");
    }
    SDKLog::SetLogLevel(LogLevel::None);
    Platform::LogCapture capture;
    SDKLog::Exception(std::runtime_error("broken"));
    EXPECT_TRUE(capture.Records().empty());
}

TEST_F(SDKLogTest, LevelsFromStoredIntegers) {
    EXPECT_EQ(SDKLog::LevelFromInt(4), LogLevel::Info);
    EXPECT_EQ(SDKLog::LevelFromInt(0), LogLevel::None);
    // Opened after the two conversions above, so the one error counted comes from 3, which is
    // turned into Error.
    Platform::LogCapture capture;
    EXPECT_EQ(SDKLog::LevelFromInt(3), LogLevel::Error);
    EXPECT_EQ(capture.Count(Platform::LogLevel::Error), 1);
}

TEST(MarketingUtilitiesTest, ParameterTextListsTextThenIntThenDoubleEntries) {
    using Analytics::Parameters;
    EXPECT_EQ(Utilities::MarketingUtilities::ParamsToString(nullptr), "");
    EXPECT_EQ(Utilities::MarketingUtilities::ParamsToString(Parameters::New().CustomString("only custom")), "");
    EXPECT_EQ(Utilities::MarketingUtilities::ParamsToString(
                  Parameters::New().Set("LevelUniqueID", 3).Set("activity_name", "SlotUnlock")),
              "activity_name:SlotUnlock, LevelUniqueID:3");
    // Entries are grouped by type, and within a type they keep the order they were set in: b stays
    // before a, and ratio, set first, comes last as the double.
    EXPECT_EQ(Utilities::MarketingUtilities::ParamsToString(
                  Parameters::New().Set("ratio", 2.5).Set("b", "x").Set("a", "y").Set("n", -1)),
              "b:x, a:y, n:-1, ratio:2.5");
}
