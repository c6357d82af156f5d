#pragma once
// UpgradesInstaller: puts the upgrades into a built gameplay screen: the upgrades strip in the
// board's upgrades area (BoardPanel::upgradesPanel), the offline-income card beside it
// (BoardPanel::offlineUpgradeItemWidget, shown by the board while the wheel stage is on), and
// the strip's hooks into the screen's links. Install it before the first-play tutorial, which
// fades the strip and the card that exist when it installs.
class GameplayPanel;
class UpgradesPanel;

class UpgradesInstaller {
public:
    // Nothing (an error line) when the screen has no merge board or the board no upgrades area.
    static UpgradesPanel* Install(GameplayPanel& gameplay);
};
