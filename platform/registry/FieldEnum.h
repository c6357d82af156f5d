#pragma once
// FieldEnum: the names of an enumeration used as a record field of kind Enum. A field's
// enumeration provides its names through `FieldEnumNames(EnumType)`, found by
// argument-dependent lookup, which these macros define from an X-macro list of values:
//     #define DROP_MODE_VALUES(V) V(Single) V(Burst) V(Rain)
//     PLATFORM_ENUM(DropMode, DROP_MODE_VALUES)          // declares enum class DropMode + names
//     PLATFORM_ENUM_NAMES(ExistingEnum, EXISTING_VALUES)  // names for an enum declared elsewhere
// Use them at namespace scope, in the enumeration's own namespace.
#include <span>
#include <string_view>

namespace Platform {

struct EnumEntry {
    std::string_view Name;
    int Value = 0;
};

} // namespace Platform

#define PLATFORM_ENUM_NAME_ENTRY(Value) ::Platform::EnumEntry{#Value, static_cast<int>(PlatformEnumType::Value)},
#define PLATFORM_ENUM_NAMES(Type, VALUES)                                                                              \
    [[maybe_unused]] inline std::span<const ::Platform::EnumEntry> FieldEnumNames(Type) {                              \
        using PlatformEnumType = Type;                                                                                 \
        static constexpr ::Platform::EnumEntry entries[] = {VALUES(PLATFORM_ENUM_NAME_ENTRY)};                         \
        return entries;                                                                                                \
    }
#define PLATFORM_ENUM_DECLARE_VALUE(Value) Value,
#define PLATFORM_ENUM(Type, VALUES)                                                                                    \
    enum class Type { VALUES(PLATFORM_ENUM_DECLARE_VALUE) };                                                           \
    PLATFORM_ENUM_NAMES(Type, VALUES)
