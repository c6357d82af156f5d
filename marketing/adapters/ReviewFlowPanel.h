#pragma once
// ReviewFlowPanel: the local review service's prompt, built with the interface toolkit on a
// canvas of its own above every screen of the game: a dimmed backdrop, a card with the
// question, a row of five star buttons and a "Not now" button. Any of its buttons answers
// (the store decides nothing more: a launched flow completes however the player answers).
// The buttons are ordinary toolkit buttons, so pointer input reaches them in a window and
// in headless runs alike; ButtonScreenPoint tells a script where to tap. The objects are
// made when the panel is first shown and made again after a scene change destroyed them.
#include "platform/events/Event.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"

#include <array>
#include <string_view>

namespace Platform {
class Button;
class SceneObject;
} // namespace Platform

namespace KaltroGames::Marketing::Native {

class ReviewFlowPanel {
public:
    static constexpr int CanvasSortOrder = 1010;
    static constexpr int StarCount = 5;
    // Button index of "Not now" (the stars are 0 .. 4).
    static constexpr int NotNowIndex = StarCount;
    static constexpr std::string_view TitleText = "Enjoying Number Drop?";
    static constexpr std::string_view MessageText = "Tap a star to rate it on the store.";
    static constexpr std::string_view NotNowText = "Not now";

    ReviewFlowPanel() = default;
    ~ReviewFlowPanel();
    ReviewFlowPanel(const ReviewFlowPanel&) = delete;
    ReviewFlowPanel& operator=(const ReviewFlowPanel&) = delete;

    void Show();
    void Hide();
    bool IsShown() const;

    // Presses a button from code (0 .. 4 the stars, NotNowIndex "Not now").
    void Press(int index);
    // The screen point (pixels, lower-left origin) of a button's middle; false when hidden.
    bool ButtonScreenPoint(int index, Platform::Vector2& point) const;

    // The answer: the stars given (1 .. 5), 0 for "Not now"; once per show.
    Platform::Event<int> OnAnswered;

private:
    void EnsureBuilt();
    void Answer(int index);
    void DestroyObjects();

    bool _shown = false;
    Platform::Ref<Platform::SceneObject> _root;
    std::array<Platform::Ref<Platform::Button>, StarCount + 1> _buttons;
};

} // namespace KaltroGames::Marketing::Native
