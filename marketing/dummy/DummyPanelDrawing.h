#pragma once
// DummyPanelDrawing: draws the placeholder advertisement panels on the overlay (a dimmed
// full screen, a card and its buttons) and tells which button a tap of this frame hit.
// Nothing is drawn or read in headless runs.
#include "platform/math/Color.h"
#include "platform/math/Rect.h"

#include <span>

namespace KaltroGames::Marketing::Ads {

class DummyPanelDrawing {
public:
    struct Button {
        Platform::Rect Area;
        Platform::Color Fill;
    };

    // A centred rectangle of the screen: fractions of its width and height.
    static Platform::Rect ScreenRect(float centerX, float centerY, float widthFraction, float heightFraction);
    // Draws the panel; returns the index of the button pressed this frame, or -1.
    static int DrawAndPick(const Platform::Color& cardColor, std::span<const Button> buttons);
};

} // namespace KaltroGames::Marketing::Ads
