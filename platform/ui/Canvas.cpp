/*
 * Works out how canvas units map to screen pixels, finds the outermost canvas above an object and
 * keeps the list of enabled canvases. Enabling or disabling a canvas changes that list and marks
 * all layout dirty. For an enabled overlay root, DriveRootRect takes the scale factor and makes
 * the rectangle and Transform cover the screen, comparing before it writes.
 */
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutRebuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/CloneContext.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiObjectCache.h"
#include "platform/ui/UiRenderer.h"

namespace Platform {
namespace {

std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> all;
    return all;
}

// A zero divisor, such as the scale of a parent flattened on one axis, gives back the dividend
// instead of infinity.
float SafeDivide(float a, float b) { return b != 0.f ? a / b : a; }

} // namespace

float Canvas::ScaleFactor() const {
    if (RenderMode == CanvasRenderMode::WorldSpace) return 1.f;
    if (ScaleMode == CanvasScaleMode::ConstantPixelSize)
        return std::isfinite(ConstantScaleFactor) && ConstantScaleFactor > 0.f ? ConstantScaleFactor : 1.f;
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // The negated comparison makes a not-a-number reference size fall back to 1 as well.
    if (!(ReferenceResolution.x > 0.f) || !(ReferenceResolution.y > 0.f)) return 1.f;
    const float match = std::isfinite(MatchWidthOrHeight) ? std::clamp(MatchWidthOrHeight, 0.f, 1.f) : 0.f;
    const float logW = std::log2(w / ReferenceResolution.x);
    const float logH = std::log2(h / ReferenceResolution.y);
    // Blending logarithms lets a doubling on one axis cancel a halving on the other: with a 1080 x
    // 1920 reference, a 2160 x 960 screen and match 0.5, the logs are 1 and -1, so the factor is
    // 2^0 = 1.
    const float s = std::exp2(logW + (logH - logW) * match);
    return std::isfinite(s) && s > 0.f ? s : 1.f;
}

Canvas* Canvas::RootCanvas() const {
    const Canvas* found = this;
    // Climbs to the top without stopping at the first canvas found, so the outermost enabled one
    // wins. With none above, the result is this canvas, even when it is disabled itself.
    for (const SceneObject* o = Object().Parent(); o != nullptr; o = o->Parent())
        if (Canvas* c = UiObjectCache::Get(*o).OwnCanvas; c && c->Enabled() && !c->IsDestroyed()) found = c;
    return const_cast<Canvas*>(found);
}

bool Canvas::IsRootCanvas() const { return RootCanvas() == this; }

Camera* Canvas::EventCamera() const {
    const Canvas* root = RootCanvas();
    if (root->RenderMode != CanvasRenderMode::WorldSpace) return nullptr;
    if (Camera* c = root->WorldCamera.Get()) return c;
    return Camera::Main();
}

RectTransform& Canvas::GetRectTransform() { return RectTransform::Of(Object()); }

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

void Canvas::OnCreate() { RectTransform::Of(Object()); }

void Canvas::OnEnable() {
    UiRenderer::EnsureInstalled();
    Registry().push_back(this);
    LayoutRebuilder::MarkAllDirty();
}

void Canvas::OnDisable() {
    std::erase(Registry(), this);
    LayoutRebuilder::MarkAllDirty();
}

void Canvas::OnCloned(const CloneContext& context) { context.Remap(WorldCamera); }

bool Canvas::DrivesRootRect() const {
    return Enabled() && RenderMode == CanvasRenderMode::ScreenSpaceOverlay && IsRootCanvas();
}

void Canvas::DriveRootRect(RectTransform& rect) {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const float s = ScaleFactor();
    // A 2160 x 3840 screen with factor 2 gives a 1080 x 1920 rectangle, centred below at (1080,
    // 1920) with scale 2.
    const Vector2 size(w / s, h / s);
    if (rect._anchorMin != Vector2::Zero() || rect._anchorMax != Vector2::Zero() || rect._pivot != Vector2(0.5f, 0.5f) ||
        rect._sizeDelta != size) {
        rect._anchorMin = rect._anchorMax = Vector2::Zero();
        rect._pivot = Vector2(0.5f, 0.5f);
        rect._sizeDelta = size;
        rect.Changed();
    }
    Transform& t = GetTransform();
    const Vector3 centre(w * 0.5f, h * 0.5f, 0.f);
    const Vector3 scale(s, s, 1.f);
    if (t.Parent() == nullptr) {
        if (t.LocalPosition() != centre || t.LocalRotation() != Quaternion::Identity() || t.LocalScale() != scale) {
            t.SetLocalPositionAndRotation(centre, Quaternion::Identity());
            t.SetLocalScale(scale);
        }
    } else if (Vector3::Distance(t.Position(), centre) > 1e-3f || t.Rotation() != Quaternion::Identity() ||
               Vector3::Distance(t.LossyScale(), scale) > 1e-6f) {
        t.SetPositionAndRotation(centre, Quaternion::Identity());
        const Vector3 ps = t.Parent()->LossyScale();
        t.SetLocalScale({SafeDivide(s, ps.x), SafeDivide(s, ps.y), SafeDivide(1.f, ps.z)});
    }
    // Read after the writes above, so the rectangle's stored position agrees with where the
    // Transform ended up.
    const Vector3& lp = t.LocalPosition();
    rect._anchoredPosition = {lp.x, lp.y};
    rect._writtenLocal = {lp.x, lp.y};
    rect._writtenOffset = Vector2::Zero();
}

} // namespace Platform
