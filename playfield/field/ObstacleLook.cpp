#include "playfield/field/ObstacleLook.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/math/Color.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

using namespace Platform;

namespace {

constexpr float Pi = 3.14159265358979f;

// A fixed sequence, so every run draws the same cracks.
class CrackRandom {
public:
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<float>(_state >> 8) * (1.f / 16777216.f);
    }
    float Range(float min, float max) { return min + (max - min) * Next(); }

private:
    uint32_t _state = 0x9E3779B9u;
};

// Darkens the pixels within width of the segment.
void Stamp(std::vector<float>& alpha, float x0, float y0, float x1, float y1, float width) {
    const int w = ObstacleLook::CrackTextureWidth, h = ObstacleLook::CrackTextureHeight;
    const float length = std::hypot(x1 - x0, y1 - y0);
    const int steps = std::max(1, static_cast<int>(length * 2.f));
    const int reach = static_cast<int>(std::ceil(width + 1.f));
    for (int s = 0; s <= steps; ++s) {
        const float t = static_cast<float>(s) / static_cast<float>(steps);
        const float cx = x0 + (x1 - x0) * t, cy = y0 + (y1 - y0) * t;
        for (int py = static_cast<int>(cy) - reach; py <= static_cast<int>(cy) + reach; ++py)
            for (int px = static_cast<int>(cx) - reach; px <= static_cast<int>(cx) + reach; ++px) {
                if (px < 0 || py < 0 || px >= w || py >= h) continue;
                const float d = std::hypot(static_cast<float>(px) + 0.5f - cx, static_cast<float>(py) + 0.5f - cy);
                float& cell = alpha[static_cast<size_t>(py * w + px)];
                cell = std::max(cell, std::clamp(width + 0.5f - d, 0.f, 1.f));
            }
    }
}

// Stage by stage a new blow along the bar, its cracks running out from it; every stage keeps
// the cracks of the ones before.
std::vector<std::shared_ptr<Texture>> DrawStages() {
    const int w = ObstacleLook::CrackTextureWidth, h = ObstacleLook::CrackTextureHeight;
    CrackRandom random;
    std::vector<float> alpha(static_cast<size_t>(w * h), 0.f);
    std::vector<std::shared_ptr<Texture>> stages;
    const float blows[ObstacleLook::CrackStageCount] = {0.35f, 0.7f, 0.15f};
    for (int stage = 0; stage < ObstacleLook::CrackStageCount; ++stage) {
        const float bx = static_cast<float>(w) * blows[stage];
        const float by = static_cast<float>(h) * 0.5f;
        const int arms = 3 + stage;
        for (int a = 0; a < arms; ++a) {
            float angle = static_cast<float>(a) * 2.f * Pi / static_cast<float>(arms) + random.Range(-0.5f, 0.5f);
            float x = bx, y = by;
            const int segments = 5 + stage * 2;
            for (int i = 0; i < segments; ++i) {
                angle += random.Range(-0.5f, 0.5f);
                const float nx = x + std::cos(angle) * 3.5f, ny = y + std::sin(angle) * 3.5f;
                Stamp(alpha, x, y, nx, ny, 1.3f - 0.1f * static_cast<float>(stage));
                x = nx;
                y = ny;
            }
        }
        std::vector<uint8_t> pixels(static_cast<size_t>(w * h * 4));
        for (size_t i = 0; i < alpha.size(); ++i) {
            pixels[i * 4 + 0] = 30;
            pixels[i * 4 + 1] = 28;
            pixels[i * 4 + 2] = 34;
            pixels[i * 4 + 3] = static_cast<uint8_t>(std::lround(alpha[i] * 225.f));
        }
        auto texture = Texture::FromPixels(w, h, TextureFormat::Rgba8, pixels.data(), pixels.size());
        if (!texture) continue;
        texture->Name = "ObstacleCracks" + std::to_string(stage + 1);
        stages.push_back(std::move(texture));
    }
    return stages;
}

ParticleSystem* Burst(SceneObject& object, const Color& color, int count, float speedMin, float speedMax, float size,
                      float gravity, float lifetime) {
    auto* p = object.AddComponent<ParticleSystem>();
    p->Main.Duration = 0.3f;
    p->Main.Looping = false;
    p->Main.StartLifetime = ParticleSystem::Range(lifetime * 0.5f, lifetime);
    p->Main.StartSpeed = ParticleSystem::Range(speedMin, speedMax);
    p->Main.StartSize = ParticleSystem::Range(size * 0.5f, size);
    p->Main.StartColor = color;
    p->Main.GravityModifier = gravity;
    p->Main.Space = ParticleSystem::SimulationSpace::World;
    p->Main.MaxParticles = count;
    p->Main.PlayOnAwake = false;
    p->Emission.RateOverTime = 0.f;
    p->Emission.Bursts = {ParticleSystem::Burst{0.f, count, 1, 0.01f}};
    p->Shape.Type = ParticleSystem::ShapeType::Sphere;
    p->Shape.Radius = 0.3f;
    p->SizeOverLifetime.Enabled = true;
    p->ColorOverLifetime.Enabled = true;
    return p;
}

SceneObject* MakeHitEffect() {
    SceneObject* root = Scene::CreateTemplate("ObstacleHit");
    ParticleSystem* sparks = Burst(*root, Color(1.f, 0.85f, 0.45f, 1.f), 8, 4.f, 8.f, 0.22f, 0.6f, 0.4f);
    // Plays each time the pool shows it, and goes back to the pool when it ends.
    sparks->Main.PlayOnAwake = true;
    sparks->Main.OnStop = ParticleSystem::StopAction::Disable;
    SceneObject* dust = Scene::CreateTemplate("Dust", root);
    ParticleSystem* puff = Burst(*dust, Color(0.8f, 0.8f, 0.85f, 0.5f), 5, 0.5f, 1.5f, 0.5f, 0.f, 0.5f);
    puff->Main.PlayOnAwake = true;
    return root;
}

} // namespace

const std::vector<std::shared_ptr<Texture>>& ObstacleLook::CrackTextures() {
    static const std::vector<std::shared_ptr<Texture>> textures = DrawStages();
    return textures;
}

SceneObject* ObstacleLook::HitEffectTemplate() {
    static Ref<SceneObject> kept;
    if (SceneObject* existing = kept.Get()) return existing;
    SceneObject* made = MakeHitEffect();
    kept = Ref<SceneObject>(made);
    return made;
}

ParticleSystem* ObstacleLook::AddExplosion(SceneObject& obstacle) {
    SceneObject* root = SceneObject::Create("Explosion", &obstacle);
    ParticleSystem* debris = Burst(*root, Color(0.92f, 0.92f, 0.96f, 1.f), 30, 6.f, 13.f, 0.5f, 1.5f, 0.9f);
    debris->Shape.Radius = 1.f;
    SceneObject* smoke = SceneObject::Create("Smoke", root);
    ParticleSystem* puff = Burst(*smoke, Color(0.7f, 0.68f, 0.72f, 0.7f), 14, 1.f, 3.f, 1.4f, 0.f, 0.8f);
    puff->Shape.Radius = 1.2f;
    return debris;
}
