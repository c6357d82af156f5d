#pragma once
// FieldMarks: how remote configuration treats a record field. Discard: never touched by
// remote values. RemoteParameter: read remotely even when automatic remote reading is off.
// NamePrefix: the remote key is the prefix followed by the field name. Range(min, max): the
// values a number (or every number of a list) may take; the loaders bring a value from a file
// or from remote values into it with one line naming the field. Marks combine with |:
//     Marks::RemoteParameter | Marks::NamePrefix("shop_") | Marks::Range(0, 100)
#include <cstdint>
#include <string_view>

namespace Platform {

enum class FieldMark : uint8_t {
    Discard = 1,
    RemoteParameter = 2,
    NamePrefix = 4,
};

struct FieldMarks {
    uint8_t Flags = 0;
    // Only with NamePrefix; the field table keeps its own copy.
    std::string_view Prefix;
    // Only with HasRange: the smallest and largest valid value, both included.
    bool HasRange = false;
    double Min = 0.0;
    double Max = 0.0;

    static const FieldMarks None;
    static const FieldMarks Discard;
    static const FieldMarks RemoteParameter;
    static constexpr FieldMarks NamePrefix(std::string_view prefix) {
        return FieldMarks{static_cast<uint8_t>(FieldMark::NamePrefix), prefix};
    }
    static constexpr FieldMarks Range(double min, double max) { return FieldMarks{0, {}, true, min, max}; }

    constexpr bool Has(FieldMark mark) const { return (Flags & static_cast<uint8_t>(mark)) != 0; }

    friend constexpr FieldMarks operator|(FieldMarks a, FieldMarks b) {
        const FieldMarks& range = a.HasRange ? a : b;
        return FieldMarks{static_cast<uint8_t>(a.Flags | b.Flags), a.Prefix.empty() ? b.Prefix : a.Prefix,
                          range.HasRange, range.Min, range.Max};
    }
};

inline constexpr FieldMarks FieldMarks::None{};
inline constexpr FieldMarks FieldMarks::Discard{static_cast<uint8_t>(FieldMark::Discard), {}};
inline constexpr FieldMarks FieldMarks::RemoteParameter{static_cast<uint8_t>(FieldMark::RemoteParameter), {}};

} // namespace Platform
