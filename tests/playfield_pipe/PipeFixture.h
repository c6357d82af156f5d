#pragma once
// Shared set-up for the pipe tests: a clean playfield scene with the game's layers and a
// published configuration, a straight pipe of a given length (tip at the origin, feed end up
// along +y) with its tube and bulges, and frame stepping.
#include <gtest/gtest.h>

#include <vector>

#include "core/config/GameConfigs.h"
#include "platform/math/Vector3.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SplineTube.h"
#include "playfield/spouts/PipeExtrusionController.h"

class PipeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A pipe along the points (tip end first), initialised unless told otherwise.
    PipeExtrusionController* MakePipe(std::vector<Platform::Vector3> points, bool initialize = true);
    PipeExtrusionController* MakeStraightPipe(float length, bool initialize = true) {
        return MakePipe({{0.f, 0.f, 0.f}, {0.f, length, 0.f}}, initialize);
    }
    void Frames(int count, double seconds = 1.0 / 60.0);

    GameConfigs _configs;
    Platform::SplineTube* _tube = nullptr;
    Platform::MeshRenderer* _renderer = nullptr;
};
