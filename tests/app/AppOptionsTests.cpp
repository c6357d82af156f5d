// The game's flags: the length of a run and the screenshot at its end, the data folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace {

AppOptions ParseArgs(std::vector<std::string> args) {
    args.insert(args.begin(), "numberdrop");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return AppOptions::Parse(static_cast<int>(argv.size()), argv.data());
}

TEST(AppOptionsTest, TheRunLengthIsWhatTheFlagsSayAndTheScreenshotComesAtItsEnd) {
    struct Case {
        std::vector<std::string> Args;
        int64_t Frames;
        double Seconds;
    };
    const Case cases[] = {
        {{"--screenshot", "x.png"}, 60, -1.0},                        // no length: 60 frames
        {{"--seconds", "10", "--screenshot", "x.png"}, -1, 10.0},     // the seconds hold
        {{"--screenshot", "x.png", "--seconds", "10"}, -1, 10.0},     // in either order
        {{"--frames", "600", "--screenshot", "x.png"}, 600, -1.0},
        {{"--frames", "30", "--seconds", "10", "--screenshot", "x.png"}, 30, 10.0}, // the first end counts
        {{"--seconds", "2"}, -1, 2.0},
        {{}, -1, -1.0},                                                // until quit
    };
    for (const Case& c : cases) {
        const AppOptions o = ParseArgs(c.Args);
        std::string shown;
        for (const auto& a : c.Args) shown += a + " ";
        EXPECT_TRUE(o.Errors.empty()) << shown;
        EXPECT_EQ(o.Frames, c.Frames) << shown;
        EXPECT_DOUBLE_EQ(o.Seconds, c.Seconds) << shown;
    }
}

TEST(AppOptionsTest, DataFolderIsTheGivenOneOrTheSourceTreesWhereverTheGameStarts) {
    const AppOptions given = ParseArgs({"--data", "/some/where"});
    EXPECT_EQ(given.DataDirectory, "/some/where");
    EXPECT_TRUE(given.DataDirectoryGiven);

    const AppOptions fallback = ParseArgs({});
    EXPECT_FALSE(fallback.DataDirectoryGiven);
    EXPECT_EQ(fallback.DataDirectory, AppOptions::DefaultDataDirectory());
    // Built from this tree: its data folder, by an absolute path that works from any folder.
    EXPECT_EQ(fallback.DataDirectory, std::string(GAME_SOURCE_DATA_DIR));

    EXPECT_FALSE(ParseArgs({"--data"}).Errors.empty()) << "a flag without its value";
}

} // namespace
