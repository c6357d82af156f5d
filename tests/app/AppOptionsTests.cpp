// The game's flags: the length of a run and the screenshot at its end, the data folder, the
// showcase scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/showcases/ShowcaseScenes.h"

namespace {

// Puts a program name in front, because argv[0] is not a flag, then points argv at the strings in
// args. The insert has to come before the pointers are taken, since it moves the strings and would
// leave earlier pointers stale. args dies on return, so an option can keep its text only as a
// copy.
AppOptions ParseArgs(std::vector<std::string> args) {
    args.insert(args.begin(), "numberdrop");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return AppOptions::Parse(static_cast<int>(argv.size()), argv.data());
}

TEST(AppOptionsTest, TheRunLengthIsWhatTheFlagsSayAndTheScreenshotComesAtItsEnd) {
    struct Case {
        std::vector<std::string> Args;
        // -1 in Frames or Seconds stands for a limit that no flag has set.
        int64_t Frames;
        double Seconds;
    };
    // The 60 frames are a fallback for a screenshot with no length at all. With --seconds 10
    // Frames stays at -1, and without a screenshot nothing is filled in.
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

TEST(AppOptionsTest, AShowcaseIsOneOfTheKnownNamesAndTheUsageListsThem) {
    const char* names[] = {"billiard", "blade", "pinball", "rope", "cannon"};
    // Stops the test on a mismatch, because the loop indexes All() by positions in names.
    ASSERT_EQ(ShowcaseScenes::All().size(), std::size(names));
    const std::string usage = AppOptions::Usage();
    for (size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(ShowcaseScenes::All()[i].Name, names[i]) << "listed in this order";
        const AppOptions o = ParseArgs({"--showcase", names[i], "--headless"});
        EXPECT_TRUE(o.Errors.empty());
        EXPECT_EQ(o.Showcase, names[i]);
        EXPECT_TRUE(o.Headless) << "the flags after it still count";
        // The usage names it with its summary on one line.
        const ShowcaseScene* scene = ShowcaseScenes::Find(names[i]);
        ASSERT_NE(scene, nullptr);
        ASSERT_FALSE(scene->Summary.empty());
        // The six spaces before and the one after pin the match to the list entry, so neither a
        // longer name nor a mention elsewhere in the text passes.
        const size_t at = usage.find("      " + std::string(names[i]) + " ");
        ASSERT_NE(at, std::string::npos);
        // The search starts at the entry. A summary on a later line lies past the newline, and an
        // absent one gives npos, the largest size_t, so both fail the comparison.
        EXPECT_LT(usage.find(scene->Summary, at), usage.find('\n', at));
    }
    EXPECT_TRUE(ParseArgs({}).Showcase.empty()) << "without the flag: the game";
    EXPECT_TRUE(ParseArgs({"--help"}).ShowHelp);
    EXPECT_EQ(ShowcaseScenes::Find("Billiard"), nullptr) << "names are exact";

    const AppOptions unknown = ParseArgs({"--showcase", "snooker"});
    // A bad name gives exactly one error, and Showcase stays empty instead of keeping the text
    // that was refused.
    ASSERT_EQ(unknown.Errors.size(), 1u);
    EXPECT_EQ(unknown.Errors[0], "Unknown showcase: snooker (known: billiard, blade, pinball, rope, cannon)");
    EXPECT_TRUE(unknown.Showcase.empty());
    const AppOptions missing = ParseArgs({"--showcase"});
    ASSERT_EQ(missing.Errors.size(), 1u);
    EXPECT_EQ(missing.Errors[0], "Missing value after --showcase");
}

} // namespace
