#pragma once
// BrickLook: what the map's bricks show, drawn in code: the crack textures laid over a brick's
// face as it loses health (four stages, lightest first, each holding the cracks of the one
// before), the chips that fly from a hit and the burst when a brick breaks. The effects are
// templates made once and kept (made again when the scene's templates were cleared); both
// deactivate themselves when they end, so their manager can reuse them.
#include <memory>
#include <vector>

#include "platform/render/Texture.h"

namespace Platform {
class SceneObject;
}

class BrickLook {
public:
    static constexpr int CrackStageCount = 4;
    static constexpr int CrackTextureWidth = 96;
    static constexpr int CrackTextureHeight = 48;

    // Transparent textures with dark crack lines: more and longer lines at each stage.
    static const std::vector<std::shared_ptr<Platform::Texture>>& CrackTextures();

    // A few chips and a puff of dust (a brick hit).
    static Platform::SceneObject* HitEffectTemplate();
    // Chunks and dust all round (a brick breaking).
    static Platform::SceneObject* BurstEffectTemplate();
};
