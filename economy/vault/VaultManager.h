#pragma once
// VaultManager: the vault of permanent perks, paid from the gold wallet it is given. It holds
// one object of every perk kind registered under VaultItemBase, sorted by Priority (separate
// from the upgrades controller's objects of the same kinds; both share the stored data), and
// sells them in two steps: unlocking the next locked perk in list order, at a price that grows
// with the number already acquired (VaultNewUnlockPriceList), and raising an acquired perk one
// level at a time up to its maximum, at the perk's own price. Unlocks and upgrades are relayed
// to the listeners and sent to analytics ("vault_item_unlocked", "vault_item_upgraded").
#include <memory>
#include <string>
#include <vector>

#include "economy/vault/VaultItemBase.h"
#include "platform/events/Event.h"

class PlayerWallet;

// Registers the perk kinds with the type registry (again: nothing). The vault manager calls it;
// so does whoever creates an upgrades controller that should list the perks.
void RegisterVaultItemTypes();

class VaultManager {
public:
    // playerWallet pays every vault purchase; none: nothing can be bought.
    explicit VaultManager(PlayerWallet* playerWallet);
    VaultManager(const VaultManager&) = delete;
    VaultManager& operator=(const VaultManager&) = delete;
    ~VaultManager();

    PlayerWallet* UsedPlayerWallet() const { return _playerWallet; }
    // Sorted by Priority, ascending.
    const std::vector<std::unique_ptr<VaultItemBase>>& AllVaultItems() const { return _items; }
    // Expires when the manager (and with it its perks) is gone: screens that outlive it check
    // it before they let go of the perks' events.
    std::weak_ptr<void> LifeToken() const { return _life; }

    // (perk, level as stored after the upgrade)
    Platform::Event<VaultItemBase*, int> OnItemUpgraded;
    // (perk, acquired)
    Platform::Event<VaultItemBase*, bool> OnItemAcquiredStateChanged;

    template <typename T> T* GetVaultItem() const {
        for (const auto& item : _items)
            if (auto* t = dynamic_cast<T*>(item.get())) return t;
        return nullptr;
    }
    // The first perk in list order that is not acquired; none when all are.
    VaultItemBase* GetNextUnlockableVaultItem() const;

    // Counts read the store each time.
    int TotalVaultItemCount() const { return static_cast<int>(_items.size()); }
    int AcquiredVaultItemCount() const;
    int LockedVaultItemCount() const { return TotalVaultItemCount() - AcquiredVaultItemCount(); }
    bool IsAllUnlocked() const { return AcquiredVaultItemCount() >= TotalVaultItemCount(); }
    // VaultNewUnlockPriceList at the acquired count, continued past its end (no multiplier);
    // an empty list gives an unbuyable price (GenericUtilities::UnbuyablePrice) with an error line.
    int PriceForNewUnlock() const;
    std::string PriceTextForNewUnlock() const;
    // Entry 0 of VaultNewUnlockPriceList (unbuyable when the list is empty).
    int FirstUnlockPrice() const;

    // Pays PriceForNewUnlock from the wallet ("Vault_NewUnlock") and acquires the next locked
    // perk. False with every perk acquired, no wallet, an empty price list or too little gold.
    bool UnlockNewVaultItem();
    // Below its MaxLevel: pays the perk's Price ("Vault_" + Key + "_Upgrade") and raises it one
    // level (medium haptic). False at the maximum level or with too little gold.
    bool TryUpgradeVaultItem(VaultItemBase* vaultItem);

    // Level 1 stored for every perk / the first T (acquired flags stay; no events).
    void ResetSaveDataForAllItems();
    template <typename T> void ResetSaveDataForItem() {
        if (T* item = GetVaultItem<T>()) item->ResetSaveData();
    }

private:
    void VaultItem_OnUpgraded(UpgradeItemBase* item, int level);
    void VaultItem_OnAcquiredStateChanged(VaultItemBase* item, bool isAcquired);
    // An empty VaultNewUnlockPriceList (said once).
    bool HasUnlockPrices() const;

    PlayerWallet* _playerWallet = nullptr;
    std::vector<std::unique_ptr<VaultItemBase>> _items;
    std::shared_ptr<char> _life = std::make_shared<char>(0);
};
