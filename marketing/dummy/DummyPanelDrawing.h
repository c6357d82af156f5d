#pragma once
// DummyPanelDrawing: draws the placeholder advertisement panels on the overlay (a dimmed
// full screen, a white rounded card with a title and a short message, and labelled rounded
// buttons) and tells which button a tap of this frame hit. Nothing is drawn or read in
// headless runs; the button rectangles are plain screen maths, so tests know them anyway.
#include "platform/math/Color.h"
#include "platform/math/Rect.h"

#include <span>
#include <string_view>

namespace KaltroGames::Marketing::Ads {

class DummyPanelDrawing {
public:
    struct Button {
        Platform::Rect Area;
        Platform::Color Fill;
        std::string_view Label;
    };
    struct Content {
        std::string_view Title;
        std::string_view Message;
        std::string_view Footnote; // small line under the message (a countdown); may be empty
    };

    static constexpr Platform::Color BackdropColor{0.f, 0.f, 0.f, 0.78f};
    static constexpr Platform::Color CardColor{1.f, 1.f, 1.f, 1.f};
    static constexpr Platform::Color TitleColor{0.12f, 0.13f, 0.16f, 1.f};
    static constexpr Platform::Color MessageColor{0.36f, 0.38f, 0.42f, 1.f};
    static constexpr Platform::Color BadgeColor{0.92f, 0.93f, 0.95f, 1.f};
    static constexpr Platform::Color CloseColor{0.55f, 0.57f, 0.61f, 1.f};
    static constexpr Platform::Color RewardColor{0.18f, 0.68f, 0.32f, 1.f};
    static constexpr Platform::Color ButtonTextColor{1.f, 1.f, 1.f, 1.f};

    // A centred rectangle of the screen: fractions of its width and height.
    static Platform::Rect ScreenRect(float centerX, float centerY, float widthFraction, float heightFraction);
    // The card behind the texts and buttons.
    static Platform::Rect CardRect();
    // Draws the panel; returns the index of the button pressed this frame, or -1.
    static int DrawAndPick(const Content& content, std::span<const Button> buttons);
    // A filled rectangle with round corners (radius clamped to half the shorter side).
    static void DrawRoundedRect(const Platform::Rect& rect, float radius, const Platform::Color& color);

private:
    // Pixel sizes are laid out for 540 x 960 and scaled with the screen.
    static float UiScale();
};

} // namespace KaltroGames::Marketing::Ads
