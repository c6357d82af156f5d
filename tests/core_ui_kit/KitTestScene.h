#pragma once
// KitTestScene: a clean scene with a 1080 x 1920 screen, a canvas and fresh clocks for each
// test, and helpers that step frames and press the pointer.
#include <gtest/gtest.h>

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/UiTestSetup.h"

namespace KitTest {

class KitTestScene : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Platform::RectTransform& Root() { return *_root; }
    // An object with a rectangle of the size centred on parent (the canvas when null).
    Platform::RectTransform& MakeRect(const char* name, Platform::Vector2 size, Platform::RectTransform* parent = nullptr);

    static constexpr double FrameSeconds = 1.0 / 60.0;
    static void Frames(int count, double seconds = FrameSeconds);
    // Runs frames until about the given seconds of real (unscaled) time have passed.
    static void RunFor(double seconds, double frameSeconds = FrameSeconds);
    // Pointer down / up at a screen point, processed as the frame loop would.
    static void PointerDown(Platform::Vector2 at);
    static void PointerUp(Platform::Vector2 at);
    // The screen point of a rectangle's centre.
    static Platform::Vector2 Centre(const Platform::RectTransform& rect);

private:
    Platform::RectTransform* _root = nullptr;
};

inline void ExpectRectNear(const Platform::Rect& actual, const Platform::Rect& expected, float tolerance = 0.01f) {
    UiTestSetup::ExpectRectNear(actual, expected, tolerance);
}

} // namespace KitTest
