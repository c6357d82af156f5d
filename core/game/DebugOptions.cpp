/*
 * Fills the debug console with developer actions and carries them out on the running game. The
 * console entries look up the one instance each time they are used and do nothing without it. An
 * action then finds the game manager and, where it needs them, the game state or a wallet, and
 * writes an info line when one is missing. A separate property list drives the two bulk
 * operations, refresh and force-apply.
 */
#include "core/game/DebugOptions.h"

#include "core/config/SpecialEditorConfigs.h"
#include "core/game/GameManager.h"
#include "core/game/GameplayLinks.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/debug/DebugConsole.h"
#include "platform/log/Log.h"
#include "stages/mine/MineLiveEventManager.h"

#include <memory>
#include <string>

namespace {

std::unique_ptr<DebugOptions>& CurrentInstance() {
    static std::unique_ptr<DebugOptions> instance;
    return instance;
}

// The event subscriptions' owner key.
int SubscriptionOwner = 0;

GameManager* ManagerFor(std::string_view option) {
    if (GameManager::Instance == nullptr)
        Platform::Log::Info("Debug option " + std::string(option) + ": there is no game manager; nothing done");
    return GameManager::Instance;
}

// The map options need a running map.
GameManager* ManagerInGameplay(std::string_view option) {
    GameManager* manager = ManagerFor(option);
    if (manager == nullptr) return nullptr;
    if (manager->CurrentGameState != GameState::Gameplay) {
        Platform::Log::Info("Debug option " + std::string(option) + " works only while a map is played; nothing done");
        return nullptr;
    }
    return manager;
}

// The lambda holds the member pointer and not the instance, so an entry acts on whichever instance
// exists when it is pressed.
void Add(std::string_view category, std::string_view name, void (DebugOptions::*action)()) {
    Platform::DebugConsole::AddAction(std::string(category), std::string(name), [action] {
        if (DebugOptions* options = DebugOptions::Current()) (options->*action)();
    });
}

} // namespace

DebugOptions* DebugOptions::Current() { return CurrentInstance().get(); }

const std::vector<DebugOptions::PropertyInfo>& DebugOptions::Properties() {
    // The lambda is run in place on the first call and the list is shared from then on.
    static const std::vector<PropertyInfo> properties = [] {
        std::vector<PropertyInfo> list;
        // The console's current instance: read-only (1 while there is one).
        list.push_back({"Current", std::nullopt, [](const DebugOptions&) { return Current() != nullptr ? 1 : 0; },
                        nullptr});
        list.push_back({"JumpToLevel", DontForceApplyAttribute{},
                        [](const DebugOptions& options) { return options.JumpToLevel(); },
                        [](DebugOptions& options, int value) { options.SetJumpToLevel(value); }});
        return list;
    }();
    return properties;
}

// GameManager::InitializeAfterLoading can call this once for each manager, so it has to bear
// repeating: an instance that exists is kept.
void DebugOptions::Register() {
    if (CurrentInstance() == nullptr) CurrentInstance() = std::make_unique<DebugOptions>();
    using Platform::DebugConsole;
    Add(MainControlsCategory, "ResetSaveData", &DebugOptions::ResetSaveData);
    Add(MainControlsCategory, "HardRestart", &DebugOptions::HardRestart);
    DebugConsole::AddInt(
        std::string(LevelCategory), "JumpToLevel",
        [] { return Current() != nullptr ? Current()->JumpToLevel() : 0; },
        [](int value) {
            if (DebugOptions* options = Current()) options->SetJumpToLevel(value);
        });
    Add(LevelCategory, "ReloadCurrentLevel", &DebugOptions::ReloadCurrentLevel);
    Add(CheatsCategory, "AddMoney_5K", &DebugOptions::AddMoney_5K);
    Add(CheatsCategory, "AddMoney_500K", &DebugOptions::AddMoney_500K);
    Add(CheatsCategory, "AddMoneyToMine_5K", &DebugOptions::AddMoneyToMine_5K);
    Add(CheatsCategory, "AddMoneyToMine_500K", &DebugOptions::AddMoneyToMine_500K);
    Add(CheatsCategory, "AddGoldBar_5K", &DebugOptions::AddGoldBar_5K);
    Add(CheatsCategory, "AddGoldBar_500K", &DebugOptions::AddGoldBar_500K);
    // Registering again replaces the entries and keeps one subscription each.
    SpecialEditorConfigs::OnValuesReset.Unsubscribe(&SubscriptionOwner);
    SpecialEditorConfigs::OnForceApplyRequested.Unsubscribe(&SubscriptionOwner);
    SpecialEditorConfigs::OnValuesReset.Subscribe(&SubscriptionOwner, [] {
        if (DebugOptions* options = Current()) options->RefreshAll();
    });
    SpecialEditorConfigs::OnForceApplyRequested.Subscribe(&SubscriptionOwner, [] {
        if (DebugOptions* options = Current()) options->ForceApplySetMethods();
    });
}

