#pragma once
// Shared set-up for the ball tests: a clean scene, physics, tweens and layers, a published
// configuration and helpers to make balls and run frames.
#include <gtest/gtest.h>

#include "core/config/GameConfigs.h"
#include "platform/math/Rect.h"
#include "platform/scene/Scene.h"
#include "playfield/balls/NumboController.h"
#include "playfield/balls/NumboManager.h"

class BallTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void Frames(int count, double seconds = 1.0 / 60.0);
    // A glyph ball in the live scene at position, initialised with the number.
    NumboController* MakeBall(float number, const Platform::Vector3& position = {0.f, 20.f, 0.f});
    // A bumper hit with the operation and number (no socket).
    bool Hit(NumboControllerBase& ball, MathOperationType operation, float number, Platform::Component* slot = nullptr);

    GameConfigs _configs;
    Platform::Rect _rect{-10.f, 0.f, 20.f, 40.f};
    Platform::SceneObject* _ballTemplate = nullptr;
};
