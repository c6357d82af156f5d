#pragma once
// WheelSystemNumboSpawner: the wheel stage's production-line spawner. It keeps the grid's total
// turning value (NumboCreateValue, set by the manager), doubles it while the start-count boost
// runs and adds the permanent start count: TotalNumboCreateValue is the start number of every
// ball while the wheel system is on. In step with the spouts' drop cycle (at the rate of fire)
// it puts a dummy number showing the value without the permanent bonus on the conveyor, which
// the bonus gate re-labels with the total. It also owns the stage's glyph text builder and hands
// the tap speed to the conveyor and its gears.
#include <cstdint>
#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include <memory>
#include <string>

#include "stages/wheel/ProductionLineMeshAssigner.h"
#include "stages/wheel/ProductionLineNumboSpawnerGearAnimator.h"
#include "stages/wheel/ProductionLinePath.h"

namespace Kaltro::Tallix::WheelSystem {
class WheelSystemManager;
}

class WheelSystemNumboSpawner : public Platform::Component {
public:
    PLATFORM_CLONEABLE(WheelSystemNumboSpawner)

    WheelSystemNumboSpawner() = default;
    WheelSystemNumboSpawner(const WheelSystemNumboSpawner& other);

    // --- Set in the scene.
    Platform::Ref<ProductionLinePath> productionLinePath;
    Platform::Ref<ProductionLineMeshAssigner> productionLineMeshAssigner;
    Platform::Ref<ProductionLineNumboSpawnerGearAnimator> productionLineNumboSpawnerGearAnimator;
    // Template (outside the live scene) of one dummy number: an empty carrier for glyphs.
    const Platform::SceneObject* dummyNumboTemplate = nullptr;

    // The spouts' drop cycle: the drop at 0.675 s into a cycle of one float step below 1.6 s.
    static constexpr float AdjustedClipEventFireInSecs = 0.675f;
    static constexpr float AdjustedClipDurationInSecs = 1.5999999f;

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
    // The rate of fire the spouts use (none: 1), re-read at every upgrade and map load.
    std::function<float()> spawnRateSource;
    // The material of a number's glyphs (none: the glyph builder's default).
    std::function<std::shared_ptr<Platform::Material>(int)> materialForNumber;

    // Initialises the glyph builder; IsInitialized. manager is kept for the spawn cycle.
    void Initialize(Kaltro::Tallix::WheelSystem::WheelSystemManager* wheelSystemManager);
    // Acts only on a change.
    void SetActiveState(bool isActive);
    void SetNumboCreateValue(int value) { NumboCreateValue = value; }
    void SetProductionLineBendSpeed(float speed);
    void SetCosmeticGearSpeed(float speed);
    // Re-reads the rate of fire (after any upgrade, and at every map load: a map change resets
    // the speed upgrade without an upgrade event).
    void UpgradesController_OnItemUpgraded();
    void RefreshSpawnRate();
    float SpawnRate() const { return _spawnRate; }
    float CountdownTimer() const { return _countdownTimer; }
    bool SpawnedInCycle() const { return _spawnedInCycle; }

    // The currency sign and the kilo text of a number (the map's symbol shift applied).
    static std::string NumberText(int32_t number);
    // Puts one dummy number with that text on the conveyor (glyphs at glyphScale); the gate
    // re-labels it with modifiedValue. completion: none destroys the dummy at the end of the line.
    // Returns the dummy (none without a template).
    Platform::SceneObject* SpawnNumboWith(const std::string& text, int32_t modifiedValue,
                                          const std::shared_ptr<Platform::Material>& material, float glyphScale,
                                          std::function<void()> completion = {});
    // The cycle's next deltaTime seconds of game time (at the rate of fire); the number of
    // numbers produced (0 or 1).
    int AdvanceCycle(float deltaTime);
    void OnFrame() override;

    // NumboCreateValue; while the start-count boost runs SideRewardStartCountMultiplier times it,
    // rounded half to even and saturated to 32 bits.
    int32_t NumboCreateValueWithoutBonus() const;
    // NumboCreateValueWithoutBonus + the permanent start count, summed in 64 bits and saturated.
    int32_t TotalNumboCreateValue() const;

    void OnCloned(const Platform::CloneContext& context) override;

private:
    void ProduceNumber();
    std::shared_ptr<Platform::Material> MaterialFor(int32_t number) const;

    float _spawnRate = 1.f;
    float _countdownTimer = 0.f;
    bool _spawnedInCycle = false;
    Kaltro::Tallix::WheelSystem::WheelSystemManager* _wheelSystemManager = nullptr;
};
