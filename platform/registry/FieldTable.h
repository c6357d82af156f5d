#pragma once
// FieldTable<Record>: the field table of a configuration record. One X-macro list declares
// every field once; it gives the record's members with their defaults and the table that
// loads the record from JSON data, writes it back, applies remote configuration and reads
// or writes fields by name.
//
// In the record's header (every line of the list but the last ends in a backslash):
//     #define SHOP_CONFIG_FIELDS(X)
//         X(Int, StartingMoney, 100, "Economy", Marks::RemoteParameter)
//         X(FloatList, SpeedTable, (std::vector<float>{1.f, 2.f}), "Speed", Marks::Discard)
//         X(Enum, Mode, DropMode::Burst, "Drop", Marks::None)
//     struct ShopConfig {
//         SHOP_CONFIG_FIELDS(PLATFORM_FIELD_MEMBER)
//         static const Platform::FieldTable<ShopConfig>& Fields();
//     };
// and in its .cpp:
//     PLATFORM_FIELD_TABLE(ShopConfig, SHOP_CONFIG_FIELDS)
//
// Each entry is X(Kind, Name, Default, Group, Marks):
//   Kind     Bool Int Long Float Double Text BoolList IntList LongList FloatList DoubleList
//            TextList Enum AssetRef; members are bool int int64_t float double std::string
//            std::vector<...> of those, the enumeration (Enum) and std::string (AssetRef).
//   Name     the member's name, also its JSON key and remote key.
//   Default  the member's initialiser; in parentheses when it holds a comma. An Enum
//            field's type is the type of its default (an enumerator); the enumeration
//            needs names (see FieldEnum.h).
//   Group    the editor group (text).
//   Marks    Marks::None, Marks::Discard, Marks::RemoteParameter, Marks::NamePrefix("p_"),
//            Marks::Range(min, max), combined with |. A ranged number read from JSON or
//            remote values is brought to the nearest end of its range, a ranged list with a
//            number outside it is refused whole; either with one line naming the field.
#include "platform/registry/FieldTableBase.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Platform {

// The FieldValue alternative each kind is held in.
template <FieldKind K>
struct FieldStorage;
template <>
struct FieldStorage<FieldKind::Bool> {
    using Type = bool;
};
template <>
struct FieldStorage<FieldKind::Int> {
    using Type = int;
};
template <>
struct FieldStorage<FieldKind::Long> {
    using Type = int64_t;
};
template <>
struct FieldStorage<FieldKind::Float> {
    using Type = float;
};
template <>
struct FieldStorage<FieldKind::Double> {
    using Type = double;
};
template <>
struct FieldStorage<FieldKind::Text> {
    using Type = std::string;
};
template <>
struct FieldStorage<FieldKind::BoolList> {
    using Type = std::vector<bool>;
};
template <>
struct FieldStorage<FieldKind::IntList> {
    using Type = std::vector<int>;
};
template <>
struct FieldStorage<FieldKind::LongList> {
    using Type = std::vector<int64_t>;
};
template <>
struct FieldStorage<FieldKind::FloatList> {
    using Type = std::vector<float>;
};
template <>
struct FieldStorage<FieldKind::DoubleList> {
    using Type = std::vector<double>;
};
template <>
struct FieldStorage<FieldKind::TextList> {
    using Type = std::vector<std::string>;
};
template <>
struct FieldStorage<FieldKind::Enum> {
    using Type = int;
};
template <>
struct FieldStorage<FieldKind::AssetRef> {
    using Type = std::string;
};

template <class Record>
class FieldTable : public FieldTableBase {
public:
    explicit FieldTable(std::string recordName) : FieldTableBase(std::move(recordName)) {}

    // Adds the field held in member (normally through PLATFORM_FIELD_TABLE); its default is
    // the member's value in defaults. Kept out of line so that a table of hundreds of fields
    // compiles to one short call per field.
    template <FieldKind Kind, class Member>
    [[gnu::noinline]] void Add(const Record& defaults, Member Record::*member, std::string_view name,
                               std::string_view group, FieldMarks marks) {
        using Stored = typename FieldStorage<Kind>::Type;
        std::span<const EnumEntry> enumNames;
        if constexpr (Kind == FieldKind::Enum) {
            static_assert(std::is_enum_v<Member>, "an Enum field must hold an enumeration");
            static_assert(sizeof(Member) <= sizeof(int), "an Enum field's values must fit in int");
            enumNames = FieldEnumNames(Member{});
        } else {
            static_assert(std::is_same_v<Member, Stored>, "the member's type does not match the field's kind");
        }
        static_assert(sizeof(member) <= sizeof(MemberBytes) && std::is_trivially_copyable_v<decltype(member)>);
        Accessor accessor;
        std::memcpy(accessor.Member.data(), &member, sizeof(member));
        accessor.Get = &Read<Member, Stored>;
        accessor.Set = &Write<Member, Stored>;
        AddField(name, Kind, group, marks, enumNames, &defaults, accessor);
    }

