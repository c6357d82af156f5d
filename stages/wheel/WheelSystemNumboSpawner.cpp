#include "stages/wheel/WheelSystemNumboSpawner.h"

#include <cmath>
#include <limits>

#include "core/config/GameConfigs.h"
#include "platform/numbers/NumberConvert.h"
#include "platform/scene/CloneContext.h"

using namespace Platform;

WheelSystemNumboSpawner::WheelSystemNumboSpawner(const WheelSystemNumboSpawner& other)
    : Component(other), productionLineMeshAssigner(other.productionLineMeshAssigner),
      isStartCountBoostActive(other.isStartCountBoostActive), permanentStartCountEarned(other.permanentStartCountEarned) {}

void WheelSystemNumboSpawner::OnCloned(const CloneContext& context) { context.Remap(productionLineMeshAssigner); }

void WheelSystemNumboSpawner::Initialize(Kaltro::Tallix::WheelSystem::WheelSystemManager* wheelSystemManager) {
    _wheelSystemManager = wheelSystemManager;
    if (ProductionLineMeshAssigner* glyphs = productionLineMeshAssigner.Get())
        if (!glyphs->IsInitialized) glyphs->Initialize();
    IsInitialized = true;
}

void WheelSystemNumboSpawner::SetActiveState(bool isActive) {
    if (IsActive == isActive) return;
    IsActive = isActive;
}

int32_t WheelSystemNumboSpawner::NumboCreateValueWithoutBonus() const {
    if (!isStartCountBoostActive || !isStartCountBoostActive()) return NumboCreateValue;
    const float boosted = GameConfigs::Current().SideRewardStartCountMultiplier * static_cast<float>(NumboCreateValue);
    if (std::isnan(boosted)) return 0;
    return NumberConvert::RoundToInt32Saturating(static_cast<double>(boosted));
}

int32_t WheelSystemNumboSpawner::TotalNumboCreateValue() const {
    const int64_t bonus = permanentStartCountEarned ? permanentStartCountEarned() : 0;
    const int64_t total = static_cast<int64_t>(NumboCreateValueWithoutBonus()) + bonus;
    if (total > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (total < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(total);
}
