/*
 * Creates the perks from the type registry and takes payment for unlocking and upgrading them. The
 * constructor fixes the list and its order, and the unlock order and the unlock price both follow
 * from that list. No count or price is kept: each is worked out again from the perks and the
 * current config when asked for. Both purchases run in the same order: refuse what cannot succeed,
 * take the gold, then change the perk. The perks' own events come back through the two private
 * handlers, which tell the manager's listeners first and analytics second.
 */
#include "economy/vault/VaultManager.h"

#include <algorithm>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/utilities/GenericUtilities.h"
#include "core/utilities/ReflectionUtilities.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/vault/AddNumberValueVaultItem.h"
#include "economy/vault/AddWheelValueVaultItem.h"
#include "economy/vault/GoldOreDropChanceVaultItem.h"
#include "economy/vault/MultiplyChanceVaultItem.h"
#include "economy/vault/OfflineEarningAmountVaultItem.h"
#include "economy/vault/OfflineEarningHourVaultItem.h"
#include "economy/vault/SideRewardedAutotapVaultItem.h"
#include "economy/vault/SideRewardedMoneyVaultItem.h"
#include "economy/vault/SideRewardedSpeedVaultItem.h"
#include "economy/vault/SideRewardedStartCountVaultItem.h"
#include "marketing/Analytics/AnalyticsManager.h"
#include "marketing/Analytics/Parameters.h"
#include "marketing/MarketingManager.h"
#include "platform/haptics/HapticPreset.h"
#include "platform/log/Log.h"
#include "platform/registry/TypeRegistry.h"

// The constructor finds perk kinds by asking the registry for what inherits VaultItemBase, so a
// new kind needs a row here and its header included above.
#define GAME_VAULT_ITEM_TYPES(X)                                                                                       \
    X(VaultItemBase)                                                                                                   \
    X(AddNumberValueVaultItem)                                                                                         \
    X(AddWheelValueVaultItem)                                                                                          \
    X(GoldOreDropChanceVaultItem)                                                                                      \
    X(MultiplyChanceVaultItem)                                                                                         \
    X(OfflineEarningAmountVaultItem)                                                                                   \
    X(OfflineEarningHourVaultItem)                                                                                     \
    X(SideRewardedAutotapVaultItem)                                                                                    \
    X(SideRewardedMoneyVaultItem)                                                                                      \
    X(SideRewardedSpeedVaultItem)                                                                                      \
    X(SideRewardedStartCountVaultItem)
PLATFORM_DEFINE_TYPE_REGISTRATION(RegisterVaultItemTypes, GAME_VAULT_ITEM_TYPES)

namespace Marketing = KaltroGames::Marketing;

namespace {

// Each event carries the level index as it stands at the moment of sending. Without an analytics
// service the event is dropped silently, so callers need no check of their own.
void SendVaultEvent(std::string_view name, const Marketing::Analytics::Parameters& parameters) {
    if (auto* analytics = Marketing::MarketingManager::Analytics())
        analytics->SendEvent(name, GameManager::ReadableLinearLevelIndex(), parameters);
}

} // namespace

// Registration has to come before the lookup by base type, which would otherwise depend on
// somebody else having registered the kinds first.
VaultManager::VaultManager(PlayerWallet* playerWallet) : _playerWallet(playerWallet) {
    RegisterVaultItemTypes();
    for (std::string_view kind :
         ReflectionUtilities::GetInheritedClassTypes({Platform::TypeRegistry::NameOf<VaultItemBase>()})) {
        std::unique_ptr<VaultItemBase> item = ReflectionUtilities::CreateInstanceFromTypeName<VaultItemBase>(kind);
        // A kind that yields no object is left out, so _items holds no null and the loops over it
        // can use each entry unchecked.
        if (item == nullptr) continue;
        item->OnUpgraded.Subscribe(this, &VaultManager::VaultItem_OnUpgraded);
        item->OnAcquiredStateChanged.Subscribe(this, &VaultManager::VaultItem_OnAcquiredStateChanged);
        // Moving the unique_ptr, here and in the sort below, leaves the perk itself at the same
        // address, so raw pointers to perks stay valid until the manager is destroyed.
        _items.push_back(std::move(item));
    }
    // Stable, so perks of equal Priority keep the registry's order: priorities 2, 1, 1 become the
    // first 1, the second 1, then the 2. This order decides which perk is unlocked next.
    std::stable_sort(_items.begin(), _items.end(),
                     [](const auto& a, const auto& b) { return a->Priority() < b->Priority(); });
}

// The perks still exist while this body runs. Members are then destroyed in reverse order of
// declaration, so _life goes before _items and a LifeToken has already expired when the perks are
// deleted.
VaultManager::~VaultManager() {
    for (auto& item : _items) {
        item->OnUpgraded.Unsubscribe(this);
        item->OnAcquiredStateChanged.Unsubscribe(this);
    }
}

