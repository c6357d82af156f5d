/*
 * Collects soft lines in a mask of values from 0 to 1 and turns the mask into RGBA pixels. Stamp
 * only ever raises a cell and ToTexture leaves the mask alone, so a texture can be taken between
 * stamps and later ones keep the earlier lines.
 */
#include "playfield/field/CrackCanvas.h"

#include <algorithm>
#include <cmath>

using namespace Platform;

// A xorshift step, which never turns a state other than 0 into 0. The upper 24 bits fit a float
// exactly, so the result stays below 1.
float CrackCanvas::Random::Next() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<float>(_state >> 8) * (1.f / 16777216.f);
}

CrackCanvas::CrackCanvas(int width, int height)
    : _width(std::max(1, width)), _height(std::max(1, height)),
      _alpha(static_cast<size_t>(_width) * static_cast<size_t>(_height), 0.f) {}

// Lays dots about half a pixel apart: a length of 10 gives 20 steps and 21 dots. With width 1 a
// pixel centre is full up to 0.5 away and clear from 1.5.
void CrackCanvas::Stamp(float x0, float y0, float x1, float y1, float width) {
    const float length = std::hypot(x1 - x0, y1 - y0);
    const int steps = std::max(1, static_cast<int>(length * 2.f));
    const int reach = static_cast<int>(std::ceil(width + 1.f));
    for (int s = 0; s <= steps; ++s) {
        const float t = static_cast<float>(s) / static_cast<float>(steps);
        const float cx = x0 + (x1 - x0) * t, cy = y0 + (y1 - y0) * t;
        for (int py = static_cast<int>(cy) - reach; py <= static_cast<int>(cy) + reach; ++py)
            for (int px = static_cast<int>(cx) - reach; px <= static_cast<int>(cx) + reach; ++px) {
                if (px < 0 || py < 0 || px >= _width || py >= _height) continue;
                const float d = std::hypot(static_cast<float>(px) + 0.5f - cx, static_cast<float>(py) + 0.5f - cy);
                float& cell = _alpha[static_cast<size_t>(py * _width + px)];
                // The maximum, not a sum, keeps overlapping dots from darkening the soft edge.
                cell = std::max(cell, std::clamp(width + 0.5f - d, 0.f, 1.f));
            }
    }
}

std::shared_ptr<Texture> CrackCanvas::ToTexture(uint8_t r, uint8_t g, uint8_t b, float maxAlpha,
                                                const std::string& name) const {
    std::vector<uint8_t> pixels(_alpha.size() * 4);
    for (size_t i = 0; i < _alpha.size(); ++i) {
        pixels[i * 4 + 0] = r;
        pixels[i * 4 + 1] = g;
        pixels[i * 4 + 2] = b;
        pixels[i * 4 + 3] = static_cast<uint8_t>(std::lround(std::clamp(_alpha[i] * maxAlpha, 0.f, 255.f)));
    }
    auto texture = Texture::FromPixels(_width, _height, TextureFormat::Rgba8, pixels.data(), pixels.size());
    if (texture) texture->Name = name;
    return texture;
}
