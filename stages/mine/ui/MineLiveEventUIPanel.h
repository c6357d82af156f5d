#pragma once
// MineLiveEventUIPanel: the HUD of the mine stage: the mine board with its buy buttons, the
// card of the mine's speed upgrade, and floating mine-money texts rising from paid gems. It is
// initialised once per run, inactive and invisible until the mine stage is entered. The speed
// card follows every mine wallet change, also while the screen is hidden.
#include <optional>
#include <string>

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class CanvasGroup;
class RectTransform;
} // namespace Platform

class FadingNotificationWidget;
class MineBoardPanel;
class MineLiveEventManager;
class UpgradeItemWidget;

class MineLiveEventUIPanel : public Platform::Component {
public:
    PLATFORM_CLONEABLE(MineLiveEventUIPanel)

    MineLiveEventUIPanel() = default;
    MineLiveEventUIPanel(const MineLiveEventUIPanel& other);

    // --- Set by the builder.
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Ref<MineBoardPanel> boardPanel;
    Platform::Ref<FadingNotificationWidget> fadingNotificationWidget;
    Platform::Ref<UpgradeItemWidget> mineEventRateOfFireUpgradeItemWidget;

    // The screen over parent's board area (area in the parent's space from its lower-left
    // corner): the mine board and, beside its grid, the speed card; the floating texts over the
    // whole parent. Not initialised.
    static MineLiveEventUIPanel* Create(Platform::RectTransform& parent, const Platform::Rect& boardArea);

    // Keeps the mine event, listens to its floating-text requests and wallet, initialises the
    // board panel (active), the floating texts and the speed card.
    void Initialize(MineLiveEventManager* mineLiveEventManager);
    bool IsInitialized() const { return _isInitialized; }
    bool IsActive() const { return _isActive; }
    MineLiveEventManager* MineEvent() const;

    void SetVisibility(bool visible);
    void SetActiveState(bool active);
    // At the end of a change into the mine: the speed card's state, then the board's OnShown.
    void OnShown();
    // The speed card: interactable when the amount covers the price, or an advertisement may
    // pay it (RewardedOpen and one ready); rewarded face when short.
    void MainPlayerCurrencyUpdated(int amount);
    void UnloadLevel() {}

    // A paid gem's text at its world position, rising.
    void ShowFadingItem(const Platform::Vector3& worldPosition, const std::string& text);
    // The speed card's tap: one level paid from the mine wallet ("MineEventSpeed") or by the
    // advertisement that the card already showed.
    void UpgradeWidgetClicked(bool isRewarded);

    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    int MineAmount() const;

    bool _isInitialized = false;
    bool _isActive = false;
    Platform::Ref<MineLiveEventManager> _mineLiveEventManager;
};
