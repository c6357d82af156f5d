#pragma once
// UpgradesScreenLinks: the gameplay screen's hooks with the upgrades strip added. Every hook
// runs the links it wraps first; the screen's initialisation builds the strip's cards from the
// upgrades controller, every money change refreshes the cards' states, and a normal map's
// show refreshes their levels and prices (levels may have been reset with the map change).
#include "core/ui/panels/ForwardingScreenLinks.h"
#include "platform/scene/Ref.h"

class UpgradesPanel;

class UpgradesScreenLinks : public ForwardingScreenLinks {
public:
    UpgradesScreenLinks(GameplayScreenLinks* inner, UpgradesPanel* panel);

    // Replaces the scene's links (one per built screen; the previous build's are released).
    static GameplayScreenLinks* Install(GameplayScreenLinks* inner, UpgradesPanel* panel);

    void InitializeUpgradesPanel(UpgradesController* upgrades) override;
    void MainPlayerCurrencyUpdated(int total) override;
    void PrepareNormalLevel() override;

private:
    Platform::Ref<UpgradesPanel> _panel;
};
