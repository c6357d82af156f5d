#pragma once
// BilliardHole: the billiard table's hole. A moving ball within its radius is swallowed: it
// spins the hole, sinks to its centre while it shrinks, is destroyed and its value goes into
// the money wallet (whole units, saturated to the wallet's range, nothing below 1).
#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/SequenceHandle.h"

class BilliardBall;
class PlayerWallet;

class BilliardHole : public Platform::Component {
public:
    PLATFORM_CLONEABLE(BilliardHole)

    // --- Set in the scene.
    Platform::Ref<BilliardBall> billiardBall;
    float radius = 0.6f;
    float sequenceDuration = 0.6f; // seconds
    int32_t loopCount = 3;
    float shrinkScale = 0.1f;
    // The wallet the holed value goes into; none: the game manager's money wallet.
    PlayerWallet* wallet = nullptr;

    bool IsBilliardBallInRange() const;
    void GrabTheBilliardBall();
    bool IsScored() const { return _isScored; }

    // What the wallet gets for a ball's value: cut to a whole number, saturated to
    // [0, INT32_MAX]; 0 (pay nothing) below 1 or when not finite.
    static int32_t PayoutFor(float value);
    // Pays the amount into the wallet (the game manager's money wallet when none is given).
    static void Pay(float value, PlayerWallet* wallet = nullptr);

    void OnFrame() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    void FinishScore();

    Platform::SequenceHandle _scoreSequence;
    bool _isScored = false;
};
