/*
 * Counts down to the next gift box, places it and settles what follows when it bursts. Initialize
 * must run before the first countdown, and Prepare gives the map's sockets and whether it has
 * boxes. OnFrame then lowers SpawnTime and hands over to TrySpawn, which picks a place and has
 * SpawnGiftBoxController clone the template and listen to the clone. A burst comes back through
 * that event, raises the stored count and clears the active reference, which lets the countdown
 * run again.
 */
#include "playfield/field/GiftBoxGenerator.h"

#include <algorithm>
#include <limits>

#include "core/config/GameConfigs.h"
#include "core/constants/PlayerPrefKeys.h"
#include "core/constants/TagsAndLayers.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Ray.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"
#include "playfield/field/SafePositionFinder.h"
#include "playfield/sockets/SlotControllerBase.h"
#include "playfield/sockets/SlotManagerBase.h"

using namespace Platform;

namespace {
const GameConfigs& Configs() { return GameConfigs::Current(); }
} // namespace

// Only the template pointer is carried over. The countdown, the standing box and the listeners
// start empty, so a clone needs its own Initialize and Prepare.
GiftBoxGenerator::GiftBoxGenerator(const GiftBoxGenerator& other)
    : Component(other), giftBoxTemplate(other.giftBoxTemplate) {}

// A negative value is replaced only in the result, not in the store, so the warning comes at each
// read until the next write. With -3 stored, the next broken box writes 1.
int GiftBoxGenerator::GiftBoxSaveData() {
    const int stored = SettingsStore::GetInt(PlayerPrefKeys::GiftBoxSaveData, 0);
    if (stored >= 0) return stored;
    Log::Warning("GiftBoxSaveData holds " + std::to_string(stored) + "; 0 broken gift boxes are used.");
    return 0;
}

void GiftBoxGenerator::SetGiftBoxSaveData(int value) {
    SettingsStore::SetInt(PlayerPrefKeys::GiftBoxSaveData, std::max(value, 0));
}

// The enabled flag and the radius are read once here, while the spawn settings are read again at
// each attempt. The finder is kept as a plain pointer and not owned, so it must outlive its use in
// TrySpawn.
void GiftBoxGenerator::Initialize(SafePositionFinder* safePositionFinder) {
    if (giftBoxTemplate == nullptr) giftBoxTemplate = GiftBoxController::CreateTemplate();
    _safePositionFinder = safePositionFinder;
    const GameConfigs& c = Configs();
    SpawnTime = c.GiftBoxSpawnFirstTime;
    _enabled = c.EnabledGiftBox;
    const GiftBoxController* box = giftBoxTemplate->GetComponent<GiftBoxController>();
    _radius = box != nullptr ? box->giftBoxRadius : GiftBoxController::DefaultRadius;
    IsInitialized = true;
}

// Leaves the countdown and a standing box alone; UnloadLevel is what clears those between maps.
void GiftBoxGenerator::Prepare(SlotManagerBase* slotManager, bool hasGiftBoxes) {
    _slotManager = Ref<SlotManagerBase>(slotManager);
    _hasGiftBoxes = hasGiftBoxes;
}

// Switching off only halts the countdown: SpawnTime keeps its value and a standing box stays.
void GiftBoxGenerator::SetActiveState(bool active) {
    if (IsActive != active) IsActive = active;
}

void GiftBoxGenerator::DropActiveBox() {
    if (GiftBoxController* box = ActiveGiftBoxController.Get()) {
        // Unsubscribing comes before destroying, so a box that is merely taken away can't be
        // counted as broken. Otherwise the count that UnloadLevel has just set to 0 could start
        // the next map at 1.
        box->OnDestroyGiftBox.Unsubscribe(this);
        box->Object().Destroy();
    }
    ActiveGiftBoxController.Reset();
}

void GiftBoxGenerator::UnloadLevel() {
    SpawnTime = Configs().GiftBoxSpawnFirstTime;
    SetGiftBoxSaveData(0);
    DropActiveBox();
    _slotIndex = -1;
    _slotManager.Reset();
}

void GiftBoxGenerator::OnFrame() {
    if (!IsInitialized || !IsActive || !_enabled || !_hasGiftBoxes || ActiveGiftBoxController) return;
    SpawnTime -= Time::Delta();
    if (SpawnTime > 0.f) return;
    TrySpawn();
}

