/*
 * Vertices go into one shared array and each batch names a range of it: Use opens a range and
 * Close recounts the last one from the array's current size, so closing twice changes nothing.
 */
#include "platform/ui/UiMesh.h"

#include "platform/text/TextGeometry.h"

namespace Platform {

void UiMesh::Use(const Texture* texture) {
    Close();
    // Close has just stretched the last batch to the array's end, so a repeated texture continues
    // it. Textures A, B, A give three batches, which keeps the drawing order.
    if (!Batches.empty() && Batches.back().Source == texture &&
        Batches.back().FirstVertex + Batches.back().VertexCount == static_cast<int>(Vertices.size()))
        return;
    TextBatch b;
    b.Source = texture;
    b.FirstVertex = static_cast<int>(Vertices.size());
    Batches.push_back(b);
}

void UiMesh::Close() {
    if (Batches.empty()) return;
    TextBatch& b = Batches.back();
    b.VertexCount = static_cast<int>(Vertices.size()) - b.FirstVertex;
}

void UiMesh::AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    if (Batches.empty()) Use(nullptr);
    Vertices.push_back(a);
    Vertices.push_back(b);
    Vertices.push_back(c);
    Close();
}

void UiMesh::AddQuad(const Rect& quad, const Rect& uv, const Color& tint) {
    if (Batches.empty()) Use(nullptr);
    TextGeometry::AppendQuad(quad, uv, tint, Vertices);
    Close();
}

} // namespace Platform
