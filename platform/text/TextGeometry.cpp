/*
 * Turns laid-out glyphs and filled plates into plain triangle lists, three vertices to a triangle
 * and no indices. Append collects the distinct textures of a layout and then walks the glyphs once
 * per texture, so that the vertices of one texture lie together and form one batch. A batch refers
 * to its vertices by position in the shared list, so several layouts can be appended in a row, but
 * the batches must be drawn with that same list.
 */
#include "platform/text/TextGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/text/Font.h"

namespace Platform {

// The corners a to d run counter-clockwise from the lower left. The quad is split along a to c,
// and both triangles keep that winding.
void TextGeometry::AppendQuad(const Rect& q, const Rect& uv, const Color& tint, std::vector<UiVertex>& v) {
    const UiVertex a{{q.x, q.y}, {uv.x, uv.y}, tint};
    const UiVertex b{{q.x + q.width, q.y}, {uv.x + uv.width, uv.y}, tint};
    const UiVertex c{{q.x + q.width, q.y + q.height}, {uv.x + uv.width, uv.y + uv.height}, tint};
    const UiVertex d{{q.x, q.y + q.height}, {uv.x, uv.y + uv.height}, tint};
    v.push_back(a);
    v.push_back(b);
    v.push_back(c);
    v.push_back(a);
    v.push_back(c);
    v.push_back(d);
}

void TextGeometry::AppendRoundedRect(const Rect& r, float radius, const Color& tint, std::vector<UiVertex>& v) {
    // The negated comparison turns away a NaN size as well as zero and negative ones.
    if (!(r.width > 0.f) || !(r.height > 0.f)) return;
    radius = std::clamp(radius, 0.f, std::min(r.width, r.height) * 0.5f);
    if (!(radius > 0.f)) {
        AppendQuad(r, Rect(0.f, 0.f, 1.f, 1.f), tint, v);
        return;
    }
    // Corner centres counter-clockwise from the lower right; each corner's quarter circle is
    // walked in CornerSteps pieces, and the outline is fanned from the middle.
    constexpr int CornerSteps = 6;
    constexpr float QuarterTurn = 1.57079633f;
    const Vector2 centres[4] = {{r.XMax() - radius, r.y + radius},
                                {r.XMax() - radius, r.YMax() - radius},
                                {r.x + radius, r.YMax() - radius},
                                {r.x + radius, r.y + radius}};
    const UiVertex middle{{r.x + r.width * 0.5f, r.y + r.height * 0.5f}, {0.f, 0.f}, tint};
    Vector2 previous;
    bool first = true;
    Vector2 start;
    for (int corner = 0; corner < 4; ++corner) {
        for (int step = 0; step <= CornerSteps; ++step) {
            // Corner 0 sweeps from -90 to 0 degrees, corner 1 from 0 to 90, and so on. A corner
            // ends at the angle where the next one starts, so the triangle between those two
            // points covers the straight side.
            const float angle = QuarterTurn * (static_cast<float>(corner) - 1.f + static_cast<float>(step) / CornerSteps);
            const Vector2 p = centres[corner] + Vector2(std::cos(angle), std::sin(angle)) * radius;
            if (first) {
                start = p;
                first = false;
            } else {
                v.push_back(middle);
                v.push_back({previous, {0.f, 0.f}, tint});
                v.push_back({p, {0.f, 0.f}, tint});
            }
            previous = p;
        }
    }
    // Closes the fan from the last point back to the first. Four corners of 7 points give 28
    // triangles, or 84 vertices.
    v.push_back(middle);
    v.push_back({previous, {0.f, 0.f}, tint});
    v.push_back({start, {0.f, 0.f}, tint});
}

void TextGeometry::Append(const TextLayoutResult& layout, const Vector2& origin, float scale, const Color& multiply,
                          std::vector<UiVertex>& vertices, std::vector<TextBatch>& batches) {
    if (!(scale > 0.f)) return;
    // The distinct textures, in order of first use (a text has very few).
    std::array<const Texture*, 8> sources{};
    int sourceCount = 0;
    bool overflow = false;
    for (const LaidGlyph& g : layout.Glyphs) {
        // A glyph without a texture draws nothing.
        if (g.Source == nullptr) continue;
        bool known = false;
        for (int i = 0; i < sourceCount; ++i) known = known || sources[static_cast<size_t>(i)] == g.Source;
        if (known) continue;
        if (sourceCount < static_cast<int>(sources.size()))
            sources[static_cast<size_t>(sourceCount++)] = g.Source;
        else
            overflow = true;
    }
    // Within a thousandth of 1 the layout's own quads serve, which saves a lookup in the font for
    // each glyph.
    const bool rebake = scale < 0.999f || scale > 1.001f;
    // The list may already hold batches from earlier calls, even with the same textures. The
    // overflow pass below must look only at those of this call, or it would skip glyphs.
    const size_t firstBatch = batches.size();
    auto emit = [&](const Texture* source) {
        TextBatch batch;
        batch.Source = source;
        batch.FirstVertex = static_cast<int>(vertices.size());
        for (const LaidGlyph& g : layout.Glyphs) {
            if (g.Source != source) continue;
            Rect quad = g.Quad, uv = g.Uv;
            // A glyph without a Face has no other bake to take, so its quad is just scaled.
            if (rebake && g.Face != nullptr) {
                Rect q;
                if (!g.Face->GlyphQuad(g.Codepoint, layout.FontSize * scale, q, uv)) continue;
                // GlyphQuad answers for the drawn size, relative to the pen, so only the pen and
                // the baseline are scaled here: PenX 10 at scale 2 with q.x 1 gives x = 21. It
                // replaces uv too, so the quad and its texture rectangle belong together.
                quad = Rect(g.PenX * scale + q.x, g.Baseline * scale + q.y, q.width, q.height);
            } else {
                quad = Rect(quad.x * scale, quad.y * scale, quad.width * scale, quad.height * scale);
            }
            quad.x += origin.x;
            quad.y += origin.y;
            AppendQuad(quad, uv, g.Tint * multiply, vertices);
        }
        batch.VertexCount = static_cast<int>(vertices.size()) - batch.FirstVertex;
        // Glyphs can be skipped above, so a texture may end up with no vertices and then gets no
        // batch.
        if (batch.VertexCount > 0) batches.push_back(batch);
    };
    for (int i = 0; i < sourceCount; ++i) emit(sources[static_cast<size_t>(i)]);
    if (overflow) {
        // More than eight textures in one text: the rest one texture at a time.
        for (const LaidGlyph& g : layout.Glyphs) {
            if (g.Source == nullptr) continue;
            bool listed = false;
            for (int i = 0; i < sourceCount; ++i) listed = listed || sources[static_cast<size_t>(i)] == g.Source;
            if (listed) continue;
            bool done = false;
            for (size_t b = firstBatch; b < batches.size(); ++b) done = done || batches[b].Source == g.Source;
            if (!done) emit(g.Source);
        }
    }
}

} // namespace Platform
