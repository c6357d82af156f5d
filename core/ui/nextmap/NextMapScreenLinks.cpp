/*
 * Wires the task button and popup to the scene's task manager. InitializePanels drops its earlier
 * subscriptions, fetches the manager and listens to the popup's move-on and to the achieved count;
 * a count change then runs AchievedCountChanged, which decides whether the popup opens. The
 * manager is held as a raw pointer paired with a life token, and later uses of the pointer check
 * the token first.
 */
#include "core/ui/nextmap/NextMapScreenLinks.h"

#include <memory>

#include "core/config/GameConfigs.h"
#include "core/gameplay/GameplayController.h"
#include "core/ui/nextmap/NextMapAchievementButton.h"
#include "core/ui/nextmap/NextMapAchievementPopup.h"
#include "economy/nextmap/NumboAchievementManager.h"

NextMapScreenLinks::NextMapScreenLinks(GameplayScreenLinks* inner, NextMapAchievementButton* button,
                                       NextMapAchievementPopup* popup,
                                       std::function<NumboAchievementManager*()> achievements)
    : ForwardingScreenLinks(inner), _button(button), _popup(popup), _achievements(std::move(achievements)) {}

NextMapScreenLinks::~NextMapScreenLinks() { Unsubscribe(); }

GameplayScreenLinks* NextMapScreenLinks::Install(GameplayScreenLinks* inner, NextMapAchievementButton* button,
                                                 NextMapAchievementPopup* popup,
                                                 std::function<NumboAchievementManager*()> achievements) {
    static std::unique_ptr<NextMapScreenLinks> installed;
    // The new links are built before the assignment destroys the old ones. The old destructor
    // unsubscribes under its own address, so the new object's handlers are not touched.
    installed = std::make_unique<NextMapScreenLinks>(inner, button, popup, std::move(achievements));
    return installed.get();
}

void NextMapScreenLinks::Unsubscribe() {
    // The manager can be gone before these links are, so the token decides whether the pointer may
    // still be used.
    if (_manager != nullptr && !_managerLife.expired()) _manager->OnTotalAchievedAchievementCountChanged.Unsubscribe(this);
    _manager = nullptr;
    _managerLife.reset();
    if (NextMapAchievementPopup* popup = _popup.Get()) popup->OnMoveToNextMapButtonClick.Unsubscribe(this);
}

void NextMapScreenLinks::InitializePanels(GameplayController& controller) {
    ForwardingScreenLinks::InitializePanels(controller);
    // A repeated initialisation starts with no handlers left from the one before, even if the
    // manager is now another object.
    Unsubscribe();
    _controller = &controller;
    NumboAchievementManager* manager = _achievements ? _achievements() : nullptr;
    if (NextMapAchievementButton* button = _button.Get()) button->Initialize(manager);
    if (NextMapAchievementPopup* popup = _popup.Get())
        popup->OnMoveToNextMapButtonClick.Subscribe(this, [this] {
            if (GameplayController* c = _controller.Get()) c->FinishGameplay(true);
        });
    // Without a manager the popup's move-on still finishes the map, but no count is watched and
    // the popup does not open by itself.
    if (manager == nullptr) return;
    _manager = manager;
    _managerLife = manager->LifeToken();
    manager->OnTotalAchievedAchievementCountChanged.Subscribe(this, [this](int) { AchievedCountChanged(); });
}

void NextMapScreenLinks::AchievedCountChanged() {
    const GameConfigs& configs = GameConfigs::Current();
    if (configs.NextMapBehaviourType != 1 || !configs.EnableNextMapAchievementForcedLevelChange) return;
    if (_manager == nullptr || _managerLife.expired() || !_manager->IsAllAchievementsAchieved()) return;
    // A further count change while the popup is open must not show it again.
    if (NextMapAchievementPopup* popup = _popup.Get(); popup != nullptr && popup->IsInitialized() && !popup->IsShown())
        popup->ShowPanel();
}

void NextMapScreenLinks::PrepareNormalLevel() {
    ForwardingScreenLinks::PrepareNormalLevel();
    if (NextMapAchievementPopup* popup = _popup.Get()) popup->Prepare();
}

void NextMapScreenLinks::PrepareDelayedNormalLevel() {
    ForwardingScreenLinks::PrepareDelayedNormalLevel();
    if (NextMapAchievementButton* button = _button.Get()) button->Prepare();
}
