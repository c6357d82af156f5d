#pragma once
// Shared set-up for the field-object tests: a simulated clock with frames driven by hand,
// physics queries without stepping (balls stay where they are put), the game's layers, a
// published configuration, sockets that are all owned, and balls made from the game's
// simple ball template.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../playfield_bumper/PlayfieldTestFixture.h"
#include "platform/math/Vector3.h"
#include "playfield/balls/NumboControllerBase.h"
#include "playfield/sockets/SlotManager.h"

class FieldObjectTest : public PlayfieldTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Frames of the given length (hooks, tweens, deferred destruction).
    void Frames(int count, double seconds = 1.0 / 60.0);
    // Game time in frames of at most 0.1 s (a frame's time is capped).
    void Advance(double seconds);
    // A ball (never initialised, so it neither falls nor leaves by itself) at a position.
    NumboControllerBase* MakeBall(const Platform::Vector3& position);
    // count owned sockets in a row at y = 0, 6 units apart, under a socket manager.
    SlotManager* MakeSockets(int count);
    SlotControllerBase& Socket(int i) { return *_sockets->slotControllers[static_cast<size_t>(i)]; }
    // Live scene roots whose name starts with prefix.
    static int RootsNamed(const char* prefix);

    Platform::SceneObject* _ballTemplate = nullptr;
    SlotManager* _sockets = nullptr;
};