// These must be the same subscriptions and categories that Register adds; an entry put under a new
// category needs its own removal here.
void DebugOptions::Unregister() {
    SpecialEditorConfigs::OnValuesReset.Unsubscribe(&SubscriptionOwner);
    SpecialEditorConfigs::OnForceApplyRequested.Unsubscribe(&SubscriptionOwner);
    Platform::DebugConsole::RemoveCategory(MainControlsCategory);
    Platform::DebugConsole::RemoveCategory(LevelCategory);
    Platform::DebugConsole::RemoveCategory(CheatsCategory);
    CurrentInstance().reset();
}

void DebugOptions::ResetSaveData() {
    if (GameManager* manager = ManagerFor("ResetSaveData")) manager->ResetSaveData();
}

void DebugOptions::HardRestart() {
    if (GameManager* manager = ManagerFor("HardRestart")) manager->HardRestart();
}

// The stored index starts at 0 and the readable number at 1, which leaves 0 to mean that there is
// no game manager.
int DebugOptions::JumpToLevel() const { return GameManager::Instance != nullptr ? GameManager::ReadableLinearLevelIndex() : 0; }

// Entering 5 stores index 4, and the retry then builds the map for that index. The state is
// checked before the store is written, so a refused jump leaves the saved level as it was. Values
// of 0 or less are dropped without a log line.
void DebugOptions::SetJumpToLevel(int value) {
    if (value <= 0) return;
    GameManager* manager = ManagerInGameplay("JumpToLevel");
    if (manager == nullptr) return;
    GameManager::SetLinearLevelIndex(value - 1);
    manager->RetryGameplay();
}

void DebugOptions::ReloadCurrentLevel() {
    if (GameManager* manager = ManagerInGameplay("ReloadCurrentLevel")) manager->RetryGameplay();
}

// The wallet is made in GameManager::InitializeAfterLoading, so a manager can exist without one
// while the game is still loading.
void DebugOptions::AddToMainWallet(int amount) {
    GameManager* manager = ManagerFor("AddMoney");
    if (manager == nullptr) return;
    if (manager->PlayerWallet == nullptr) {
        Platform::Log::Info("Debug option AddMoney: the money wallet is not made yet; nothing added");
        return;
    }
    manager->PlayerWallet->AddCurrency(amount, "");
}

// Goes from the manager to its gameplay controller, to the mine event and to that event's wallet.
// A missing link, or an event of another type for which the cast gives null, leaves the wallet
// null, so one test covers them all.
void DebugOptions::AddToMineWallet(int amount) {
    GameManager* manager = ManagerFor("AddMoneyToMine");
    if (manager == nullptr) return;
    GameplayController* controller = manager->gameplayController.Get();
    auto* mine = controller != nullptr ? dynamic_cast<MineLiveEventManager*>(GameplayLinks::MineEvent(*controller))
                                       : nullptr;
    ::PlayerWallet* wallet = mine != nullptr ? mine->PlayerWallet() : nullptr;
    if (wallet == nullptr) {
        Platform::Log::Info("Debug option AddMoneyToMine: there is no mine wallet; nothing added");
        return;
    }
    wallet->AddCurrency(amount, "");
}

void DebugOptions::AddToGoldWallet(int amount) {
    GameManager* manager = ManagerFor("AddGoldBar");
    if (manager == nullptr) return;
    if (manager->GoldWallet == nullptr) {
        Platform::Log::Info("Debug option AddGoldBar: there is no gold wallet; nothing added");
        return;
    }
    manager->GoldWallet->AddCurrency(amount, "");
}

void DebugOptions::AddMoney_5K() { AddToMainWallet(5000); }
void DebugOptions::AddMoney_500K() { AddToMainWallet(500000); }
void DebugOptions::AddMoneyToMine_5K() { AddToMineWallet(5000); }
void DebugOptions::AddMoneyToMine_500K() { AddToMineWallet(500000); }
void DebugOptions::AddGoldBar_5K() { AddToGoldWallet(5000); }
void DebugOptions::AddGoldBar_500K() { AddToGoldWallet(500000); }

// Covers Current as well, although it has no setter.
void DebugOptions::RefreshAll() {
    for (const PropertyInfo& property : Properties())
        Platform::DebugConsole::NotifyPropertyChanged(std::string(property.Name));
}

// With the present list nothing is written: Current has no setter and JumpToLevel carries the
// mark. A new property with a getter, a setter and no mark is written back at each force-apply
// notice, so one whose setter acts needs the mark.
void DebugOptions::ForceApplySetMethods() {
    for (const PropertyInfo& property : Properties()) {
        if (property.DontForceApply.has_value() || !property.Set || !property.Get) continue;
        property.Set(*this, property.Get(*this));
    }
}
