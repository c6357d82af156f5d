/*
 * Draws the crack textures and builds the particle effects for obstacles. The cracks and the hit
 * effect are made on first request and then shared by their users, while AddExplosion builds a new
 * effect under each obstacle it is given. One canvas runs through all crack stages, which is how
 * later textures contain the earlier lines.
 */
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
#include "playfield/field/CrackCanvas.h"
#include "playfield/field/FieldBurst.h"

using namespace Platform;

namespace {

constexpr float Pi = 3.14159265358979f;

// Stage by stage a new blow along the bar, its cracks running out from it; every stage keeps
// the cracks of the ones before.
std::vector<std::shared_ptr<Texture>> DrawStages() {
    const int w = ObstacleLook::CrackTextureWidth, h = ObstacleLook::CrackTextureHeight;
    // The fixed seed gives the same cracks on every run.
    CrackCanvas::Random random(0x9E3779B9u);
    CrackCanvas canvas(w, h);
    std::vector<std::shared_ptr<Texture>> stages;
    const float blows[ObstacleLook::CrackStageCount] = {0.35f, 0.7f, 0.15f};
    for (int stage = 0; stage < ObstacleLook::CrackStageCount; ++stage) {
        const float bx = static_cast<float>(w) * blows[stage];
        const float by = static_cast<float>(h) * 0.5f;
        const int arms = 3 + stage;
        for (int a = 0; a < arms; ++a) {
            // The arms are spread evenly and then turned by up to 0.5 radians. Three arms lie
            // about 2.09 apart, so neighbours still start at least 1.09 apart.
            float angle = static_cast<float>(a) * 2.f * Pi / static_cast<float>(arms) + random.Range(-0.5f, 0.5f);
            float x = bx, y = by;
            // Arms of 5, 7 and 9 segments, each 3.5 pixels long, give paths of 17.5, 24.5 and 31.5
            // pixels.
            const int segments = 5 + stage * 2;
            for (int i = 0; i < segments; ++i) {
                angle += random.Range(-0.5f, 0.5f);
                const float nx = x + std::cos(angle) * 3.5f, ny = y + std::sin(angle) * 3.5f;
                canvas.Stamp(x, y, nx, ny, 1.3f - 0.1f * static_cast<float>(stage));
                x = nx;
                y = ny;
            }
        }
        auto texture = canvas.ToTexture(30, 28, 34, 225.f, "ObstacleCracks" + std::to_string(stage + 1));
        // A texture that could not be made is left out, so the list can be shorter than
        // CrackStageCount; users must go by its size.
        if (!texture) continue;
        stages.push_back(std::move(texture));
    }
    return stages;
}

SceneObject* MakeHitEffect() {
    SceneObject* root = Scene::CreateTemplate("ObstacleHit");
    ParticleSystem* sparks = FieldBurst::Add(*root, Color(1.f, 0.85f, 0.45f, 1.f), 8, 4.f, 8.f, 0.22f, 0.6f, 0.4f);
    // Plays each time the pool shows it, and goes back to the pool when it ends.
    sparks->Main.PlayOnAwake = true;
    sparks->Main.OnStop = ParticleSystem::StopAction::Disable;
    SceneObject* dust = Scene::CreateTemplate("Dust", root);
    ParticleSystem* puff = FieldBurst::Add(*dust, Color(0.8f, 0.8f, 0.85f, 0.5f), 5, 0.5f, 1.5f, 0.5f, 0.f, 0.5f);
    // The dust is a system of its own, so it needs this flag too in order to start when the root
    // is shown.
    puff->Main.PlayOnAwake = true;
    return root;
}

} // namespace

const std::vector<std::shared_ptr<Texture>>& ObstacleLook::CrackTextures() {
    // Drawn once, on the first call. All callers share these textures and must not alter them.
    static const std::vector<std::shared_ptr<Texture>> textures = DrawStages();
    return textures;
}

SceneObject* ObstacleLook::HitEffectTemplate() {
    // A Ref reads as null once its object is gone, which leads to a new template instead of a
    // dangling pointer.
    static Ref<SceneObject> kept;
    if (SceneObject* existing = kept.Get()) return existing;
    SceneObject* made = MakeHitEffect();
    kept = Ref<SceneObject>(made);
    return made;
}

// The smoke hangs under the returned debris system, so detaching and playing that one with its
// children takes the smoke along.
ParticleSystem* ObstacleLook::AddExplosion(SceneObject& obstacle) {
    SceneObject* root = SceneObject::Create("Explosion", &obstacle);
    ParticleSystem* debris = FieldBurst::Add(*root, Color(0.92f, 0.92f, 0.96f, 1.f), 30, 6.f, 13.f, 0.5f, 1.5f, 0.9f);
    debris->Shape.Radius = 1.f;
    SceneObject* smoke = SceneObject::Create("Smoke", root);
    ParticleSystem* puff = FieldBurst::Add(*smoke, Color(0.7f, 0.68f, 0.72f, 0.7f), 14, 1.f, 3.f, 1.4f, 0.f, 0.8f);
    puff->Shape.Radius = 1.2f;
    return debris;
}
