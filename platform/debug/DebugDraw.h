#pragma once
// DebugDraw: editor-only guide shapes (lines, rays, wire spheres and cubes) that code
// draws while the game runs. Shapes are collected only in the editor (or when enabled
// by hand); each lives for its duration in unscaled seconds, or to the end of the frame
// when the duration is 0. They are drawn as thin lines through the overlay, projected
// by the main camera; without a renderer they are only kept (tests read them).
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace Platform {

class DebugDraw {
public:
    static constexpr int DrawOrder = 900; // Render-phase order of the drawing hook
    static constexpr int SphereSegments = 24;

    struct Line {
        Vector3 From, To;
        Color Tint;
        float ExpiresAt; // unscaled time
    };
    struct Sphere {
        Vector3 Center;
        float Radius;
        Color Tint;
        float ExpiresAt;
    };
    struct Cube {
        Vector3 Center, Size;
        Color Tint;
        float ExpiresAt;
    };

    static void DrawLine(const Vector3& from, const Vector3& to, const Color& color = Color::White(), float duration = 0.f);
    static void DrawRay(const Vector3& origin, const Vector3& direction, const Color& color = Color::White(),
                        float duration = 0.f);
    static void DrawWireSphere(const Vector3& center, float radius, const Color& color = Color::White(),
                               float duration = 0.f);
    static void DrawWireCube(const Vector3& center, const Vector3& size, const Color& color = Color::White(),
                             float duration = 0.f);

    static const std::vector<Line>& Lines();
    static const std::vector<Sphere>& Spheres();
    static const std::vector<Cube>& Cubes();

    // On in the editor; SetEnabled overrides that either way.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // Drops the shapes whose time is over (an EndOfFrame hook calls it).
    static void EndFrame();
    static void Clear();
    // Queues the shapes into the overlay (a Render hook calls it).
    static void DrawOverlay();

    static void ResetForTests(); // no shapes, follows the editor flag again
};

} // namespace Platform
