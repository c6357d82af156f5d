/*
 * Lays out a text, turns it into triangles and sends them to the overlay, all within one call.
 */
#include "platform/text/ScreenText.h"

#include <vector>

#include "platform/text/OverlayBridge.h"
#include "platform/text/TextGeometry.h"
#include "platform/text/TextLayout.h"

namespace Platform {

void ScreenText::Draw(std::string_view text, const Rect& box, const TextLayoutSettings& settings) {
    // Static so that the lists can reuse their storage from call to call. All calls share them, so
    // Draw must not run on two threads at once.
    static TextLayoutResult layout;
    static std::vector<UiVertex> vertices;
    static std::vector<TextBatch> batches;
    TextLayoutSettings s = settings;
    s.BoxSize = box.Size();
    TextLayout::Layout(text, s, layout);
    vertices.clear();
    batches.clear();
    TextGeometry::Append(layout, box.Min(), 1.f, Color::White(), vertices, batches);
    for (const TextBatch& b : batches)
        OverlayBridge::DrawTriangles(vertices.data() + b.FirstVertex, b.VertexCount, b.Source);
}

} // namespace Platform
