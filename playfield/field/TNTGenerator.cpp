/*
 * Keeps a map stocked with TNT crates: a per-frame timer decides when to try, TryCreateTNT picks a
 * place and CreateNewTNT clones the template there. Initialize has to come first, since OnFrame
 * does nothing before it; Prepare then supplies the sockets and restarts the wait. The list of
 * crate references is shared state: its size is held against the limit, and a crate leaves it
 * through its OnDestruct event or through the sweep in OnFrame.
 */
#include "playfield/field/TNTGenerator.h"

#include <algorithm>
#include <cmath>

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Ray.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "playfield/field/SafePositionFinder.h"
#include "playfield/sockets/SlotControllerBase.h"
#include "playfield/sockets/SlotManagerBase.h"

using namespace Platform;

namespace {
const GameConfigs& Configs() { return GameConfigs::Current(); }
} // namespace

// Copies the template alone; crates, timer and flags start at their defaults, so a clone needs its
// own Initialize.
TNTGenerator::TNTGenerator(const TNTGenerator& other) : Component(other), tntTemplate(other.tntTemplate) {}

void TNTGenerator::Initialize(SafePositionFinder* safePositionFinder) {
    if (tntTemplate == nullptr) tntTemplate = TNTController::CreateTemplate();
    _safePositionFinder = safePositionFinder;
    _crates.clear();
    const GameConfigs& c = Configs();
    // The clamp bounds the reservation, not the crate limit: a configured 50 reserves 20 and the
    // vector grows past that.
    _crates.reserve(static_cast<size_t>(std::clamp(c.TNTMaxAllowedCount, 1, 20)));
    _enabled = c.EnabledTNT;
    _timer = c.TNTFirstSpawnDuration;
    IsInitialized = true;
}

void TNTGenerator::Prepare(SlotManagerBase* slotManager) {
    _slotManager = Ref<SlotManagerBase>(slotManager);
    _timer = Configs().TNTFirstSpawnDuration;
}

void TNTGenerator::SetActiveState(bool active) {
    if (IsActive != active) IsActive = active;
}

void TNTGenerator::UnloadLevel() {
    for (auto& ref : _crates)
        if (TNTController* crate = ref.Get()) {
            // Unsubscribed before Destroy, so that no OnDestruct raised on the way out can reach
            // Forget and erase from the list being walked.
            crate->OnDestruct.Unsubscribe(this);
            crate->Object().Destroy();
        }
    _crates.clear();
    _slotManager.Reset();
}

int TNTGenerator::CrateCount() const {
    int n = 0;
    for (const auto& ref : _crates)
        if (ref) ++n;
    return n;
}

TNTController* TNTGenerator::CrateAt(int index) const {
    // Gone crates are skipped without using up the index: with gone, A, B in the list, index 1
    // gives B. A negative or too large index gives null.
    for (const auto& ref : _crates)
        if (TNTController* crate = ref.Get(); crate != nullptr && index-- == 0) return crate;
    return nullptr;
}

void TNTGenerator::Forget(TNTController* crate) {
    std::erase_if(_crates, [crate](const Ref<TNTController>& ref) { return !ref || ref.Get() == crate; });
}

void TNTGenerator::OnFrame() {
    if (!IsInitialized || !IsActive || !_enabled) return;
    // A crate destroyed by something else than its blast leaves no hole in the count.
    std::erase_if(_crates, [](const Ref<TNTController>& ref) { return !ref; });
    // At the limit the timer stands still, so the wait goes on from where it was once a crate has
    // left.
    if (static_cast<int>(_crates.size()) >= Configs().TNTMaxAllowedCount) return;
    if (_timer > 0.f) {
        _timer -= Time::Delta();
        if (_timer > 0.f) return;
    }
    // After a failed try the timer stays at or below zero, which is what lets the next frame try
    // again without a wait.
    if (TryCreateTNT()) _timer = Configs().TNTSpawnDuration;
}

float TNTGenerator::TemplateRadius() const {
    const TNTController* crate = tntTemplate != nullptr ? tntTemplate->GetComponent<TNTController>() : nullptr;
    const float r = crate != nullptr ? crate->TNTPlacementRadius() : TNTController::DefaultPlacementRadius;
    // A NaN, infinite or non-positive radius becomes 0, so the queries never get a meaningless
    // size.
    return std::isfinite(r) && r > 0.f ? r : 0.f;
}

uint32_t TNTGenerator::TemplateLayerMask() const {
    return Layers::Mask(tntTemplate != nullptr ? tntTemplate->Layer() : TagsAndLayers::TNTLayerIndex());
}

bool TNTGenerator::TryCreateTNT() {
    if (Configs().TNTCanSpawnOnPin) {
        SlotManagerBase* sockets = _slotManager.Get();
        SlotControllerBase* slot = sockets != nullptr ? sockets->GetRandomEmptySlot() : nullptr;
        if (slot == nullptr) return false;
        const Vector3 p = slot->GetTransform().Position();
        if (!CheckIfPositionSuitableForSpawn(p)) return false;
        return CreateNewTNT(p) != nullptr;
    }
    if (_safePositionFinder == nullptr) return false;
    Vector2 point;
    if (!_safePositionFinder->TryGetRandomXYPositionInsideSafeArea(TemplateRadius(),
                                                                    TemplateLayerMask(), point))
        return false;
    return CreateNewTNT(Vector3(point.x, point.y, 0.f)) != nullptr;
}

bool TNTGenerator::CheckIfPositionSuitableForSpawn(const Vector3& position) {
    const float r = TemplateRadius();
    const Vector3 forward(0.f, 0.f, 1.f);
    const uint32_t mask = TemplateLayerMask() | Layers::Mask(TagsAndLayers::GiftBoxLayerIndex());
    // The ray runs along z through the point, from 2r in front to 2r behind: with r = 0.5 at z = 0
    // it covers z from -1 to 1.
    return !Physics::Raycast(Ray(position - forward * (2.f * r), forward), 4.f * r, mask);
}

TNTController* TNTGenerator::CreateNewTNT(const Vector3& position) {
    if (tntTemplate == nullptr) return nullptr;
    SceneObject* object = Scene::Instantiate(*tntTemplate, position, Quaternion::Identity());
    TNTController* crate = object != nullptr ? object->GetComponent<TNTController>() : nullptr;
    if (crate == nullptr) {
        Log::Error("The TNT template has no TNTController; no crate.");
        if (object != nullptr) object->Destroy();
        return nullptr;
    }
    const GameConfigs& c = Configs();
    crate->knockbackRadius = c.TNTKnockbackRadius;
    crate->explodeRadius = c.TNTExplodeRadius;
    crate->knockbackPower = c.TNTKnockbackPower;
    crate->Initialize();
    // Subscribed before the crate is made active, so its blast cannot come before the list listens
    // for it.
    crate->OnDestruct.Subscribe(this, [this](TNTController* exploded) { Forget(exploded); });
    crate->SetActiveState(true);
    _crates.emplace_back(crate);
    return crate;
}

void TNTGenerator::OnDestroy() {
    // The handlers hold a plain this, so crates that outlive the generator must stop calling it.
    for (auto& ref : _crates)
        if (TNTController* crate = ref.Get()) crate->OnDestruct.Unsubscribe(this);
}
