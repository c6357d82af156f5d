#pragma once
// TextFormat: composite formatting in the reference runtime's style, with invariant numbers.
//   TextFormat::Format("{0} x {1}", 3, 1.5)  ->  "3 x 1.5"
// Items are {index[,width][:format]}: width pads with spaces (a negative width pads on the
// right; widths count bytes), the format goes to NumberText::Format for numbers and decimals
// and is ignored for other arguments. "{{" and "}}" stand for braces. Arguments: integers as
// decimal, float / double as shortest round-trip text (NumberText), bool as "True" / "False",
// char as itself, strings as they are (a null C string as ""), Decimal via ToString.
// A malformed format (stray brace, bad index or width, index past the arguments) logs an error
// and the format is returned unchanged.
#include "platform/numbers/Decimal.h"

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Platform {

class TextFormat {
public:
    // One argument, captured for the duration of a Format call (strings are not copied).
    class Arg {
    public:
        enum class Kinds { Signed, Unsigned, Float, Double, Bool, Char, Text, Decimal };

        Arg(bool value) : _kind(Kinds::Bool), _bool(value) {}
        Arg(char value) : _kind(Kinds::Char), _char(value) {}
        template <std::integral T>
            requires(!std::same_as<T, bool> && !std::same_as<T, char>)
        Arg(T value) : _byteSize(static_cast<int>(sizeof(T))) {
            if constexpr (std::is_signed_v<T>) {
                _kind = Kinds::Signed;
                _signed = static_cast<int64_t>(value);
            } else {
                _kind = Kinds::Unsigned;
                _unsigned = static_cast<uint64_t>(value);
            }
        }
        Arg(float value) : _kind(Kinds::Float), _float(value) {}
        Arg(double value) : _kind(Kinds::Double), _double(value) {}
        Arg(const char* value) : _kind(Kinds::Text), _text(value != nullptr ? value : "") {}
        Arg(std::string_view value) : _kind(Kinds::Text), _text(value) {}
        Arg(const std::string& value) : _kind(Kinds::Text), _text(value) {}
        Arg(const Decimal& value) : _kind(Kinds::Decimal), _decimal(value) {}

        Kinds Kind() const { return _kind; }
        // The argument's text under an item format ("" for the default).
        std::string ToText(std::string_view format) const;

    private:
        Kinds _kind = Kinds::Text;
        int _byteSize = 8;
        union {
            int64_t _signed = 0;
            uint64_t _unsigned;
            double _double;
            float _float;
            bool _bool;
            char _char;
        };
        std::string_view _text;
        Decimal _decimal;
    };

    template <typename... Args>
    static std::string Format(std::string_view format, const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            return FormatList(format, {});
        } else {
            const Arg list[] = {Arg(args)...};
            return FormatList(format, std::span<const Arg>(list));
        }
    }

    static std::string FormatList(std::string_view format, std::span<const Arg> args);
};

} // namespace Platform
