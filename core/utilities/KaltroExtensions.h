#pragma once
// KaltroExtensions: type and text helpers of the Kaltro utilities library, used by the
// remote configuration to decide which fields it can read and to clean list values.
#include <string>
#include <string_view>
#include <type_traits>

namespace KaltroGames::Utilities {

class KaltroExtensions {
public:
    // True for a value type with members of its own: a class, struct or union that is not
    // text (std::string and std::string_view stand for the text type, which is a reference
    // type to the configuration). Numbers, bools and enumerations are not structs.
    template <class T>
    static constexpr bool IsStruct() {
        using Type = std::remove_cv_t<T>;
        return (std::is_class_v<Type> || std::is_union_v<Type>) && !std::is_same_v<Type, std::string> &&
               !std::is_same_v<Type, std::string_view>;
    }

    // The text without any character that is white space in the Unicode sense (tab, line
    // breaks, U+0085, the space separators such as U+00A0 and U+3000, U+2028, U+2029).
    // UTF-8 in and out; bytes that are not valid UTF-8 are kept as they are.
    static std::string RemoveWhiteSpace(std::string_view text);
    static bool IsWhiteSpace(char32_t codePoint);
};

} // namespace KaltroGames::Utilities
