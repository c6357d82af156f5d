/*
 * Passes three screen hooks on to the wrapped links and then to the upgrades panel, so the panel
 * works on a screen the inner links have already handled.
 */
#include "economy/upgradepanel/UpgradesScreenLinks.h"

#include <memory>

#include "economy/upgradepanel/UpgradesPanel.h"

UpgradesScreenLinks::UpgradesScreenLinks(GameplayScreenLinks* inner, UpgradesPanel* panel)
    : ForwardingScreenLinks(inner), _panel(panel) {}

GameplayScreenLinks* UpgradesScreenLinks::Install(GameplayScreenLinks* inner, UpgradesPanel* panel) {
    // The static owner keeps the links alive after the call; callers get a borrowed pointer that
    // the next Install invalidates.
    static std::unique_ptr<UpgradesScreenLinks> installed;
    installed = std::make_unique<UpgradesScreenLinks>(inner, panel);
    return installed.get();
}

void UpgradesScreenLinks::InitializeUpgradesPanel(UpgradesController* upgrades) {
    ForwardingScreenLinks::InitializeUpgradesPanel(upgrades);
    // Without a panel only the wrapped links hear the hook.
    if (UpgradesPanel* panel = _panel.Get()) panel->Initialize(upgrades);
}

void UpgradesScreenLinks::MainPlayerCurrencyUpdated(int total) {
    ForwardingScreenLinks::MainPlayerCurrencyUpdated(total);
    if (UpgradesPanel* panel = _panel.Get()) panel->MainPlayerCurrencyUpdated(total);
}

void UpgradesScreenLinks::PrepareNormalLevel() {
    ForwardingScreenLinks::PrepareNormalLevel();
    if (UpgradesPanel* panel = _panel.Get()) panel->UpdateUpgradeItems();
}
