/*
 * Gives the test upgrades their distinct Kind texts, which show which class was really created,
 * and registers each with its parent.
 */
#include "tests/registry/RegistryTestTypes.h"

#include "platform/registry/TypeRegistry.h"

std::string_view SpeedUpgrade::Kind() const { return "speed"; }
int SpeedUpgrade::Seconds() const { return 5; }
std::string_view GoldenSpeedUpgrade::Kind() const { return "golden speed"; }
std::string_view MoneyUpgrade::Kind() const { return "money"; }
std::string_view AutoDropUpgrade::Kind() const { return "auto drop"; }
std::string_view ComboUpgrade::Kind() const { return "combo"; }

// Each line names the direct parent only; deeper ancestry follows from the chain. ComboUpgrade
// names TestUpgrade, its second base.
PLATFORM_REGISTER_BASE_TYPE(TestUpgrade)
PLATFORM_REGISTER_ABSTRACT_TYPE(TimedUpgrade, TestUpgrade)
PLATFORM_REGISTER_TYPE(SpeedUpgrade, TimedUpgrade)
PLATFORM_REGISTER_TYPE(GoldenSpeedUpgrade, SpeedUpgrade)
PLATFORM_REGISTER_TYPE(MoneyUpgrade, TestUpgrade)
PLATFORM_REGISTER_TYPE(AutoDropUpgrade, TestUpgrade)
PLATFORM_REGISTER_TYPE(ComboUpgrade, TestUpgrade)
