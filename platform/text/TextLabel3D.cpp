/*
 * Keeps a registry of the enabled labels and draws them all in one pass per frame. OnEnable and
 * OnDisable add and remove a label; DrawAll projects each one, stores the placement in it, sorts
 * the visible ones by distance and then builds and sends their triangles. The layout is cached at
 * FontSize and does not depend on the camera, so a label that only moves is scaled and not laid
 * out again. The registry is shared by all labels and has no lock.
 */
#include "platform/text/TextLabel3D.h"

#include <algorithm>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/FrameLoop.h"
#include "platform/text/OverlayBridge.h"
#include "platform/text/TextGeometry.h"
#include "platform/text/TextLayout.h"

namespace Platform {
namespace {

// Labels holds plain pointers and owns nothing, so a label has to pass through OnDisable before it
// is destroyed. The other lists are scratch space for DrawAll, kept here so that their storage is
// reused every frame.
struct LabelRegistry {
    std::vector<TextLabel3D*> Labels;
    struct Visible {
        TextLabel3D* Label;
        float Distance;
        size_t Index; // the order of registration, which breaks ties in distance
    };
    std::vector<Visible> Order;
    std::vector<UiVertex> Vertices;
    std::vector<TextBatch> Batches;
    bool HookAdded = false;
};

LabelRegistry& R() {
    static LabelRegistry r;
    return r;
}

} // namespace

void TextLabel3D::ApplyStyle(const TextLabelStyle& style) {
    FontSize = style.FontSize;
    ReferenceDistance = style.ReferenceDistance;
    MinScreenSize = style.MinScreenSize;
    MaxScreenSize = style.MaxScreenSize;
    MaxWidth = style.MaxWidth;
    WrapWidth = style.WrapWidth;
    Bold = style.Bold;
    TextColor = style.TextColor;
    OutlineColor = style.OutlineColor;
    OutlineWidth = style.OutlineWidth;
    BackingColor = style.BackingColor;
    BackingPadding = style.BackingPadding;
}

// Setting the same text again leaves the version alone, so a caller may do it every frame at the
// cost of one comparison and no new layout.
void TextLabel3D::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    ++_textVersion;
}

// Lays the text out only when something that shapes it has changed. The first call always does,
// because the stored version starts at the highest value and the text's at 0. A new field that
// affects the layout must be added to this test, to the settings and to the stored copies below,
// or the label goes on showing an old layout.
const TextLayoutResult& TextLabel3D::Layout() {
    if (_laidTextVersion != _textVersion || _laidSize != FontSize || _laidColor != TextColor || _laidBold != Bold ||
        _laidRich != RichText || _laidAlignH != AlignH || _laidAlignV != AlignV || _laidWrap != WrapWidth) {
        TextLayoutSettings s;
        s.FontSize = FontSize;
        s.BaseColor = TextColor;
        s.Bold = Bold;
        s.RichText = RichText;
        s.AlignH = AlignH;
        s.AlignV = AlignV;
        s.WordWrap = WrapWidth > 0.f;
        s.BoxSize = Vector2(WrapWidth > 0.f ? WrapWidth : 0.f, 0.f);
        TextLayout::Layout(_text, s, _layout);
        // Centre a wrapped block on the point as well.
        if (WrapWidth > 0.f) {
            // Moves the wrap box so that its left edge, middle or right edge lies on the point:
            // with WrapWidth 200 and centred text, by -100.
            const float shift = AlignH == HorizontalAlignment::Left ? 0.f
                                : AlignH == HorizontalAlignment::Center ? -WrapWidth * 0.5f
                                                                         : -WrapWidth;
            // The pen and the quad must move together, because TextGeometry::Append reads the quad
            // near scale 1 and the pen at other scales.
            for (LaidGlyph& g : _layout.Glyphs) {
                g.PenX += shift;
                g.Quad.x += shift;
            }
            for (TextLine& l : _layout.Lines) l.X += shift;
            _layout.Bounds.x += shift;
        }
        _laidTextVersion = _textVersion;
        _laidSize = FontSize;
        _laidColor = TextColor;
        _laidBold = Bold;
        _laidRich = RichText;
        _laidAlignH = AlignH;
        _laidAlignV = AlignV;
        _laidWrap = WrapWidth;
    }
    return _layout;
}

// Sets distance even when it returns false; the other two results are set only for a point beyond
// the near plane.
bool TextLabel3D::Project(const Camera& camera, Vector2& screenPoint, float& screenSize, float& distance) const {
    const Vector3 world = GetTransform().Position() + WorldOffset;
    const Vector3 s = camera.WorldToScreenPoint(world);
    distance = s.z;
    // Turns away NaN as well and, with a near plane at 0 or more, keeps s.z positive for the
    // division below.
    if (!(s.z > camera.NearClip)) return false;
    screenPoint = Vector2(s.x, s.y) + ScreenOffset;
    float size = FontSize;
    // With FontSize 36 and ReferenceDistance 10, a label at distance 20 gets 36 * 10 / 20 = 18
    // pixels.
    if (ScaleWithDistance && !camera.Orthographic) size = FontSize * ReferenceDistance / s.z;
    // std::clamp needs its lower limit not above the upper one, so the two fields are put in order
    // first.
    const float lo = std::min(MinScreenSize, MaxScreenSize), hi = std::max(MinScreenSize, MaxScreenSize);
    screenSize = std::clamp(size, lo, hi);
    return screenSize > 0.f;
}

