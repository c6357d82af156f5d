/*
 * Turns two configuration factors into rope values by linear interpolation between the component's
 * own bounds, then hands them to the rope together with the tearing switch. The dragger gets its
 * line switch separately, so either target may be absent. OnStart applies the current
 * configuration.
 */
#include "playfield/showcase/rope/RopeSettingsAssigner.h"

#include <algorithm>
#include <cmath>

#include "core/config/GameConfigs.h"
#include "platform/rope/Rope.h"
#include "platform/rope/RopeParticleDragger.h"
#include "platform/scene/CloneContext.h"

using namespace Platform;

namespace {
// std::clamp would let NaN through, so non-finite values are caught first; infinity therefore
// becomes 0, not 1.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }
} // namespace

void RopeSettingsAssigner::OnCloned(const CloneContext& context) {
    context.Remap(rope);
    context.Remap(ropeParticleDragger);
}

// With the default bounds, a factor of 0.5 gives 100 + 1100 * 0.5 = 650.
float RopeSettingsAssigner::TearResistanceMultiplierFor(float factor) const {
    return RopeMinTearResistanceMultiplier +
           (RopeMaxTearResistanceMultiplier - RopeMinTearResistanceMultiplier) * Clamp01(factor);
}

float RopeSettingsAssigner::StretchingScaleFor(float factor) const {
    return RopeMinStrechingScale + (RopeMaxStrechingScale - RopeMinStrechingScale) * Clamp01(factor);
}

void RopeSettingsAssigner::Assign(const GameConfigs& configs) {
    if (Rope* target = rope.Get()) {
        target->SetTearingEnabled(configs.IsRopeTearable);
        if (configs.IsRopeTearable)
            target->SetTearResistanceMultiplier(TearResistanceMultiplierFor(configs.RopeTearResistanceFactor));
        target->SetStretchingScale(StretchingScaleFor(configs.RopeStrechingScaleFactor));
    }
    if (RopeParticleDragger* dragger = ropeParticleDragger.Get())
        dragger->SetDrawSpringLine(configs.EnableRopeLineRendererVisual);
}

void RopeSettingsAssigner::OnStart() { Assign(GameConfigs::Current()); }
