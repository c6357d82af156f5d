// The log: one line per record of readable length, and repeats of one message from one place
// written once and then summed up, while sinks see every record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "tests/support/AllocationCounter.h"

using Platform::Log;
using Platform::LogCapture;
using Platform::LogLevel;

namespace {

class LogTest : public testing::Test {
protected:
    void SetUp() override {
        _file = std::filesystem::temp_directory_path() / ("log-test-" + std::to_string(::getpid()) + ".log");
        std::filesystem::remove(_file);
        Log::ResetRepeats();
        Log::SetConsoleLevel(LogLevel::Exception); // keep the test output short
        Log::SetFile(_file.string());
    }
    void TearDown() override {
        Log::SetFile("");
        Log::SetConsoleLevel(LogLevel::Info);
        Log::ResetRepeats();
        std::filesystem::remove(_file);
    }
    std::vector<std::string> FileLines() {
        Log::SetFile(""); // closes (and flushes) the file
        std::vector<std::string> lines;
        std::ifstream in(_file);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        Log::SetFile(_file.string());
        return lines;
    }
    std::filesystem::path _file;
};

void SayEntryDropped() { Log::Error("entry \"\" dropped"); }

TEST_F(LogTest, RepeatsFromOnePlaceAreWrittenOnceAndSinksSeeEveryRecord) {
    LogCapture capture;
    for (int i = 0; i < 100000; ++i) SayEntryDropped();
    Log::Error("entry \"\" dropped"); // the same text from another place is its own line
    for (int i = 0; i < 3; ++i) Log::Warning("value " + std::to_string(i)); // other texts: each written
    const std::vector<std::string> lines = FileLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "[error] entry \"\" dropped");
    EXPECT_EQ(lines[1], "[error] entry \"\" dropped");
    EXPECT_EQ(lines[4], "[warning] value 2");
    EXPECT_EQ(capture.Count(LogLevel::Error), 100001);
}

TEST_F(LogTest, ARepeatIsSummedUpNowAndThen) {
    Log::ResetRepeats(0.0); // every repeat is "later"
    for (int i = 0; i < 3; ++i) SayEntryDropped();
    const std::vector<std::string> lines = FileLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "[error] entry \"\" dropped (1 more times)");
}

TEST_F(LogTest, ARecordIsOneLineOfReadableLength) {
    LogCapture capture;
    Log::Error("first\nsecond\r\nthird");
    Log::Error("value " + std::string(1024 * 1024, 'x'));
    const std::vector<std::string> lines = FileLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "[error] first second  third");
    EXPECT_LT(lines[1].size(), Log::MaxMessageLength + 100);
    EXPECT_NE(lines[1].find("(1047582 more characters)"), std::string::npos) << lines[1].substr(990);
    ASSERT_EQ(capture.Records().size(), 2u);
    EXPECT_EQ(capture.Records()[1].Message.size(), lines[1].size() - std::string("[error] ").size());
}

// A line said again and again (a haptic on every hit of a playfield piece) costs no heap
// allocation once it has been written, as long as no sink takes the records; a line that has to
// be made into one line still is.
TEST_F(LogTest, ARepeatOfAOneLineMessageWithNoSinkAllocatesNothing) {
    const std::string longLine = "a one-line message well beyond a short string's room " + std::string(200, 'x');
    // One place says it (a repeat is a message from the same place).
    const auto say = [](const std::string& message) { Log::Info(message); };
    for (const std::string& message : {std::string("short"), longLine}) {
        say(message);
        AllocationCounter::Start();
        for (int i = 0; i < 100; ++i) say(message);
        EXPECT_EQ(AllocationCounter::Stop(), 0) << message.size() << " characters";
    }
    LogCapture capture;
    Log::Info(longLine);
    Log::Info("first\nsecond");
    ASSERT_EQ(capture.Records().size(), 2u);
    EXPECT_EQ(capture.Records()[0].Message, longLine) << "a sink still sees every record";
    EXPECT_EQ(capture.Records()[1].Message, "first second");
}

} // namespace
