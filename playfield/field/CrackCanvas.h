#pragma once
// CrackCanvas: the drawing surface of the field pieces' crack textures: an alpha mask that
// soft lines are stamped into, turned into a transparent texture of one dark colour. Random
// gives the same sequence on every run from its seed, so the cracks look the same each time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

class CrackCanvas {
public:
    class Random {
    public:
        explicit Random(uint32_t seed) : _state(seed != 0 ? seed : 1u) {}
        float Next(); // 0 .. 1
        float Range(float min, float max) { return min + (max - min) * Next(); }

    private:
        uint32_t _state;
    };

    CrackCanvas(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Darkens the pixels along the segment: a soft line of the given half width (pixels).
    void Stamp(float x0, float y0, float x1, float y1, float width);
    // The mask as a texture of the colour (0..255 each) whose alpha is the mask times maxAlpha.
    std::shared_ptr<Platform::Texture> ToTexture(uint8_t r, uint8_t g, uint8_t b, float maxAlpha,
                                                 const std::string& name) const;

private:
    int _width;
    int _height;
    std::vector<float> _alpha;
};
