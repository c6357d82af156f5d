#pragma once
// UpgradesPanel: the upgrades strip beside the merge board: one card (UpgradeItemWidget) for
// every item of the upgrades controller with a Priority of 0 or more, in the controller's
// order, in a column that scrolls when the cards do not all fit. A tap buys the card's level
// with money (or by the advertisement it watched) through the game manager; the gameplay
// screen keeps the cards in step with the money and refreshes their texts when a map shows.
// Built once and kept for the scene.
#include <vector>

#include "economy/upgradepanel/UpgradeItemWidget.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class RectTransform;
class SceneObject;
class ScrollRect;
} // namespace Platform

class UpgradesController;

class UpgradesPanel : public Platform::Component {
public:
    // --- Set by the builder.
    // The column the cards are made in (a vertical layout under a scroll view).
    Platform::Ref<Platform::RectTransform> itemsContainer;
    // The card template (not in the scene); owned by the scene's templates.
    const Platform::SceneObject* upgradeItemWidgetTemplate = nullptr;
    Platform::Ref<Platform::ScrollRect> scrollRect;

    bool IsInitialized = false;
    UpgradesController* upgradesController = nullptr;

    // Keeps the controller and builds the cards (the container's old children destroyed).
    // Once: later calls do nothing. Without a controller the strip stays empty (error line).
    void Initialize(UpgradesController* controller);
    // A card's tap: GameManager::TryUpgradeItem(item, money wallet, isRewarded, not gold);
    // after a purchase the card's texts and every card's state are refreshed.
    void UpgradeButton_OnClick(UpgradeItemWidget* widget, bool isRewarded);
    // Each card for the money total: interactable when affordable, or when the item may be
    // opened by an advertisement and one is ready (then with the advertisement mark).
    void MainPlayerCurrencyUpdated(int money);
    // Every card's level and price texts.
    void UpdateUpgradeItems();

    // The first card whose item is a T; nullptr when there is none.
    template <typename T> UpgradeItemWidget* GetUpgradeItem() const {
        for (const auto& ref : _upgradeButtons)
            if (UpgradeItemWidget* widget = ref.Get(); widget != nullptr && dynamic_cast<const T*>(widget->Item()) != nullptr)
                return widget;
        return nullptr;
    }
    const std::vector<Platform::Ref<UpgradeItemWidget>>& Widgets() const { return _upgradeButtons; }

    // The default look stretched over parent: a rounded strip with a vertical scroll view of
    // cards. Not initialised.
    static UpgradesPanel* Create(Platform::RectTransform& parent);

    void OnDestroy() override;

private:
    std::vector<Platform::Ref<UpgradeItemWidget>> _upgradeButtons;
};
