/*
 * Maps each FieldKind to its name, its FieldValue alternative and, for lists, its element kind.
 * The index mapping relies on the enumerators and the variant's alternatives having the same
 * order, which the assertions at the end check at compile time.
 */
#include "platform/registry/FieldValue.h"

namespace Platform {

std::string_view FieldKindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::Bool: return "Bool";
    case FieldKind::Int: return "Int";
    case FieldKind::Long: return "Long";
    case FieldKind::Float: return "Float";
    case FieldKind::Double: return "Double";
    case FieldKind::Text: return "Text";
    case FieldKind::BoolList: return "BoolList";
    case FieldKind::IntList: return "IntList";
    case FieldKind::LongList: return "LongList";
    case FieldKind::FloatList: return "FloatList";
    case FieldKind::DoubleList: return "DoubleList";
    case FieldKind::TextList: return "TextList";
    case FieldKind::Enum: return "Enum";
    case FieldKind::AssetRef: return "AssetRef";
    }
    // Reached only by a value outside the declared enumerators.
    return "Unknown";
}

// Enum and AssetRef have no alternative of their own and take the index of the kind they are
// stored as: 1 for Int and 5 for Text. For the others the enumerator's number is the index itself,
// so inserting a kind in the middle shifts those after it.
std::size_t FieldValueIndex(FieldKind kind) {
    switch (kind) {
    case FieldKind::Enum: return FieldValueIndex(FieldKind::Int);
    case FieldKind::AssetRef: return FieldValueIndex(FieldKind::Text);
    default: return static_cast<std::size_t>(kind);
    }
}

bool IsListKind(FieldKind kind) {
    switch (kind) {
    case FieldKind::BoolList:
    case FieldKind::IntList:
    case FieldKind::LongList:
    case FieldKind::FloatList:
    case FieldKind::DoubleList:
    case FieldKind::TextList: return true;
    default: return false;
    }
}

FieldKind ListElementKind(FieldKind kind) {
    switch (kind) {
    case FieldKind::BoolList: return FieldKind::Bool;
    case FieldKind::IntList: return FieldKind::Int;
    case FieldKind::LongList: return FieldKind::Long;
    case FieldKind::FloatList: return FieldKind::Float;
    case FieldKind::DoubleList: return FieldKind::Double;
    case FieldKind::TextList: return FieldKind::Text;
    default: return kind;
    }
}

// The enumeration order above must follow the variant's alternatives.
static_assert(
    std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(FieldKind::Long), FieldValue>, int64_t>);
static_assert(
    std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(FieldKind::Text), FieldValue>, std::string>);
static_assert(std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(FieldKind::TextList), FieldValue>,
                             std::vector<std::string>>);
// TextList is number 11, so the variant must have 12 alternatives. An alternative added without a
// kind placed before Enum stops the build here.
static_assert(std::variant_size_v<FieldValue> == static_cast<std::size_t>(FieldKind::TextList) + 1);

} // namespace Platform
