#include "economy/vault/VaultItemBase.h"

#include "platform/store/SettingsStore.h"

std::string VaultItemBase::AcquiredStateKey() const { return SavePrefKey() + "_AcquiredState"; }

bool VaultItemBase::IsAcquired() const { return Platform::SettingsStore::GetInt(AcquiredStateKey(), 0) > 0; }

void VaultItemBase::SetAcquired(bool acquired) { Platform::SettingsStore::SetInt(AcquiredStateKey(), acquired ? 1 : 0); }

float VaultItemBase::GameValueFloat() const { return IsAcquired() ? UpgradeItemBase::GameValueFloat() : 0.f; }

int VaultItemBase::GameValueInt() const { return IsAcquired() ? UpgradeItemBase::GameValueInt() : 0; }
