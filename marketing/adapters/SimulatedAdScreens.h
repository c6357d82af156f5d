#pragma once
// SimulatedAdScreens: what the simulated advertisement mediation service draws in the
// window, built with the interface toolkit on canvases of their own:
// - the banner strip, 50 units tall across the bottom of the screen with its own background
//   (the canvas is laid out in density-independent units, 360 across), tappable;
// - one full-screen advertisement at a time above every screen of the game: a dimmed
//   backdrop that takes every tap, the advertisement's card (tapping it is a click on the
//   advertisement), a countdown line and a close button in the top corner, greyed out while
//   it cannot be pressed.
// The buttons are ordinary toolkit buttons, so pointer input reaches them in a window and in
// headless runs alike; ButtonScreenPoint tells a script where to tap, Press taps from code.
// The objects are made when first needed (in the live scene) and made again after a scene
// change destroyed them.
#include "platform/events/Event.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"

#include <string>
#include <string_view>

namespace Platform {
class Button;
class Image;
class SceneObject;
class Text;
} // namespace Platform

namespace KaltroGames::AdMediation {

class SimulatedAdScreens {
public:
    enum class Kind { None = 0, Interstitial = 1, Rewarded = 2 };
    enum class Target { Close = 0, Advertisement = 1, Banner = 2 };

    static constexpr int BannerSortOrder = 900;
    static constexpr int FullscreenSortOrder = 1100;
    static constexpr float BannerHeight = 50.f;
    static constexpr float CanvasWidth = 360.f;

    SimulatedAdScreens() = default;
    ~SimulatedAdScreens();
    SimulatedAdScreens(const SimulatedAdScreens&) = delete;
    SimulatedAdScreens& operator=(const SimulatedAdScreens&) = delete;

    void SetBannerVisible(bool visible);
    bool IsBannerShown() const;

    // Shows the full-screen advertisement of the kind with its title and the line under it.
    void ShowFullscreen(Kind kind, std::string_view title, std::string_view detail);
    void HideFullscreen();
    Kind FullscreenKind() const { return _kind; }
    bool IsFullscreenShown() const;
    // A full-screen advertisement was shown and a scene change has taken its objects.
    bool IsFullscreenLost() const;

    void SetCountdownText(std::string_view text);
    void SetCloseButton(std::string_view label, bool enabled);
    std::string TitleText() const;
    std::string DetailText() const;
    std::string CountdownText() const;
    std::string CloseText() const;
    bool IsCloseEnabled() const { return _closeEnabled; }

    // The screen point (pixels, lower-left origin) of the middle of a target shown now.
    bool ButtonScreenPoint(Target target, Platform::Vector2& point) const;
    Platform::Button* ButtonFor(Target target) const;
    // Taps a target shown now from code (the same checks as a pointer tap).
    void Press(Target target);

    Platform::Event<Target> OnTapped;

private:
    void EnsureBannerBuilt();
    void EnsureFullscreenBuilt();
    void Destroy();

    Kind _kind = Kind::None;
    bool _bannerVisible = false;
    bool _closeEnabled = false;
    Platform::Ref<Platform::SceneObject> _bannerRoot;
    Platform::Ref<Platform::Button> _bannerButton;
    Platform::Ref<Platform::SceneObject> _fullscreenRoot;
    Platform::Ref<Platform::Text> _title;
    Platform::Ref<Platform::Text> _detail;
    Platform::Ref<Platform::Text> _countdown;
    Platform::Ref<Platform::Text> _closeLabel;
    Platform::Ref<Platform::Image> _closeFill;
    Platform::Ref<Platform::Image> _cardFill;
    Platform::Ref<Platform::Button> _closeButton;
    Platform::Ref<Platform::Button> _adButton;
};

} // namespace KaltroGames::AdMediation
