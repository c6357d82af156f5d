#include "marketing/dummy/DummyPanelDrawing.h"

#include "platform/input/Input.h"
#include "platform/render/Overlay.h"
#include "platform/render/Screen.h"
#include "platform/time/Application.h"

namespace KaltroGames::Marketing::Ads {

Platform::Rect DummyPanelDrawing::ScreenRect(float centerX, float centerY, float widthFraction, float heightFraction) {
    const float width = static_cast<float>(Platform::Screen::Width());
    const float height = static_cast<float>(Platform::Screen::Height());
    const float w = width * widthFraction;
    const float h = height * heightFraction;
    return Platform::Rect(width * centerX - w * 0.5f, height * centerY - h * 0.5f, w, h);
}

int DummyPanelDrawing::DrawAndPick(const Platform::Color& cardColor, std::span<const Button> buttons) {
    if (Platform::Application::IsHeadless()) return -1;
    const float width = static_cast<float>(Platform::Screen::Width());
    const float height = static_cast<float>(Platform::Screen::Height());
    Platform::Overlay::DrawQuad(Platform::Rect(0.f, 0.f, width, height), Platform::Color(0.f, 0.f, 0.f, 0.85f));
    Platform::Overlay::DrawQuad(ScreenRect(0.5f, 0.5f, 0.8f, 0.6f), cardColor);
    for (const Button& button : buttons) Platform::Overlay::DrawQuad(button.Area, button.Fill);
    if (!Platform::Input::GetPointerDown()) return -1;
    const Platform::Vector2 pointer = Platform::Input::PointerPosition();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].Area.Contains(pointer)) return static_cast<int>(i);
    }
    return -1;
}

} // namespace KaltroGames::Marketing::Ads
