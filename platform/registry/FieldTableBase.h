#pragma once
// FieldTableBase: the record-independent part of FieldTable<Record>: the field list in
// declaration order, lookup by name, and JSON loading, JSON writing and remote
// configuration on a record seen only through its field accessors.
#include "platform/registry/FieldInfo.h"
#include "platform/registry/RemoteSource.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class FieldTableBase {
public:
    const std::string& RecordName() const { return _recordName; }
    std::size_t Count() const { return _fields.size(); }
    // Fields in declaration order.
    const std::vector<FieldInfo>& Fields() const { return _fields; }
    std::vector<FieldInfo>::const_iterator begin() const { return _fields.begin(); }
    std::vector<FieldInfo>::const_iterator end() const { return _fields.end(); }
    // The field of this name, or nullptr.
    const FieldInfo* Find(std::string_view name) const;

protected:
    // A pointer to the record's member, kept as its bytes (member pointers are trivially
    // copyable), so that one pair of accessor functions serves every member of a type.
    using MemberBytes = std::array<unsigned char, 16>;
    struct Accessor {
        MemberBytes Member{};
        // Reads the member as a FieldValue of the field's kind.
        FieldValue (*Get)(const MemberBytes& member, const void* record) = nullptr;
        // Writes the member from a FieldValue already checked to be of the field's kind.
        void (*Set)(const MemberBytes& member, void* record, const FieldValue& value) = nullptr;

        FieldValue Read(const void* record) const { return Get(Member, record); }
        void Write(void* record, const FieldValue& value) const { Set(Member, record, value); }
    };

    explicit FieldTableBase(std::string recordName) : _recordName(std::move(recordName)) {}

    // The field's default is its value in the default-constructed record defaults.
    void AddField(std::string_view name, FieldKind kind, std::string_view group, FieldMarks marks,
                  std::span<const EnumEntry> enumNames, const void* defaults, const Accessor& accessor);

    FieldValue GetErased(const void* record, const FieldInfo& field) const;
    std::optional<FieldValue> GetErased(const void* record, std::string_view name) const;
    bool SetErased(void* record, const FieldInfo& field, const FieldValue& value) const;
    bool SetErased(void* record, std::string_view name, const FieldValue& value) const;
    bool LoadJsonErased(void* record, const nlohmann::json& object, std::string_view sourceName) const;
    nlohmann::json ToJsonErased(const void* record) const;
    int ApplyRemoteErased(void* record, RemoteSource& source, bool autoRemote) const;

private:
    std::size_t IndexOf(const FieldInfo& field) const { return static_cast<std::size_t>(&field - _fields.data()); }

    std::string _recordName;
    std::vector<FieldInfo> _fields;
    std::vector<Accessor> _access;
    std::map<std::string, std::size_t, std::less<>> _byName;
};

} // namespace Platform
