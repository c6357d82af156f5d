// Input: fed events become per-frame down / held / up states, one change per control per
// frame, so fast presses are never lost.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

using namespace Platform;

namespace {

// Feed calls only hand in events; FrameLoop::RunFrame turns them into the states of one frame.
// Tests therefore feed first, run a frame, and then ask.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::Clear(true);
        Time::ResetForTests();
        FrameLoop::ResetForTests();
        Input::ResetForTests();
        // Installed after the frame loop is reset, so that the reset cannot undo it.
        Input::Install();
    }
    void TearDown() override { Input::ResetForTests(); }

    // One frame; returns the pointer's states as "D", "H", "U" letters ("-" for none).
    static std::string PointerFrame() {
        FrameLoop::RunFrame(1.0 / 60.0);
        std::string s;
        // Down and held are both true in the frame of a press, giving "DH"; in the frame of the
        // release held is already false, giving "U" alone.
        if (Input::GetPointerDown()) s += 'D';
        if (Input::GetPointerHeld()) s += 'H';
        if (Input::GetPointerUp()) s += 'U';
        return s.empty() ? "-" : s;
    }
    // Runs a whole frame too, so a second key of the same frame must be read from Input directly.
    static std::string KeyFrame(Key key) {
        FrameLoop::RunFrame(1.0 / 60.0);
        std::string s;
        if (Input::GetKeyDown(key)) s += 'D';
        if (Input::GetKey(key)) s += 'H';
        if (Input::GetKeyUp(key)) s += 'U';
        return s.empty() ? "-" : s;
    }
};

TEST_F(InputTest, PointerSequences) {
    struct Case {
        const char* Name;
        std::vector<std::vector<bool>> FedPerFrame; // presses fed before each frame
        std::vector<std::string> Expected;
    };
    // In the third case three changes are fed before the first frame and each frame takes one:
    // "DH", then "U", then "DH" again, and "H" once nothing is left.
    const Case cases[] = {
        {"press, hold, release", {{true}, {}, {false}, {}}, {"DH", "H", "U", "-"}},
        {"press and release within one frame", {{true, false}, {}, {}}, {"DH", "U", "-"}},
        {"press, release, press within one frame", {{true, false, true}, {}, {}, {}}, {"DH", "U", "DH", "H"}},
        {"repeated presses change nothing", {{true, true}, {true}, {false, false}}, {"DH", "H", "U"}},
    };
    for (const Case& c : cases) {
        // Clears what the case before left behind. Install is not repeated, so the one from SetUp
        // has to outlast this reset.
        Input::ResetForTests();
        std::vector<std::string> seen;
        for (size_t f = 0; f < c.Expected.size(); ++f) {
            if (f < c.FedPerFrame.size())
                for (bool pressed : c.FedPerFrame[f]) Input::FeedPointer(10.f, 20.f, pressed);
            seen.push_back(PointerFrame());
        }
        EXPECT_EQ(seen, c.Expected) << c.Name;
    }
}

TEST_F(InputTest, PointerPositionFollowsMovesInOrder) {
    // Neither move changes the press, so both are taken in one frame and the last position counts.
    Input::FeedPointer(5.f, 6.f, false);
    Input::FeedPointer(7.f, 8.f, false);
    PointerFrame();
    EXPECT_EQ(Input::PointerPosition(), Vector2(7.f, 8.f));

    // The release waits for the next frame, and the move after it too.
    Input::FeedPointer(10.f, 10.f, true);
    Input::FeedPointer(30.f, 40.f, false);
    Input::FeedPointer(50.f, 60.f, false);
    EXPECT_EQ(PointerFrame(), "DH");
    EXPECT_EQ(Input::PointerPosition(), Vector2(10.f, 10.f)) << "pressed where it went down";
    EXPECT_EQ(PointerFrame(), "U");
    EXPECT_EQ(Input::PointerPosition(), Vector2(50.f, 60.f));

    LogCapture capture;
    // A position that is not a number drops the whole event, so its press is lost as well.
    Input::FeedPointer(std::nanf(""), 1.f, true);
    EXPECT_EQ(PointerFrame(), "-");
    EXPECT_TRUE(capture.Contains("not a number", LogLevel::Error));
}

TEST_F(InputTest, KeysSequenceLikeThePointerAndOneKeyDoesNotHoldUpAnother) {
    // The press of O uses up its one change for this frame and its release waits. Up was fed last
    // but goes down at once, because the limit counts for each key by itself.
    Input::FeedKey(Key::O, true);
    Input::FeedKey(Key::O, false);
    Input::FeedKey(Key::Up, true);
    EXPECT_EQ(KeyFrame(Key::O), "DH");
    EXPECT_TRUE(Input::GetKeyDown(Key::Up)) << "another key's change in the same frame is not held back";
    EXPECT_EQ(KeyFrame(Key::O), "U");
    EXPECT_TRUE(Input::GetKey(Key::Up));
    EXPECT_FALSE(Input::GetKeyDown(Key::Up));
    EXPECT_EQ(KeyFrame(Key::O), "-");

    EXPECT_FALSE(Input::GetKey(Key::None));
    // 250 is no Key value: asking about it gives false.
    EXPECT_FALSE(Input::GetKeyDown(static_cast<Key>(250)));
    Input::FeedKey(static_cast<Key>(250), true); // ignored, no crash
    KeyFrame(Key::O);
}

TEST_F(InputTest, KeyNames) {
    EXPECT_EQ(Input::KeyName(Key::F12), "F12");
    EXPECT_EQ(Input::KeyName(Key::Digit7), "Digit7");
    EXPECT_EQ(Input::KeyName(Key::BackQuote), "BackQuote");
    EXPECT_EQ(Input::KeyName(static_cast<Key>(250)), "None");
    // A key without a name of its own fails this round trip, so it also guards keys added later.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        const Key key = static_cast<Key>(k);
        EXPECT_EQ(Input::KeyFromName(Input::KeyName(key)), key) << Input::KeyName(key);
    }
    // Lower case still finds the key, while an unknown or empty name gives None.
    EXPECT_EQ(Input::KeyFromName("home"), Key::Home);
    EXPECT_EQ(Input::KeyFromName("NoSuchKey"), Key::None);
    EXPECT_EQ(Input::KeyFromName(""), Key::None);
}

} // namespace
