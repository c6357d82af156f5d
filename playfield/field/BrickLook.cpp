#include "playfield/field/BrickLook.h"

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


// One crack: a bent line from its start, shown from the stage it appears in, and drawn a little
// longer at each later stage until it has its whole length.
struct Crack {
    std::vector<float> Points; // x, y pairs in pixels
    int FirstStage = 1;
    float Width = 1.2f;
};

std::vector<Crack> PlanCracks() {
    CrackCanvas::Random random(0x2545F491u);
    std::vector<Crack> cracks;
    const float w = static_cast<float>(BrickLook::CrackTextureWidth);
    const float h = static_cast<float>(BrickLook::CrackTextureHeight);
    auto walk = [&](float x, float y, float angle, int steps, float stepLength, int stage, float width) {
        Crack c;
        c.FirstStage = stage;
        c.Width = width;
        c.Points = {x, y};
        for (int i = 0; i < steps; ++i) {
            angle += random.Range(-0.55f, 0.55f);
            x += std::cos(angle) * stepLength;
            y += std::sin(angle) * stepLength;
            if (x < 0.f || y < 0.f || x > w - 1.f || y > h - 1.f) break;
            c.Points.push_back(x);
            c.Points.push_back(y);
        }
        cracks.push_back(std::move(c));
    };
    // Stage 1: three cracks from a blow a little off the middle.
    const float impactX = w * 0.42f, impactY = h * 0.46f;
    for (int i = 0; i < 3; ++i)
        walk(impactX, impactY, static_cast<float>(i) * 2.f * Pi / 3.f + random.Range(-0.4f, 0.4f), 9, 3.5f, 1, 1.5f);
    // Stage 2: branches off the first cracks and a second blow on the right.
    for (int i = 0; i < 3; ++i) {
        const Crack& parent = cracks[static_cast<size_t>(i)];
        const size_t at = (parent.Points.size() / 4) * 2;
        walk(parent.Points[at], parent.Points[at + 1], random.Range(0.f, 2.f * Pi), 6, 3.f, 2, 1.1f);
    }
    for (int i = 0; i < 3; ++i)
        walk(w * 0.74f, h * 0.55f, static_cast<float>(i) * 2.f * Pi / 3.f + 1.f, 7, 3.2f, 2, 1.3f);
    // Stage 3: cracks running in from the edges.
    for (int i = 0; i < 5; ++i) {
        const bool top = i % 2 == 0;
        walk(random.Range(w * 0.1f, w * 0.9f), top ? 0.5f : h - 1.5f, top ? Pi * 0.5f : -Pi * 0.5f, 8, 3.f, 3, 1.1f);
    }
    // Stage 4: the face shattered: many short branches everywhere.
    const size_t grown = cracks.size();
    for (size_t i = 0; i < grown; ++i) {
        const Crack& parent = cracks[i];
        const size_t at = (parent.Points.size() / 2 - 1) * 2;
        walk(parent.Points[at], parent.Points[at + 1], random.Range(0.f, 2.f * Pi), 4, 2.5f, 4, 0.9f);
    }
    return cracks;
}

std::shared_ptr<Texture> DrawStage(const std::vector<Crack>& cracks, int stage) {
    CrackCanvas canvas(BrickLook::CrackTextureWidth, BrickLook::CrackTextureHeight);
    for (const Crack& c : cracks) {
        if (c.FirstStage > stage) continue;
        // Half its length in the stage it appears, all of it from the next one on.
        const size_t segments = c.Points.size() / 2 - 1;
        const size_t shown = c.FirstStage == stage ? std::max<size_t>(1, (segments + 1) / 2) : segments;
        for (size_t i = 0; i < shown && i < segments; ++i)
            canvas.Stamp(c.Points[i * 2], c.Points[i * 2 + 1], c.Points[i * 2 + 2], c.Points[i * 2 + 3], c.Width);
    }
    return canvas.ToTexture(38, 30, 26, 230.f, "BrickCracks" + std::to_string(stage));
}

// A template kept across maps; made again once the scene's templates are gone.
SceneObject* Kept(Ref<SceneObject>& kept, SceneObject* (*make)()) {
    if (SceneObject* existing = kept.Get()) return existing;
    SceneObject* made = make();
    kept = Ref<SceneObject>(made);
    return made;
}

SceneObject* MakeHitEffect() {
    SceneObject* root = Scene::CreateTemplate("BrickHit");
    ParticleSystem* chips = FieldBurst::Add(*root, Color(0.95f, 0.9f, 0.78f, 1.f), 10, 3.f, 7.f, 0.28f, 1.f, 0.6f);
    chips->Main.OnStop = ParticleSystem::StopAction::Disable; // back to the pool
    SceneObject* dust = Scene::CreateTemplate("Dust", root);
    FieldBurst::Add(*dust, Color(0.85f, 0.82f, 0.78f, 0.6f), 6, 0.5f, 1.5f, 0.6f, 0.f, 0.6f);
    return root;
}

SceneObject* MakeBurstEffect() {
    SceneObject* root = Scene::CreateTemplate("BrickBurst");
    ParticleSystem* chunks = FieldBurst::Add(*root, Color(0.95f, 0.88f, 0.7f, 1.f), 36, 6.f, 14.f, 0.55f, 1.6f, 0.6f);
    chunks->Shape.Radius = 1.f;
    chunks->Main.StartLifetime = ParticleSystem::Range(0.5f, 0.9f);
    chunks->Main.OnStop = ParticleSystem::StopAction::Disable; // back to the pool
    SceneObject* dust = Scene::CreateTemplate("Dust", root);
    ParticleSystem* puff = FieldBurst::Add(*dust, Color(0.8f, 0.78f, 0.74f, 0.7f), 18, 1.f, 3.f, 1.4f, 0.f, 0.6f);
    puff->Shape.Radius = 1.2f;
    return root;
}

} // namespace

const std::vector<std::shared_ptr<Texture>>& BrickLook::CrackTextures() {
    static const std::vector<std::shared_ptr<Texture>> textures = [] {
        const std::vector<Crack> cracks = PlanCracks();
        std::vector<std::shared_ptr<Texture>> list;
        for (int stage = 1; stage <= CrackStageCount; ++stage)
            if (auto t = DrawStage(cracks, stage)) list.push_back(std::move(t));
        return list;
    }();
    return textures;
}

SceneObject* BrickLook::HitEffectTemplate() {
    static Ref<SceneObject> kept;
    return Kept(kept, &MakeHitEffect);
}

SceneObject* BrickLook::BurstEffectTemplate() {
    static Ref<SceneObject> kept;
    return Kept(kept, &MakeBurstEffect);
}
