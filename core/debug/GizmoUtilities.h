#pragma once
// GizmoUtilities: editor gizmo shapes (lines that last one frame) in the current gizmo
// colour: circles, arrows, and integers written as seven-segment strokes in the horizontal
// plane through a point (x across, z up the cell), used by the bonus level's number objects
// and the wheel stage's locked areas.
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

#include <string>

class GizmoUtilities {
public:
    static void SetColor(const Platform::Color& color);
    static const Platform::Color& CurrentColor();

    static void DrawCircle(const Platform::Vector3& center, const Platform::Vector3& normal, float radius,
                           int segmentCount);
    // tail = position - forward x length/2, tip = position + forward x length/2; the head's
    // two lines go back width/2 along forward and out width/2 along cross(forward, up).
    static void DrawArrow(float length, float width, const Platform::Vector3& position,
                          const Platform::Vector3& forward, const Platform::Vector3& up);
    // The number in decimal (a leading "-" for negatives, the smallest int included), one
    // cell per character, cells 1.5 x width apart and centred on center.
    static void DrawGizmoNumber(int number, const Platform::Vector3& center, float characterWidth,
                                float characterHeight, const Platform::Color& color);
    // The text DrawGizmoNumber writes.
    static std::string NumberText(int number);
};