VaultItemBase* VaultManager::GetNextUnlockableVaultItem() const {
    for (const auto& item : _items)
        if (!item->IsAcquired()) return item.get();
    return nullptr;
}

// Counted afresh by asking each perk; the result also serves as the index into the unlock price
// list.
int VaultManager::AcquiredVaultItemCount() const {
    return static_cast<int>(std::count_if(_items.begin(), _items.end(), [](const auto& item) { return item->IsAcquired(); }));
}

// The list is looked at on each call, but the flag is static and so shared by all managers: the
// error appears once per run, even if the list is found empty again later.
bool VaultManager::HasUnlockPrices() const {
    if (!GameConfigs::Current().VaultNewUnlockPriceList.empty()) return true;
    static bool said = false;
    if (!said) {
        said = true;
        Platform::Log::Error("VaultNewUnlockPriceList is empty; no vault perk can be unlocked");
    }
    return false;
}

int VaultManager::PriceForNewUnlock() const {
    if (!HasUnlockPrices()) return GenericUtilities::UnbuyablePrice;
    // With two perks acquired the index is 2, so the third entry prices the third unlock.
    return GenericUtilities::PriceFromTable(GameConfigs::Current().VaultNewUnlockPriceList, AcquiredVaultItemCount(),
                                            "VaultNewUnlockPriceList");
}

std::string VaultManager::PriceTextForNewUnlock() const {
    const int price = PriceForNewUnlock();
    // With no wallet there is nothing to add the currency icon, so the bare number is shown in its
    // short form.
    if (_playerWallet == nullptr) return GenericUtilities::KiloFormatNumber(static_cast<int32_t>(price));
    return _playerWallet->CreateTextWithIcon(price, PlayerWallet::IconPlacement::After);
}

int VaultManager::FirstUnlockPrice() const {
    if (!HasUnlockPrices()) return GenericUtilities::UnbuyablePrice;
    return GenericUtilities::PriceFromTable(GameConfigs::Current().VaultNewUnlockPriceList, 0, "VaultNewUnlockPriceList");
}

bool VaultManager::UnlockNewVaultItem() {
    VaultItemBase* item = GetNextUnlockableVaultItem();
    // These refusals come before the payment, so no gold is taken when there is no perk to hand
    // over or no price to ask.
    if (item == nullptr || _playerWallet == nullptr || !HasUnlockPrices()) return false;
    // The price comes from the perks acquired before this one.
    if (!_playerWallet->TryPurchase(PriceForNewUnlock(), "Vault_NewUnlock")) return false;
    // Reached after a successful payment. Once this perk counts as acquired, the next unlock is
    // priced one entry further along.
    item->SetAsAcquired();
    return true;
}

// Returns true after both the payment and the level change, which tells the caller to refresh what
// it shows.
bool VaultManager::TryUpgradeVaultItem(VaultItemBase* vaultItem) {
    if (vaultItem == nullptr || _playerWallet == nullptr) return false;
    // Checked before paying. With a maximum of 5, a perk at level 4 can still be raised and one at
    // 5 is refused; a stored level above the maximum is refused as well.
    if (vaultItem->Level() >= vaultItem->MaxLevel()) return false;
    if (!_playerWallet->TryPurchase(vaultItem->Price(), "Vault_" + std::string(vaultItem->Key()) + "_Upgrade"))
        return false;
    vaultItem->ApplyUpgradeOneLevel();
    GameManager::DoHaptic(Platform::HapticPreset::MediumImpact, true);
    return true;
}

void VaultManager::ResetSaveDataForAllItems() {
    for (auto& item : _items) item->ResetSaveData();
}

void VaultManager::VaultItem_OnUpgraded(UpgradeItemBase* item, int level) {
    // The cast is unchecked; it holds because the constructor subscribes this handler to
    // VaultItemBase objects alone.
    auto* perk = static_cast<VaultItemBase*>(item);
    if (OnItemUpgraded.HasSubscribers()) OnItemUpgraded.Raise(perk, level);
    // Listeners have run by now, and the level sent is read from the perk again instead of taken
    // from the argument.
    SendVaultEvent("vault_item_upgraded", Marketing::Analytics::Parameters::New()
                                              .Set("vault_item_name", std::string(perk->Key()))
                                              .Set("vault_item_new_level", perk->Level()));
}

void VaultManager::VaultItem_OnAcquiredStateChanged(VaultItemBase* item, bool isAcquired) {
    if (OnItemAcquiredStateChanged.HasSubscribers()) OnItemAcquiredStateChanged.Raise(item, isAcquired);
    SendVaultEvent("vault_item_unlocked",
                   Marketing::Analytics::Parameters::New().Set("vault_item_name", std::string(item->Key())));
}
