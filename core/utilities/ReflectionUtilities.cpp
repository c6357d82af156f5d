/*
 * Gathers the derived classes of all bases into one sorted list without repeats, then tests each
 * class against each base to build the result.
 */
#include "core/utilities/ReflectionUtilities.h"

#include <algorithm>

std::vector<std::string_view> ReflectionUtilities::GetInheritedClassTypes(std::span<const std::string_view> baseNames) {
    // Every candidate once, in registry (name) order.
    std::vector<std::string_view> candidates;
    for (std::string_view base : baseNames) {
        for (std::string_view name : Platform::TypeRegistry::DerivedOf(base)) candidates.push_back(name);
    }
    std::sort(candidates.begin(), candidates.end());
    // std::unique removes only neighbouring repeats, so the sort must come first.
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

    std::vector<std::string_view> classes;
    for (std::string_view name : candidates) {
        for (std::string_view base : baseNames) {
            // For bases A and B, a class below both is added twice in a row, once for each.
            if (Platform::TypeRegistry::IsSubclassOf(name, base)) classes.push_back(name);
        }
    }
    return classes;
}
