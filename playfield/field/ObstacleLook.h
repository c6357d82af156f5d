#pragma once
// ObstacleLook: what the map's obstacles show, drawn in code: the crack textures laid over an
// obstacle's face as it loses points (three stages, lightest first, each holding the cracks of
// the one before), the sparks of a hit (a template made once and kept, made again when the
// scene's templates were cleared; it deactivates itself when it ends, so its manager can reuse
// it) and the explosion each obstacle carries under it.
#include <memory>
#include <vector>

#include "platform/render/Texture.h"

namespace Platform {
class ParticleSystem;
class SceneObject;
} // namespace Platform

class ObstacleLook {
public:
    static constexpr int CrackStageCount = 3;
    static constexpr int CrackTextureWidth = 128;
    static constexpr int CrackTextureHeight = 32;

    // Transparent textures with dark crack lines: more and longer lines at each stage.
    static const std::vector<std::shared_ptr<Platform::Texture>>& CrackTextures();
    // Sparks and a little dust (a hit).
    static Platform::SceneObject* HitEffectTemplate();
    // An "Explosion" child of the obstacle: debris and smoke all round, played once.
    static Platform::ParticleSystem* AddExplosion(Platform::SceneObject& obstacle);
};