void TextLabel3D::OnEnable() {
    LabelRegistry& r = R();
    // One hook serves all labels, since DrawAll walks the registry. It is added with the first
    // label and stays when the last one goes.
    if (!r.HookAdded) {
        r.HookAdded = true;
        FrameLoop::AddHook(LoopPhase::LateFrame, DrawOrder, [] { TextLabel3D::DrawAll(); });
    }
    r.Labels.push_back(this);
}

void TextLabel3D::OnDisable() {
    std::erase(R().Labels, this);
    // DrawAll no longer visits this label, so the flag has to be cleared here.
    _visible = false;
}

void TextLabel3D::DrawAll() {
    LabelRegistry& r = R();
    r.Order.clear();
    const Camera* camera = r.Labels.empty() ? nullptr : Camera::Main();
    for (TextLabel3D* label : r.Labels) {
        // Cleared before any of the skips below, so a label that is passed over this frame does
        // not still count as visible.
        label->_visible = false;
        if (camera == nullptr || label->_text.empty() || !label->IsActiveAndEnabled()) continue;
        Vector2 point;
        float size = 0.f, distance = 0.f;
        if (!label->Project(*camera, point, size, distance)) continue;
        label->_visible = true;
        label->_screenPosition = point;
        label->_screenSize = size;
        label->_distance = distance;
        r.Order.push_back({label, distance, r.Order.size()});
    }
    // Farthest first, equal distances in the order of registration: a plain sort with the index
    // as the tie-break (a stable sort takes a temporary buffer from the heap every frame).
    std::sort(r.Order.begin(), r.Order.end(), [](const LabelRegistry::Visible& a, const LabelRegistry::Visible& b) {
        if (a.Distance != b.Distance) return a.Distance > b.Distance;
        return a.Index < b.Index;
    });
    const bool drawing = !Renderer::SkipsDrawing();
    for (const LabelRegistry::Visible& v : r.Order) {
        TextLabel3D& label = *v.Label;
        const TextLayoutResult& layout = label.Layout();
        // Guards the division by FontSize below.
        if (!(label.FontSize > 0.f)) continue;
        // A text wider than MaxWidth is drawn smaller, so that it stays on its object.
        if (label.MaxWidth > 0.f && layout.Size.x > label.MaxWidth)
            label._screenSize *= label.MaxWidth / layout.Size.x;
        // MaxWidth holds at FontSize and shrinks with the label. With FontSize 36, a screen size
        // of 18, MaxWidth 100 and a text 200 wide, the size becomes 9 and the scale 0.25, so the
        // text is drawn 50 wide, half of MaxWidth.
        const float scale = label._screenSize / label.FontSize;
        const Vector2 at = label._screenPosition;
        r.Vertices.clear();
        r.Batches.clear();
        // Emptied first, so a label that is placed without a plate does not report an earlier one.
        label._backingRect = Rect();
        if (label.BackingColor.a > 0.f && layout.Size.x > 0.f) {
            const Vector2 pad = label.BackingPadding * scale;
            const Rect box(at.x + layout.Bounds.x * scale - pad.x, at.y + layout.Bounds.y * scale - pad.y,
                           layout.Bounds.width * scale + 2.f * pad.x, layout.Bounds.height * scale + 2.f * pad.y);
            label._backingRect = box;
            if (!drawing) continue;
            // Round ends as high as one line, also for a plate of several lines.
            const float lineHeight = box.height / static_cast<float>(std::max(layout.LineCount(), 1));
            // A plate 200 wide and 90 high with three lines has a line height of 30 and so a
            // radius of 15. A plate narrower than one line is high uses its width instead.
            TextGeometry::AppendRoundedRect(box, std::min(box.width, lineHeight) * 0.5f, label.BackingColor, r.Vertices);
            OverlayBridge::DrawTriangles(r.Vertices.data(), static_cast<int>(r.Vertices.size()), nullptr);
            r.Vertices.clear();
        }
        if (!drawing) continue;  // placed for its readers; nothing reads the vertices
        // The outline: the signs in the outline colour, moved around the text's place.
        const float outline = label.OutlineWidth * scale;
        if (label.OutlineColor.a > 0.f && outline > 0.f) {
            // The square root of one half, so the diagonal copies lie as far from the text as the
            // straight ones.
            constexpr float Diagonal = 0.70710678f;
            const Vector2 directions[8] = {{1.f, 0.f},         {-1.f, 0.f},        {0.f, 1.f},          {0.f, -1.f},
                                           {Diagonal, Diagonal}, {-Diagonal, Diagonal}, {Diagonal, -Diagonal},
                                           {-Diagonal, -Diagonal}};
            for (const Vector2& d : directions)
                TextGeometry::Append(layout, at + d * outline, scale, label.OutlineColor, r.Vertices, r.Batches);
        }
        // Appended after the outline copies, and the batches are sent in list order, so the text
        // comes last and lies over its outline.
        TextGeometry::Append(layout, at, scale, Color::White(), r.Vertices, r.Batches);
        for (const TextBatch& b : r.Batches)
            OverlayBridge::DrawTriangles(r.Vertices.data() + b.FirstVertex, b.VertexCount, b.Source);
    }
}

} // namespace Platform
