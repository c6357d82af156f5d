#pragma once
// PhysicMaterial: how a collider's surface bounces and grips. Where two colliders touch,
// each value is combined by the stronger of the two combine modes (Maximum over Multiply
// over Minimum over Average).
#include <cstdint>

namespace Platform {

enum class PhysicMaterialCombine : uint8_t { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

struct PhysicMaterial {
    float Bounciness = 0.f;  // 0: no bounce .. 1: keeps its speed
    float Friction = 0.6f;   // 0: ice
    PhysicMaterialCombine BounceCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine FrictionCombine = PhysicMaterialCombine::Average;

    bool operator==(const PhysicMaterial&) const = default;

    static float Combine(float a, float b, PhysicMaterialCombine modeA, PhysicMaterialCombine modeB) {
        const PhysicMaterialCombine mode = modeA > modeB ? modeA : modeB;
        switch (mode) {
        case PhysicMaterialCombine::Minimum: return a < b ? a : b;
        case PhysicMaterialCombine::Multiply: return a * b;
        case PhysicMaterialCombine::Maximum: return a > b ? a : b;
        case PhysicMaterialCombine::Average: break;
        }
        return (a + b) * 0.5f;
    }
};

} // namespace Platform
