#pragma once
// DebugOptions: the developers' options in the in-game debug console, never reached by a
// player's ordinary play: reset or restart the game, jump between maps and add currency,
// in the categories "Main Controls", "Level" and "Cheats". Register() (when the game starts
// the console: EnableDebugConsole or the editor) makes the one current instance and lists
// its actions and its property; it also answers SpecialEditorConfigs' reset (RefreshAll)
// and force-apply (ForceApplySetMethods) notices.
//
// Every option finds GameManager::Instance when it runs (a hard restart replaces the
// manager while the console keeps its entries); without one it writes one info line. The
// map options act only in the Gameplay state, the mine cheats only with a mine wallet.
#include "core/game/DontForceApplyAttribute.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

class PlayerWallet;

class DebugOptions {
public:
    static constexpr std::string_view MainControlsCategory = "Main Controls";
    static constexpr std::string_view LevelCategory = "Level";
    static constexpr std::string_view CheatsCategory = "Cheats";

    // One public property of the options as the console and the bulk operations see it; a
    // property without a setter is read-only.
    struct PropertyInfo {
        std::string_view Name;
        std::optional<DontForceApplyAttribute> DontForceApply;
        std::function<int(const DebugOptions&)> Get;
        std::function<void(DebugOptions&, int)> Set;
    };

    // The console's current instance (none before Register).
    static DebugOptions* Current();
    // Makes the current instance (once) and registers its entries in the console.
    static void Register();
    // Removes the entries and the instance (tests).
    static void Unregister();

    static const std::vector<PropertyInfo>& Properties();

    // "Main Controls".
    void ResetSaveData();
    void HardRestart();
    // "Level": the readable map number (LinearLevelIndex + 1; 0 without a manager); a
    // value above 0 stores value - 1 and reloads the map, 0 or less does nothing.
    int JumpToLevel() const;
    void SetJumpToLevel(int value);
    void ReloadCurrentLevel();
    // "Cheats".
    void AddMoney_5K();
    void AddMoney_500K();
    void AddMoneyToMine_5K();
    void AddMoneyToMine_500K();
    void AddGoldBar_5K();
    void AddGoldBar_500K();

    // The console's property-changed notice for every property.
    void RefreshAll();
    // Every writable property not marked DontForceApplyAttribute read and written back.
    void ForceApplySetMethods();

private:
    static void AddToMainWallet(int amount);
    static void AddToMineWallet(int amount);
    static void AddToGoldWallet(int amount);
};
