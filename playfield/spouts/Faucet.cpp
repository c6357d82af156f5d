/*
 * Turns the stored speed and the base's multipliers into a clip speed, and lets the clip's drop
 * event issue the drop requests. Speed changes end in ApplySpeed, which writes the animator
 * parameter and does nothing without an animator. Pausing switches the player off and leaves
 * AnimatorSpeed as it was.
 */
#include "playfield/spouts/Faucet.h"

#include <algorithm>

#include "core/config/GameConfigs.h"
#include "platform/input/Input.h"
#include "platform/scene/CloneContext.h"

using namespace Platform;

void Faucet::OnCloned(const CloneContext& context) {
    FaucetBase::OnCloned(context);
    context.Remap(animator);
    context.Remap(faucetMeshRenderer);
}

// With AnimatorSpeed 1.5 and a total multiplier of 2 this gives 3, or the configured maximum if
// that is lower.
float Faucet::Speed() const { return std::min(TotalSpeedMultiplier() * AnimatorSpeed, Configs().FaucetMaxAnimatorSpeed); }

// Tests the unmultiplied speed as a share of the maximum. With a maximum of 4 and a limit of 0.5,
// speed 1 (0.25) passes and speed 2 (0.5) does not. The early return avoids dividing by zero.
bool Faucet::CanAnimatorSpeedUp() const {
    const float max = Configs().FaucetMaxAnimatorSpeed;
    if (max <= 0.f) return false;
    return AnimatorSpeed / max < Configs().FauceAnimatorSpeedLimit;
}

void Faucet::ApplySpeed(float speed) {
    if (ClipPlayer* player = animator.Get()) player->SetFloat(ANIMATOR_SPEED_HASH, speed);
}

void Faucet::SetAnimatorSpeed(float speed) {
    AnimatorSpeed = speed;
    ApplySpeed(Speed());
}

void Faucet::DropNumber() { RequestDropNumber(); }

void Faucet::OnInitialize(const std::vector<std::shared_ptr<Material>>& materials) {
    if (MeshRenderer* renderer = faucetMeshRenderer.Get())
        if (!materials.empty() && materials.front()) renderer->SetSharedMaterial(materials.front());
    if (ClipPlayer* player = animator.Get()) {
        player->SetHandler(DropEventName, [this] { DropNumber(); });
        ApplySpeed(Speed());
    }
}

void Faucet::OnPausedStateChange(bool paused) {
    if (ClipPlayer* player = animator.Get()) player->SetEnabled(!paused);
}

void Faucet::OnBoostStart() {
    if (CanAnimatorSpeedUp()) ApplySpeed(Speed());
}

void Faucet::OnBoostEnd() { ApplySpeed(Speed()); }

void Faucet::OnTapSpeedUpMultiplierChange() { ApplySpeed(Speed()); }

void Faucet::OnFrameStep() {
    const bool up = Input::GetKeyDown(Key::Up);
    const bool down = Input::GetKeyDown(Key::Down);
    if (!up && !down) return;
    // Each key press moves the speed by 0.25 within 0 to 10; both keys together cancel out.
    AnimatorSpeed = std::clamp(AnimatorSpeed + (up ? 0.25f : 0.f) - (down ? 0.25f : 0.f), 0.f, 10.f);
    ApplySpeed(AnimatorSpeed);
}
