/*
 * Draws circles, arrows and decimal numbers as debug lines, all sent through one helper that reads
 * a colour shared by the whole process. Setting that colour affects each later shape, and drawing
 * a number replaces it and leaves it replaced. A number is first turned into text, then each
 * character into a bit mask of strokes, and each set bit into one line.
 */
#include "core/debug/GizmoUtilities.h"

#include "core/debug/DebugUtilities.h"
#include "platform/debug/DebugDraw.h"

#include <cstdint>
#include <numbers>

using Platform::Vector3;

namespace {

// A function-local static is built on first use, so the colour is there however early a shape is
// drawn.
Platform::Color& GizmoColor() {
    static Platform::Color color = Platform::Color::White();
    return color;
}

void Line(const Vector3& from, const Vector3& to) { Platform::DebugDraw::DrawLine(from, to, GizmoColor(), 0.f); }

// The seven strokes, as bits.
enum Stroke : uint8_t {
    Top = 1,
    Bottom = 2,
    Middle = 4,
    LeftUpper = 8,
    LeftLower = 16,
    RightUpper = 32,
    RightLower = 64,
};

// A character other than a digit or the minus sign gives 0, and its cell is left blank.
uint8_t StrokesOf(char character) {
    switch (character) {
    case '0': return Top | Bottom | LeftUpper | LeftLower | RightUpper | RightLower;
    case '1': return RightUpper | RightLower;
    case '2': return Top | RightUpper | Middle | LeftLower | Bottom;
    case '3': return Top | RightUpper | RightLower | Bottom | Middle;
    case '4': return LeftUpper | Middle | RightUpper | RightLower;
    case '5': return Top | LeftUpper | Middle | RightLower | Bottom;
    case '6': return Top | LeftUpper | LeftLower | Bottom | RightLower | Middle;
    case '7': return Top | RightUpper | RightLower;
    case '8': return Top | Bottom | LeftUpper | LeftLower | RightUpper | RightLower | Middle;
    case '9': return Middle | LeftUpper | Top | RightUpper | RightLower | Bottom;
    case '-': return Middle;
    default: return 0;
    }
}

} // namespace

void GizmoUtilities::SetColor(const Platform::Color& color) { GizmoColor() = color; }
// The reference is to the shared colour itself, so a caller that holds it sees later SetColor
// calls.
const Platform::Color& GizmoUtilities::CurrentColor() { return GizmoColor(); }

// The first point is taken at angle 0 and the last at a full turn, so the ring closes, up to float
// rounding.
void GizmoUtilities::DrawCircle(const Vector3& center, const Vector3& normal, float radius, int segmentCount) {
    if (segmentCount < 1) return;
    const auto [t1, t2] = DebugUtilities::CircleTangents(normal);
    const float step = 2.f * std::numbers::pi_v<float> / static_cast<float>(segmentCount);
    Vector3 previous = DebugUtilities::CirclePoint(center, t1, t2, radius, 0.f);
    for (int i = 1; i <= segmentCount; ++i) {
        const Vector3 next = DebugUtilities::CirclePoint(center, t1, t2, radius, step * static_cast<float>(i));
        Line(previous, next);
        previous = next;
    }
}

void GizmoUtilities::DrawArrow(float length, float width, const Vector3& position, const Vector3& forward,
                               const Vector3& up) {
    const Vector3 tip = position + forward * (length * 0.5f);
    const Vector3 tail = position - forward * (length * 0.5f);
    // The cross product has length 1 only for perpendicular unit vectors; with forward and up
    // parallel it is zero and both head lines fall onto the shaft.
    const Vector3 side = Vector3::Cross(forward, up) * (width * 0.5f);
    const Vector3 back = tip - forward * (width * 0.5f);
    Line(tail, tip);
    Line(tip, back + side);
    Line(tip, back - side);
}

std::string GizmoUtilities::NumberText(int number) {
    // Widened first: the smallest int has no positive counterpart of its own type.
    const int64_t value = number;
    const uint64_t magnitude = value < 0 ? static_cast<uint64_t>(-value) : static_cast<uint64_t>(value);
    std::string text = std::to_string(magnitude);
    if (value < 0) text.insert(text.begin(), '-');
    return text;
}

void GizmoUtilities::DrawGizmoNumber(int number, const Vector3& center, float characterWidth, float characterHeight,
                                     const Platform::Color& color) {
    SetColor(color);
    const std::string text = NumberText(number);
    const float count = static_cast<float>(text.size());
    const float halfWidth = characterWidth * 0.5f;
    const float top = center.z + characterHeight * 0.5f;
    const float bottom = center.z - characterHeight * 0.5f;
    const float middle = center.z;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const uint8_t strokes = StrokesOf(text[i]);
        if (strokes == 0) continue;
        // Centres the row on center.x: three characters of width 2 sit at offsets -3, 0 and 3, two
        // at -1.5 and 1.5. Half a width stays free between neighbours.
        const float x = center.x + 1.5f * characterWidth * (static_cast<float>(i) - (count - 1.f) * 0.5f);
        const float left = x - halfWidth;
        const float right = x + halfWidth;
        const auto at = [&center](float px, float pz) { return Vector3{px, center.y, pz}; };
        if (strokes & Top) Line(at(left, top), at(right, top));
        if (strokes & Bottom) Line(at(left, bottom), at(right, bottom));
        if (strokes & Middle) Line(at(left, middle), at(right, middle));
        if (strokes & LeftUpper) Line(at(left, top), at(left, middle));
        if (strokes & LeftLower) Line(at(left, middle), at(left, bottom));
        if (strokes & RightUpper) Line(at(right, top), at(right, middle));
        if (strokes & RightLower) Line(at(right, middle), at(right, bottom));
    }
}
