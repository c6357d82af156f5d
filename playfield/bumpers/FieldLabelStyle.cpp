#include "playfield/bumpers/FieldLabelStyle.h"

using Platform::Color;
using Platform::TextLabelStyle;

namespace {

// Bold digits are about 0.73 of the font size: 22 px gives 16 px high numbers.
constexpr float LabelFontSize = 22.f;
constexpr float SmallestReadable = 19.f; // 14 px digits, also for a farther or smaller camera
const Color Ink(0.06f, 0.07f, 0.12f, 0.92f);
// The widest labels of a socket: neighbouring sockets stand 6 units (about 56 px) apart.
// Two labels whose widths add up to less than twice that never run into each other: a plate
// may take the whole room, a bumper's number (with its outline) leaves a gap to the next.
constexpr float MaxWidthBetweenSockets = 56.f;
constexpr float MaxNumberWidth = 50.f;
constexpr float PlatePadding = 3.f;
// Wider than any amount ("110k", "1.25M"), narrower than a long amount with its icon.
constexpr float PriceWrapWidth = 68.f;

TextLabelStyle Base() {
    TextLabelStyle s;
    s.FontSize = LabelFontSize;
    s.ReferenceDistance = FieldLabelStyle::CameraDistance;
    s.MinScreenSize = SmallestReadable;
    s.MaxScreenSize = 64.f;
    s.Bold = true;
    s.TextColor = Color::White();
    return s;
}

TextLabelStyle Outlined(float maxWidth) {
    TextLabelStyle s = Base();
    s.OutlineColor = Ink;
    s.OutlineWidth = 2.f;
    s.MaxWidth = maxWidth;
    return s;
}

TextLabelStyle Plated(const Color& plate, const Color& text, float maxWidth) {
    TextLabelStyle s = Base();
    s.FontSize = 20.f;
    s.TextColor = text;
    s.BackingColor = plate;
    s.BackingPadding = {PlatePadding, 1.f};
    s.MaxWidth = maxWidth - 2.f * PlatePadding;
    return s;
}

} // namespace

// Three signs ("+8k", "%50") keep their full size, longer numbers are drawn smaller.
const TextLabelStyle& FieldLabelStyle::BumperNumber() {
    static const TextLabelStyle style = Outlined(MaxNumberWidth);
    return style;
}

// A price's currency icon goes under the amount, so that the plate is hardly wider than a
// bumper's number next to it (a four-sign amount such as "110k" is drawn a little smaller).
const TextLabelStyle& FieldLabelStyle::SocketPrice() {
    static const TextLabelStyle style = [] {
        TextLabelStyle s = Plated(Color(0.07f, 0.09f, 0.17f, 1.f), Color::White(), MaxWidthBetweenSockets);
        s.WrapWidth = PriceWrapWidth;
        return s;
    }();
    return style;
}

const TextLabelStyle& FieldLabelStyle::SocketAdvertisement() {
    static const TextLabelStyle style =
        Plated(Color(1.f, 0.74f, 0.18f, 1.f), Color(0.1f, 0.08f, 0.14f, 1.f), MaxWidthBetweenSockets);
    return style;
}

// A brick is 3 units (about 32 px) wide.
const TextLabelStyle& FieldLabelStyle::BrickHealth() {
    static const TextLabelStyle style = Outlined(40.f);
    return style;
}

const TextLabelStyle& FieldLabelStyle::PlinkoMultiplier() {
    static const TextLabelStyle style = Outlined(MaxNumberWidth);
    return style;
}
