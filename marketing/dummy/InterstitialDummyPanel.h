#pragma once
// InterstitialDummyPanel: the placeholder interstitial of the test ad platform: a full-screen
// panel with a close button. While shown (and a window exists) it draws itself on the
// overlay and takes pointer taps; headless runs answer it in code (Close()).
#include "platform/events/Event.h"
#include "platform/math/Rect.h"

namespace KaltroGames::Marketing::Ads {

class InterstitialDummyPanel {
public:
    InterstitialDummyPanel();

    bool IsInitialized() const { return _isInitialized; }
    bool IsShown() const { return _isShown; }

    void Initialize();
    void SetVisibility(bool visible);
    // Nothing while already shown; else shows and raises OnShown (the advertisement
    // manager pauses game time on that event).
    void ShowPanel();
    // The close button: hides and raises OnClosed. Nothing while hidden.
    void Close();
    // Hides without any event (the manager gave up on the show).
    void Cancel();

    // Draws and reads taps while shown; called each frame by the platform.
    void Update();
    // The close button's screen rectangle (pixels, origin lower-left).
    static Platform::Rect CloseButtonRect();

    Platform::Event<> OnShown;
    Platform::Event<> OnClosed;

private:
    bool _isInitialized = false;
    bool _isShown = false;
};

} // namespace KaltroGames::Marketing::Ads
