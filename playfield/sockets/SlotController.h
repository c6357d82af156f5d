#pragma once
// SlotController: a socket of the main playfield; bought with money, with gold or by watching
// a rewarded advertisement.
#include "playfield/sockets/SlotControllerBase.h"

class SlotController : public SlotControllerBase {
public:
    PLATFORM_CLONEABLE(SlotController)

    static constexpr const char* PurchaseOrigin = "SlotUnlock";
    // The empty socket's rim and hole, and the tap area (the rim and a finger's margin).
    static constexpr float RimRadius = BumperController::Radius + 0.15f;
    static constexpr float HoleRadius = BumperController::Radius - 0.25f;
    static constexpr float TapRadius = RimRadius + 0.15f;

    // Makes place a socket: the "Slot" layer, a trigger collider for taps and drops, the empty
    // socket mesh, the drop and swap feedback sprites and the purchase display (price label,
    // rewarded mark). bumperTemplate: a BumperController template (BumperController::CreateTemplate).
    static SlotController* AddTo(Platform::SceneObject& place, const Platform::SceneObject* bumperTemplate);
    // The same layer, collider and parts around a socket component the caller has put on
    // place (a kind of socket of its own, e.g. the mine's).
    static void DressSocket(Platform::SceneObject& place, SlotControllerBase& slot,
                            const Platform::SceneObject* bumperTemplate);

    // Rewarded: asks for the advertisement (Acquired on reward) and returns false. Gold: the
    // gold wallet pays or the shop opens. Money: the socket's wallet pays. "SlotUnlock" is
    // reported as a button tap in every case.
    bool PurchaseRequested() override;
};
