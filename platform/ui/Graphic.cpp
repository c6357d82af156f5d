/*
 * Gives an interface object its rectangle, a mesh rebuilt on demand and a tint that fades over
 * time. SetColor goes into the mesh and so forces a rebuild, while the cross-fades only store two
 * tints and a start time, from which TransitionTint works out the present tint at each call.
 */
#include "platform/ui/Graphic.h"

#include <cmath>

#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
namespace {
double Now(bool unscaled) { return unscaled ? static_cast<double>(Time::UnscaledTime()) : static_cast<double>(Time::GameTime()); }
} // namespace

void Graphic::OnCreate() { RectTransform::Of(Object()); }
// A graphic's layout sizes count only while it is enabled.
void Graphic::OnEnable() { LayoutRebuilder::MarkDirty(Object()); }
void Graphic::OnDisable() { LayoutRebuilder::MarkDirtyNow(Object()); }

void Graphic::SetColor(const Color& color) {
    if (color == _color) return;
    _color = color;
    _meshDirty = true;
}

RectTransform& Graphic::GetRectTransform() const {
    // The kept rectangle must be this object's (a copied graphic starts with the original's).
    if (RectTransform* r = _rect.Get(); r != nullptr && !r->IsDestroyed() && &r->Object() == &Object()) return *r;
    RectTransform& r = RectTransform::Of(Object());
    _rect = Ref<RectTransform>(&r);
    return r;
}

Canvas* Graphic::GetCanvas() const { return GetRectTransform().GetCanvas(); }

Color Graphic::TransitionTint() const {
    if (!(_fadeDuration > 0.f)) return _tintTo;
    const double t = (Now(_fadeUnscaled) - _fadeStart) / static_cast<double>(_fadeDuration);
    if (!(t < 1.0)) return _tintTo;
    // A fade of 0.2 seconds begun at 10 has t = 0.5 at 10.1, halfway between the two tints; a time
    // before the start counts as 0.
    return Color::Lerp(_tintFrom, _tintTo, t > 0.0 ? static_cast<float>(t) : 0.f);
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale) {
    // Read first, while the old target and clock are still in place, so a fade that interrupts
    // another goes on from the present tint instead of jumping.
    _tintFrom = TransitionTint();
    _tintTo = target;
    _fadeUnscaled = ignoreTimeScale;
    _fadeStart = Now(ignoreTimeScale);
    _fadeDuration = std::isfinite(duration) && duration > 0.f ? duration : 0.f;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // A colour fade under way stops at its present colour, since the new target differs from it
    // only in alpha.
    CrossFadeColor(TransitionTint().WithAlpha(alpha), duration, ignoreTimeScale);
}

const UiMesh& Graphic::Mesh() {
    const Rect rect = GetRectTransform().Rect();
    // Comparing the rectangle catches a resize, which does not set the dirty flag here.
    if (_meshDirty || !(rect == _meshRect)) {
        _mesh.Clear();
        OnPopulateMesh(_mesh, rect);
        _mesh.Close();
        _meshRect = rect;
        _meshDirty = false;
        ++_meshVersion;
    }
    return _mesh;
}

void Graphic::OnPopulateMesh(UiMesh& mesh, const Rect& rect) {
    mesh.Use(nullptr);
    mesh.AddQuad(rect, Rect(0.f, 0.f, 1.f, 1.f), _color);
}

bool Graphic::IsRaycastHit(const Vector2& screenPoint, const Camera* camera) const {
    return RectTransform::ContainsScreenPoint(GetRectTransform(), screenPoint, camera);
}

} // namespace Platform
