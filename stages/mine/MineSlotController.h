#pragma once
// MineSlotController: one of the mine's sockets. It is bought with mine money, with gold or by
// watching a rewarded advertisement ("MineSlotUnlock"), always with the transaction source
// "MineSlotPurchase"; its bumpers are the mine's (MineBumperController).
#include "playfield/sockets/SlotControllerBase.h"

class MineSlotController : public SlotControllerBase {
public:
    PLATFORM_CLONEABLE(MineSlotController)

    static constexpr const char* PurchaseOrigin = "MineSlotUnlock";

    // Makes place a mine socket with the playfield socket's parts (layer, tap collider, empty
    // socket mesh, feedback sprites, purchase display); bumperTemplate: a MineBumperController
    // template (MineBumperController::CreateTemplate).
    static MineSlotController* AddTo(Platform::SceneObject& place, const Platform::SceneObject* bumperTemplate);

    // Rewarded: asks for the advertisement (category Upgrade, source SpecialLevel) and returns
    // false; the socket is Acquired when it pays out. Gold: the gold wallet pays, or the shop
    // request is raised. Otherwise the mine wallet pays. The tap "MineSlotUnlock" is reported
    // in every case.
    bool PurchaseRequested() override;

    // Forgets the socket's state, so that the next Initialize sets it from the purchase codes
    // again (an owned socket is otherwise owned for good): the finish of an event.
    void ForgetSlotState();
};
