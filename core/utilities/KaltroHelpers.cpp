/*
 * Answers the lookup by base name straight from the type registry, keeping no list here.
 */
#include "core/utilities/KaltroHelpers.h"

namespace KaltroGames::Utilities {

std::vector<std::string_view> KaltroHelpers::Reflection::FindDerivedTypes(std::string_view baseName) {
    return Platform::TypeRegistry::DerivedOf(baseName);
}

} // namespace KaltroGames::Utilities
