/*
 * Turns frame time into a repeating cycle that launches one dummy number onto the conveyor per
 * pass. OnFrame feeds AdvanceCycle, which scales the time by _spawnRate and calls ProduceNumber
 * once the drop point is reached; SpawnNumboWith then clones the template, builds its glyphs and
 * hands it to the path with a gate callback and an end-of-line callback. Initialize and
 * SetActiveState(true) must both have run before the cycle moves. The values are worked out afresh
 * for each number, so a boost applies from the next launch.
 */
#include "stages/wheel/WheelSystemNumboSpawner.h"

#include <cmath>
#include <limits>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/utilities/GenericUtilities.h"
#include "platform/math/Quaternion.h"
#include "platform/numbers/NumberConvert.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "stages/wheel/WheelBonusGate.h"
#include "stages/wheel/WheelSystemManager.h"

using namespace Platform;

// Copies the links and callbacks but not the running state: a clone starts uninitialised,
// inactive, with NumboCreateValue 0 and its timer at 0, so it needs its own Initialize, activation
// and create value.
WheelSystemNumboSpawner::WheelSystemNumboSpawner(const WheelSystemNumboSpawner& other)
    : Component(other), productionLinePath(other.productionLinePath),
      productionLineMeshAssigner(other.productionLineMeshAssigner),
      productionLineNumboSpawnerGearAnimator(other.productionLineNumboSpawnerGearAnimator),
      dummyNumboTemplate(other.dummyNumboTemplate), isStartCountBoostActive(other.isStartCountBoostActive),
      permanentStartCountEarned(other.permanentStartCountEarned), spawnRateSource(other.spawnRateSource),
      materialForNumber(other.materialForNumber) {}

// dummyNumboTemplate is left out of the remapping because it lies outside the live scene and is
// shared by the clones.
void WheelSystemNumboSpawner::OnCloned(const CloneContext& context) {
    context.Remap(productionLinePath);
    context.Remap(productionLineMeshAssigner);
    context.Remap(productionLineNumboSpawnerGearAnimator);
}

void WheelSystemNumboSpawner::Initialize(Kaltro::Tallix::WheelSystem::WheelSystemManager* wheelSystemManager) {
    _wheelSystemManager = wheelSystemManager;
    RefreshSpawnRate();
    ProductionLineMeshAssigner* glyphs = productionLineMeshAssigner.Get();
    // The glyph builder has to be ready before the path receives it below; the flag check keeps a
    // repeated Initialize from setting it up twice.
    if (glyphs != nullptr && !glyphs->IsInitialized) glyphs->Initialize();
    if (ProductionLinePath* path = productionLinePath.Get()) {
        // Both callbacks are set before path->Initialize so they are already in place while it
        // runs. The material callback captures this spawner, so the path must not call it after
        // the spawner is gone.
        path->modifiedText = [](int32_t value) { return NumberText(value); };
        path->materialForNumber = [this](int32_t value) { return MaterialFor(value); };
        path->Initialize(glyphs);
    }
    IsInitialized = true;
}

// The timer is left alone, so a line switched off at 0.5 s carries on from 0.5 s when it is
// switched on again.
void WheelSystemNumboSpawner::SetActiveState(bool isActive) {
    if (IsActive == isActive) return;
    IsActive = isActive;
    if (ProductionLinePath* path = productionLinePath.Get()) path->SetActiveState(isActive);
    if (ProductionLineNumboSpawnerGearAnimator* gears = productionLineNumboSpawnerGearAnimator.Get())
        gears->SetActiveState(isActive);
}

// Changes how fast the conveyor runs, not how often numbers appear; that depends on _spawnRate
// alone.
void WheelSystemNumboSpawner::SetProductionLineBendSpeed(float speed) {
    ProductionLineBendSpeedMultiplier = speed;
    if (ProductionLinePath* path = productionLinePath.Get()) path->ProductionLineBendSpeedMultiplier = speed;
}

void WheelSystemNumboSpawner::SetCosmeticGearSpeed(float speed) {
    CosmeticGearSpeedMultiplier = speed;
    if (ProductionLineNumboSpawnerGearAnimator* gears = productionLineNumboSpawnerGearAnimator.Get())
        gears->AngularSpeedMultiplier = speed;
}

void WheelSystemNumboSpawner::UpgradesController_OnItemUpgraded() { RefreshSpawnRate(); }

// A rate of 0 makes every step in AdvanceCycle 0, so the timer holds its place until a later
// refresh brings a positive rate.
void WheelSystemNumboSpawner::RefreshSpawnRate() {
    const float rate = spawnRateSource ? spawnRateSource() : 1.f;
    // A rate that is not a finite non-negative number stops the line rather than running wild.
    _spawnRate = std::isfinite(rate) && rate > 0.f ? rate : 0.f;
}

