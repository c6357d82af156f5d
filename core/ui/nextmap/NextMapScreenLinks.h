#pragma once
// NextMapScreenLinks: the gameplay screen's hooks with the next-map task button and popup
// added. Every hook runs the links it wraps first. At the screen's initialisation the task
// button gets the scene's task manager, the popup's move-on finishes the map
// (GameplayController::FinishGameplay(true)) and, in the task mode with
// EnableNextMapAchievementForcedLevelChange, the popup opens by itself whenever the achieved
// count changes to all tasks; a normal map's show prepares the popup, the delayed show the
// button. (The button's tap opens the popup through the gameplay screen.)
#include <functional>

#include "core/ui/panels/ForwardingScreenLinks.h"
#include "platform/scene/Ref.h"

class GameplayController;
class NextMapAchievementButton;
class NextMapAchievementPopup;
class NumboAchievementManager;

class NextMapScreenLinks : public ForwardingScreenLinks {
public:
    NextMapScreenLinks(GameplayScreenLinks* inner, NextMapAchievementButton* button, NextMapAchievementPopup* popup,
                       std::function<NumboAchievementManager*()> achievements);
    ~NextMapScreenLinks() override;
    NextMapScreenLinks(const NextMapScreenLinks&) = delete;
    NextMapScreenLinks& operator=(const NextMapScreenLinks&) = delete;

    // Replaces the scene's links (one per built screen; the previous build's are released).
    static GameplayScreenLinks* Install(GameplayScreenLinks* inner, NextMapAchievementButton* button,
                                        NextMapAchievementPopup* popup,
                                        std::function<NumboAchievementManager*()> achievements);

    void InitializePanels(GameplayController& controller) override;
    void PrepareNormalLevel() override;
    void PrepareDelayedNormalLevel() override;

private:
    void AchievedCountChanged();
    void Unsubscribe();

    Platform::Ref<NextMapAchievementButton> _button;
    Platform::Ref<NextMapAchievementPopup> _popup;
    std::function<NumboAchievementManager*()> _achievements;
    Platform::Ref<GameplayController> _controller;
    NumboAchievementManager* _manager = nullptr;
    std::weak_ptr<void> _managerLife;
};
