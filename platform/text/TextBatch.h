#pragma once
// TextBatch: a range of triangle vertices drawn with one texture.
namespace Platform {

class Texture;

struct TextBatch {
    const Texture* Source = nullptr;
    int FirstVertex = 0;
    int VertexCount = 0;
};

} // namespace Platform
