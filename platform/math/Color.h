/*
 * Holds a colour as four floats and offers constants, hex decoding, channel arithmetic and
 * blending, all usable at compile time. Arithmetic does not clamp, so sums and differences can
 * leave the 0 to 1 range. Both blends are built on the same operators and treat alpha like the
 * other channels.
 */
#pragma once
// Color: a linear RGBA colour with float channels 0..1.
#include <cstdint>

namespace Platform {

struct Color {
    // Alpha starts at 1, so a default colour is opaque black.
    float r = 0.f, g = 0.f, b = 0.f, a = 1.f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color Black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Color Clear() { return {0.f, 0.f, 0.f, 0.f}; }
    static constexpr Color Red() { return {1.f, 0.f, 0.f, 1.f}; }
    static constexpr Color Green() { return {0.f, 1.f, 0.f, 1.f}; }
    static constexpr Color Blue() { return {0.f, 0.f, 1.f, 1.f}; }
    static constexpr Color Yellow() { return {1.f, 0.92f, 0.016f, 1.f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.f}; }
    // 0xRRGGBB or 0xRRGGBBAA (when hasAlpha) as a colour.
    static constexpr Color FromHex(uint32_t hex, bool hasAlpha = false) {
        // Without alpha the value is shifted up and given a full alpha byte, so one decoding
        // serves both forms: 0xFF8000 becomes 0xFF8000FF, or about (1, 0.502, 0, 1).
        if (!hasAlpha) hex = (hex << 8) | 0xFFu;
        return {((hex >> 24) & 0xFF) / 255.f, ((hex >> 16) & 0xFF) / 255.f, ((hex >> 8) & 0xFF) / 255.f, (hex & 0xFF) / 255.f};
    }

    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Scales alpha as well; WithAlpha can put the old one back.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Exact comparison, so colours that differ only by rounding are unequal.
    constexpr bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color& o) const { return !(*this == o); }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        // Limits t, so 1.5 gives y here but goes past y in LerpUnclamped.
        t = t < 0.f ? 0.f : (t > 1.f ? 1.f : t);
        return x + (y - x) * t;
    }
    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) { return x + (y - x) * t; }
};

} // namespace Platform
