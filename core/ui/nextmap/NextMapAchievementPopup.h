#pragma once
// NextMapAchievementPopup: the list of the map's next-map tasks, opened from the task button
// (and, with a forced level change, by itself once every task is achieved): the header
// "Level Tasks (achieved/total)", a row per task (NextMapAchievementPopupItem) and the move-on
// button, usable exactly when every task is achieved. Its close button is hidden while the
// player may only move on (forced level change and all achieved). The rows are rebuilt for
// every map by Prepare; header, button and rows follow the task events in between. Move-on
// raises OnMoveToNextMapButtonClick (the gameplay screen finishes the map) and hides it.
#include <functional>
#include <memory>
#include <vector>

#include "core/ui/panels/UIPanel.h"
#include "platform/events/Event.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Button;
class RectTransform;
class SceneObject;
class Text;
class VerticalLayoutGroup;
} // namespace Platform

class GameplayController;
class NextMapAchievementPopupItem;
class NumboAchievementManager;

class NextMapAchievementPopup : public UIPanel {
public:
    PLATFORM_CLONEABLE(NextMapAchievementPopup)

    NextMapAchievementPopup() = default;
    NextMapAchievementPopup(const NextMapAchievementPopup& other);

    // --- Set by the builder.
    Platform::Ref<Platform::Button> closeButton;
    Platform::Ref<Platform::Button> moveToNextMapButton;
    Platform::Ref<Platform::Text> achievementProgressText;
    Platform::Ref<Platform::VerticalLayoutGroup> itemsContainer;
    // The card the rows sit on (its height follows the number of rows).
    Platform::Ref<Platform::RectTransform> card;
    // The row template (NextMapAchievementPopupItem::CreateTemplate).
    Platform::Ref<Platform::SceneObject> itemTemplate;
    // The scene's task manager (it is made after the screens are built).
    std::function<NumboAchievementManager*()> achievementManagerSource;

    // The popup under parent (full screen: a dimmed backdrop and a card with the header, the
    // close button, the rows' column and the move-on button), hidden.
    static NextMapAchievementPopup* Create(Platform::RectTransform& parent);

    // Rows for the current tasks, header and move-on button.
    void Prepare();
    void PopulateItems();
    void ClearItems();
    // "Level Tasks ({achievedCount}/{tasks})".
    void UpdateRewardsText(int achievedCount);
    void UpdateNextMapButtonState();
    void CloseButtonClicked();
    void MoveToNextButtonClicked();

    const std::vector<Platform::Ref<NextMapAchievementPopupItem>>& PopupItems() const { return _popupItemList; }
    NumboAchievementManager* Manager() const;

    Platform::Event<> OnMoveToNextMapButtonClick;

    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

protected:
    void OnInitialize() override;
    void OnShowPanel() override;

private:
    void AchievedCountChanged(int count);
    void FitCardToRows(int rows);
    static bool IsForcedLevelChange();

    GameplayController* _gameplayController = nullptr;
    std::vector<Platform::Ref<NextMapAchievementPopupItem>> _popupItemList;
    NumboAchievementManager* _manager = nullptr;
    std::weak_ptr<void> _managerLife;
};
