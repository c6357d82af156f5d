#pragma once
// ProductionLineNumboSpawnerGearAnimator: the production line's two cosmetic gears; while
// active each turns about its own up axis at its turns per second times the wheels' tap speed.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class ProductionLineNumboSpawnerGearAnimator : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ProductionLineNumboSpawnerGearAnimator)

    static constexpr float TAU = 6.2831855f;

    ProductionLineNumboSpawnerGearAnimator() = default;
    ProductionLineNumboSpawnerGearAnimator(const ProductionLineNumboSpawnerGearAnimator& other);

    Platform::Ref<Platform::SceneObject> gearSmall;
    Platform::Ref<Platform::SceneObject> gearBig;
    float gearSmallAngularSpeedInTurn = 0.5f;
    float gearBigAngularSpeedInTurn = -0.25f;
    float AngularSpeedMultiplier = 1.f;
    bool IsActive = false;

    void SetActiveState(bool isActive);
    void Advance(float deltaTime);
    void OnFrame() override;
    void OnCloned(const Platform::CloneContext& context) override;
};
