#pragma once
// ExtrasSidePanel: the strip of boost buttons at the right edge of the gameplay screen (scene
// component). Its toggle slides the container 325 units left into view and back; a press
// anywhere outside the panel while it is open closes it. One SideRewardedButton per boost
// (speed, money, start count, special bumper, auto tap); which show depends on the stage (the
// playfield or the wheel). A watch tap shows the boost's rewarded advertisement, a gold tap pays
// its gold price; both send the boost's key as a tapped button. A claimed boost popup starts its
// boost (TryRewardFromPopup), and OnShowPowerUpWidget tells the HUD when a boost's effect begins.
//
// Life: the gameplay screen initialises it one frame after its own initialisation and prepares
// it at every normal map's delayed show; it starts inactive and closed.
#include "core/gameplay/GameplayStage.h"
#include "marketing/Ads/RewardedAdCategory.h"
#include "marketing/Ads/RewardedAdSource.h"
#include "platform/events/Event.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/TweenHandle.h"

#include <array>
#include <functional>

namespace Platform {
class Button;
class CanvasGroup;
class RectTransform;
class SceneObject;
} // namespace Platform

class BoostBase;
class GameplayController;
class GameplayPanel;
class PopupOfferBase;
class SideRewardedButton;

class ExtrasSidePanel : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ExtrasSidePanel)

    static constexpr KaltroGames::Marketing::Ads::RewardedAdCategory Category =
        KaltroGames::Marketing::Ads::RewardedAdCategory::Booster;
    static constexpr KaltroGames::Marketing::Ads::RewardedAdSource Source =
        KaltroGames::Marketing::Ads::RewardedAdSource::NormalLevel;
    // How far left of its scene position the open container stands.
    static constexpr float OpenOffset = 325.f;

    ExtrasSidePanel() = default;
    // A copy takes the scene references and durations (remapped in OnCloned), nothing bound.
    ExtrasSidePanel(const ExtrasSidePanel& other);
    ~ExtrasSidePanel() override;

    // --- Scene references.
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Ref<SideRewardedButton> speedRewardedButton;
    Platform::Ref<SideRewardedButton> moneyRewardedButton;
    Platform::Ref<SideRewardedButton> startCountRewardedButton;
    Platform::Ref<SideRewardedButton> bumperRewardedButton;
    Platform::Ref<SideRewardedButton> autoTapRewardedButton;
    Platform::Ref<Platform::SceneObject> openArrow;
    Platform::Ref<Platform::SceneObject> closeArrow;
    Platform::Ref<Platform::Button> toggleButton;
    Platform::Ref<Platform::RectTransform> panelContainerRect;
    float panelHideDuration = 0.25f;
    float panelShowDuration = 0.3f;
    // The topmost interface object under the pointer (empty: GameManager::IsPointerOverUIObject).
    std::function<bool(Platform::SceneObject*&)> pointerOverInterface;

    // --- State.
    bool IsInitialized = false;
    bool IsActive = false;
    bool IsPanelOpen = false;
    // (button index) a boost's effect began.
    Platform::Event<int> OnShowPowerUpWidget;

    // Builds the panel's default look at the right edge of the gameplay screen (under the trash
    // can) and shows the HUD's power-up card at OnShowPowerUpWidget. Not initialised.
    static ExtrasSidePanel* Create(GameplayPanel& gameplay);
    // The default look at the right edge of parent, its centre at centreShare of its height.
    static ExtrasSidePanel* Build(Platform::RectTransform& parent, float centreShare);

    // Alpha, taps and pointer blocking follow isActive (every call acts).
    void SetActiveState(bool isActive);
    // Once: listens to the stage changes and the boosts' effects, binds the five buttons to the
    // controller's boosts, applies the stage-end rule for the current stage and takes the
    // container's closed and open positions.
    void Initialize(GameplayController& gameplayController);
    // The stage-end rule for the playfield.
    void Prepare();
    void Unload() {}
    // A claimed boost popup starts its boost as claimed (double speed, double money, special
    // bumper, auto tap); any other offer, or none, does nothing. It takes the offer the closed
    // panel showed (each kind of panel shows its own kind), so the side panel needs nothing of
    // the panels.
    void TryRewardFromPopup(PopupOfferBase* popupOffer);
    // The boost a popup's claim starts (none for the other offers).
    BoostBase* BoostForOffer(PopupOfferBase* offer) const;

    void ToggleContainerPanelVisibility();
    void PlayShowHideTweener(bool isOpen, bool instant);
    void UpdateArrowIndicator();
    bool IsSliding() const;

    // The buttons in table order (empty slots before Initialize).
    const std::array<Platform::Ref<SideRewardedButton>, 5>& AllSideRewardedButtons() const {
        return _allSideRewardedButtons;
    }
    Platform::Vector3 ClosedPosition() const { return _panelContainerClosedPosition; }
    Platform::Vector3 OpenPosition() const { return _panelContainerOpenPosition; }

    void GameplayController_OnStageChangeStart(GameplayStage previous, GameplayStage next);
    void GameplayController_OnStageChangeEnd(GameplayStage previous, GameplayStage next);
    void BoostManager_OnBoostEffectStateChanged(BoostBase* boost, bool effectOn);
    void OnBoostButtonClicked(BoostBase* boost, bool rewarded);

    void OnCreate() override;
    void OnFrame() override;
    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

private:
    void ApplyStageEnd(GameplayStage previous, GameplayStage next);
    void UnsubscribeAll();

    std::array<Platform::Ref<SideRewardedButton>, 5> _allSideRewardedButtons;
    GameplayController* _gameplayController = nullptr;
    Platform::Ref<GameplayController> _subscribedController;
    Platform::TweenHandle _panelShowHideTweener;
    Platform::Vector3 _panelContainerClosedPosition;
    Platform::Vector3 _panelContainerOpenPosition;
    bool _toggleBound = false;
};
