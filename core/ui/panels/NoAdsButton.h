#pragma once
// NoAdsButton: a HUD button for the no-ads offer with three looks: Available (shown, taps),
// Waiting (shown, no taps, still covering what lies under it) and Hidden (invisible, lets the
// pointer through). Initialize binds the tap to OnClick and hides it. The gameplay screen
// carries one on its no-ads product button; the product button does the selling, so nothing
// initialises or drives this one and it keeps the look it was placed with.
#include <cstdint>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Button;
class CanvasGroup;
} // namespace Platform

class NoAdsButton : public Platform::Component {
public:
    PLATFORM_CLONEABLE(NoAdsButton)

    enum class State : int32_t { None = 0, Available = 1, Waiting = 2, Hidden = 3 };

    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::CanvasGroup> canvasGroup;

    bool IsInitialized = false;
    State CurrentState = State::None;
    Platform::Event<> OnClick;

    // Binds the tap (once), applies Hidden, sets IsInitialized.
    void Initialize();
    // Applies the state's look unless it is already the current state; a value outside the
    // three looks changes nothing but is kept as the current state.
    void SetState(State state);
    // How many times a look was applied (for tools and tests).
    int AppliedLookCount() const { return _appliedLooks; }

    // A no-ads button over the object's own button and fading group (the group is added when
    // missing); not initialised.
    static NoAdsButton* Attach(Platform::Button& button);

    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

private:
    bool _tapBound = false;
    int _appliedLooks = 0;
};
