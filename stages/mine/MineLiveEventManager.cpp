#include "stages/mine/MineLiveEventManager.h"

#include "core/constants/PlayerPrefKeys.h"
#include "core/wallet/CurrencyWallets.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/store/SettingsStore.h"

MineLiveEventManager::MineLiveEventManager() = default;

// A copy made from a template gets its own wallet when it is initialised.
MineLiveEventManager::MineLiveEventManager(const MineLiveEventManager& other)
    : LiveEventManagerBase(other), innerAdditionColor(other.innerAdditionColor),
      outerAdditionColor(other.outerAdditionColor) {}

MineLiveEventManager::~MineLiveEventManager() = default;

int MineLiveEventManager::MineLastFinishAtLevelIndex() {
    return Platform::SettingsStore::GetInt(PlayerPrefKeys::MineLastFinishAtLevelIndex, -100);
}

int MineLiveEventManager::MineLastStartAtLevelIndex() {
    return Platform::SettingsStore::GetInt(PlayerPrefKeys::MineLastStartAtLevelIndex, -100);
}

bool MineLiveEventManager::IsMineEventEverPlayed() {
    return Platform::SettingsStore::GetInt(PlayerPrefKeys::IsMineEventEverPlayed, 0) == 1;
}

void MineLiveEventManager::OnInitialize() {
    if (_wallet == nullptr) _wallet = CurrencyWallets::CreateMineMoneyWallet();
}

std::string MineLiveEventManager::CannotStartReason() const {
    return "the mine stage (board, sockets, gems and tasks) is not part of the game yet";
}
