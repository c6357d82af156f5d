/*
 * Computes an interface rectangle from its anchors, pivot, size delta and the parent's rectangle,
 * and writes the resulting position into the object's Transform. Setters of layout values first
 * take in outside moves of the Transform, then change the value, raise a version number and call
 * Refresh, which brings the parent rectangles up to date before its own. Queries that need the
 * rectangle refresh it too, so a stale one is repaired when it is read. Version numbers decide
 * whether there is work to do, and a shared pass number shortens the walk up the tree.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/UiObjectCache.h"

namespace Platform {
namespace {

Vector2 Xy(const Vector3& v) { return {v.x, v.y}; }

// a + (b - a) * t per axis, without clamping.
Vector2 LerpAxes(const Vector2& a, const Vector2& b, const Vector2& t) {
    // Anchors 0.2 and 0.6 with pivot 0.5 give 0.4; a pivot outside 0..1 gives a point outside the
    // span.
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

// Setters drop NaN and infinite input. A stored NaN would never compare equal to itself, so
// Refresh would find the rectangle moved on every call.
bool SaneVector(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

} // namespace

RectTransform& RectTransform::Of(SceneObject& object) {
    if (RectTransform* r = UiObjectCache::Get(object).Rect; r != nullptr && !r->IsDestroyed()) return *r;
    if (auto* r = object.GetComponent<RectTransform>()) return *r;
    return *object.AddComponent<RectTransform>();
}

namespace {
// The running pass, 0 when there is none. The counter is never reset, so a number left in
// _freshPass by an earlier pass cannot match a later one.
uint64_t g_pass = 0;
int g_passDepth = 0;
uint64_t g_passCounter = 0;
} // namespace

void RectTransform::BeginPass() {
    // Only the outermost call takes a new number; nested passes share it, and what was brought up
    // to date before them stays trusted.
    if (g_passDepth++ == 0) g_pass = ++g_passCounter;
}

void RectTransform::EndPass() {
    // The pass ends with the outermost call, and a call without a matching BeginPass changes
    // nothing.
    if (g_passDepth > 0 && --g_passDepth == 0) g_pass = 0;
}

bool RectTransform::FreshInPass() const {
    // Up to date in this pass, and so is every rectangle above as it was used.
    for (const RectTransform* r = this;;) {
        // Outside a pass both numbers can be 0 and would match, so the caller tests g_pass first.
        if (r->_freshPass != g_pass) return false;
        const RectTransform* p = r->_appliedParent;
        if (p == nullptr) return true;
        if (p->_rectVersion != r->_appliedParentVersion) return false;
        r = p;
    }
}

RectTransform* RectTransform::ParentRect() const {
    SceneObject* p = Object().Parent();
    if (p == nullptr) return nullptr;
    // Kept while the parent is the same live object and, when it had no rectangle, its
    // components did not change; a rectangle once found stays on its object.
    if (p == _parentObject && !_parentLife.expired()) {
        // The life token keeps a new object at a reused address from passing for the old parent. A
        // destroyed rectangle falls through to a new lookup.
        if (RectTransform* r = _parentRect.Get()) {
            if (!r->IsDestroyed()) return r;
        } else if (p->Components().size() == _parentComponentCount) {
            return nullptr;
        }
    }
    RectTransform* r = UiObjectCache::Get(*p).Rect;
    if (r != nullptr && r->IsDestroyed()) r = nullptr;
    // A miss is stored as well, as an empty reference with the component count, so an object
    // without a parent rectangle does not search again on each call.
    _parentObject = p;
    _parentLife = p->LifeToken();
    _parentComponentCount = p->Components().size();
    _parentRect = Ref<RectTransform>(r);
    return r;
}

Canvas* RectTransform::OwnCanvas() const {
    if (_ownCanvasKnown) {
        if (Canvas* c = _ownCanvas.Get()) {
            // The owner is compared too, so a reference to another object's canvas is not taken
            // for this one's. Unlike GetCanvas, this lookup does not ask whether the canvas is
            // enabled.
            if (!c->IsDestroyed() && &c->Object() == &Object()) return c;
        } else if (Object().Components().size() == _ownComponentCount) {
            return nullptr;
        }
    }
    Canvas* c = UiObjectCache::Get(Object()).OwnCanvas;
    if (c != nullptr && c->IsDestroyed()) c = nullptr;
    _ownCanvasKnown = true;
    _ownComponentCount = Object().Components().size();
    _ownCanvas = Ref<Canvas>(c);
    return c;
}

Canvas* RectTransform::GetCanvas() const {
    for (const SceneObject* o = &Object(); o != nullptr; o = o->Parent())
        if (Canvas* c = UiObjectCache::Get(*o).OwnCanvas; c && c->Enabled() && !c->IsDestroyed()) return c;
    return nullptr;
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    for (const SceneObject* o = &Object(); o != nullptr; o = o->Parent())
        if (Canvas* c = UiObjectCache::Get(*o).OwnCanvas; c && c->Enabled() && !c->IsDestroyed()) found = c;
    // The walk goes on to the scene root and each hit replaces the one before, so the last enabled
    // canvas is the outermost.
    return found;
}

void RectTransform::Apply() {
    // The version must grow before Refresh, which otherwise finds nothing new and returns early.
    Changed();
    LayoutRebuilder::MarkDirty(Object());
    Refresh();
}

void RectTransform::ApplyIfChanged(const Values& before) {
    if (before.AnchorMin != _anchorMin || before.AnchorMax != _anchorMax || before.Pivot != _pivot ||
        before.SizeDelta != _sizeDelta) {
        Apply();
        return;
    }
    Changed();
    Refresh();
}

void RectTransform::AdoptExternalMove() {
    // The anchor offset in the new parent is not known yet, so only a full Refresh can turn the
    // local position into an anchored one.
    if (_reparented) {
        Refresh();
        return;
    }
    const Vector3& lp = GetTransform().LocalPosition();
    if (lp.x != _writtenLocal.x || lp.y != _writtenLocal.y) {
        _anchoredPosition = Xy(lp) - _writtenOffset;
        // Setters call this before they assign. If the move were still pending, the next Refresh
        // would derive the anchored position from the Transform and overwrite the value just set.
        _writtenLocal = Xy(lp);
    }
}

void RectTransform::Refresh() {
    // A nested call on the same rectangle returns at once, so setters or queries used while the
    // canvas drives it cannot recurse.
    if (_refreshing) return;
    _refreshing = true;
    Canvas* canvas = OwnCanvas();
    const bool drivenRoot = canvas != nullptr && canvas->DrivesRootRect();
    // The canvas may change this rectangle's values, so it runs before they are read. A driven
    // root counts as having no parent: its anchors add neither size nor offset.
    if (drivenRoot) canvas->DriveRootRect(*this);
    RectTransform* parent = drivenRoot ? nullptr : ParentRect();
    uint64_t parentVersion = 0;
    Platform::Rect parentRect;
    if (parent) {
        // The parent comes first because its rectangle is an input here. In a pass the call is
        // skipped when the stored versions show the whole chain is current.
        if (g_pass == 0 || !parent->FreshInPass()) parent->Refresh();
        parentVersion = parent->_rectVersion;
        parentRect = parent->_rect;
    }
    const Vector3 lp = GetTransform().LocalPosition();
    const bool moved = lp.x != _writtenLocal.x || lp.y != _writtenLocal.y;
    // Nothing that feeds the result has changed, so the cached rectangle stands and is only
    // stamped for this pass.
    if (!moved && !_reparented && parent == _appliedParent && parentVersion == _appliedParentVersion &&
        _valueVersion == _appliedValueVersion) {
        _freshPass = g_pass;
        _refreshing = false;
        return;
    }
    const Vector2 parentSize = parent ? parentRect.Size() : Vector2();
    // With a 200 by 100 parent pivoted at its centre, anchors and pivot all (1, 1), size delta
    // (40, 20) and anchored position (-10, -10), the span is 0, the rectangle runs from (-40, -20)
    // to (0, 0), the offset is (100, 50) and the local position (90, 40).
    const Vector2 span = Vector2::Scale(parentSize, _anchorMax - _anchorMin);
    const float w = span.x + _sizeDelta.x, h = span.y + _sizeDelta.y;
    const Platform::Rect rect(-_pivot.x * w, -_pivot.y * h, w, h);
    const Vector2 offset =
        parent ? parentRect.Min() + Vector2::Scale(parentSize, LerpAxes(_anchorMin, _anchorMax, _pivot)) : Vector2();
    // An outside move is measured against the offset it was made under: written at x 90 with
    // offset 100 and then moved to 70, the anchored x becomes -30. After a change of parent the
    // new offset is used instead, which leaves the local position as it is.
    if (moved) _anchoredPosition = Xy(lp) - (_reparented ? offset : _writtenOffset);
    _reparented = false;
    const Vector2 local = _anchoredPosition + offset;
    // Written only when different, and z is passed through because the layout does not own it.
    if (local.x != lp.x || local.y != lp.y) GetTransform().SetLocalPosition({local.x, local.y, lp.z});
    _writtenLocal = local;
    _writtenOffset = offset;
    const bool sizeChanged = rect.width != _rect.width || rect.height != _rect.height;
    // Children compare this version, so a rectangle that only moved does not make them recompute.
    if (!(rect == _rect)) {
        _rect = rect;
        ++_rectVersion;
    }
    _appliedParent = parent;
    _appliedParentVersion = parentVersion;
    _appliedValueVersion = _valueVersion;
    _freshPass = g_pass;
    _refreshing = false;
    // Callbacks come last, with the cache complete and the guard released, so a handler can query
    // or change this rectangle again.
    if (sizeChanged) {
        const auto& comps = Object().Components();
        for (size_t i = 0; i < comps.size(); ++i) {
            // The index survives a callback that changes the component list, and the held pointer
            // keeps the component alive during its own callback.
            std::shared_ptr<Component> keep = comps[i];
            if (auto* b = dynamic_cast<UiBehaviour*>(keep.get()); b && !b->IsDestroyed()) b->OnRectTransformDimensionsChange();
        }
    }
}

void RectTransform::ForceUpdate() { Refresh(); }

uint64_t RectTransform::RectVersion() const {
    const_cast<RectTransform*>(this)->Refresh();
    return _rectVersion;
}

void RectTransform::OnCloned(const CloneContext&) {
    // A copy keeps the layout values and the written local position (copied with the
    // Transform), and finds its parent and canvas again.
    _freshPass = 0;
    _appliedParent = nullptr;
    // Value versions start at 1 and only grow, so 0 never matches and the copy computes its
    // rectangle at its first Refresh.
    _appliedValueVersion = 0;
    _parentObject = nullptr;
    _parentLife.reset();
    _parentRect.Reset();
    _ownCanvasKnown = false;
    _ownCanvas.Reset();
}

void RectTransform::OnTransformParentChanged() {
    // Only noted here; the next Refresh adopts the position, once the new parent's rectangle is at
    // hand.
    _reparented = true;
    Changed();
    // The old parent's layout groups see their children change; the new place is marked.
    LayoutRebuilder::MarkDirty(Object());
}

void RectTransform::OnEnable() { LayoutRebuilder::MarkDirty(Object()); }
void RectTransform::OnDisable() { LayoutRebuilder::MarkDirtyNow(Object()); }

Vector2 RectTransform::AnchoredPosition() const {
    const_cast<RectTransform*>(this)->AdoptExternalMove();
    return _anchoredPosition;
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    if (!SaneVector(v) || v == _anchorMin) return;
    AdoptExternalMove();
    _anchorMin = v;
    Apply();
}

void RectTransform::SetAnchorMax(const Vector2& v) {
    if (!SaneVector(v) || v == _anchorMax) return;
    AdoptExternalMove();
    _anchorMax = v;
    Apply();
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    if (!SaneVector(min) || !SaneVector(max) || (min == _anchorMin && max == _anchorMax)) return;
    AdoptExternalMove();
    _anchorMin = min;
    _anchorMax = max;
    Apply();
}

void RectTransform::SetPivot(const Vector2& v) {
    if (!SaneVector(v) || v == _pivot) return;
    AdoptExternalMove();
    _pivot = v;
    Apply();
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    if (!SaneVector(v)) return;
    // Must precede the comparison, since a tween may have moved the rectangle away from the stored
    // value.
    AdoptExternalMove();
    if (v == _anchoredPosition) return;
    _anchoredPosition = v;
    // A position alone is no layout input: what layout places is watched where it is placed.
    Changed();
    Refresh();
}

void RectTransform::SetSizeDelta(const Vector2& v) {
    if (!SaneVector(v) || v == _sizeDelta) return;
    AdoptExternalMove();
    _sizeDelta = v;
    Apply();
}

Vector2 RectTransform::OffsetMin() const { return AnchoredPosition() - Vector2::Scale(_sizeDelta, _pivot); }

Vector2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + Vector2::Scale(_sizeDelta, Vector2::One() - _pivot);
}

void RectTransform::SetOffsetMin(const Vector2& v) {
    if (!SaneVector(v)) return;
    const Values before = Snapshot();
    // Moves the lower-left corner and holds the upper-right. With pivot 0.5, anchored x 10 and
    // width delta 100 the offsets are -40 and 60; setting -20 gives delta 80 and anchored x 20, so
    // the upper one stays 60.
    const Vector2 offset = v - OffsetMin();
    _sizeDelta -= offset;
    _anchoredPosition += Vector2::Scale(offset, Vector2::One() - _pivot);
    ApplyIfChanged(before);
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    if (!SaneVector(v)) return;
    const Values before = Snapshot();
    // The mirror case: from the same start, setting 80 gives delta 120 and anchored x 20, and the
    // lower offset stays -40.
    const Vector2 offset = v - OffsetMax();
    _sizeDelta += offset;
    _anchoredPosition += Vector2::Scale(offset, _pivot);
    ApplyIfChanged(before);
}

void RectTransform::StretchToParent() {
    // Needed although the position is overwritten below: a pending outside move would otherwise
    // replace the zero in Refresh.
    AdoptExternalMove();
    const Values before = Snapshot();
    _anchorMin = Vector2::Zero();
    _anchorMax = Vector2::One();
    _sizeDelta = Vector2::Zero();
    _anchoredPosition = Vector2::Zero();
    ApplyIfChanged(before);
}

float RectTransform::LocalRotation() const {
    float z = GetTransform().LocalEulerAngles().z;
    // Angles above 180 become negative, so 350 reads as -10.
    if (z > 180.f) z -= 360.f;
    return z;
}

void RectTransform::SetLocalRotation(float degrees) {
    if (!std::isfinite(degrees)) return;
    Vector3 e = GetTransform().LocalEulerAngles();
    // Without a tilt about x or y a pure z rotation is written, which also drops tiny residues;
    // otherwise the tilt is kept.
    if (std::fabs(e.x) < 1e-4f && std::fabs(e.y) < 1e-4f)
        GetTransform().SetLocalRotation(Quaternion::Euler(0.f, 0.f, degrees));
    else {
        e.z = degrees;
        GetTransform().SetLocalEulerAngles(e);
    }
}

Vector3 RectTransform::LocalScale() const { return GetTransform().LocalScale(); }
void RectTransform::SetLocalScale(const Vector3& scale) { GetTransform().SetLocalScale(scale); }

Platform::Rect RectTransform::Rect() const {
    const_cast<RectTransform*>(this)->Refresh();
    return _rect;
}

Vector2 RectTransform::ParentSize() const {
    RectTransform* p = ParentRect();
    return p ? p->Rect().Size() : Vector2();
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    const Platform::Rect r = Rect();
    corners[0] = {r.XMin(), r.YMin(), 0.f};
    corners[1] = {r.XMin(), r.YMax(), 0.f};
    corners[2] = {r.XMax(), r.YMax(), 0.f};
    corners[3] = {r.XMax(), r.YMin(), 0.f};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    GetLocalCorners(corners);
    // Read after GetLocalCorners, whose refresh may have just written the Transform.
    const Matrix4x4& m = GetTransform().LocalToWorld();
    for (int i = 0; i < 4; ++i) corners[i] = m.MultiplyPoint3x4(corners[i]);
}

bool RectTransform::GetScreenCorners(Vector2 corners[4]) const {
    Vector3 world[4];
    GetWorldCorners(world);
    const Canvas* root = RootCanvas();
    if (root == nullptr || root->RenderMode != CanvasRenderMode::WorldSpace) {
        for (int i = 0; i < 4; ++i) corners[i] = Xy(world[i]);
        return true;
    }
    const Camera* camera = root->EventCamera();
    if (camera == nullptr) return false;
    for (int i = 0; i < 4; ++i) {
        const Vector3 s = camera->WorldToScreenPoint(world[i]);
        // One corner not beyond the near plane fails the whole call, and earlier corners are
        // already written by then. The negated test also rejects NaN.
        if (!(s.z > camera->NearClip)) return false;
        corners[i] = Xy(s);
    }
    return true;
}

bool RectTransform::WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint, Vector2& screenPoint) {
    if (camera == nullptr) {
        screenPoint = Xy(worldPoint);
        return true;
    }
    const Vector3 s = camera->WorldToScreenPoint(worldPoint);
    if (!(s.z > camera->NearClip)) return false;
    screenPoint = Xy(s);
    return true;
}

bool RectTransform::GetScreenPoint(Vector2& screenPoint) const {
    const_cast<RectTransform*>(this)->Refresh();
    const Canvas* root = RootCanvas();
    const Camera* camera = nullptr;
    if (root != nullptr && root->RenderMode == CanvasRenderMode::WorldSpace) {
        camera = root->EventCamera();
        if (camera == nullptr) return false;
    }
    return WorldToScreenPoint(camera, GetTransform().Position(), screenPoint);
}

Platform::Rect RectTransform::ScreenRect() const {
    Vector2 c[4];
    if (!GetScreenCorners(c)) return {};
    // The box spans the extremes of all four corners because a rotated rectangle has no fixed
    // lowest or leftmost one.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::fmin(x0, c[i].x);
        x1 = std::fmax(x1, c[i].x);
        y0 = std::fmin(y0, c[i].y);
        y1 = std::fmax(y1, c[i].y);
    }
    return Platform::Rect::MinMax(x0, y0, x1, y1);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    if (!std::isfinite(size)) return;
    const int a = static_cast<int>(axis);
    const Vector2 parent = ParentSize();
    Vector2 delta = _sizeDelta;
    // In a parent 400 wide with anchors 0.25 and 0.75 the span is 200, so a size of 300 needs a
    // delta of 100. Without a parent rectangle the delta is the size itself.
    if (a == 0)
        delta.x = size - parent.x * (_anchorMax.x - _anchorMin.x);
    else
        delta.y = size - parent.y * (_anchorMax.y - _anchorMin.y);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    if (!std::isfinite(inset) || !std::isfinite(size)) return;
    const bool vertical = edge == RectEdge::Top || edge == RectEdge::Bottom;
    const bool end = edge == RectEdge::Top || edge == RectEdge::Right;
    const float anchor = end ? 1.f : 0.f;
    AdoptExternalMove();
    const Values before = Snapshot();
    if (!vertical) {
        _anchorMin.x = _anchorMax.x = anchor;
        _sizeDelta.x = size;
        // At the right edge with inset 10, size 100 and pivot 0.5 the anchored x is -60, which
        // puts the right side at -10; at the left edge it is 60, and the left side lies at 10.
        _anchoredPosition.x = end ? -inset - size * (1.f - _pivot.x) : inset + size * _pivot.x;
    } else {
        _anchorMin.y = _anchorMax.y = anchor;
        _sizeDelta.y = size;
        _anchoredPosition.y = end ? -inset - size * (1.f - _pivot.y) : inset + size * _pivot.y;
    }
    ApplyIfChanged(before);
}

void RectTransform::SetParent(SceneObject* parent, bool worldPositionStays) {
    // The size must be taken under the old parent, before the anchors span the new one.
    Refresh();
    const Vector2 size = _rect.Size();
    GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr, worldPositionStays);
    if (worldPositionStays) {
        const Vector2 parentSize = ParentSize();
        // A rectangle 100 wide with anchors 0 and 1 under a parent 400 wide gets delta -300 and
        // stays 100 wide.
        _sizeDelta = size - Vector2::Scale(parentSize, _anchorMax - _anchorMin);
    }
    Apply();
}

bool RectTransform::ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                       const Camera* camera, Vector3& worldPoint) {
    const Canvas* root = rect.RootCanvas();
    const bool worldSpace = root != nullptr && root->RenderMode == CanvasRenderMode::WorldSpace;
    if (!worldSpace) return PointOnPlane(rect, screenPoint, nullptr, worldPoint);
    // The caller's camera wins over the canvas's own; for other canvases it is dropped, since null
    // tells PointOnPlane to treat points as pixels.
    const Camera* cam = camera ? camera : root->EventCamera();
    if (cam == nullptr) return false;
    return PointOnPlane(rect, screenPoint, cam, worldPoint);
}

bool RectTransform::PointOnPlane(const RectTransform& rect, const Vector2& screenPoint, const Camera* camera,
                                 Vector3& worldPoint) {
    const bool worldSpace = camera != nullptr;
    Vector3 origin, direction;
    if (worldSpace) {
        const Ray ray = camera->ScreenPointToRay(screenPoint);
        origin = ray.Origin;
        direction = ray.Direction;
    } else {
        origin = {screenPoint.x, screenPoint.y, 0.f};
        direction = Vector3::Forward();
    }
    const_cast<RectTransform&>(rect).Refresh();
    const Transform& t = rect.GetTransform();
    const Vector3 normal = t.Rotation() * Vector3::Forward();
    const float denom = Vector3::Dot(normal, direction);
    // The plane is seen edge-on, so the ray has no single meeting point and the division would
    // blow up.
    if (std::fabs(denom) < 1e-6f) return false;
    const float distance = Vector3::Dot(normal, t.Position() - origin) / denom;
    // Behind the camera is a miss. On the screen the ray is only a line through the pixel, and the
    // plane may lie on either side of its start.
    if (worldSpace && distance < 0.f) return false;
    worldPoint = origin + direction * distance;
    return true;
}

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                       const Camera* camera, Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    localPoint = Xy(rect.GetTransform().InverseTransformPoint(world));
    return true;
}

bool RectTransform::RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                                 const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    const Platform::Rect r = rect.Rect();
    // All four edges count as inside, so a point on the border shared by two touching rectangles
    // is in both.
    return local.x >= r.XMin() && local.x <= r.XMax() && local.y >= r.YMin() && local.y <= r.YMax();
}

bool RectTransform::ContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint, const Camera* camera) {
    Vector3 world;
    if (!PointOnPlane(rect, screenPoint, camera, world)) return false;
    const Vector3 local = rect.GetTransform().InverseTransformPoint(world);
    const Platform::Rect r = rect.Rect();
    return local.x >= r.XMin() && local.x <= r.XMax() && local.y >= r.YMin() && local.y <= r.YMax();
}

} // namespace Platform
