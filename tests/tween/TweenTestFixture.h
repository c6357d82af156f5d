#pragma once
// Shared set-up for the tween tests: a clean tween service, clock and scene per test,
// and frames driven by hand through Tweens::Update.
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Tweens::ResetForTests();
        Platform::Time::ResetForTests();
        Platform::Scene::Clear(true);
    }
    void TearDown() override {
        Platform::Tweens::ResetForTests();
        Platform::Time::ResetForTests();
        Platform::Scene::Clear(true);
    }
    // frames of seconds each, game and unscaled time alike.
    static void Step(float seconds, int frames = 1) {
        for (int i = 0; i < frames; ++i) Platform::Tweens::Update(seconds, seconds);
    }
    // A float tween on value from its current value to end.
    static Platform::TweenHandle FloatTo(float& value, float end, float duration) {
        return Platform::Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
    }
};

// Counts of a tween's callbacks.
struct CallbackCounts {
    int Start = 0, Play = 0, Update = 0, Pause = 0, Step = 0, Complete = 0, Kill = 0;

    template <typename Handle> void Watch(Handle h) {
        h.OnStart([this] { ++Start; })
            .OnPlay([this] { ++Play; })
            .OnUpdate([this] { ++Update; })
            .OnPause([this] { ++Pause; })
            .OnStepComplete([this] { ++Step; })
            .OnComplete([this] { ++Complete; })
            .OnKill([this] { ++Kill; });
    }
};
