#pragma once
// WheelPowerSource: the power source at the left end of one wheel-grid row. It carries the
// row's multiplier, shows it ("x1.1") on its label (the active label while fully powered), pulses
// its model while its row turns, is full and the source is acquired, runs its strap (the belt to
// the row's first wheel) while the row turns, and, while Watchable, shows the rewarded sign: a
// press on it asks for a rewarded advertisement ("WheelSystemPowerSourceUnlock") that opens it.
#include <memory>
#include <string>

#include "platform/events/Event.h"
#include "platform/math/Color.h"
#include "platform/physics/IPointerTapHandler.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

namespace Platform {
class Material;
class SpriteRenderer;
class TextLabel3D;
} // namespace Platform

namespace Kaltro::Tallix::WheelSystem {

class WheelSlotController;

class WheelPowerSource : public Platform::Component, public Platform::IPointerTapHandler {
public:
    PLATFORM_CLONEABLE(WheelPowerSource)

    enum class Status { Acquired = 0, Watchable = 1 };

    // The strap material's texture property that scrolls.
    static constexpr std::string_view MAIN_TEX_PROP_ID = "_MainTex";
    // Where the strap's scroll is kept on its material (the texture's offset, x and y).
    static constexpr std::string_view MainTexOffsetXProperty = "_MainTex_OffsetX";
    static constexpr std::string_view MainTexOffsetYProperty = "_MainTex_OffsetY";
    // The rewarded placement and the tap's analytics origin.
    static constexpr std::string_view UnlockOrigin = "WheelSystemPowerSourceUnlock";

    WheelPowerSource() = default;
    WheelPowerSource(const WheelPowerSource& other);

    // --- Set in the scene (the template, see CreateTemplate).
    Platform::Ref<Platform::TextLabel3D> levelLabel;
    Platform::Ref<Platform::TextLabel3D> levelActiveLabel;
    Platform::Ref<Platform::SceneObject> powerSourceModel;
    // Template of the strap from the source to the row's first wheel (a child template).
    Platform::Ref<Platform::SceneObject> wheelStrapTemplate;
    std::shared_ptr<Platform::Material> wheelStrapSourceMaterial;
    Platform::Ref<Platform::SpriteRenderer> rewardedDisplayTf;
    Platform::Ref<Platform::TextLabel3D> freeLabel;
    float endScale = 1.15f;
    float duration = 0.35f;
    Platform::Ease ease = Platform::Ease::InOutSine;

    // --- State.
    bool IsInitialized = false;
    bool IsActive = false;
    Status CurrentStatus = Status::Watchable;
    float Multiplier = 1.f;
    // Grid slot (0, row): the row's first cell.
    Platform::Ref<class WheelSlotController> WheelSlotController;
    bool CanTurn = false;
    bool IsPowerSupplyling = false;
    bool IsFullCombo = false;
    float materialMainTextureYOffset = 0.f;
    float speed = 3.5f;

    Platform::Event<> OnStatusChangedToAcquired;

    void Initialize(Status status, float multiplier, class WheelSlotController* slot);
    // Applies the look of the current status.
    void HandleStatusChanges();
    void SetCanTurnState(bool canTurn);
    void SetPowerSourceFullyPoweredState(bool state);
    void SetAsAcquired(bool silent);
    void RevertToWatchable();
    void SetIsFullCombo(bool isFullCombo);
    void SetActiveState(bool isActive);
    // The rewarded opening of a Watchable source (a press on its collider); nothing when Acquired.
    void RequestUnlock();

    // "x" and the multiplier's shortest text ("x1.1").
    static std::string MultiplierText(float multiplier);
    // A source template built in code: model with its collider, both labels, the rewarded sign
    // with its "FREE" label, and the strap template (layer of the live scene's default).
    static Platform::SceneObject* CreateTemplate();

    // The strap made at Initialize (none before) and its own material copy.
    Platform::SceneObject* Strap() const { return _strap.Get(); }
    const std::shared_ptr<Platform::Material>& StrapMaterial() const { return _materialInstance; }
    bool IsPulsing() const;

    void OnTapDown(const Platform::PointerTap& tap) override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    void ApplyLabels();
    void CompleteUnlock();

    std::shared_ptr<Platform::Material> _materialInstance;
    Platform::Color _freeTextOrigColor = Platform::Color::White();
    Platform::TweenHandle _powerStateTweener;
    Platform::Ref<Platform::SceneObject> _strap;
};

} // namespace Kaltro::Tallix::WheelSystem
