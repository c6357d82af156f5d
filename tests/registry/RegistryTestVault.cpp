/*
 * Implements and registers a second hierarchy, unrelated to the upgrades.
 */
#include "tests/registry/RegistryTestTypes.h"

#include "platform/registry/TypeRegistry.h"

int CoinStack::Value() const { return 10; }

PLATFORM_REGISTER_BASE_TYPE(TestVaultItem)
PLATFORM_REGISTER_TYPE(CoinStack, TestVaultItem)
