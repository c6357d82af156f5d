/*
 * Draws a sprite or a plain coloured rectangle as triangles, and tells layout the size it prefers.
 * The setters bring their value into range where needed, return early if nothing changed, and
 * otherwise mark the mesh dirty; those for sprite, type, aspect and pixel multiplier also mark the
 * layout dirty. OnPopulateMesh later reads the stored state and chooses between the nine-part
 * Sliced mesh, a partly filled quad, the Radial fan and a single quad.
 */
#include "platform/ui/Image.h"

#include "platform/ui/LayoutRebuilder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace Platform {
namespace {

constexpr float kDegToRad = 0.017453292519943295f;

// The point of the square [-1, 1]^2's outline in the direction of the angle.
Vector2 SquarePoint(float degrees) {
    const float a = degrees * kDegToRad;
    const float c = std::cos(a), s = std::sin(a);
    // Dividing by the larger component pushes the point out to the square's edge: 45 degrees gives
    // (1, 1) and 0 gives (1, 0). Sine and cosine are never both near zero, so m cannot be zero.
    const float m = std::max(std::fabs(c), std::fabs(s));
    return {c / m, s / m};
}

} // namespace

void Image::SetSprite(const Sprite& sprite) {
    if (sprite == _sprite) return;
    _sprite = sprite;
    SetMeshDirty();
    LayoutRebuilder::MarkDirty(Object());
}

// Layout is marked too because the preferred size of a sliced image comes from its borders and not
// from the sprite's size.
void Image::SetType(ImageType type) {
    if (type == _type) return;
    _type = type;
    SetMeshDirty();
    LayoutRebuilder::MarkDirty(Object());
}

// The fill settings do not enter PreferredWidth or PreferredHeight, so only the mesh is marked.
void Image::SetFillMethod(FillMethod method) {
    if (method == _fillMethod) return;
    _fillMethod = method;
    SetMeshDirty();
}

void Image::SetFillOrigin(int origin) {
    // Clamping before the comparison means that passing 7 when 3 is stored counts as no change.
    // Radial uses the value as an index into four start angles.
    origin = std::clamp(origin, 0, 3);
    if (origin == _fillOrigin) return;
    _fillOrigin = origin;
    SetMeshDirty();
}

void Image::SetFillClockwise(bool clockwise) {
    if (clockwise == _fillClockwise) return;
    _fillClockwise = clockwise;
    SetMeshDirty();
}

void Image::SetFillAmount(float amount) {
    amount = amount > 0.f ? std::min(amount, 1.f) : 0.f;  // NaN becomes 0
    if (amount == _fillAmount) return;
    _fillAmount = amount;
    SetMeshDirty();
}

void Image::SetPreserveAspect(bool preserve) {
    if (preserve == _preserveAspect) return;
    _preserveAspect = preserve;
    SetMeshDirty();
    LayoutRebuilder::MarkDirty(Object());
}

void Image::SetFillCenter(bool fill) {
    if (fill == _fillCenter) return;
    _fillCenter = fill;
    SetMeshDirty();
}

void Image::SetPixelsPerUnitMultiplier(float multiplier) {
    // The multiplier is a divisor in the preferred sizes, SetNativeSize and Sliced, so it must
    // stay above zero; NaN and infinity also become 0.01.
    multiplier = std::isfinite(multiplier) && multiplier > 0.01f ? multiplier : 0.01f;
    if (multiplier == _pixelsPerUnitMultiplier) return;
    _pixelsPerUnitMultiplier = multiplier;
    SetMeshDirty();
    LayoutRebuilder::MarkDirty(Object());
}

void Image::SetNativeSize() {
    if (!_sprite.IsValid()) return;
    RectTransform& rt = GetRectTransform();
    // Joining the anchors makes SizeDelta the full size instead of an addition to the parent's
    // stretch. A 200 by 100 sprite with multiplier 2 becomes 100 by 50.
    rt.SetAnchorMax(rt.AnchorMin());
    rt.SetSizeDelta(_sprite.Size / _pixelsPerUnitMultiplier);
}

float Image::PreferredWidth() const {
    if (!_sprite.IsValid()) return 0.f;
    // A sliced image needs only room for its left and right borders, since the middle can shrink
    // to nothing: borders 10 and 12 with multiplier 2 give 11.
    if (_type == ImageType::Sliced) return (_sprite.Border.x + _sprite.Border.z) / _pixelsPerUnitMultiplier;
    return _sprite.Size.x / _pixelsPerUnitMultiplier;
}

