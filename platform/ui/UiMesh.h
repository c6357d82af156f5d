#pragma once
// UiMesh: the triangles of one graphic in its rectangle's local space, in batches of one
// texture each. Refilled in place when the graphic changes.
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/text/TextBatch.h"
#include "platform/text/UiVertex.h"

namespace Platform {

class Texture;

struct UiMesh {
    std::vector<UiVertex> Vertices;
    std::vector<TextBatch> Batches;

    void Clear() {
        Vertices.clear();
        Batches.clear();
    }
    int TriangleCount() const { return static_cast<int>(Vertices.size() / 3); }
    // Starts or extends the batch of that texture for the vertices added next.
    void Use(const Texture* texture);
    // Closes the open batch (call after adding vertices).
    void Close();
    void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
    void AddQuad(const Rect& quad, const Rect& uv, const Color& tint);
};

} // namespace Platform