std::string WheelSystemNumboSpawner::NumberText(int32_t number) {
    std::string text(GenericUtilities::CurrencyType(GameConfigs::Current().CurrencyType));
    text += GameManager::Instance != nullptr ? GameManager::Instance->KiloFormatNumber(static_cast<int>(number), false)
                                             : GenericUtilities::KiloFormatNumber(number);
    return text;
}

std::shared_ptr<Platform::Material> WheelSystemNumboSpawner::MaterialFor(int32_t number) const {
    return materialForNumber ? materialForNumber(number) : nullptr;
}

// Without a path the dummy is still returned, but nothing moves it and completion is dropped
// uncalled, so its removal is left to the caller.
SceneObject* WheelSystemNumboSpawner::SpawnNumboWith(const std::string& text, int32_t modifiedValue,
                                                     const std::shared_ptr<Platform::Material>& material,
                                                     float glyphScale, std::function<void()> completion) {
    if (dummyNumboTemplate == nullptr) return nullptr;
    ProductionLinePath* path = productionLinePath.Get();
    const Vector3 start = path != nullptr ? path->FirstPointOfPath() : GetTransform().Position();
    SceneObject* dummy = Scene::Instantiate(*dummyNumboTemplate, start, Quaternion::Identity());
    if (dummy == nullptr) return nullptr;
    if (ProductionLineMeshAssigner* glyphs = productionLineMeshAssigner.Get())
        glyphs->CreateMesh(dummy->GetTransform(), text, material, ProductionLineMeshAssigner::Justify::Center, glyphScale);
    if (path == nullptr) return dummy;
    Ref<WheelBonusGate> gate;
    // The gate is read at launch, so a number keeps the gate it set out with. The callback holds a
    // Ref and tests it when it fires, as the gate may be gone by then.
    if (_wheelSystemManager != nullptr) gate = _wheelSystemManager->wheelBonusGate;
    auto onGate = [gate] {
        if (WheelBonusGate* g = gate.Get()) g->PlayParticle();
    };
    // A caller that passes its own completion takes over the destruction of the dummy; only the
    // default one built here destroys it.
    if (!completion) {
        const Ref<SceneObject> carried(dummy);
        completion = [carried] {
            if (SceneObject* d = carried.Get()) d->Destroy();
        };
    }
    path->AddFollowerObject(*dummy, modifiedValue, std::move(onGate), std::move(completion));
    return dummy;
}

void WheelSystemNumboSpawner::ProduceNumber() {
    // Text and material both come from the value before the permanent bonus; the total travels
    // along as modifiedValue until the gate.
    const int32_t n = NumboCreateValueWithoutBonus();
    SpawnNumboWith(NumberText(n), TotalNumboCreateValue(), MaterialFor(n), 1.f);
}

int WheelSystemNumboSpawner::AdvanceCycle(float deltaTime) {
    if (!IsInitialized || !IsActive) return 0;
    const float step = _spawnRate * deltaTime;
    // A NaN step must not reach the timer: both comparisons below would then be false for good and
    // the line would never produce again.
    if (std::isfinite(step) && step > 0.f) _countdownTimer += step;
    int produced = 0;
    // The flag limits a cycle to one number. At rate 2 and frames of 0.4 s the timer goes to 0.8
    // and spawns, then to 1.6, which ends the cycle without a second spawn.
    if (!_spawnedInCycle && _countdownTimer >= AdjustedClipEventFireInSecs) {
        ProduceNumber();
        _spawnedInCycle = true;
        produced = 1;
    }
    if (_countdownTimer >= AdjustedClipDurationInSecs) {
        // Time beyond the end is discarded rather than carried over, so one very long frame yields
        // a single number, not a burst.
        _countdownTimer = 0.f;
        _spawnedInCycle = false;
    }
    return produced;
}

void WheelSystemNumboSpawner::OnFrame() { AdvanceCycle(Time::Delta()); }

int32_t WheelSystemNumboSpawner::NumboCreateValueWithoutBonus() const {
    if (!isStartCountBoostActive || !isStartCountBoostActive()) return NumboCreateValue;
    // With a multiplier of 1.5 and a value of 3 the product 4.5 rounds to 4; a value of 5 gives
    // 7.5 and rounds to 8.
    const float boosted = GameConfigs::Current().SideRewardStartCountMultiplier * static_cast<float>(NumboCreateValue);
    if (std::isnan(boosted)) return 0;
    return NumberConvert::RoundToInt32Saturating(static_cast<double>(boosted));
}

int32_t WheelSystemNumboSpawner::TotalNumboCreateValue() const {
    const int64_t bonus = permanentStartCountEarned ? permanentStartCountEarned() : 0;
    // Widening before the addition keeps it from overflowing: 2147483000 plus 1000 is 2147484000,
    // which the check below cuts to 2147483647.
    const int64_t total = static_cast<int64_t>(NumboCreateValueWithoutBonus()) + bonus;
    if (total > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (total < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(total);
}
