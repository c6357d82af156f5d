/*
 * Holds a string with its settings, lays it out on demand and feeds the result to the mesh.
 * Setters ignore a value that changes nothing and otherwise call Dirty, which raises _version.
 * Layout and the two preferred sizes each remember the version they were computed for, plus any
 * other input they depend on, and recompute when one differs. A new setter must call Dirty as
 * well, or those results go stale.
 */
#include "platform/ui/Text.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/UiObjectCache.h"

#include <cmath>

#include "platform/text/TextGeometry.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
namespace {
// Callers pass the current value as fallback, so a negative or non-finite size changes nothing;
// larger sizes are capped at 2000.
float Sane(float v, float fallback) { return std::isfinite(v) && v >= 0.f ? std::min(v, 2000.f) : fallback; }
} // namespace

void Text::Dirty() {
    ++_version;
    SetMeshDirty();
    // The preferred sizes may change, which matters only where a layout reads them: a fitter or
    // group on the text's own object, or a group on its parent (a parent's group is read up the
    // tree by the canvas's layout). A counter's text changing every frame lays nothing out.
    const SceneObject& o = Object();
    const UiObjectInfo& own = UiObjectCache::Get(o);
    const SceneObject* parent = o.Parent();
    if (!own.SelfControllers.empty() || !own.Controllers.empty() ||
        (parent != nullptr && !UiObjectCache::Get(*parent).Controllers.empty()))
        LayoutRebuilder::MarkDirty(o);
}

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    Dirty();
}

void Text::SetFontSize(float size) {
    size = Sane(size, _settings.FontSize);
    if (size == _settings.FontSize) return;
    _settings.FontSize = size;
    Dirty();
}

void Text::SetBold(bool bold) {
    if (bold == _settings.Bold) return;
    _settings.Bold = bold;
    Dirty();
}

void Text::SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical) {
    if (horizontal == _settings.AlignH && vertical == _settings.AlignV) return;
    _settings.AlignH = horizontal;
    _settings.AlignV = vertical;
    Dirty();
}

void Text::SetRichText(bool rich) {
    if (rich == _settings.RichText) return;
    _settings.RichText = rich;
    Dirty();
}

void Text::SetWordWrap(bool wrap) {
    if (wrap == _settings.WordWrap) return;
    _settings.WordWrap = wrap;
    Dirty();
}

void Text::SetAutoSize(bool autoSize) {
    if (autoSize == _settings.AutoSize) return;
    _settings.AutoSize = autoSize;
    Dirty();
}

void Text::SetFontSizeRange(float min, float max) {
    min = Sane(min, _settings.MinFontSize);
    max = Sane(max, _settings.MaxFontSize);
    // A range given backwards is accepted: (40, 10) is stored as 10 to 40.
    if (min > max) std::swap(min, max);
    if (min == _settings.MinFontSize && max == _settings.MaxFontSize) return;
    _settings.MinFontSize = min;
    _settings.MaxFontSize = max;
    Dirty();
}

void Text::SetLineSpacing(float em) {
    if (!std::isfinite(em) || em == _settings.LineSpacing) return;
    _settings.LineSpacing = em;
    Dirty();
}

void Text::SetCharacterSpacing(float em) {
    if (!std::isfinite(em) || em == _settings.CharacterSpacing) return;
    _settings.CharacterSpacing = em;
    Dirty();
}

const TextLayoutResult& Text::Layout() {
    const Vector2 box = GetRectTransform().Rect().Size();
    // Box and colour are compared on their own because they do not pass through this class's
    // setters and so leave _version alone. The returned reference is to _layout, which the next
    // recomputation overwrites.
    if (_laidVersion != _version || box != _laidBox || _laidColor != GetColor()) {
        TextLayoutSettings s = _settings;
        s.BoxSize = box;
        s.BaseColor = GetColor();
        TextLayout::Layout(_text, s, _layout);
        _laidVersion = _version;
        _laidBox = box;
        _laidColor = GetColor();
    }
    return _layout;
}

TextLayoutSettings Text::PreferredSettings(float width) const {
    TextLayoutSettings s = _settings;
    // Measures at the largest allowed size with auto-sizing off, so the preferred size does not
    // depend on the size fitted to the current box.
    if (s.AutoSize) s.FontSize = s.MaxFontSize;
    s.AutoSize = false;
    s.BoxSize = Vector2(width > 0.f && s.WordWrap ? width : 0.f, 0.f);
    return s;
}

Vector2 Text::GetPreferredValues(std::string_view text, float width) const {
    return TextLayout::Measure(text, PreferredSettings(width));
}

float Text::PreferredWidth() const {
    if (_prefWidthVersion != _version) {
        // Measured without a width, so the rectangle has no influence and the version alone
        // decides whether the cached value holds.
        _prefWidth = TextLayout::Measure(_text, PreferredSettings(0.f)).x;
        _prefWidthVersion = _version;
    }
    return _prefWidth;
}

float Text::PreferredHeight() const {
    const float width = GetRectTransform().Rect().width;
    // Wrapped text gets taller as it gets narrower, so the width is part of the cache check. A
    // layout has to settle the width before it reads the height.
    if (_prefHeightVersion != _version || width != _prefHeightWidth) {
        _prefHeight = TextLayout::Measure(_text, PreferredSettings(width)).y;
        _prefHeightVersion = _version;
        _prefHeightWidth = width;
    }
    return _prefHeight;
}

void Text::OnPopulateMesh(UiMesh& mesh, const Rect& rect) {
    const TextLayoutResult& layout = Layout();
    // White, because the text's colour already went into the layout as BaseColor.
    TextGeometry::Append(layout, rect.Min(), 1.f, Color::White(), mesh.Vertices, mesh.Batches);
}

} // namespace Platform
