#pragma once
// WheelSystemUIPanel: the wheel stage's HUD inside the gameplay screen: the back button to the
// main stage, the speed upgrade's card, the add-wheel button, the rewarded (or gold) add-wheel
// offer and the auto-tap hand. It is initialised once with the gameplay screen and starts
// hidden; it shows only while the wheel stage is current and the wheel system is on. While the
// wheel tutorial runs its per-frame work stops and the tutorial sets each control itself.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Button;
class CanvasGroup;
class RectTransform;
} // namespace Platform

class AddWheelButton;
class AddWheelRewardedButton;
class UIAutoTapping;
class UpgradeItemDoubleCurrencyWidget;

namespace Kaltro::Tallix::WheelSystem {
class WheelSystemManager;
class WheelSystemInputHandler;
} // namespace Kaltro::Tallix::WheelSystem

class WheelSystemUIPanel : public Platform::Component {
public:
    PLATFORM_CLONEABLE(WheelSystemUIPanel)

    static constexpr const char* BackTapOrigin = "ReturnToNumboFromWheelButton";

    WheelSystemUIPanel() = default;
    WheelSystemUIPanel(const WheelSystemUIPanel& other);

    // --- Set by the builder.
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Ref<Platform::Button> backToGameButton;
    Platform::Ref<UpgradeItemDoubleCurrencyWidget> speedUpgradeItemWidget;
    Platform::Ref<AddWheelButton> addWheelButton;
    Platform::Ref<AddWheelRewardedButton> addWheelRewardedButton;
    Platform::Ref<UIAutoTapping> uiAutoTapping;

    // --- State.
    bool IsInitialized = false;
    bool IsActive = false;
    bool IsWheelTutorialActive = false;
    Platform::Ref<Kaltro::Tallix::WheelSystem::WheelSystemManager> WheelSystemManager;
    bool IsAddButtonsEnabled = true;

    // The HUD over parent (the gameplay screen): the back button at the top left under the top
    // bar, the add buttons and the speed card in a row along the bottom (under the stage's
    // board), the auto-tap hand beside the stage. Hidden, not initialised.
    static WheelSystemUIPanel* Create(Platform::RectTransform& parent);

    // Once, with the gameplay screen (which then hides it).
    void Initialize(Kaltro::Tallix::WheelSystem::WheelSystemManager* manager);
    void SetActiveState(bool active);
    // Right after the stage was entered: the speed card's data and the add-wheel price.
    void OnShown();
    // At the map's end: with the wheel system on, the offer's countdown restarts.
    void UnloadLevel();
    void MainPlayerCurrencyUpdated(int money);

    // --- For the wheel tutorial.
    void SetIsWheelTutorialActive(bool active);
    void SetInteractabilityOfBackButton(bool interactable);
    void SetInteractabilityOfSpeedUpgradeButton(bool interactable);
    void SetInteractabilityOfRewardedAddWheelButton(bool interactable);
    // true: the add-wheel button becomes free; false: back to its price.
    void SetInteractabilityOfAddWheelButton(bool free);
    void SetAddWheelButtonInteractability(bool interactable);
    void SetAddButtonsEnabled(bool enabled);

    // --- Handlers.
    void AddWheelButton_OnClick();
    void AddWheelRewardedButton_OnClick(int level);
    void AddWheelRewardedButton_ChangeWheelValue();
    void BackToGameButtonClicked();
    void SpeedUpgradeItemWidget_OnClick(UpgradeItemDoubleCurrencyWidget* widget, bool isRewarded, bool isGold);
    void WheelInputHandler_OnAutoTapStatusChange(bool autoTapping);
    void WheelSystemManager_OnUnloadLevel();

    void OnFrame() override;
    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    int Money() const;

    Platform::Ref<Kaltro::Tallix::WheelSystem::WheelSystemInputHandler> _inputHandler;
};
