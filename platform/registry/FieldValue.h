#pragma once
// FieldValue: the kinds of value a configuration record's field can hold, and one value of
// any kind, so that fields can be read and written by name without knowing the record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Platform {

// The first twelve kinds are stored as the FieldValue alternative of the same position;
// Enum is stored as int and AssetRef (a text naming an asset) as std::string.
enum class FieldKind : uint8_t {
    Bool,
    Int,
    Long,
    Float,
    Double,
    Text,
    BoolList,
    IntList,
    LongList,
    FloatList,
    DoubleList,
    TextList,
    Enum,
    AssetRef,
};

using FieldValue =
    std::variant<bool, int, int64_t, float, double, std::string, std::vector<bool>, std::vector<int>,
                 std::vector<int64_t>, std::vector<float>, std::vector<double>, std::vector<std::string>>;

// "Int", "FloatList", ...
std::string_view FieldKindName(FieldKind kind);
// The FieldValue alternative index a field of this kind is held in.
std::size_t FieldValueIndex(FieldKind kind);
bool IsListKind(FieldKind kind);
// The element kind of a list kind (FloatList -> Float); other kinds are returned unchanged.
FieldKind ListElementKind(FieldKind kind);

} // namespace Platform
