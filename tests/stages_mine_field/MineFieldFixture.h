#pragma once
// Shared set-up for the mine field tests: the playfield tests' start state (in-memory store,
// published configuration with the mine's tables, faked socket services), real physics
// stepped by the frames, and the built-in mine field with its event set up (no gameplay
// controller) and shown.
#include <string>
#include <vector>

#include "../playfield_bumper/PlayfieldTestFixture.h"
#include "stages/mine/MineFieldBuilder.h"

class MineGemController;
class MineBumperController;

class MineFieldTest : public PlayfieldTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the built-in field, initialises its event and shows the mine; its spout stays
    // paused unless asked (so that only a test's own gems move).
    void BuildField(bool spoutRunning = false);
    void Frames(int count, double seconds = 1.0 / 60.0);
    // A gem of the field's manager at a world point, pushed by nothing.
    MineGemController* MakeGem(const Platform::Vector3& position);
    // A free-standing mine bumper of an addition level at a world point.
    MineBumperController* MakeBumper(int level, const Platform::Vector3& position);
    // Log lines of a level that contain text.
    int LinesWith(const std::string& text) const;

    MineFieldBuilder::Built _field;
    const Platform::SceneObject* _mineBumperTemplate = nullptr;
    std::vector<std::string> _errors;
    int _sink = -1;
};
