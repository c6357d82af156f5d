/*
 * Defines RegisterRegistryTestTypes from one list of class names, which the tests call before they
 * query the registry. The registrations themselves stand next to the class code in other source
 * files; the list is what ties those files into the program.
 */
#include "tests/registry/RegistryTestTypes.h"

#include "platform/registry/TypeRegistry.h"

// Deliberately not in name order: the registry sorts.
#define REGISTRY_TEST_TYPES(X)                                                                                         \
    X(SpeedUpgrade)                                                                                                    \
    X(TestUpgrade)                                                                                                     \
    X(MoneyUpgrade)                                                                                                    \
    X(GoldenSpeedUpgrade)                                                                                              \
    X(TimedUpgrade)                                                                                                    \
    X(ComboUpgrade)                                                                                                    \
    X(AutoDropUpgrade)                                                                                                 \
    X(CoinStack)                                                                                                       \
    X(TestVaultItem)

// A new test class needs both its own registration and a line in the list above, otherwise it
// stays unknown to the registry.
PLATFORM_DEFINE_TYPE_REGISTRATION(RegisterRegistryTestTypes, REGISTRY_TEST_TYPES)