float Image::PreferredHeight() const {
    if (!_sprite.IsValid()) return 0.f;
    // For height the borders are y (bottom) and w (top).
    if (_type == ImageType::Sliced) return (_sprite.Border.y + _sprite.Border.w) / _pixelsPerUnitMultiplier;
    return _sprite.Size.y / _pixelsPerUnitMultiplier;
}

void Image::OnPopulateMesh(UiMesh& mesh, const Rect& rect) {
    const Rect uv = _sprite.IsValid() ? _sprite.Uv : Rect(0.f, 0.f, 1.f, 1.f);
    mesh.Use(_sprite.Source.get());
    const Color color = GetColor();
    // A sliced image without a valid sprite or without borders falls through to the single quad at
    // the end, where the aspect setting applies.
    if (_type == ImageType::Sliced && _sprite.IsValid() && _sprite.HasBorder()) {
        Sliced(mesh, rect, uv);
        return;
    }
    if (_type == ImageType::Filled) {
        // Nothing is added for an empty fill, so the image draws no triangles and Radial is not
        // called with a zero sweep.
        if (_fillAmount <= 0.f) return;
        if (_fillMethod == FillMethod::Radial360) {
            Radial(mesh, rect, uv);
            return;
        }
        Rect r = rect, u = uv;
        const float a = _fillAmount;
        if (_fillMethod == FillMethod::Horizontal) {
            // Rectangle and texture range shrink by the same fraction, so the picture is cropped
            // and not squeezed. Filling 0.25 of a width of 200 leaves 50; from the right, both
            // ranges move to end at their old far edge.
            r.width *= a;
            u.width *= a;
            if (_fillOrigin == OriginHorizontalRight) {
                r.x = rect.XMax() - r.width;
                u.x = uv.x + uv.width - u.width;
            }
        } else {
            // Any method other than Horizontal and Radial360 ends up here and fills from the
            // bottom unless the origin is the top.
            r.height *= a;
            u.height *= a;
            if (_fillOrigin == OriginVerticalTop) {
                r.y = rect.YMax() - r.height;
                u.y = uv.y + uv.height - u.height;
            }
        }
        mesh.AddQuad(r, u, color);
        return;
    }
    Rect r = rect;
    // The height test protects the ratio below from division by zero.
    if (_preserveAspect && _sprite.IsValid() && _sprite.Size.x > 0.f && _sprite.Size.y > 0.f && r.height > 0.f) {
        const float spriteRatio = _sprite.Size.x / _sprite.Size.y;
        const float rectRatio = r.width / r.height;
        const Vector2 pivot = GetRectTransform().Pivot();
        // The side that is too long is cut and the pivot decides where the slack goes: a 2:1
        // sprite in 300 by 100 becomes 200 wide, and pivot 0.5 moves it by 50.
        if (rectRatio > spriteRatio) {
            const float old = r.width;
            r.width = r.height * spriteRatio;
            r.x += (old - r.width) * pivot.x;
        } else {
            const float old = r.height;
            r.height = r.width / spriteRatio;
            r.y += (old - r.height) * pivot.y;
        }
    }
    mesh.AddQuad(r, uv, color);
}

