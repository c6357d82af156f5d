/*
 * Keeps one process-wide list of active particle effects and, once a frame, turns their live
 * particles into screen-space squares queued in the overlay. The first registration hooks the draw
 * pass into the frame loop; effects then enter and leave the list on their own. The list holds
 * plain pointers and owns nothing, so an effect must take itself out before it is destroyed.
 */
#include "platform/particles/ParticleDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Overlay.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/FrameLoop.h"

namespace Platform {
namespace {

struct DrawerState {
    std::vector<ParticleSystem*> Systems;
    // Zero means no hook was added yet. It is never reset, so the hook stays when the list runs
    // empty.
    uint64_t Hook = 0;
};

// Never destroyed: effects still in the scene at exit unregister in their destructors.
DrawerState& S() {
    static DrawerState* state = new DrawerState;
    return *state;
}

} // namespace

void ParticleDrawer::Register(ParticleSystem* system) {
    DrawerState& s = S();
    if (s.Hook == 0) s.Hook = FrameLoop::AddHook(LoopPhase::LateFrame, DrawOrder, [] { ParticleDrawer::DrawAll(); });
    // Registering twice keeps one entry; a second would draw the effect twice.
    if (std::find(s.Systems.begin(), s.Systems.end(), system) == s.Systems.end()) s.Systems.push_back(system);
}

void ParticleDrawer::Unregister(ParticleSystem* system) { std::erase(S().Systems, system); }

const std::vector<ParticleSystem*>& ParticleDrawer::Systems() { return S().Systems; }

std::shared_ptr<Texture> ParticleDrawer::DefaultTexture() {
    static std::shared_ptr<Texture> dot = [] {
        constexpr int size = 32;
        std::vector<uint8_t> pixels(size * size * 4);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Samples at the pixel's centre, mapped to -1 .. 1 across the texture.
                const float dx = (static_cast<float>(x) + 0.5f) / size * 2.f - 1.f;
                const float dy = (static_cast<float>(y) + 0.5f) / size * 2.f - 1.f;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float a = std::clamp(1.f - d, 0.f, 1.f);
                uint8_t* p = &pixels[static_cast<size_t>((y * size + x) * 4)];
                p[0] = p[1] = p[2] = 255;
                // Smoothstep from rim to centre: at d = 0.5, a is 0.5 and alpha 0.5 x 255, rounded
                // to 128. Corners past the rim get 0.
                p[3] = static_cast<uint8_t>(std::lround(a * a * (3.f - 2.f * a) * 255.f));
            }
        auto t = Texture::FromPixels(size, size, TextureFormat::Rgba8, pixels.data(), pixels.size());
        if (t) t->Name = "ParticleDot";
        return t;
    }();
    return dot;
}

void ParticleDrawer::DrawAll() {
    if (!Renderer::IsInitialized() || Renderer::SkipsDrawing()) return;
    const Camera* camera = Camera::Main();
    if (camera == nullptr) return;
    const Vector3 up = camera->GetTransform().Up();
    const Texture* fallback = nullptr;
    // Quads are queued in registration order, then array order, without depth sorting.
    for (const ParticleSystem* ps : S().Systems) {
        if (ps->ParticleCount() == 0 || ps->IsDestroyed() || !ps->IsActiveAndEnabled()) continue;
        if ((camera->CullingMask & (1u << (ps->Object().Layer() & 31))) == 0) continue;
        const Texture* texture = ps->ParticleTexture.get();
        if (texture == nullptr) {
            if (fallback == nullptr) fallback = DefaultTexture().get();
            texture = fallback;
        }
        const bool local = ps->Main.Space == ParticleSystem::SimulationSpace::Local;
        const Transform& t = ps->GetTransform();
        const ParticleSystem::Particle* particles = ps->Particles();
        for (int i = 0; i < ps->ParticleCount(); ++i) {
            const ParticleSystem::Particle& p = particles[i];
            if (p.CurrentSize <= 0.f || p.CurrentColor.a <= 0.f) continue;
            const Vector3 world = local ? t.TransformPoint(p.Position) : p.Position;
            const Vector3 centre = camera->WorldToScreenPoint(world);
            // Written as a negated test so that a NaN depth is skipped too.
            if (!(centre.z > camera->NearClip)) continue;
            // The size on screen comes from projecting a second point half a particle above the
            // centre along the camera's up, so perspective shrinks distant particles.
            const Vector3 edge = camera->WorldToScreenPoint(world + up * (p.CurrentSize * 0.5f));
            const float half = std::hypot(edge.x - centre.x, edge.y - centre.y);
            if (!(half > 0.05f) || !std::isfinite(half)) continue;
            Overlay::DrawQuad(Rect(centre.x - half, centre.y - half, half * 2.f, half * 2.f), p.CurrentColor, texture);
        }
    }
}

} // namespace Platform
