#pragma once
// AddWheelRewardedButton: the wheel HUD's offer of a wheel of a drawn level, paid with gold or by
// a rewarded advertisement (a two-part button). ChangeWheelValue asks the HUD for a new level
// when the countdown runs out (it runs only while a rewarded advertisement is ready) and after
// every wheel it grants; OnClick(level) tells the HUD a wheel of that level was paid for.
#include <cstdint>
#include <span>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
} // namespace Platform

class CurrencyOrRewardedButton;

namespace Kaltro::Tallix::WheelSystem {
class WheelSystemManager;
}

class AddWheelRewardedButton : public Platform::Component {
public:
    PLATFORM_CLONEABLE(AddWheelRewardedButton)

    static constexpr const char* GoldTransactionSourceId = "WheelRewardedButton";
    static constexpr const char* TapOrigin = "AddWheel_RandomRewarded";

    AddWheelRewardedButton() = default;
    AddWheelRewardedButton(const AddWheelRewardedButton& other);

    // --- Set by the builder.
    Platform::Ref<CurrencyOrRewardedButton> currencyOrRewardedButton;
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Ref<Platform::Text> wheelValueLabel;
    Platform::Ref<Platform::Image> wheelIconImage;
    Platform::Ref<Platform::Image> disabledImage;
    // Radial fill: the time left until a new level is drawn.
    Platform::Ref<Platform::Image> CooldownFillImage;
    // The stage (the level's number and colour); set by the HUD.
    Platform::Ref<Kaltro::Tallix::WheelSystem::WheelSystemManager> wheelSystemManager;

    // --- State.
    bool IsInitialized = false;
    bool IsActive = false;
    int32_t CurrentLevel = 1;

    Platform::Event<> ChangeWheelValue;
    // (level) a wheel of that level was paid for.
    Platform::Event<int> OnClick;

    // IsAddNewWheelButtonRewarded of the configuration (read on every use).
    static bool IsRewarded();
    // The drawn level for the highest wheel level and an offset k: highest + k, at least
    // RandomAddWheelMinLevel, never negative.
    static int LevelFor(int highestLevel, int offset, int minLevel);
    // The gold price of a level: the configured list at the level itself (continued past its end).
    static int32_t GoldPriceForLevel(std::span<const int> table, int level);

    // The two-part button bound on the first call; every call fills the countdown, hides the
    // disabled cover and raises ChangeWheelValue.
    void Initialize();
    void SetActiveState(bool active);
    void SetVisibility(bool visible);
    void ResetTimer();
    void UnloadLevel() { ResetTimer(); }
    void ChangeLevel(int level);
    void SetWheelIconColor(int level);
    void UpdatePrice(int price);
    // Interactable exactly when the ready test (an advertisement ready when IsRewarded, else the
    // purchase manager started), emptySlot and IsActive hold.
    void ButtonInteractable(bool emptySlot);
    void SetInteractable(bool interactable);
    float Timer() const { return _timer; }
    int32_t GoldPrice() const { return _goldPrice; }

    // The two-part button's parts.
    void CurrencyOrRewardedButton_OnCurrencyButtonClicked(int price);
    void CurrencyOrRewardedButton_OnRewardedButtonClicked();

    // The default look stretched over parent: the wheel icon with its number and the countdown
    // ring, the two-part button under it, the disabled cover.
    static AddWheelRewardedButton* Create(Platform::RectTransform& parent);

    void OnCreate() override;
    void OnFrame() override;
    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

private:
    float Duration() const;
    void SetFill(float amount);
    void Granted();
    void Feedback();
    bool BoardHasRoom() const;

    float _timer = 0.f;
    int32_t _goldPrice = 0;
    bool _bound = false;
    bool _interactableNow = false;
};
