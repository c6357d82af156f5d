#pragma once
// ParticleDrawer: draws the particles of every active effect as camera-facing quads in
// the overlay, projected through the main camera: a hook of the LateFrame phase (order
// DrawOrder: after the effects' own updates and the 3D text labels, before the interface,
// so screens and popups cover the playfield's particles). Nothing is drawn while no
// renderer runs or no main camera exists; headless runs with the null renderer queue the
// same commands once statistics are wanted (Renderer::SkipsDrawing).
#include <memory>
#include <vector>

namespace Platform {

class ParticleSystem;
class Texture;

class ParticleDrawer {
public:
    static constexpr int DrawOrder = 950;

    // Called by the effects when they become active or inactive (the first call adds the hook).
    static void Register(ParticleSystem* system);
    static void Unregister(ParticleSystem* system);
    static const std::vector<ParticleSystem*>& Systems();

    // Queues the particles of every registered effect (the hook calls it).
    static void DrawAll();
    // The soft round dot used when an effect has no texture.
    static std::shared_ptr<Texture> DefaultTexture();
};

} // namespace Platform
