#pragma once
// FieldBurst: the one-shot particle bursts of the field pieces (chips, sparks, dust, debris):
// count particles of the colour flying out of a small sphere at once, shrinking and fading
// over their life, in world space; not playing on awake and not looping.
#include "platform/math/Color.h"

namespace Platform {
class ParticleSystem;
class SceneObject;
} // namespace Platform

class FieldBurst {
public:
    // lifetime: the longest life; each particle lives half to all of it.
    static Platform::ParticleSystem* Add(Platform::SceneObject& object, const Platform::Color& color, int count,
                                         float speedMin, float speedMax, float size, float gravity, float lifetime);
};
