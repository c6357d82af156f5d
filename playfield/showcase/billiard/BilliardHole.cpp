/*
 * Tests one ball against the hole's radius each frame and, once it is caught, runs a tween
 * sequence that ends in a payout. Control goes from OnFrame through IsBilliardBallInRange to
 * GrabTheBilliardBall, and from the sequence's completion callback to FinishScore and Pay.
 * _isScored is set at the grab and stops the frame loop from grabbing again; a clone starts with
 * it cleared. The ball has to survive until the sequence completes, because its value is read only
 * then.
 */
#include "playfield/showcase/billiard/BilliardHole.h"

#include <algorithm>
#include <cmath>

#include "core/game/GameManager.h"
#include "core/wallet/PlayerWallet.h"
#include "playfield/showcase/billiard/BilliardBall.h"
#include "platform/log/Log.h"
#include "platform/scene/CloneContext.h"
#include "platform/tween/Tweens.h"

using namespace Platform;

namespace {

// With the default three loops the hole turns 3 * 120 = 360 degrees, one full turn.
constexpr float DegreesPerLoop = 120.f;

} // namespace

bool BilliardHole::IsBilliardBallInRange() const {
    const BilliardBall* ball = billiardBall.Get();
    if (ball == nullptr || !ball->IsMoving) return false;
    // The distance includes z, so a ball lying in front of or behind the hole counts as farther
    // away.
    const Vector3 d = ball->GetTransform().Position() - GetTransform().Position();
    return d.Magnitude() <= radius;
}

int32_t BilliardHole::PayoutFor(float value) {
    // Tested before the cast, since converting NaN or an out-of-range float to an integer is
    // undefined. 0.99 pays 0, 7.9 pays 7, and infinity pays 0 rather than the maximum.
    if (!std::isfinite(value) || value < 1.f) return 0;
    // 2147483647 is not a float: everything from 2^31 on is the top of the range.
    if (value >= 2147483648.f) return INT32_MAX;
    return static_cast<int32_t>(value); // cut toward zero
}

void BilliardHole::Pay(float value, PlayerWallet* wallet) {
    const int32_t amount = PayoutFor(value);
    // Leaves before the wallet lookup, so a worthless ball logs no warning.
    if (amount <= 0) return;
    if (wallet == nullptr) {
        GameManager* manager = GameManager::Instance;
        wallet = manager != nullptr ? manager->PlayerWallet.get() : nullptr;
    }
    if (wallet == nullptr) {
        Log::Warning("BilliardHole: no money wallet; the holed value is lost");
        return;
    }
    wallet->AddCurrency(amount, "");
}

void BilliardHole::GrabTheBilliardBall() {
    BilliardBall* ball = billiardBall.Get();
    if (ball == nullptr) return;
    // Set at once: the ball stays in range while it shrinks, and the next frame must not start the
    // sequence over.
    _isScored = true;
    _scoreSequence.Kill();
    ball->StopMovement();
    Transform& ballTransform = ball->GetTransform();
    // As a child, the ball turns with the hole, and moving its local position to zero brings it to
    // the hole's centre.
    ballTransform.SetParent(&GetTransform(), true);

    // At least one loop; a hundred already spin faster than the eye follows.
    const int loops = std::clamp<int32_t>(loopCount, 1, 100);
    const float duration = sequenceDuration > 0.f ? sequenceDuration : 0.f;
    // The defaults give 0.6 / 3 = 0.2 seconds per loop, with turns starting at 0, 0.2 and 0.4. The
    // clamp above keeps the divisor from being zero.
    const float perLoop = duration / static_cast<float>(loops);

    _scoreSequence = Tweens::NewSequence();
    _scoreSequence.SetLink(&Object());
    // The hole's spin: one turn of 120 degrees about its forward axis per loop, each loop going
    // on from where the last one ended (nested tweens have no loops of their own).
    for (int i = 0; i < loops; ++i)
        _scoreSequence.Insert(static_cast<float>(i) * perLoop,
                              Tweens::LocalRotate(GetTransform(), {0.f, 0.f, DegreesPerLoop}, perLoop,
                                                  RotateMode::LocalAxisAdd)
                                  .SetEase(Ease::Linear));
    _scoreSequence.Insert(0.f, Tweens::LocalMove(ballTransform, Vector3::Zero(), duration).SetEase(Ease::Linear));
    _scoreSequence.Insert(0.f, Tweens::Scale(ballTransform, shrinkScale, duration).SetEase(Ease::InOutSine));
    const Ref<BilliardHole> self(this);
    _scoreSequence.OnComplete([self] {
        if (BilliardHole* hole = self.Get()) hole->FinishScore();
    });
}

void BilliardHole::FinishScore() {
    BilliardBall* ball = billiardBall.Get();
    if (ball == nullptr) return;
    // Copied out before the ball is destroyed; the payment below uses the copy.
    const float value = ball->value;
    ball->Object().Destroy();
    billiardBall.Reset();
    Pay(value, wallet);
}

void BilliardHole::OnFrame() {
    if (_isScored || !billiardBall) return;
    if (IsBilliardBallInRange()) GrabTheBilliardBall();
}

void BilliardHole::OnDestroy() { _scoreSequence.Kill(); }

void BilliardHole::OnCloned(const CloneContext& context) {
    // The copied reference is remapped for the clone. The sequence handle is replaced rather than
    // killed, so a sequence running on the source hole is not stopped through its copy.
    context.Remap(billiardBall);
    _isScored = false;
    _scoreSequence = SequenceHandle();
}
