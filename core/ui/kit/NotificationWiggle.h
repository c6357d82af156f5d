#pragma once
// NotificationWiggle: the notification badge of a HUD button (task button, mine event button):
// shown, it grows, swings left and right around its resting pose, shrinks back and pauses,
// over and over; hidden, it stands still at that pose.
#include "platform/math/Quaternion.h"
#include "platform/tween/SequenceHandle.h"

namespace Platform {
class Image;
} // namespace Platform

class NotificationWiggle {
public:
    struct Style {
        float scale = 1.5f;
        float degrees = 20.f;
        // Seconds between two wiggles.
        float pause = 10.f;
    };

    // Shows or hides badge (none: nothing to show). A running wiggle in sequence is completed,
    // not cut off, so the badge is back at its pose; shown, a new endless wiggle around rest
    // starts in sequence, linked to the badge's object.
    static void SetVisible(Platform::SequenceHandle& sequence, Platform::Image* badge, bool visible,
                           const Platform::Quaternion& rest, const Style& style);
};
