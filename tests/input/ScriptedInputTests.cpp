// ScriptedInput: timelines in code and from JSON drive Input frame by frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

using namespace Platform;

namespace {

// Plays scripted timelines through Input and the frame loop and checks what a game would see in
// each frame. SetUp gives every test a fresh scene, clock, frame loop and input. A test builds a
// ScriptedInput by chained calls or from JSON and calls Play; Run then steps the frames and turns
// each into one short text. Comparing those texts checks the timing of the steps as well as their
// effect.
class ScriptedInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::Clear(true);
        Time::ResetForTests();
        FrameLoop::ResetForTests();
        Input::ResetForTests();
        Input::Install();
    }
    void TearDown() override { Input::ResetForTests(); }

    // Runs frames and writes what the game saw each frame: "D@x,y", "H@x,y", "U@x,y",
    // "K<name>" for key downs, "-" otherwise.
    static std::vector<std::string> Run(int frames) {
        std::vector<std::string> out;
        for (int i = 0; i < frames; ++i) {
            FrameLoop::RunFrame(1.0 / 60.0);
            std::string s;
            const Vector2 p = Input::PointerPosition();
            const std::string at = "@" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
            // The order of these tests picks the letter: a press wins over a release and a release
            // over a hold, so a frame gets at most one pointer text. Keys are appended to it,
            // which gives "U@200,0KO".
            if (Input::GetPointerDown())
                s = "D" + at;
            else if (Input::GetPointerUp())
                s = "U" + at;
            else if (Input::GetPointerHeld())
                s = "H" + at;
            for (Key k : {Key::O, Key::Up})
                if (Input::GetKeyDown(k)) s += "K" + std::string(Input::KeyName(k));
            out.push_back(s.empty() ? "-" : s);
        }
        return out;
    }
};

TEST_F(ScriptedInputTest, TimelineInCodePlaysFrameByFrame) {
    ScriptedInput script;
    // DragTo covers 100 units in 4 frames, 25 a frame. The press falls in frame 3, so the moves
    // take frames 4 to 7 and the last one shares frame 7 with the release and the key.
    script.Tap({10, 10}).Wait(2).Press({100, 0}).DragTo({200, 0}, 4).Release().KeyPress(Key::O);
    script.Play();
    const std::vector<std::string> expected = {
        "D@10,10",  // frame 1: the tap's press; the wait starts in the same frame
        "U@10,10",  // frame 2: the tap's release comes a frame later
        "D@100,0",  // frame 3: the wait of two frames is over; the press, and the drag begins
        "H@125,0", "H@150,0", "H@175,0",
        "U@200,0KO",  // the drag's last move, the release and the key in one frame
        "-",
    };
    EXPECT_EQ(Run(static_cast<int>(expected.size())), expected);
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(script.TimedOut());
}

TEST_F(ScriptedInputTest, WaitsForSecondsAndPredicates) {
    int frame = 0;
    ScriptedInput script;
    script.WaitSeconds(0.1f).Call([&frame] { frame = static_cast<int>(Time::FrameCount()); });
    // The predicate reads frame by reference, after Call has stored 7, so it turns true at frame
    // 10.
    script.WaitUntil([&frame] { return Time::FrameCount() >= frame + 3; }).KeyDown(Key::Up);
    // This predicate stays false, so the limit of 5 frames is what ends the wait.
    script.WaitUntil([] { return false; }, 5).KeyUp(Key::Up);
    script.Play();
    LogCapture capture;
    const auto seen = Run(30);
    // 0.1 s at 60 frames a second: 6 frame steps after the wait began in frame 1.
    EXPECT_EQ(frame, 7);
    const auto upAt = std::find(seen.begin(), seen.end(), "KUp");
    ASSERT_NE(upAt, seen.end());
    // seen is indexed from 0 and frames from 1, hence the + 1: entry 9 is frame 10.
    EXPECT_EQ(upAt - seen.begin() + 1, 10) << "three frames after the call";
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(script.TimedOut());
    EXPECT_TRUE(capture.Contains("wait ran out after 5 frames", LogLevel::Error));
    EXPECT_FALSE(Input::GetKey(Key::Up)) << "the steps after a timed-out wait still run";
}

TEST_F(ScriptedInputTest, JsonTimelineMatchesTheSameTimelineInCode) {
    const char* text = R"({"steps": [
        {"op": "tap", "x": 10, "y": 10},
        {"op": "wait", "frames": 2},
        {"op": "press", "x": 100, "y": 0},
        {"op": "drag", "x": 200, "y": 0, "frames": 4},
        {"op": "release"},
        {"op": "key", "key": "O"}
    ]})";
    std::vector<std::string> fromJson, fromCode;
    {
        ScriptedInput script;
        ASSERT_TRUE(script.LoadJson(text));
        EXPECT_EQ(script.StepCount(), 8u) << "a tap and a key are two steps each";
        script.Play();
        fromJson = Run(9);
    }
    // The clock is not reset here, so the second run starts at a later frame count; equal results
    // show that a timeline counts its waits from its own start.
    Input::ResetForTests();
    {
        ScriptedInput script;
        script.Tap({10, 10}).Wait(2).Press({100, 0}).DragTo({200, 0}, 4).Release().KeyPress(Key::O);
        script.Play();
        fromCode = Run(9);
    }
    EXPECT_EQ(fromJson, fromCode);

    const std::string path = ::testing::TempDir() + "scripted_input_test.json";
    {
        // The inner block closes the stream, so the text is on disk before LoadFile reads it. A
        // bare array is accepted just like the object with "steps" above.
        std::ofstream out(path);
        out << R"([{"op": "move", "x": 1, "y": 2}, {"op": "wait", "seconds": 0.5}, {"op": "keyDown", "key": "up"}])";
    }
    ScriptedInput fromFile;
    EXPECT_TRUE(fromFile.LoadFile(path));
    EXPECT_EQ(fromFile.StepCount(), 3u);
    std::remove(path.c_str());
}

TEST_F(ScriptedInputTest, BadJsonLoadsNothing) {
    // Loading is all or nothing: in the last text the tap is valid and worth two steps, yet the 7
    // after it must leave the script with 0.
    const char* bad[] = {
        "not json",
        R"({"nosteps": []})",
        R"({"steps": 5})",
        R"([{"op": "tap", "x": 1}])",
        R"([{"op": "drag", "x": 1, "y": 2, "frames": -3}])",
        R"([{"op": "drag", "x": 1, "y": 2, "frames": 1.5}])",
        R"([{"op": "wait"}])",
        R"([{"op": "wait", "seconds": -1}])",
        R"([{"op": "key", "key": "NoSuchKey"}])",
        R"([{"op": "fly"}])",
        R"([{"x": 1}])",
        R"([{"op": "press", "x": 1}])",
        R"([{"op": "wait", "frames": 99999999999999999999}])",
        R"([{"op": "tap", "x": 1, "y": 2}, 7])",
    };
    for (const char* text : bad) {
        LogCapture capture;
        ScriptedInput script;
        EXPECT_FALSE(script.LoadJson(text)) << text;
        EXPECT_EQ(script.StepCount(), 0u) << text;
        EXPECT_GE(capture.Count(LogLevel::Error), 1) << text;
    }
    LogCapture capture;
    ScriptedInput script;
    EXPECT_FALSE(script.LoadFile("/nonexistent/dir/timeline.json"));
    EXPECT_TRUE(capture.Contains("cannot open", LogLevel::Error));
}

} // namespace
