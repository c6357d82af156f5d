#pragma once
// Faucet: the animator-driven spout. Its looping clip calls DropNumber() at the drop event;
// the clip plays at Speed (its share of the rate of fire times the boost or tap multiplier,
// at most FaucetMaxAnimatorSpeed) through the animator parameter "AnimatorSpeed".
#include "platform/animation/ClipPlayer.h"
#include "platform/render/MeshRenderer.h"
#include "playfield/spouts/FaucetBase.h"

class Faucet : public FaucetBase {
public:
    PLATFORM_CLONEABLE(Faucet)

    static constexpr float DefaultAnimSpeed = 0.8f;
    static constexpr float ClipEventFireInSecs = 0.54f;
    static constexpr float ClipDurationInSecs = 1.28f;
    static constexpr float AdjustedClipEventFireInSecs = 0.675f;
    // 1.28 / 0.8 in single precision (one step below 1.6).
    static constexpr float AdjustedClipDurationInSecs = ClipDurationInSecs / DefaultAnimSpeed;
    static constexpr const char* ANIMATOR_SPEED_HASH = "AnimatorSpeed";
    static constexpr const char* DropEventName = "DropNumber";

    Platform::Ref<Platform::ClipPlayer> animator;
    Platform::Ref<Platform::MeshRenderer> faucetMeshRenderer;
    float AnimatorSpeed = 1.f;

    float Speed() const;
    bool CanAnimatorSpeedUp() const;
    void SetAnimatorSpeed(float speed);
    // The clip's drop event.
    void DropNumber();

    void OnCloned(const Platform::CloneContext& context) override;

protected:
    void OnInitialize(const std::vector<std::shared_ptr<Platform::Material>>& materials) override;
    void OnPausedStateChange(bool paused) override;
    void OnBoostStart() override;
    void OnBoostEnd() override;
    void OnTapSpeedUpMultiplierChange() override;
    void OnFrameStep() override;

private:
    void ApplySpeed(float speed);
};
