#pragma once
// FieldLabelStyle: the one look of the labels that stand on the playfield (a bumper's
// number, a locked socket's price or advertisement mark, a brick's health, a plinko slot's
// multiplier), so they read alike and stay readable at a glance in the portrait window: bold
// signs about 16 pixels high for the map camera's distance, never under 14, on a plate
// (prices, advertisement) or inside a dark outline (numbers drawn over their own coloured
// piece). Each kind has a widest text that fits between neighbouring pieces; longer texts are
// drawn smaller.
// Put on a label with TextLabel3D::ApplyStyle.
#include "platform/text/TextLabelStyle.h"

class FieldLabelStyle {
public:
    // The distance from the map camera to the playfield plane, at which the sizes hold.
    static constexpr float CameraDistance = 80.f;

    static const Platform::TextLabelStyle& BumperNumber();
    static const Platform::TextLabelStyle& SocketPrice();
    static const Platform::TextLabelStyle& SocketAdvertisement();
    static const Platform::TextLabelStyle& BrickHealth();
    // A plinko slot's multiplier ("x1.5"), outlined over its tinted slot; each slot narrows it
    // to its own width.
    static const Platform::TextLabelStyle& PlinkoMultiplier();
};
