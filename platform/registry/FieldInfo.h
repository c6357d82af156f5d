#pragma once
// FieldInfo: the description of one field of a configuration record: name, kind, editor
// group, remote-configuration marks, default value, the valid range of a number and, for
// enumerations, the value names.
#include "platform/registry/FieldEnum.h"
#include "platform/registry/FieldMarks.h"
#include "platform/registry/FieldValue.h"

#include <span>
#include <string>
#include <string_view>

namespace Platform {

struct FieldInfo {
    std::string Name;
    FieldKind Kind = FieldKind::Int;
    std::string Group;
    uint8_t Marks = 0; // FieldMark bits
    std::string Prefix; // the NamePrefix text, if marked
    FieldValue Default; // the value of a default-constructed record
    std::span<const EnumEntry> EnumNames; // Enum fields only
    // Numbers (and lists of numbers) only: the valid values, both ends included.
    bool HasRange = false;
    double Min = 0.0;
    double Max = 0.0;

    bool Has(FieldMark mark) const { return (Marks & static_cast<uint8_t>(mark)) != 0; }
    // The key remote values are looked up by: the field name, after the prefix when marked.
    std::string RemoteKey() const { return Has(FieldMark::NamePrefix) ? Prefix + Name : Name; }
    // Enum fields: the entry of a name or a value, or nullptr.
    const EnumEntry* FindEnum(std::string_view name) const {
        for (const EnumEntry& entry : EnumNames) {
            if (entry.Name == name) return &entry;
        }
        return nullptr;
    }
    const EnumEntry* FindEnum(int value) const {
        for (const EnumEntry& entry : EnumNames) {
            if (entry.Value == value) return &entry;
        }
        return nullptr;
    }
};

} // namespace Platform
