#pragma once
// WheelSystemNumboSpawner: the wheel stage's production-line spawner, its value side. It keeps
// the grid's total turning value (NumboCreateValue, set by the manager), doubles it while the
// start-count boost runs and adds the permanent start count: TotalNumboCreateValue is the start
// number of every ball while the wheel system is on. It also owns the stage's glyph text builder
// and the tap speed the production line and its gears follow.
#include <cstdint>
#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "stages/wheel/ProductionLineMeshAssigner.h"

namespace Kaltro::Tallix::WheelSystem {
class WheelSystemManager;
}

class WheelSystemNumboSpawner : public Platform::Component {
public:
    PLATFORM_CLONEABLE(WheelSystemNumboSpawner)

    WheelSystemNumboSpawner() = default;
    WheelSystemNumboSpawner(const WheelSystemNumboSpawner& other);

    // --- Set in the scene.
    Platform::Ref<ProductionLineMeshAssigner> productionLineMeshAssigner;

    // --- State.
    bool IsInitialized = false;
    bool IsActive = false;
    int32_t NumboCreateValue = 0;
    // The tap speed multiplier handed on to the conveyor and its gears.
    float ProductionLineBendSpeedMultiplier = 1.f;
    float CosmeticGearSpeedMultiplier = 1.f;

    // Links to the gameplay controller, set by the gameplay services (none: off and 0).
    std::function<bool()> isStartCountBoostActive;
    std::function<int()> permanentStartCountEarned;

    // Initialises the glyph builder; IsInitialized. manager is kept for the spawn cycle.
    void Initialize(Kaltro::Tallix::WheelSystem::WheelSystemManager* wheelSystemManager);
    // Acts only on a change.
    void SetActiveState(bool isActive);
    void SetNumboCreateValue(int value) { NumboCreateValue = value; }
    void SetProductionLineBendSpeed(float speed) { ProductionLineBendSpeedMultiplier = speed; }
    void SetCosmeticGearSpeed(float speed) { CosmeticGearSpeedMultiplier = speed; }

    // NumboCreateValue; while the start-count boost runs SideRewardStartCountMultiplier times it,
    // rounded half to even and saturated to 32 bits.
    int32_t NumboCreateValueWithoutBonus() const;
    // NumboCreateValueWithoutBonus + the permanent start count, summed in 64 bits and saturated.
    int32_t TotalNumboCreateValue() const;

    void OnCloned(const Platform::CloneContext& context) override;

private:
    Kaltro::Tallix::WheelSystem::WheelSystemManager* _wheelSystemManager = nullptr;
};
