#pragma once
// HudTestScene: a clean scene with a 1080 x 1920 screen and a screen-space canvas at the
// same reference size (one canvas unit is one screen pixel), fresh tweens and seeded random
// numbers for each test, and frame stepping on game time.
#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace HudTest {

class HudTestScene : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Platform::RectTransform& Root() { return *_root; }
    // Frames of the given length (game time moves by seconds x time scale each).
    static void Frames(int count, double seconds = 1.0 / 60.0);
    // Steps until the condition holds or maxSeconds have passed; false on the time-out.
    template <typename F>
    static bool StepUntil(F condition, double maxSeconds = 5.0, double frameSeconds = 1.0 / 60.0) {
        for (double t = 0.0; t < maxSeconds; t += frameSeconds) {
            if (condition()) return true;
            Frames(1, frameSeconds);
        }
        return condition();
    }

private:
    Platform::Canvas* _canvas = nullptr;
    Platform::RectTransform* _root = nullptr;
};

} // namespace HudTest
