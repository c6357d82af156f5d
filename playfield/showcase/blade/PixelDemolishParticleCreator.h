#pragma once
// PixelDemolishParticleCreator: makes the burst of a cut glyph ball: one copy of the burst
// template per active glyph with a mesh, placed at the glyph, emitting from the surface of
// the glyph's own mesh at the ball's scale, destroying itself once it has stopped. The
// template's particles collide with the world and report their hits (the pixel grinder
// listens for them).
#include <memory>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Component.h"

namespace Platform {
class Mesh;
class ParticleSystem;
}
class NumboController;
class NumboVisual;

class PixelDemolishParticleCreator : public Platform::Component {
public:
    PLATFORM_CLONEABLE(PixelDemolishParticleCreator)

    // Set in the scene: a template object (Scene::CreateTemplate) with a ParticleSystem.
    const Platform::SceneObject* demolishParticle = nullptr;

    // A template for the showcase: a short burst of small particles that fall, collide with
    // the layers of the mask and end at their first hit, reporting it.
    static Platform::SceneObject* CreateDefaultTemplate(uint32_t collidesWith);

    // One burst per glyph of the ball that is active and has a mesh, in glyph order; nothing
    // for a ball without glyphs. The position is not used (each burst stands at its glyph).
    // Returns the number of bursts made.
    int CreateDemolishParticleForNumbo(const Platform::Vector3& position, NumboController& ball);
    // The glyph's mesh (its renderer's shared mesh); none when it has no renderer or mesh.
    static std::shared_ptr<Platform::Mesh> GetMeshFromNumboVisual(const NumboVisual& glyph);
    // A copy of the template at the position and rotation, emitting from the mesh scaled by
    // scale, playing; nullptr (error line) without a template or a ParticleSystem on it.
    Platform::ParticleSystem* CreateDemolishParticleForMesh(const std::shared_ptr<Platform::Mesh>& mesh,
                                                            const Platform::Vector3& position,
                                                            const Platform::Quaternion& rotation,
                                                            const Platform::Vector3& scale);
};
