#include "economy/vault/VaultManager.h"

#include <algorithm>

#include "core/wallet/PlayerWallet.h"
#include "economy/vault/AddNumberValueVaultItem.h"
#include "economy/vault/GoldOreDropChanceVaultItem.h"
#include "economy/vault/MultiplyChanceVaultItem.h"

VaultManager::VaultManager(PlayerWallet* goldWallet) : _goldWallet(goldWallet) {
    _items.push_back(std::make_unique<GoldOreDropChanceVaultItem>());
    _items.push_back(std::make_unique<MultiplyChanceVaultItem>());
    _items.push_back(std::make_unique<AddNumberValueVaultItem>());
    std::stable_sort(_items.begin(), _items.end(),
                     [](const auto& a, const auto& b) { return a->Priority() < b->Priority(); });
}

VaultManager::~VaultManager() = default;

bool VaultManager::TryBuy(VaultItemBase& item) {
    if (_goldWallet == nullptr) return false;
    const bool acquired = item.IsAcquired();
    if (acquired && item.Level() >= item.MaxLevel()) return false;
    if (!_goldWallet->TryPurchase(item.GoldPrice(), item.Key())) return false;
    if (acquired)
        item.ApplyUpgradeOneLevel();
    else
        item.SetAcquired(true);
    return true;
}
