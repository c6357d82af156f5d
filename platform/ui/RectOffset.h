#pragma once
// RectOffset: padding inside a rectangle on each side.
namespace Platform {

struct RectOffset {
    float Left = 0.f;
    float Right = 0.f;
    float Top = 0.f;
    float Bottom = 0.f;

    float Horizontal() const { return Left + Right; }
    float Vertical() const { return Top + Bottom; }
};

} // namespace Platform
