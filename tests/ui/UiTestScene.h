#pragma once
// UiTestScene: a clean scene, a 1080 x 1920 screen and a fresh event system for each test,
// and helpers that build interface objects.
#include <gtest/gtest.h>

#include "platform/math/Vector2.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/UiTestSetup.h"

namespace UiTest {

class UiTestScene : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A screen-space canvas with the 1080 x 1920 reference resolution.
    Platform::Canvas* MakeCanvas(const char* name = "Canvas", int sortOrder = 0);
    // An object with a rectangle under parent: anchors both at anchor, so position is
    // from that point of the parent, and size is the size.
    Platform::RectTransform* MakeRect(const char* name, Platform::SceneObject* parent, Platform::Vector2 anchor,
                                      Platform::Vector2 position, Platform::Vector2 size,
                                      Platform::Vector2 pivot = {0.5f, 0.5f});
    // The same with an image that catches the pointer.
    Platform::Image* MakeImage(const char* name, Platform::SceneObject* parent, Platform::Vector2 anchor,
                               Platform::Vector2 position, Platform::Vector2 size);
    static void Frame();
    // A press and release at a point, each processed as the frame loop would.
    static void Tap(Platform::Vector2 at);
};

inline void ExpectRectNear(const Platform::Rect& actual, const Platform::Rect& expected, float tolerance = 0.01f) {
    UiTestSetup::ExpectRectNear(actual, expected, tolerance);
}

} // namespace UiTest
