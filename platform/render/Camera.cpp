/*
 * Keeps the list of enabled cameras, picks the main one from it, and converts points between
 * world, viewport and screen. World to screen goes through cached view and projection matrices,
 * rebuilt only when an input has changed; screen to world skips the matrices and works from the
 * field of view or orthographic size and the transform. A change to the view volume therefore has
 * to be made in both directions. Screen size is read at each call, and its height must not be 0
 * for the aspect to be finite.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"

namespace Platform {
namespace {
// Never destroyed: cameras may be destroyed during program exit.
std::vector<Camera*>& Cameras() {
    static auto* list = new std::vector<Camera*>();
    return *list;
}
} // namespace

// Erasing an absent pointer does nothing, so this is harmless after OnDisable; without it the list
// could keep a dangling camera.
Camera::~Camera() { std::erase(Cameras(), this); }

const std::vector<Camera*>& Camera::AllCameras() { return Cameras(); }

void Camera::OnEnable() {
    // The search keeps a camera from being listed twice if this runs again without OnDisable.
    if (std::find(Cameras().begin(), Cameras().end(), this) == Cameras().end()) Cameras().push_back(this);
}

void Camera::OnDisable() { std::erase(Cameras(), this); }

Camera* Camera::Main() {
    // Only an active and enabled camera can be the main one, and every such camera is in
    // the list: with one tagged candidate (the usual case) no search of the scene is needed.
    Camera* only = nullptr;
    int candidates = 0;
    for (Camera* c : Cameras()) {
        if (!c->IsActiveAndEnabled()) continue;
        const SceneObject& o = c->Object();
        if (o.IsTemplate() || o.IsDestroyed() || !o.ActiveInHierarchy() || !o.CompareTag("MainCamera")) continue;
        // The object's lookup must give this very camera, so a second camera on the same object is
        // no candidate of its own.
        if (o.GetComponent<Camera>() != c) continue;
        only = c;
        // Two are enough to know that scene order must decide.
        if (++candidates > 1) break;
    }
    if (candidates == 0) return nullptr;
    if (candidates == 1) return only;
    // More than one: the first in the scene's order wins.
    // The common case without allocating: the first tagged object has the camera.
    if (SceneObject* o = Scene::FindWithTag("MainCamera"))
        if (auto* c = o->GetComponent<Camera>(); c && c->IsActiveAndEnabled()) return c;
    for (SceneObject* o : Scene::FindAllWithTag("MainCamera"))
        if (auto* c = o->GetComponent<Camera>(); c && c->IsActiveAndEnabled()) return c;
    return nullptr;
}

float Camera::Aspect() const { return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()); }

const Camera::MatrixCache& Camera::Matrices() const {
    MatrixCache& m = _matrices;
    const Transform& t = GetTransform();
    const int width = Screen::Width(), height = Screen::Height();
    // The transform is compared by address and version, the settings by value, so a plain write to
    // a field is noticed at the next call.
    if (!m.Valid || m.Owner != &t || m.Version != t.Version() || m.FieldOfView != FieldOfView ||
        m.NearClip != NearClip || m.FarClip != FarClip || m.OrthographicSize != OrthographicSize ||
        m.Orthographic != Orthographic || m.Width != width || m.Height != height) {
        m.View = BuildViewMatrix();
        m.Projection = BuildProjectionMatrix();
        m.Owner = &t;
        m.Version = t.Version();
        m.FieldOfView = FieldOfView;
        m.NearClip = NearClip;
        m.FarClip = FarClip;
        m.OrthographicSize = OrthographicSize;
        m.Orthographic = Orthographic;
        m.Width = width;
        m.Height = height;
        m.Valid = true;
    }
    return m;
}

Matrix4x4 Camera::ViewMatrix() const { return Matrices().View; }

Matrix4x4 Camera::ProjectionMatrix() const { return Matrices().Projection; }

Matrix4x4 Camera::BuildViewMatrix() const {
    const Transform& t = GetTransform();
    // Scale is left out, so a scaled object does not stretch the view.
    return Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::BuildProjectionMatrix() const {
    if (Orthographic) {
        // With size 5 and a 1920 x 1080 screen, h is 5 and w about 8.89.
        const float h = OrthographicSize, w = OrthographicSize * Aspect();
        // Orthographic() maps z from near..far to -1..1 for a view along +Z.
        return Matrix4x4::Orthographic(-w, w, -h, h, NearClip, FarClip);
    }
    return Matrix4x4::Perspective(FieldOfView, Aspect(), NearClip, FarClip);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const MatrixCache& m = Matrices();
    const Vector3 view = m.View.MultiplyPoint3x4(world);
    const Vector4 clip = m.Projection * Vector4(view, 1.f);
    // Keeps the division finite for a point level with the camera, where w is close to 0.
    const float w = Orthographic ? 1.f : (std::fabs(clip.w) < 1e-7f ? 1e-7f : clip.w);
    // Maps -1..1 to 0..1, so the middle of the view gives 0.5; z stays the view distance, not a
    // depth value.
    return {(clip.x / w + 1.f) * 0.5f, (clip.y / w + 1.f) * 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::Width()), v.y * static_cast<float>(Screen::Height()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const float nx = screen.x / static_cast<float>(Screen::Width()) * 2.f - 1.f;
    const float ny = screen.y / static_cast<float>(Screen::Height()) * 2.f - 1.f;
    Vector3 view;
    if (Orthographic) {
        view = {nx * OrthographicSize * Aspect(), ny * OrthographicSize, screen.z};
    } else {
        // Half the view's height at distance 1: for 60 degrees, tan 30 is about 0.577, so at z =
        // 10 the top edge lies 5.77 up.
        const float t = std::tan(FieldOfView * 0.017453292519943295f * 0.5f);
        view = {nx * screen.z * t * Aspect(), ny * screen.z * t, screen.z};
    }
    const Transform& tr = GetTransform();
    return tr.Position() + tr.Rotation() * view;
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    if (Orthographic) {
        const Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, NearClip});
        return Ray(origin, GetTransform().Forward());
    }
    const Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, NearClip});
    // One unit deeper along the same pixel, so the difference of the two points is the ray's
    // direction under perspective.
    const Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, NearClip + 1.f});
    return Ray(nearPoint, farPoint - nearPoint);
}

} // namespace Platform
