#pragma once
// VaultManager: the vault of permanent perks, paid from the gold wallet it is given. Holds
// one instance of every perk kind, ordered by Priority.
#include <memory>
#include <vector>

#include "economy/vault/VaultItemBase.h"

class PlayerWallet;

class VaultManager {
public:
    // goldWallet may be null: then nothing can be bought.
    explicit VaultManager(PlayerWallet* goldWallet);
    VaultManager(const VaultManager&) = delete;
    VaultManager& operator=(const VaultManager&) = delete;
    ~VaultManager();

    PlayerWallet* GoldWallet() const { return _goldWallet; }
    const std::vector<std::unique_ptr<VaultItemBase>>& VaultItems() const { return _items; }

    template <typename T> T* GetVaultItem() const {
        for (const auto& item : _items)
            if (auto* t = dynamic_cast<T*>(item.get())) return t;
        return nullptr;
    }

    // Pays the item's gold price (source: its key) and acquires it, or raises its level when
    // acquired; false without a wallet, at the maximum level or when the gold is short.
    bool TryBuy(VaultItemBase& item);

private:
    PlayerWallet* _goldWallet = nullptr;
    std::vector<std::unique_ptr<VaultItemBase>> _items;
};