void Image::Sliced(UiMesh& mesh, const Rect& rect, const Rect& uv) const {
    // b holds the borders in the rectangle's units, after the multiplier; the texture coordinates
    // below use the sprite's own border, because the multiplier changes only the drawn size.
    Vector4 b = _sprite.Border * (1.f / _pixelsPerUnitMultiplier);
    if (b.x + b.z > rect.width && b.x + b.z > 0.f) {
        // Borders that do not fit shrink in proportion so they cannot overlap: 30 and 10 in a
        // width of 20 become 15 and 5. A negative width counts as 0.
        const float k = std::max(rect.width, 0.f) / (b.x + b.z);
        b.x *= k;
        b.z *= k;
    }
    if (b.y + b.w > rect.height && b.y + b.w > 0.f) {
        const float k = std::max(rect.height, 0.f) / (b.y + b.w);
        b.y *= k;
        b.w *= k;
    }
    const std::array<float, 4> xs = {rect.XMin(), rect.XMin() + b.x, rect.XMax() - b.z, rect.XMax()};
    const std::array<float, 4> ys = {rect.YMin(), rect.YMin() + b.y, rect.YMax() - b.w, rect.YMax()};
    const float sw = _sprite.Size.x > 0.f ? _sprite.Size.x : 1.f, sh = _sprite.Size.y > 0.f ? _sprite.Size.y : 1.f;
    // A border becomes a fraction of the sprite's size and then of its texture range: 10 of 100
    // takes a tenth of uv.width.
    const std::array<float, 4> us = {uv.x, uv.x + _sprite.Border.x / sw * uv.width, uv.XMax() - _sprite.Border.z / sw * uv.width,
                                     uv.XMax()};
    const std::array<float, 4> vs = {uv.y, uv.y + _sprite.Border.y / sh * uv.height, uv.YMax() - _sprite.Border.w / sh * uv.height,
                                     uv.YMax()};
    const Color color = GetColor();
    for (size_t j = 0; j < 3; ++j)
        for (size_t i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !_fillCenter) continue;
            // Skips parts without area, such as the middle once the borders have used up the
            // width.
            if (xs[i + 1] - xs[i] <= 0.f || ys[j + 1] - ys[j] <= 0.f) continue;
            mesh.AddQuad(Rect::MinMax(xs[i], ys[j], xs[i + 1], ys[j + 1]), Rect::MinMax(us[i], vs[j], us[i + 1], vs[j + 1]),
                         color);
        }
}

// Builds a fan around the centre through the outline points from start to end. A quarter filled
// clockwise from the top runs 90, 45, 0 degrees and gives two triangles. The corners must be among
// the points, or a triangle would cut across them.
void Image::Radial(UiMesh& mesh, const Rect& rect, const Rect& uv) const {
    static constexpr float kStart[4] = {-90.f, 0.f, 90.f, 180.f};  // bottom, right, top, left
    const float start = kStart[std::clamp(_fillOrigin, 0, 3)];
    const float sweep = 360.f * _fillAmount;
    // Angles grow counterclockwise, so a clockwise fill subtracts.
    const float end = _fillClockwise ? start - sweep : start + sweep;
    // Outline points from the start angle to the end angle, with the corners between.
    std::array<float, 8> angles{};
    size_t n = 0;
    angles[n++] = start;
    const float lo = std::min(start, end), hi = std::max(start, end);
    std::array<float, 5> corners{};
    size_t cn = 0;
    // These steps give corners from -675 to 765 degrees, which covers the widest possible span of
    // -450 to 540.
    for (int k = -8; k <= 8 && cn < corners.size(); ++k) {
        const float c = 45.f + 90.f * static_cast<float>(k);
        // A corner that coincides with either end is left out, as with a fill of 0.125 ending at
        // 45, since it would add a triangle without area.
        if (c > lo + 1e-4f && c < hi - 1e-4f) corners[cn++] = c;
    }
    // Corners were found in ascending order, but a clockwise outline descends; unreversed, the fan
    // would double back over itself.
    if (_fillClockwise) std::reverse(corners.begin(), corners.begin() + static_cast<std::ptrdiff_t>(cn));
    for (size_t i = 0; i < cn; ++i) angles[n++] = corners[i];
    angles[n++] = end;

    const Color color = GetColor();
    const Vector2 centre = rect.Center();
    auto vertex = [&](const Vector2& p) {
        UiVertex v;
        // Position and texture coordinate come from the same point of the square, so the picture
        // stays in place as the fill grows. Stretching the square to the rectangle also puts 45
        // degrees on the corner whatever the aspect.
        v.Position = {centre.x + p.x * rect.width * 0.5f, centre.y + p.y * rect.height * 0.5f};
        v.Uv = {uv.x + (p.x + 1.f) * 0.5f * uv.width, uv.y + (p.y + 1.f) * 0.5f * uv.height};
        v.Tint = color;
        return v;
    };
    const UiVertex middle = vertex({0.f, 0.f});
    for (size_t i = 0; i + 1 < n; ++i) mesh.AddTriangle(middle, vertex(SquarePoint(angles[i])), vertex(SquarePoint(angles[i + 1])));
}

} // namespace Platform
