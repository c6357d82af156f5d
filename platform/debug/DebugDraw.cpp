/*
 * Collects wireframe shapes from the draw calls into shared lists and turns them into overlay
 * triangles in the Render phase. The first accepted shape registers two frame hooks: one projects
 * the lists through the main camera, the other removes expired shapes at the end of the frame.
 * Drawing has to come before expiry, because a shape with zero duration is already due when the
 * second hook runs. Spheres and cubes are broken down into line segments, so clipping and line
 * width are handled in one place.
 */
#include "platform/debug/DebugDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Overlay.h"
#include "platform/render/Renderer.h"
#include "platform/scene/FrameLoop.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"

namespace Platform {
namespace {

constexpr float LineWidthPixels = 2.f;

struct DrawState {
    std::vector<DebugDraw::Line> Lines;
    std::vector<DebugDraw::Sphere> Spheres;
    std::vector<DebugDraw::Cube> Cubes;
    int Override = -1; // -1: follow the editor flag
    // Zero means not registered yet; Begin fills these in once, and ResetForTests leaves them
    // alone so the hooks are not added twice.
    uint64_t EndHook = 0, DrawHook = 0;
};

DrawState& S() {
    static DrawState state;
    return state;
}

// Starts collecting: true when the shape should be kept.
bool Begin() {
    if (!DebugDraw::IsEnabled()) return false;
    DrawState& s = S();
    if (s.EndHook == 0) s.EndHook = FrameLoop::AddHook(LoopPhase::EndOfFrame, 1000, [] { DebugDraw::EndFrame(); });
    if (s.DrawHook == 0) s.DrawHook = FrameLoop::AddHook(LoopPhase::Render, DebugDraw::DrawOrder, [] { DebugDraw::DrawOverlay(); });
    return true;
}

// A negative, infinite or NaN duration counts as 0, so a bad value cannot keep a shape forever. At
// time 10, a duration of 1.5 gives 11.5 and a duration of -3 gives 10.
float ExpiryAfter(float duration) {
    const float d = std::isfinite(duration) && duration > 0.f ? duration : 0.f;
    return Time::UnscaledTime() + d;
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// One world-space segment as a thin screen-space quad; the part behind the camera's near
// plane is cut off.
void QueueSegment(const Camera& camera, Vector3 a, Vector3 b, const Color& color) {
    const Transform& t = camera.GetTransform();
    const Vector3 eye = t.Position(), forward = t.Forward();
    // An orthographic camera gets a plane so far back that nothing is clipped. For perspective,
    // the small margin keeps the cut point just in front of the near plane.
    const float nearPlane = camera.Orthographic ? -1e30f : camera.NearClip + 1e-3f;
    const float da = Vector3::Dot(a - eye, forward), db = Vector3::Dot(b - eye, forward);
    // Past this check at most one end is behind the plane, so da and db differ when a cut is made
    // and the division is not by zero.
    if (da < nearPlane && db < nearPlane) return;
    // Moves the hidden end along the segment to the plane. With the plane at 0.5, da = -1.5 and db
    // = 2.5, the factor is 2 / 4, so a moves halfway to b.
    if (da < nearPlane) a = a + (b - a) * ((nearPlane - da) / (db - da));
    else if (db < nearPlane) b = b + (a - b) * ((nearPlane - db) / (da - db));
    const Vector3 sa = camera.WorldToScreenPoint(a), sb = camera.WorldToScreenPoint(b);
    const Vector2 pa(sa.x, sa.y), pb(sb.x, sb.y);
    const Vector2 along = pb - pa;
    const float length = along.Magnitude();
    // Segments seen end-on have no direction to widen. The negated comparison also rejects NaN.
    if (!(length > 1e-3f) || !std::isfinite(length)) return;
    // Perpendicular to the line and half its width long: for along = (10, 0) this is (0, 1),
    // giving one pixel on either side.
    const Vector2 side = Vector2(-along.y, along.x) * (LineWidthPixels * 0.5f / length);
    const OverlayVertex quad[6] = {
        {pa - side, {0.f, 0.f}, color}, {pb - side, {1.f, 0.f}, color}, {pb + side, {1.f, 1.f}, color},
        {pa - side, {0.f, 0.f}, color}, {pb + side, {1.f, 1.f}, color}, {pa + side, {0.f, 1.f}, color},
    };
    Overlay::DrawTriangles(quad, 6, nullptr);
}

// u and v must be perpendicular unit vectors, or the ring comes out skewed. With 24 segments each
// step is 15 degrees, and the last one returns to the start and closes the ring.
void QueueCircle(const Camera& camera, const Vector3& center, const Vector3& u, const Vector3& v, float radius,
                 const Color& color) {
    Vector3 previous = center + u * radius;
    for (int i = 1; i <= DebugDraw::SphereSegments; ++i) {
        const float a = 2.f * Mathf::PI * static_cast<float>(i) / static_cast<float>(DebugDraw::SphereSegments);
        const Vector3 next = center + (u * std::cos(a) + v * std::sin(a)) * radius;
        QueueSegment(camera, previous, next, color);
        previous = next;
    }
}

} // namespace

void DebugDraw::DrawLine(const Vector3& from, const Vector3& to, const Color& color, float duration) {
    // The finite checks run first, so a rejected shape does not register the hooks.
    if (!Finite(from) || !Finite(to) || !Begin()) return;
    S().Lines.push_back({from, to, color, ExpiryAfter(duration)});
}

void DebugDraw::DrawRay(const Vector3& origin, const Vector3& direction, const Color& color, float duration) {
    DrawLine(origin, origin + direction, color, duration);
}

void DebugDraw::DrawWireSphere(const Vector3& center, float radius, const Color& color, float duration) {
    if (!Finite(center) || !std::isfinite(radius) || !Begin()) return;
    S().Spheres.push_back({center, std::fabs(radius), color, ExpiryAfter(duration)});
}

void DebugDraw::DrawWireCube(const Vector3& center, const Vector3& size, const Color& color, float duration) {
    if (!Finite(center) || !Finite(size) || !Begin()) return;
    S().Cubes.push_back({center, size, color, ExpiryAfter(duration)});
}

// These return the live lists: later draws, expiry or Clear change them and can invalidate
// iterators.
const std::vector<DebugDraw::Line>& DebugDraw::Lines() { return S().Lines; }
const std::vector<DebugDraw::Sphere>& DebugDraw::Spheres() { return S().Spheres; }
const std::vector<DebugDraw::Cube>& DebugDraw::Cubes() { return S().Cubes; }

// Switching off only stops new shapes; those already kept are still drawn until they expire or
// Clear is called.
void DebugDraw::SetEnabled(bool enabled) { S().Override = enabled ? 1 : 0; }

bool DebugDraw::IsEnabled() {
    const int o = S().Override;
    return o < 0 ? Application::IsEditor() : o == 1;
}

void DebugDraw::EndFrame() {
    DrawState& s = S();
    const float now = Time::UnscaledTime();
    std::erase_if(s.Lines, [now](const Line& l) { return l.ExpiresAt <= now; });
    std::erase_if(s.Spheres, [now](const Sphere& l) { return l.ExpiresAt <= now; });
    std::erase_if(s.Cubes, [now](const Cube& l) { return l.ExpiresAt <= now; });
}

void DebugDraw::Clear() {
    S().Lines.clear();
    S().Spheres.clear();
    S().Cubes.clear();
}

void DebugDraw::DrawOverlay() {
    if (!Renderer::IsInitialized()) return;
    const Camera* camera = Camera::Main();
    // Without a main camera nothing is queued, but the shapes stay listed and can appear later if
    // their time allows.
    if (camera == nullptr) return;
    const DrawState& s = S();
    for (const Line& l : s.Lines) QueueSegment(*camera, l.From, l.To, l.Tint);
    for (const Sphere& sp : s.Spheres) {
        QueueCircle(*camera, sp.Center, Vector3::Right(), Vector3::Up(), sp.Radius, sp.Tint);
        QueueCircle(*camera, sp.Center, Vector3::Right(), Vector3::Forward(), sp.Radius, sp.Tint);
        QueueCircle(*camera, sp.Center, Vector3::Up(), Vector3::Forward(), sp.Radius, sp.Tint);
    }
    for (const Cube& c : s.Cubes) {
        const Vector3 h = c.Size * 0.5f;
        Vector3 corner[8];
        // Bits 0, 1 and 2 of the index choose the positive x, y and z side, so corner 5 is (+x,
        // -y, +z).
        for (int i = 0; i < 8; ++i)
            corner[i] = c.Center + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        // The 12 edges join corners that differ in one bit.
        for (int i = 0; i < 8; ++i)
            for (int bit = 1; bit < 8; bit <<= 1)
                if ((i & bit) == 0) QueueSegment(*camera, corner[i], corner[i | bit], c.Tint);
    }
}

void DebugDraw::ResetForTests() {
    Clear();
    S().Override = -1;
}

} // namespace Platform
