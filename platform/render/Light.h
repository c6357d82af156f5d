#pragma once
// Light: the scene's lighting for lit materials: one directional light (the direction
// its rays travel) and an ambient term. Set on the renderer.
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace Platform {

struct Light {
    Vector3 Direction{0.3f, -0.8f, 0.5f}; // need not be unit length
    Color LightColor = Color::White();
    float Intensity = 0.85f;
    Color Ambient{0.4f, 0.4f, 0.45f, 1.f};
};

} // namespace Platform
