#pragma once
// VaultPanelButton: the HUD button that opens the vault (the gameplay screen listens to its
// tap). When the vault first becomes available it draws attention to itself: a glow behind the
// icon pulses in and out with the icon until the player's first tap, which ends the pulse and
// hides the glow; ending it (tap, a new start, or the button's destruction) brings the icon and
// the glow back to their rest size and the glow to opaque white.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/SequenceHandle.h"

namespace Platform {
class Image;
class RectTransform;
} // namespace Platform

class GenericButton;

class VaultPanelButton : public Platform::Component {
public:
    PLATFORM_CLONEABLE(VaultPanelButton)

    // The pulse: each half takes this long; the glow fades in from this opacity.
    static constexpr float PulseSeconds = 0.3f;
    static constexpr float GlowStartAlpha = 0.15f;
    static constexpr float GlowScale = 1.15f;
    static constexpr float IconScale = 1.2f;

    VaultPanelButton() = default;
    VaultPanelButton(const VaultPanelButton& other);

    // --- Set by the builder.
    Platform::Ref<GenericButton> button;
    Platform::Ref<Platform::Image> iconGlowImage;
    Platform::Ref<Platform::RectTransform> iconImage;

    // Kills a running pulse, then starts a new one that loops back and forth until killed.
    void StartAttentionSequence();
    // The tap: a running pulse is killed and the glow hidden; otherwise nothing.
    void ButtonClicked();
    bool IsAttentionActive() const { return _attentionSequence.IsActive(); }

    // The button centred under parent (anchor it where it belongs): an icon button of
    // UiTheme::IconButtonSize with a vault door on it and its hidden glow behind.
    static VaultPanelButton* Create(Platform::RectTransform& parent);

    void OnStart() override;
    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

private:
    void BindTap();
    void KillAttention();

    Platform::SequenceHandle _attentionSequence;
    bool _tapBound = false;
};
