/*
 * Adds an acquired flag to a levelled upgrade item and holds back its game values until that flag
 * is set. The flag is read from the settings store on each query, so no copy in the object can go
 * stale. The base is built first, so SavePrefKey() is ready when the flag's key is formed from it.
 */
#include "economy/vault/VaultItemBase.h"

#include "platform/numbers/NumberText.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/store/SettingsStore.h"

PLATFORM_REGISTER_ABSTRACT_TYPE(VaultItemBase, UpgradeItemBase)

VaultItemBase::VaultItemBase(std::string savePrefKey)
    : UpgradeItemBase(std::move(savePrefKey)), _acquiredSavePrefKey(SavePrefKey() + "_AcquiredState") {}

std::string VaultItemBase::GetPostValueText() const {
    const int level = Level();
    // At SaturatedValue the level is left as it is, so level + 1 cannot overflow. MaxLevel() is
    // not consulted: at the last level the text still tells of one more.
    return GetValueTextForLevel(level < UpgradeItemBase::SaturatedValue ? level + 1 : level);
}

bool VaultItemBase::IsAcquired() const { return Platform::SettingsStore::GetInt(_acquiredSavePrefKey, 0) > 0; }

void VaultItemBase::SetAsAcquired() {
    Platform::SettingsStore::SetInt(_acquiredSavePrefKey, 1);
    // The store is written first, so a subscriber that asks IsAcquired() reads the new flag. A
    // second call raises the event again.
    if (OnAcquiredStateChanged.HasSubscribers()) OnAcquiredStateChanged.Raise(this, IsAcquired());
}

float VaultItemBase::GameValueFloat() const { return IsAcquired() ? UpgradeItemBase::GameValueFloat() : 0.f; }

int VaultItemBase::GameValueInt() const { return IsAcquired() ? UpgradeItemBase::GameValueInt() : 0; }

float VaultItemBase::PerkValue(std::span<const int> table, int level, std::string_view tableName) {
    return TableValue(table, level, 0.f, tableName);
}

std::string VaultItemBase::Bold(const std::string& text) { return "<b>" + text + "</b>"; }

std::string VaultItemBase::FloatText(float value, std::string_view suffix) {
    return Platform::NumberText::Float(value) + std::string(suffix);
}
