#pragma once
// SideRewardedButton: one boost's button in the side panel (scene component). It shows the
// boost's state: Ready (a pay-or-watch button, greyed while the boost is not available), InUse
// (time left and a shrinking bar) or Cooldown (time left and a shrinking radial fill). A tap on
// the watch part raises OnButtonClicked(boost, true), one on the gold part (boost, false). A
// boost switched off by its configuration keeps its button deactivated.
#include <cstdint>
#include <string>

#include "economy/boosts/BoostBase.h"
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class CanvasGroup;
class Image;
class LayoutElement;
class RectTransform;
class Text;
} // namespace Platform

class CurrencyOrRewardedButton;

class SideRewardedButton : public Platform::Component {
public:
    PLATFORM_CLONEABLE(SideRewardedButton)

    SideRewardedButton() = default;
    // A copy takes the scene references only (remapped in OnCloned), bound to no boost.
    SideRewardedButton(const SideRewardedButton& other);
    ~SideRewardedButton() override;

    // --- Scene references.
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Ref<Platform::LayoutElement> layoutElement;
    Platform::Ref<Platform::RectTransform> readyStateContainer;
    Platform::Ref<Platform::Image> readyStateDisabledImage;
    Platform::Ref<CurrencyOrRewardedButton> currencyOrRewardedButton;
    Platform::Ref<Platform::RectTransform> cooldownStateContainer;
    Platform::Ref<Platform::Image> cooldownFillImage;
    Platform::Ref<Platform::Text> cooldownInfoText;
    Platform::Ref<Platform::RectTransform> inUseStateContainer;
    Platform::Ref<Platform::Image> inUseFillImage;
    Platform::Ref<Platform::Text> inUseInfoText;

    // --- State.
    bool IsInitialized = false;
    bool IsEnabled = true;
    BoostBase* Boost = nullptr;
    // (boost, rewarded)
    Platform::Event<BoostBase*, bool> OnButtonClicked;

    // Binds the boost (once; a later call with another boost rebinds), applies its state and
    // price, initialises the pay-or-watch button and then SetEnabledState(boost.IsEnabled).
    void Initialize(BoostBase* boost);
    // Activates or deactivates the button's object when the value differs from IsEnabled.
    void SetEnabledState(bool isEnabled);
    // Shown (alpha 1, taps) or hidden (alpha 0, no taps, left out of the panel's layout).
    void SetVisibility(bool isVisible);
    bool IsVisible() const { return _isVisible; }

    // "{0} s" with the whole-number floor of a time left (negative and not-a-number: 0,
    // saturated at the 32-bit maximum).
    static std::string TimeLeftText(float seconds);
    static int WholeSeconds(float seconds);

    // The default look under parent: the boost's name over the three state contents.
    static SideRewardedButton* Create(Platform::RectTransform& parent, const std::string& name,
                                      const std::string& title);

    void OnFrame() override;
    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

private:
    void Boost_OnIsAvailableChanged(BoostBase* boost, bool available);
    void Boost_OnStateChanged(BoostBase* boost, BoostBase::State state);
    void Boost_OnGoldPriceChanged(BoostBase* boost, int32_t price);
    void Unbind();

    bool _isVisible = true;
    int _shownSeconds = -1;
    bool _buttonSubscribed = false;
};
