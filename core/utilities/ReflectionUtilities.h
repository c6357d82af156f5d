#pragma once
// ReflectionUtilities: class discovery over the game's type registry, for the kinds that are
// listed nowhere but found at start-up (upgrade items, vault items). Classes are named by
// their registered names and always come in the registry's fixed order (by name).
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/registry/TypeRegistry.h"

class ReflectionUtilities {
public:
    // Every creatable class below any of the bases: classes in registry order, and for each
    // class one entry per base (in the given order) it derives from, so a class below two
    // of the bases is listed twice. An unregistered base adds nothing (with an error line).
    static std::vector<std::string_view> GetInheritedClassTypes(std::span<const std::string_view> baseNames);
    static std::vector<std::string_view> GetInheritedClassTypes(std::initializer_list<std::string_view> baseNames) {
        return GetInheritedClassTypes(std::span<const std::string_view>(baseNames.begin(), baseNames.size()));
    }

    // A new object of the creatable class of that name, as a T (default construction); none
    // when no creatable class has the name. A class that is not a T is a set-up fault of the
    // caller: the registry logs it and none is returned.
    template <class T>
    static std::unique_ptr<T> CreateInstanceFromTypeName(std::string_view className) {
        if (!Platform::TypeRegistry::IsCreatable(className)) return nullptr;
        return Platform::TypeRegistry::Create<T>(className);
    }
};
