#pragma once
// MineLiveEventPopup: the mine event's popup: the claimed progress ("2 / 5"), a row per task
// (MineLiveEventPopupItem) with its claim, and ENTER (from the main stage) or EXIT (in the
// mine), both raising OnEnterExitButtonClick (the gameplay screen fades into or out of the
// mine). Close hides it. Enter works only while an event runs with a known date; exit always
// leaves.
#include <functional>
#include <memory>
#include <vector>

#include "core/ui/panels/UIPanel.h"
#include "platform/events/Event.h"
#include "platform/scene/Ref.h"
#include "stages/mine/MineAchievementManager.h"

namespace Platform {
class Button;
class RectTransform;
class SceneObject;
class Text;
class VerticalLayoutGroup;
} // namespace Platform

class MineLiveEventManager;
class MineLiveEventPopupItem;

class MineLiveEventPopup : public UIPanel {
public:
    PLATFORM_CLONEABLE(MineLiveEventPopup)

    MineLiveEventPopup() = default;
    MineLiveEventPopup(const MineLiveEventPopup& other);

    // --- Set by the builder.
    Platform::Ref<Platform::Button> closeButton;
    Platform::Ref<Platform::Button> enterButton;
    Platform::Ref<Platform::Button> exitButton;
    Platform::Ref<Platform::Text> achievementProgressText;
    Platform::Ref<Platform::VerticalLayoutGroup> itemsContainer;
    Platform::Ref<Platform::RectTransform> card;
    Platform::Ref<Platform::SceneObject> popupItemTemplate;
    // The mine event, or where to find it at the popup's initialisation (the installer sets it).
    Platform::Ref<MineLiveEventManager> mineLiveEventManager;
    std::function<MineLiveEventManager*()> mineLiveEventManagerSource;

    // Full screen: a dimmed backdrop and a card with the title, progress, close, rows and the
    // enter and exit buttons; hidden.
    static MineLiveEventPopup* Create(Platform::RectTransform& parent);

    // "{claimed} / {total}".
    void UpdateRewardsText(int claimed);
    void PopulateItems();
    MineLiveEventPopupItem* CreateItem(const std::shared_ptr<MineAchievementManager::AchievementItem>& task);
    const std::vector<Platform::Ref<MineLiveEventPopupItem>>& PopupItems() const { return _popupItemList; }
    int TotalMineAchievementItemCount() const { return _totalMineAchievementItemCount; }

    void CloseButtonClicked();
    void EnterButtonClicked();
    void ExitButtonClicked();
    // An event runs and its date is known.
    bool CanEnterOrExit() const;

    Platform::Event<> OnEnterExitButtonClick;

    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

protected:
    void OnInitialize() override;
    void OnShowPanel() override;

private:
    void ClaimRequested(MineAchievementManager::AchievementItem* task);
    void FitCardToRows(int rows);
    MineAchievementManager* Tasks() const;

    std::vector<Platform::Ref<MineLiveEventPopupItem>> _popupItemList;
    int _totalMineAchievementItemCount = 0;
    MineAchievementManager* _tasks = nullptr;
    std::weak_ptr<void> _tasksLife;
};
