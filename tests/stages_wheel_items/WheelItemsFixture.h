#pragma once
// Shared start of the wheel item tests: a clean scene on the simulated clock, tweens
// installed, a published configuration with a table of wheel numbers, and frames run by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "platform/log/Log.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "tests/support/CleanTestState.h"

class WheelItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CleanTestState::ResetPlayfield();
        _configs = GameConfigs();
        _configs.WheelSystemWheelLevelValues = {1.f, 2.f, 4.f, 8.f, 16.f, 32.f, 64.f, 128.f, 256.f, 512.f, 1024.f};
        _configs.Initialize();
        _logSink = Platform::Log::AddSink([this](Platform::LogLevel level, const std::string& message) {
            if (level == Platform::LogLevel::Error) _errors.emplace_back(message);
        });
    }
    void TearDown() override {
        Platform::Log::RemoveSink(_logSink);
        Platform::Tweens::ResetForTests();
        Platform::Scene::Clear(true);
        GameConfigs::Instance = nullptr;
    }
    static void Frames(int count, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) Platform::FrameLoop::RunFrame(seconds);
    }

    GameConfigs _configs;
    std::vector<std::string> _errors;
    int _logSink = -1;
};
