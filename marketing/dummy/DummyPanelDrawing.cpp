/*
 * Draws a placeholder ad panel in immediate mode and reports which button was pressed. DrawAndPick
 * paints from back to front: backdrop, shadow, card, badge, texts, then buttons, and afterwards
 * tests the pointer against the same button areas. Positions are in screen pixels with y growing
 * upwards, and fixed sizes are multiplied by UiScale so that the layout keeps its proportions on
 * other screens. Nothing is kept between calls, so a panel has to call it again for each frame it
 * is visible.
 */
#include "marketing/dummy/DummyPanelDrawing.h"

#include "platform/input/Input.h"
#include "platform/render/Overlay.h"
#include "platform/render/Screen.h"
#include "platform/text/ScreenText.h"
#include "platform/text/TextLayoutSettings.h"
#include "platform/time/Application.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace KaltroGames::Marketing::Ads {

namespace {

constexpr int CornerSegments = 8;
// Each corner has both ends of its arc, hence the extra point: 4 * (8 + 1) = 36.
constexpr int PerimeterPoints = 4 * (CornerSegments + 1);

// Clamping at zero keeps a small rectangle from getting a negative size: a width of 10 inset by 8
// on both sides becomes 0, not -6.
Platform::Rect Inset(const Platform::Rect& rect, float dx, float dy) {
    return Platform::Rect(rect.x + dx, rect.y + dy, std::max(0.f, rect.width - 2.f * dx),
                          std::max(0.f, rect.height - 2.f * dy));
}

Platform::TextLayoutSettings TextStyle(float minSize, float maxSize, bool bold, const Platform::Color& color) {
    Platform::TextLayoutSettings settings;
    // With AutoSize on, the text is fitted between the two limits; FontSize starts at the larger
    // one.
    settings.AutoSize = true;
    settings.MinFontSize = minSize;
    settings.MaxFontSize = maxSize;
    settings.FontSize = maxSize;
    settings.WordWrap = true;
    settings.AlignH = Platform::HorizontalAlignment::Center;
    settings.AlignV = Platform::VerticalAlignment::Middle;
    settings.BaseColor = color;
    settings.Bold = bold;
    settings.RichText = false; // the labels are plain words, never mark-up
    return settings;
}

} // namespace

float DummyPanelDrawing::UiScale() {
    const float width = static_cast<float>(Platform::Screen::Width());
    const float height = static_cast<float>(Platform::Screen::Height());
    // The smaller ratio wins, so the layout fits in both directions: 1080 x 1920 gives 2, while
    // 1920 x 1080 gives 1.125 from its height.
    const float scale = std::min(width / 540.f, height / 960.f);
    // A window without area would give 0 and collapse every size, so 1 is used instead.
    return scale > 0.f ? scale : 1.f;
}

// The centre and size are fractions of the screen. For the card on 1080 x 1920, the size is 864 x
// 1152 and the lower-left corner is at (108, 384).
Platform::Rect DummyPanelDrawing::ScreenRect(float centerX, float centerY, float widthFraction, float heightFraction) {
    const float width = static_cast<float>(Platform::Screen::Width());
    const float height = static_cast<float>(Platform::Screen::Height());
    const float w = width * widthFraction;
    const float h = height * heightFraction;
    return Platform::Rect(width * centerX - w * 0.5f, height * centerY - h * 0.5f, w, h);
}

Platform::Rect DummyPanelDrawing::CardRect() { return ScreenRect(0.5f, 0.5f, 0.8f, 0.6f); }