// Each path that places a box also sets SpawnTime to the full interval. A failed search leaves it
// at or below zero, and that alone makes OnFrame try again on the next frame.
void GiftBoxGenerator::TrySpawn() {
    const GameConfigs& c = Configs();
    SlotManagerBase* sockets = _slotManager.Get();
    int index = -1;
    if (c.GiftBoxCanSpawnOnPin && sockets != nullptr && sockets->HasEmptySlot(index)) {
        SlotControllerBase* slot = sockets->GetSlotControllerAtIndex(index);
        if (slot != nullptr) {
            // Must be set before the spawn call below, which copies it into the bumper listener.
            _slotIndex = index;
            const Vector3 p = slot->GetTransform().Position();
            const Vector3 forward(0.f, 0.f, 1.f);
            // The ray starts at z = -5 and is 10 long, so it crosses the playfield plane at z = 0
            // and ends at z = 5.
            const Ray ray(Vector3(p.x, p.y, 0.f) - forward * 5.f, forward);
            // Set before the crate check, so a blocked socket costs a whole interval instead of a
            // new ray every frame.
            SpawnTime = c.GiftBoxSpawnTime;
            // A crate on the socket: no box this time.
            if (!Physics::Raycast(ray, 10.f, Layers::Mask(TagsAndLayers::TNTLayerIndex())))
                SpawnGiftBoxController(Vector3(p.x, p.y, 0.f), c.GiftBoxSpawnNewBumperIfOnPin);
            return;
        }
    }
    // Reached when sockets are not allowed, there is no socket manager, or no empty socket was
    // found.
    if (_safePositionFinder == nullptr) return;
    Vector2 point;
    if (!_safePositionFinder->TryGetRandomXYPositionInsideSafeArea(_radius, Layers::Mask(TagsAndLayers::TNTLayerIndex()),
                                                                    point))
        return;
    SpawnGiftBoxController(Vector3(point.x, point.y, 0.f), false);
    SpawnTime = c.GiftBoxSpawnTime;
}

// Overwrites the active reference without removing an earlier box, so callers must make sure that
// none stands. Returns null when there is no template or the clone lacks the controller.
GiftBoxController* GiftBoxGenerator::SpawnGiftBoxController(const Vector3& position, bool spawnBumper) {
    if (giftBoxTemplate == nullptr) return nullptr;
    SceneObject* object = Scene::Instantiate(*giftBoxTemplate, position, Quaternion::Identity(), &Object());
    GiftBoxController* box = object != nullptr ? object->GetComponent<GiftBoxController>() : nullptr;
    if (box == nullptr) {
        Log::Error("The gift box template has no GiftBoxController; no gift box.");
        if (object != nullptr) object->Destroy();
        return nullptr;
    }
    ActiveGiftBoxController = Ref<GiftBoxController>(box);
    box->Initialize(GiftBoxSaveData());
    box->OnDestroyGiftBox.Subscribe(this, [this](GiftBoxController* b) { GiftBox_OnDestroy(b); });
    if (spawnBumper) {
        const GameConfigs& c = Configs();
        // The chance is a percentage: 30 gives multiplication in about 30 of 100 boxes, and 0
        // always gives addition.
        const MathOperationType operation = Random::Range(0.f, 100.f) < c.GiftBoxMultiplyOperationChanceOnSpawn
                                                ? MathOperationType::Multiplication
                                                : MathOperationType::Addition;
        const int level = Random::RangeInclusive(c.GiftBoxMinLevelOnSpawnBumper, c.GiftBoxMaxLevelOnSpawnBumper);
        // The socket, operation and level are captured by value, so a later change of _slotIndex
        // can't redirect this box's bumper.
        const int slotIndex = _slotIndex;
        box->OnDestroyGiftBox.Subscribe(this, [this, slotIndex, operation, level](GiftBoxController*) {
            SpawnBumperInSlot(slotIndex, operation, level);
        });
    }
    return box;
}

void GiftBoxGenerator::GiftBox_OnDestroy(GiftBoxController* box) {
    const int broken = GiftBoxSaveData();
    // The count stops at the largest int, because adding one there would overflow.
    SetGiftBoxSaveData(broken < std::numeric_limits<int>::max() ? broken + 1 : broken);
    // The object goes at the end of the frame, so the box's other listener still runs.
    if (box != nullptr) box->Object().Destroy();
    // With no active box, OnFrame counts again from the interval that TrySpawn set when it placed
    // this one.
    ActiveGiftBoxController.Reset();
    if (!Configs().GiftBoxSpawnNewBumperIfOnPin) OnGiveReward.Raise();
}

// The socket is checked again because it may have changed while the box stood. An index of -1, a
// missing manager, or a socket that is filled or not acquired all lead to the reward event.
void GiftBoxGenerator::SpawnBumperInSlot(int slotIndex, MathOperationType operation, int level) {
    SlotManagerBase* sockets = _slotManager.Get();
    SlotControllerBase* slot = sockets != nullptr && slotIndex >= 0 ? sockets->GetSlotControllerAtIndex(slotIndex) : nullptr;
    if (slot != nullptr && slot->IsEmpty() && slot->GetSlotState() == SlotState::Acquired) {
        slot->SpawnBumperController(operation, level);
        return;
    }
    // The player's bumper stays where it is; the box gives the boost instead.
    OnGiveReward.Raise();
}

void GiftBoxGenerator::OnDestroy() {
    // The listeners hold a raw pointer to this generator, so a box that still stands must not call
    // them afterwards.
    if (GiftBoxController* box = ActiveGiftBoxController.Get()) box->OnDestroyGiftBox.Unsubscribe(this);
}
