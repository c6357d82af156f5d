/*
 * Tints a splash effect and returns it to the pool that made it. Initialize stores the pool and
 * hooks the main effect's stop event, so it has to run before the first stop or nothing is
 * released. Tinting converts both the given colour and each sub-effect's start colour to HSV,
 * swaps the hue and converts back.
 */
#include "playfield/balls/NumboDestructionParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/CloneContext.h"
#include "playfield/balls/NumboDestructionParticleSystemPool.h"

using namespace Platform;

// The pool pointer and IsInitialized are not copied, so a clone needs its own Initialize.
NumboDestructionParticleSystem::NumboDestructionParticleSystem(const NumboDestructionParticleSystem& other)
    : Component(other), ParticleSystem(other.ParticleSystem), particleSystems(other.particleSystems) {}

void NumboDestructionParticleSystem::OnCloned(const CloneContext& context) {
    context.Remap(ParticleSystem);
    for (auto& p : particleSystems) context.Remap(p);
}

void NumboDestructionParticleSystem::Initialize(NumboDestructionParticleSystemPool* pool) {
    _assignedPool = pool;
    if (Platform::ParticleSystem* main = ParticleSystem.Get()) {
        main->Main.OnStop = Platform::ParticleSystem::StopAction::Callback;
        // Dropping any earlier subscription first keeps a repeated Initialize from releasing the
        // effect twice per stop.
        main->OnStopped.Unsubscribe(this);
        main->OnStopped.Subscribe(this, [this](Platform::ParticleSystem&) { ParticleSystem_OnStopped(); });
    }
    IsInitialized = true;
}

void NumboDestructionParticleSystem::ParticleSystem_OnStopped() {
    if (_assignedPool != nullptr) _assignedPool->Release(this);
}

void NumboDestructionParticleSystem::SetParticleSystemsMainColor(const Color& color) {
    float hue = 0.f, s = 0.f, v = 0.f;
    RgbToHsv(color, hue, s, v);
    for (auto& ref : particleSystems) {
        Platform::ParticleSystem* effect = ref.Get();
        if (effect == nullptr) continue;
        const Color current = effect->StartColor();
        float h0 = 0.f, s0 = 0.f, v0 = 0.f;
        RgbToHsv(current, h0, s0, v0);
        // A grey ball colour has hue 0, so saturated sub-effects turn red, while a sub-effect with
        // saturation 0 keeps its grey whatever the hue.
        effect->SetStartColor(HsvToRgb(hue, s0, v0, current.a));
    }
}

void NumboDestructionParticleSystem::RgbToHsv(const Color& c, float& h, float& s, float& v) {
    const float mx = std::max({c.r, c.g, c.b});
    const float mn = std::min({c.r, c.g, c.b});
    const float d = mx - mn;
    v = mx;
    s = mx > 0.f ? d / mx : 0.f;
    if (d <= 0.f || !std::isfinite(d)) {
        h = 0.f;
        return;
    }
    float hh;
    // hh counts sixths of the colour circle. For (1, 0, 0.5) the red branch gives -0.5, and adding
    // 6 makes 5.5, so h is about 0.917 instead of negative.
    if (mx == c.r)
        hh = (c.g - c.b) / d + (c.g < c.b ? 6.f : 0.f);
    else if (mx == c.g)
        hh = (c.b - c.r) / d + 2.f;
    else
        hh = (c.r - c.g) / d + 4.f;
    h = hh / 6.f;
}

Color NumboDestructionParticleSystem::HsvToRgb(float h, float s, float v, float alpha) {
    if (!std::isfinite(h)) h = 0.f;
    h = h - std::floor(h);
    const float scaled = h * 6.f;
    // A tiny negative hue can round to exactly 1 after wrapping, making scaled 6; the clamp keeps
    // it in sector 5, where f = 1 still yields red.
    const int sector = std::clamp(static_cast<int>(scaled), 0, 5);
    const float f = scaled - static_cast<float>(sector);
    const float p = v * (1.f - s), q = v * (1.f - s * f), t = v * (1.f - s * (1.f - f));
    switch (sector) {
    case 0: return {v, t, p, alpha};
    case 1: return {q, v, p, alpha};
    case 2: return {p, v, t, alpha};
    case 3: return {p, q, v, alpha};
    case 4: return {t, p, v, alpha};
    default: return {v, p, q, alpha};
    }
}