    // The value of a field; nullopt and an error line for an unknown name.
    std::optional<FieldValue> Get(const Record& record, std::string_view name) const {
        return GetErased(&record, name);
    }
    FieldValue Get(const Record& record, const FieldInfo& field) const { return GetErased(&record, field); }
    // Writes a field; false and an error line for an unknown name, a value of another kind
    // (exactly the alternative FieldValueIndex(kind) names) or an unnamed enumeration value.
    bool Set(Record& record, std::string_view name, const FieldValue& value) const {
        return SetErased(&record, name, value);
    }
    bool Set(Record& record, const FieldInfo& field, const FieldValue& value) const {
        return SetErased(&record, field, value);
    }

    // Loads the fields present in a JSON object. A missing field keeps its value; a value of
    // the wrong type or out of its type's range keeps it too, with an error line naming the
    // source and the field; a number outside the field's own range is brought into it (a list
    // is refused), with the same line; an unknown key gives a warning. True when no field
    // failed. Never throws.
    bool LoadJson(Record& record, const nlohmann::json& object, std::string_view sourceName) const {
        return LoadJsonErased(&record, object, sourceName);
    }
    // Every field, keyed by name; floats in their shortest form, enumerations by name.
    // (A template only so that this header needs no more than <nlohmann/json_fwd.hpp>.)
    template <class Json = nlohmann::json>
    Json ToJson(const Record& record) const {
        return this->ToJsonErased(&record);
    }

    // Reads remote values into the record: every field not marked Discard (only those marked
    // RemoteParameter when autoRemote is false), by its remote key, with its current value as
    // the default. Lists come as "_"-joined text; one that does not read leaves the list
    // whole, with an error line. TextList, Enum and AssetRef fields are not remote. Returns
    // how many fields were read.
    int ApplyRemote(Record& record, RemoteSource& source, bool autoRemote) const {
        return ApplyRemoteErased(&record, source, autoRemote);
    }

private:
    template <class Member>
    static Member Record::*MemberOf(const MemberBytes& bytes) {
        Member Record::*member = nullptr;
        std::memcpy(&member, bytes.data(), sizeof(member));
        return member;
    }
    template <class Member, class Stored>
    static FieldValue Read(const MemberBytes& bytes, const void* record) {
        const Member& member = static_cast<const Record*>(record)->*MemberOf<Member>(bytes);
        if constexpr (std::is_enum_v<Member>) {
            return FieldValue(std::in_place_type<int>, static_cast<int>(member));
        } else {
            return FieldValue(std::in_place_type<Stored>, member);
        }
    }
    template <class Member, class Stored>
    static void Write(const MemberBytes& bytes, void* record, const FieldValue& value) {
        Member& member = static_cast<Record*>(record)->*MemberOf<Member>(bytes);
        if (const Stored* stored = std::get_if<Stored>(&value)) member = static_cast<Member>(*stored);
    }
};

} // namespace Platform

// The member types of each kind (Default is only used by Enum, whose type is its default's).
#define PLATFORM_FIELD_TYPE_Bool(Default) bool
#define PLATFORM_FIELD_TYPE_Int(Default) int
#define PLATFORM_FIELD_TYPE_Long(Default) std::int64_t
#define PLATFORM_FIELD_TYPE_Float(Default) float
#define PLATFORM_FIELD_TYPE_Double(Default) double
#define PLATFORM_FIELD_TYPE_Text(Default) std::string
#define PLATFORM_FIELD_TYPE_BoolList(Default) std::vector<bool>
#define PLATFORM_FIELD_TYPE_IntList(Default) std::vector<int>
#define PLATFORM_FIELD_TYPE_LongList(Default) std::vector<std::int64_t>
#define PLATFORM_FIELD_TYPE_FloatList(Default) std::vector<float>
#define PLATFORM_FIELD_TYPE_DoubleList(Default) std::vector<double>
#define PLATFORM_FIELD_TYPE_TextList(Default) std::vector<std::string>
#define PLATFORM_FIELD_TYPE_Enum(Default) std::remove_cvref_t<decltype(Default)>
#define PLATFORM_FIELD_TYPE_AssetRef(Default) std::string

// One record member from one field entry.
#define PLATFORM_FIELD_MEMBER(Kind, Name, Default, Group, FieldMarksValue)                                             \
    PLATFORM_FIELD_TYPE_##Kind(Default) Name = Default;

// One table entry from one field entry (used inside PLATFORM_FIELD_TABLE).
#define PLATFORM_FIELD_ENTRY(Kind, Name, Default, Group, FieldMarksValue)                                              \
    platformTable.Add<::Platform::FieldKind::Kind>(platformDefaults, &PlatformFieldRecord::Name, #Name, Group,         \
                                                   FieldMarksValue);

// Defines Record::Fields(), building the table once from the field list FIELDS.
#define PLATFORM_FIELD_TABLE(Record, FIELDS)                                                                           \
    const ::Platform::FieldTable<Record>& Record::Fields() {                                                           \
        static const ::Platform::FieldTable<Record> table = [] {                                                       \
            using PlatformFieldRecord = Record;                                                                        \
            using Marks = ::Platform::FieldMarks;                                                                      \
            const PlatformFieldRecord platformDefaults{};                                                              \
            ::Platform::FieldTable<PlatformFieldRecord> platformTable(#Record);                                        \
            FIELDS(PLATFORM_FIELD_ENTRY)                                                                               \
            return platformTable;                                                                                      \
        }();                                                                                                           \
        return table;                                                                                                  \
    }
