#pragma once
// MoneyOffersPinController: one money offer pin on the playfield, a round badge on a small
// world-space canvas (a wait ring and a usage ring filled radially, a pulsing glow, the
// countdown, the amount and the claim prompt) with a sphere collider on the
// "MoneyOffersPinController" layer that the physics tap dispatcher hands the pointer to.
//
// Life: Appear (scales in and blinks its glow for 4.9 s) -> Ready (counts the Ready time
// down on its wait ring) -> Disappear (the claim prompt; counts down only while a rewarded
// advertisement is ready, and a tap then claims it) -> gone (OnDisappeared when the time
// runs out, OnUnlocked when tapped). Its amount is the Ready duration times the largest
// interval income reported while it lives, times the percentage multiplier / 100, kept
// between the configured minimum and maximum (8 times the income within 200..400 by default).
//
// The socket it stands on is held as a Ref, so a socket destroyed with its map reads none.
#include <cstdint>
#include <string>

#include "platform/events/Event.h"
#include "platform/physics/IPointerTapHandler.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/SequenceHandle.h"

namespace Platform {
class CanvasGroup;
class Collider;
class Image;
class ParticleSystem;
class Text;
} // namespace Platform
class SlotControllerBase;

class MoneyOffersPinController : public Platform::Component, public Platform::IPointerTapHandler {
public:
    PLATFORM_CLONEABLE(MoneyOffersPinController)

    enum class State { Any = 0, Appear = 1, Ready = 2, Disappear = 3 };

    // The built template's clearance radius for free spawns (world units) and badge size.
    static constexpr float DefaultRadius = 3.2f;
    static constexpr float BadgeWorldSize = 6.f;
    // The appear sequence's length: 0.5 s scale-in, five 0.8 s blinks, 0.4 s settle.
    static constexpr float AppearSeconds = 4.9f;

    // --- Parts of the template.
    Platform::Ref<Platform::Image> backgroundImage;
    Platform::Ref<Platform::Image> radialSliderWaitInnerFillImage;
    Platform::Ref<Platform::Image> radialSliderUsageInnerFillImage;
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Ref<Platform::Text> infoText;
    Platform::Ref<Platform::Text> claimText;
    Platform::Ref<Platform::Text> offerAmountText;
    Platform::Ref<Platform::Image> glowImage;
    Platform::Ref<Platform::ParticleSystem> usageParticle;
    Platform::Ref<Platform::Collider> meshCollider;
    float radius = DefaultRadius;

    // (pin, amount, occupied socket or none): the pin was tapped while claimable.
    Platform::Event<MoneyOffersPinController*, int, SlotControllerBase*> OnUnlocked;
    // (pin, occupied socket or none): the claim time ran out.
    Platform::Event<MoneyOffersPinController*, SlotControllerBase*> OnDisappeared;

    MoneyOffersPinController() = default;
    MoneyOffersPinController(const MoneyOffersPinController& other);

    // On a socket (none is the free form).
    void Initialize(SlotControllerBase* occupiedSlotController, float toBecomeReadyDuration, float disappearanceDuration,
                    bool isColliding);
    void Initialize(float toBecomeReadyDuration, float disappearanceDuration, bool isColliding);

    // Solid (balls bounce off) or a trigger.
    void SetCollision(bool isCollide);
    void ChangeState(State newState);

    int CalculateProcessedAmount() const;
    // The amount rule on its own: readyDuration x raw x percentage x 0.01 in single precision,
    // rounded half to even, saturated to 32 bits (past the range or infinite: the maximum;
    // not-a-number: the minimum), then kept within [minAmount, maxAmount] (min wins).
    static int32_t ProcessedAmount(float readyDuration, int32_t rawOffer, float percentageMultiplier, int32_t minAmount,
                                   int32_t maxAmount);
    // "MM:SS" of the whole seconds left (19.9 -> "00:19"; negative or not-a-number -> "00:00").
    static std::string CountdownText(float remainDuration);

    void UpdateOfferAmountText(bool animate);
    void UpdateInfoText(float remainDuration);
    void UpdateRadialSliderFillAmount(float remainDuration, float iMaxDuration);
    // The income rule: the raw offer only grows; the text is rebuilt (animated) in Ready.
    void UpdateOfferAmount(int newRawOffer);
    void Unlock();

    void SetActiveState(bool activeState);
    void SetVisibility(bool isVisible);
    bool HasCollision() const;

    float Radius() const { return radius; }
    State CurrentState() const { return _currentState; }
    bool IsActive() const { return _isActive; }
    bool IsInitialized() const { return _isInitialized; }
    int32_t RawOfferAmount() const { return _rawOfferAmount; }
    SlotControllerBase* OccupiedSlotController() const;
    float ToBecomeReadyDurationTimer() const { return _toBecomeReadyDurationTimer; }
    float DisappearanceDurationTimer() const { return _disappearanceDurationTimer; }
    std::string OfferAmountTextValue() const;
    std::string InfoTextValue() const;

    // A ready template (outside the live scene) on the "MoneyOffersPinController" layer.
    static Platform::SceneObject* CreateTemplate();

    void OnTapDown(const Platform::PointerTap& tap) override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    friend class MoneyOffersPinManager;
    void InitializeCommon(float toBecomeReadyDuration, float disappearanceDuration, bool isColliding);
    void SetGlowAlpha(float alpha);
    float GlowAlpha() const;
    void ShowWaitParts(bool wait);

    State _currentState = State::Any;
    bool _isActive = false;
    bool _isInitialized = false;
    Platform::Ref<SlotControllerBase> _occupiedSlotController;
    float _toBecomeReadyDuration = 0.f;
    float _toBecomeReadyDurationTimer = 0.f;
    float _disappearanceDuration = 0.f;
    float _disappearanceDurationTimer = 0.f;
    int32_t _rawOfferAmount = 0;
    Platform::SequenceHandle _appearSequence;
    Platform::SequenceHandle _usageSequence;
    Platform::SequenceHandle _offerIncreaseSequence;
};
