#pragma once
// Shared set-up for the camera tests: a clean scene, clock, screen and tween service, with
// whole frames run through the frame loop on a simulated clock.
#include <gtest/gtest.h>

#include "platform/render/Screen.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        Platform::Tweens::ResetForTests();
        Platform::Scene::Clear(true);
        Platform::Time::ResetForTests();
        Platform::Time::UseSimulatedClock(true);
        Platform::FrameLoop::ResetForTests();
        Platform::Screen::ResetForTests();
        Platform::Screen::SetSize(1080, 1920);
        Platform::Tweens::Install();
    }
    static void Frames(int count, double seconds) {
        for (int i = 0; i < count; ++i) Platform::FrameLoop::RunFrame(seconds);
    }
};