void DummyPanelDrawing::DrawRoundedRect(const Platform::Rect& rect, float radius, const Platform::Color& color) {
    if (rect.width <= 0.f || rect.height <= 0.f) return;
    // Half the shorter side is the largest radius that fits; beyond it the corner arcs would
    // overlap. A radius of exactly half the height gives a pill, as for the badge.
    const float r = std::clamp(radius, 0.f, std::min(rect.width, rect.height) * 0.5f);
    if (r <= 0.5f) {
        Platform::Overlay::DrawQuad(rect, color);
        return;
    }
    // Corner centres counter-clockwise from the lower-right; each corner sweeps a quarter turn.
    const std::array<Platform::Vector2, 4> centres{{
        {rect.XMax() - r, rect.YMin() + r},
        {rect.XMax() - r, rect.YMax() - r},
        {rect.XMin() + r, rect.YMax() - r},
        {rect.XMin() + r, rect.YMin() + r},
    }};
    std::array<Platform::Vector2, PerimeterPoints> rim{};
    int n = 0;
    for (int corner = 0; corner < 4; ++corner) {
        // Corner 0 starts at -90 degrees and ends at 0, corner 1 runs from 0 to 90, and so on. The
        // order must match centres, or the rim would cross itself.
        const float start = (static_cast<float>(corner) - 1.f) * 0.5f * std::numbers::pi_v<float>;
        // Both ends are included, so the straight sides arise from joining the last point of one
        // corner to the first of the next.
        for (int i = 0; i <= CornerSegments; ++i) {
            const float angle =
                start + 0.5f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(CornerSegments);
            rim[static_cast<std::size_t>(n++)] = {centres[static_cast<std::size_t>(corner)].x + r * std::cos(angle),
                                                  centres[static_cast<std::size_t>(corner)].y + r * std::sin(angle)};
        }
    }
    // A fan around the centre: the shape is convex.
    std::array<Platform::OverlayVertex, PerimeterPoints * 3> vertices{};
    const Platform::Vector2 centre = rect.Center();
    for (int i = 0; i < PerimeterPoints; ++i) {
        const std::size_t k = static_cast<std::size_t>(i) * 3;
        vertices[k] = {centre, {0.5f, 0.5f}, color};
        vertices[k + 1] = {rim[static_cast<std::size_t>(i)], {0.5f, 0.5f}, color};
        // The modulo joins the last rim point, 35, back to point 0 and closes the shape.
        vertices[k + 2] = {rim[static_cast<std::size_t>((i + 1) % PerimeterPoints)], {0.5f, 0.5f}, color};
    }
    Platform::Overlay::DrawTriangles(vertices.data(), static_cast<int>(vertices.size()), nullptr);
}

int DummyPanelDrawing::DrawAndPick(const Content& content, std::span<const Button> buttons) {
    // Headless runs neither draw nor pick, so a panel gets -1 here and its buttons cannot be
    // pressed this way.
    if (Platform::Application::IsHeadless()) return -1;
    const float width = static_cast<float>(Platform::Screen::Width());
    const float height = static_cast<float>(Platform::Screen::Height());
    const float s = UiScale();
    Platform::Overlay::DrawQuad(Platform::Rect(0.f, 0.f, width, height), BackdropColor);

    // Drawn before the card and 6 units lower, so only the strip below the card's edge stays
    // visible.
    const Platform::Rect card = CardRect();
    DrawRoundedRect(Platform::Rect(card.x, card.y - 6.f * s, card.width, card.height), 28.f * s,
                    Platform::Color(0.f, 0.f, 0.f, 0.35f)); // soft drop shadow
    DrawRoundedRect(card, 28.f * s, CardColor);

    // A small "Test ad" badge in the top-left corner, so nobody mistakes it for a real one.
    const Platform::Rect badge(card.x + 24.f * s, card.YMax() - 24.f * s - 34.f * s, 104.f * s, 34.f * s);
    DrawRoundedRect(badge, 17.f * s, BadgeColor);
    Platform::ScreenText::Draw("TEST AD", Inset(badge, 8.f * s, 2.f * s),
                               TextStyle(12.f * s, 17.f * s, true, MessageColor));

    const float padding = 32.f * s;
    // A rectangle's y is its lower edge, so the title spans 90 to 210 units below the card's top.
    // The message follows at 220 to 320 and the footnote at 328 to 364, each placed relative to
    // the one above; moving the title moves them all.
    const Platform::Rect title(card.x + padding, card.YMax() - 210.f * s, card.width - 2.f * padding, 120.f * s);
    Platform::ScreenText::Draw(content.Title, title, TextStyle(26.f * s, 44.f * s, true, TitleColor));
    const Platform::Rect message(title.x, title.y - 110.f * s, title.width, 100.f * s);
    Platform::ScreenText::Draw(content.Message, message, TextStyle(18.f * s, 24.f * s, false, MessageColor));
    if (!content.Footnote.empty()) {
        const Platform::Rect footnote(title.x, message.y - 44.f * s, title.width, 36.f * s);
        Platform::ScreenText::Draw(content.Footnote, footnote, TextStyle(16.f * s, 22.f * s, false, MessageColor));
    }

    for (const Button& button : buttons) {
        // The radius is capped at half the height, so low buttons become pills.
        DrawRoundedRect(button.Area, std::min(22.f * s, button.Area.height * 0.5f), button.Fill);
        Platform::TextLayoutSettings label = TextStyle(16.f * s, 28.f * s, true, ButtonTextColor);
        label.WordWrap = false; // one line, shrunk to fit the button
        Platform::ScreenText::Draw(button.Label, Inset(button.Area, 12.f * s, 6.f * s), label);
    }

    if (!Platform::Input::GetPointerDown()) return -1;
    const Platform::Vector2 pointer = Platform::Input::PointerPosition();
    // The result is an index into buttons, so callers depend on the order they passed. Where areas
    // overlap, the earlier button wins, although the later one is painted on top.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].Area.Contains(pointer)) return static_cast<int>(i);
    }
    return -1;
}

} // namespace KaltroGames::Marketing::Ads
