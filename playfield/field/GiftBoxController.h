#pragma once
// GiftBoxController: a gift box on the playfield. It needs a number of hits (from
// GiftBoxCollisionCount, by how many boxes were already broken on the map; at least one) and
// shows the hits left on its face. Every counted hit wiggles it; the last one bursts it
// (OnDestroyGiftBox), and its generator gives the reward and destroys it. One ball counts at
// most once per MAX_INACTIVE_COLLISION_DURATION; another ball counts at once. With
// GiftBoxTakeDamageByClick a tap on the box counts as a hit too.
//
// The last ball is held as a Ref, so a ball gone since is never mistaken for a new ball that
// took its place in memory.
#include "platform/events/Event.h"
#include "platform/physics/IPointerTapHandler.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/text/TextLabel3D.h"
#include "platform/tween/TweenHandle.h"

class NumboControllerBase;

class GiftBoxController : public Platform::Component, public Platform::IPointerTapHandler {
public:
    PLATFORM_CLONEABLE(GiftBoxController)

    static constexpr float MAX_INACTIVE_COLLISION_DURATION = 0.1f;
    // The built template's box edge and placement radius (clear of sockets and their labels).
    static constexpr float BoxSize = 2.6f;
    static constexpr float DefaultRadius = 2.4f;

    // --- Set in the template.
    Platform::SceneObject* burstParticlesTemplate = nullptr;
    Platform::Ref<Platform::TextLabel3D> amountText;
    // What the wiggle turns (the box's visual; the collider stays still).
    Platform::Ref<Platform::SceneObject> wiggleTarget;
    float giftBoxRadius = DefaultRadius;

    // --- State.
    bool CollisionActive = false;
    bool IsInitialized = false;
    int Amount = 0;
    Platform::Ref<NumboControllerBase> LastNumbo;
    float InactiveTimer = 0.f;

    Platform::Event<GiftBoxController*> OnDestroyGiftBox;

    GiftBoxController() = default;
    GiftBoxController(const GiftBoxController& other);

    // The hits a box needs after brokenCount broken boxes: the table's entry (continued past
    // its end), at least 1 (an empty table or an entry of 0 or less is one line and 1).
    static int HitsFor(int brokenCount);

    void Initialize(int brokenCount);
    // A ball touched the box (the ball bounces off by itself).
    void OnCollisionNumbo(NumboControllerBase& ball);
    void DecreaseAmount();
    void EnableCollisionAndResetCountdownTimer();
    bool IsBroken() const { return _broken; }

    // A box in code: a wrapped cube on the "GiftBox" layer with its hit count, a wiggle and a burst.
    static Platform::SceneObject* CreateTemplate();

    void OnTapDown(const Platform::PointerTap& tap) override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    void UpdateLabel();
    void PlayWiggle();
    void PlayBurst();

    bool _broken = false;
    Platform::TweenHandle _wiggle;
};
