#pragma once
// GiftBoxGenerator: times and places the gift boxes of a map that has them. At most one box
// stands at a time; the countdown (GiftBoxSpawnFirstTime for a map's first box, then
// GiftBoxSpawnTime) runs only while no box stands. A box goes on the first empty owned socket
// when GiftBoxCanSpawnOnPin allows it (not when a TNT crate stands there: then none comes
// this time), else on a free point from the safe-position finder (retried every frame until
// one is found).
//
// A broken box counts in "GiftBoxSaveData" (the map's broken boxes, saturating; 0 again when
// the map is unloaded), which makes the next box tougher. Its reward is OnGiveReward (the
// gameplay controller starts a random boost as a gift) unless GiftBoxSpawnNewBumperIfOnPin is
// on; then a box that stood on a socket leaves a bumper there, drawn when it was placed. A
// socket the player put a bumper on meanwhile keeps it: the box then gives OnGiveReward instead.
#include "core/savedata/MathOperationType.h"
#include "platform/events/Event.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "playfield/field/GiftBoxController.h"

class SafePositionFinder;
class SlotManagerBase;

class GiftBoxGenerator : public Platform::Component {
public:
    PLATFORM_CLONEABLE(GiftBoxGenerator)

    // --- Set in the scene (none: GiftBoxController::CreateTemplate at Initialize).
    Platform::SceneObject* giftBoxTemplate = nullptr;

    // --- State.
    bool IsInitialized = false;
    bool IsActive = false;
    float SpawnTime = 0.f;
    Platform::Ref<GiftBoxController> ActiveGiftBoxController;

    Platform::Event<> OnGiveReward;

    GiftBoxGenerator() = default;
    GiftBoxGenerator(const GiftBoxGenerator& other);

    // "GiftBoxSaveData": boxes broken on the current map (a stored negative reads 0).
    static int GiftBoxSaveData();
    static void SetGiftBoxSaveData(int value);

    void Initialize(SafePositionFinder* safePositionFinder);
    // The current map: its sockets (none on a bonus level) and whether it has gift boxes.
    void Prepare(SlotManagerBase* slotManager, bool hasGiftBoxes);
    void SetActiveState(bool active);
    // The box goes without a reward; the countdown and the broken count start over.
    void UnloadLevel();
    // Places a box at position (a child of this object); with spawnBumper the box leaves a
    // bumper of a kind drawn now in the socket chosen for it.
    GiftBoxController* SpawnGiftBoxController(const Platform::Vector3& position, bool spawnBumper);

    int ChosenSlotIndex() const { return _slotIndex; }
    bool HasGiftBoxesOnLevel() const { return _hasGiftBoxes; }

    void OnFrame() override;
    void OnDestroy() override;

private:
    void TrySpawn();
    void GiftBox_OnDestroy(GiftBoxController* box);
    void SpawnBumperInSlot(int slotIndex, MathOperationType operation, int level);
    void DropActiveBox();

    SafePositionFinder* _safePositionFinder = nullptr;
    Platform::Ref<SlotManagerBase> _slotManager;
    bool _hasGiftBoxes = false;
    bool _enabled = false;
    float _radius = GiftBoxController::DefaultRadius;
    int _slotIndex = -1;
};
