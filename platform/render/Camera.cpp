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

Camera::~Camera() { std::erase(Cameras(), this); }

const std::vector<Camera*>& Camera::AllCameras() { return Cameras(); }

void Camera::OnEnable() {
    if (std::find(Cameras().begin(), Cameras().end(), this) == Cameras().end()) Cameras().push_back(this);
}

void Camera::OnDisable() { std::erase(Cameras(), this); }

Camera* Camera::Main() {
    // The common case without allocating: the first tagged object has the camera.
    if (SceneObject* o = Scene::FindWithTag("MainCamera"))
        if (auto* c = o->GetComponent<Camera>(); c && c->IsActiveAndEnabled()) return c;
    for (SceneObject* o : Scene::FindAllWithTag("MainCamera"))
        if (auto* c = o->GetComponent<Camera>(); c && c->IsActiveAndEnabled()) return c;
    return nullptr;
}

float Camera::Aspect() const { return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()); }

Matrix4x4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    return Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    if (Orthographic) {
        const float h = OrthographicSize, w = OrthographicSize * Aspect();
        // Orthographic() maps z from near..far to -1..1 for a view along +Z.
        return Matrix4x4::Orthographic(-w, w, -h, h, NearClip, FarClip);
    }
    return Matrix4x4::Perspective(FieldOfView, Aspect(), NearClip, FarClip);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 view = ViewMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = ProjectionMatrix() * Vector4(view, 1.f);
    const float w = Orthographic ? 1.f : (std::fabs(clip.w) < 1e-7f ? 1e-7f : clip.w);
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
    const Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, NearClip + 1.f});
    return Ray(nearPoint, farPoint - nearPoint);
}

} // namespace Platform
