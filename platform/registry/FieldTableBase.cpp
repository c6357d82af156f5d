/*
 * Converts JSON and remote configuration values into typed FieldValue objects and moves them in
 * and out of a record known only as a void pointer. AddField keeps three structures in step:
 * _fields and _access share one index per field, and _byName maps a name to that index. Incoming
 * data is matched to a field, converted by kind, brought into range and written through the
 * accessor; a refused value is logged and the field stays as it was. The Set methods check kind
 * and enumeration membership but not the range. Add all fields before keeping pointers to them,
 * because growth of _fields moves its entries.
 */
#include "platform/registry/FieldTableBase.h"

#include "platform/log/Log.h"
#include "platform/registry/FieldList.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

namespace Platform {
namespace {

using Json = nlohmann::json;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string Found(const Json& value) { return std::string("found ") + value.type_name(); }

// A float as the double with the same shortest text, so that 1.1f is written 1.1.
double FloatForJson(float value) {
    // Widening 1.1f directly gives 1.10000002384..., and those extra digits would be written out.
    // Printing it as a float gives "1.1", and reading that text as a double gives the double
    // nearest to 1.1. If printing fails, the plain widening is returned.
    std::array<char, 64> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    double result = static_cast<double>(value);
    if (error == std::errc()) std::from_chars(buffer.data(), end, result);
    return result;
}

// Reads one scalar of the given kind (Bool, Int, Long, Float, Double, Text) from JSON.
bool ScalarFromJson(FieldKind kind, const Json& json, FieldValue& out, std::string& problem) {
    const std::string_view kindName = FieldKindName(kind);
    // A break leads to the shared "expects ..." message below, so it stands for a wrong JSON type,
    // while a value that does not fit returns with its own message. JSON types are not converted
    // into each other: 1 is no Bool and "5" is no Int.
    switch (kind) {
    case FieldKind::Bool:
        if (!json.is_boolean()) break;
        out = json.get<bool>();
        return true;
    case FieldKind::Int:
    case FieldKind::Long: {
        // A number written with a fraction is refused even when it is whole: nlohmann::json holds
        // 5.0 as floating point.
        if (!json.is_number_integer()) break;
        const int64_t low =
            kind == FieldKind::Int ? std::numeric_limits<int>::min() : std::numeric_limits<int64_t>::min();
        const int64_t high =
            kind == FieldKind::Int ? std::numeric_limits<int>::max() : std::numeric_limits<int64_t>::max();
        bool inRange = false;
        int64_t value = 0;
        // The parser holds non-negative integers as unsigned, so they are compared as uint64_t
        // before the cast. Read straight as int64_t, 9223372036854775808 would wrap to a negative
        // number and pass as a Long. The low end needs no test here, since u cannot be negative.
        if (json.is_number_unsigned()) {
            const uint64_t u = json.get<uint64_t>();
            inRange = u <= static_cast<uint64_t>(high);
            if (inRange) value = static_cast<int64_t>(u);
        } else {
            value = json.get<int64_t>();
            inRange = value >= low && value <= high;
        }
        if (!inRange) {
            problem = "value " + json.dump() + " is out of range for " + std::string(kindName);
            return false;
        }
        // The stored alternative has to match the kind exactly, int for Int and int64_t for Long,
        // because std::get throws on any other.
        if (kind == FieldKind::Int) {
            out = static_cast<int>(value);
        } else {
            out = value;
        }
        return true;
    }
    case FieldKind::Float:
    case FieldKind::Double: {
        if (!json.is_number()) break;
        const double value = json.get<double>();
        // The float limit is tested while the value is still a double, since casting a double
        // beyond the float range is undefined. So 1e39 is refused for a Float but accepted for a
        // Double.
        if (!std::isfinite(value) ||
            (kind == FieldKind::Float && std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))) {
            problem = "value " + json.dump() + " is out of range for " + std::string(kindName);
            return false;
        }
        if (kind == FieldKind::Float) {
            out = static_cast<float>(value);
        } else {
            out = value;
        }
        return true;
    }
    case FieldKind::Text:
        if (!json.is_string()) break;
        out = json.get<std::string>();
        return true;
    default: break;
    }
    problem = "expects " + std::string(kindName) + ", " + Found(json);
    return false;
}

// Collects the elements in a local list and moves it to out at the end, so a refused element
// leaves out untouched. T must be the alternative that ScalarFromJson stores for the element kind,
// or std::get throws. An empty array gives an empty list. For an IntList, [1, "x"] fails with
// "element [1] expects Int, found string".
template <class T>
bool ListFromJson(FieldKind listKind, const Json& json, FieldValue& out, std::string& problem) {
    if (!json.is_array()) {
        problem = "expects " + std::string(FieldKindName(listKind)) + " (an array), " + Found(json);
        return false;
    }
    const FieldKind elementKind = ListElementKind(listKind);
    std::vector<T> list;
    list.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        FieldValue element;
        std::string elementProblem;
        if (!ScalarFromJson(elementKind, json[i], element, elementProblem)) {
            problem = "element [" + std::to_string(i) + "] " + elementProblem;
            return false;
        }
        list.push_back(std::get<T>(element));
    }
    out = std::move(list);
    return true;
}

// Chooses the reader by the field's kind. When it returns false, problem holds a phrase that the
// caller's log line puts after the field name. For an AssetRef only the JSON type is checked, not
// whether such an asset exists.
bool ValueFromJson(const FieldInfo& field, const Json& json, FieldValue& out, std::string& problem) {
    switch (field.Kind) {
    case FieldKind::Bool:
    case FieldKind::Int:
    case FieldKind::Long:
    case FieldKind::Float:
    case FieldKind::Double:
    case FieldKind::Text: return ScalarFromJson(field.Kind, json, out, problem);
    case FieldKind::AssetRef:
        if (!json.is_string()) {
            problem = "expects AssetRef (an asset name), " + Found(json);
            return false;
        }
        out = json.get<std::string>();
        return true;
    case FieldKind::Enum: {
        const EnumEntry* entry = nullptr;
        if (json.is_string()) {
            entry = field.FindEnum(json.get_ref<const std::string&>());
            if (entry == nullptr) problem = json.dump() + " is not a name of the enumeration";
        } else if (json.is_number_integer()) {
            FieldValue number;
            // Going through the Int reader means a number too large for an int is reported as out
            // of range instead of being cut down to some other value of the enumeration.
            if (!ScalarFromJson(FieldKind::Int, json, number, problem)) return false;
            entry = field.FindEnum(std::get<int>(number));
            if (entry == nullptr) problem = json.dump() + " is not a value of the enumeration";
        } else {
            problem = "expects Enum (a name or a value), " + Found(json);
        }
        if (entry == nullptr) return false;
        // A name and a number both end up as the entry's value, so the record does not depend on
        // which spelling the JSON used.
        out = entry->Value;
        return true;
    }
    case FieldKind::BoolList: return ListFromJson<bool>(field.Kind, json, out, problem);
    case FieldKind::IntList: return ListFromJson<int>(field.Kind, json, out, problem);
    case FieldKind::LongList: return ListFromJson<int64_t>(field.Kind, json, out, problem);
    case FieldKind::FloatList: return ListFromJson<float>(field.Kind, json, out, problem);
    case FieldKind::DoubleList: return ListFromJson<double>(field.Kind, json, out, problem);
    case FieldKind::TextList: return ListFromJson<std::string>(field.Kind, json, out, problem);
    }
    // The switch covers the declared kinds, so only a FieldKind value outside them gets here.
    problem = "has an unknown kind";
    return false;
}

// Writes an enumeration by name where it has one. A number without an entry is written as the
// number, and ValueFromJson refuses that number when it is read back. The value must hold the
// alternative that belongs to field.Kind, since std::get<int> throws otherwise.
Json ValueToJson(const FieldInfo& field, const FieldValue& value) {
    if (field.Kind == FieldKind::Enum) {
        const int number = std::get<int>(value);
        const EnumEntry* entry = field.FindEnum(number);
        return entry ? Json(std::string(entry->Name)) : Json(number);
    }
    return std::visit(
        [](const auto& v) -> Json {
            using T = std::decay_t<decltype(v)>;
            // Float and FloatList have branches of their own because the general Json(v) would
            // widen each float directly and bring back the extra digits that FloatForJson removes.
            if constexpr (std::is_same_v<T, float>) {
                return FloatForJson(v);
            } else if constexpr (std::is_same_v<T, std::vector<float>>) {
                Json array = Json::array();
                for (float element : v) array.push_back(FloatForJson(element));
                return array;
            } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
                Json array = Json::array();
                for (bool element : v) array.push_back(element);
                return array;
            } else {
                return Json(v);
            }
        },
        value);
}

// A number as short text (the shortest form that reads back the same).
std::string NumberText(double value) {
    // The shortest form of a double fits easily into 64 characters, so std::to_string is just a
    // fallback.
    std::array<char, 64> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return error == std::errc() ? std::string(buffer.data(), end) : std::to_string(value);
}

std::string RangeText(const FieldInfo& field) { return NumberText(field.Min) + " to " + NumberText(field.Max); }

// A number into the field's range. The bound is converted to the number's type in the
// direction that keeps it inside (an int range end of 0.5 is 1 at the low end, 0 at the high).
template <class T>
T Clamped(T value, const FieldInfo& field) {
    const double v = static_cast<double>(value);
    if (v < field.Min) {
        // A bare cast cuts toward zero: a Min of 0.5 would become 0, which is below the range. The
        // same holds for a negative high end, where floor turns a Max of -0.5 into -1 while a cast
        // would give 0, above it.
        if constexpr (std::is_integral_v<T>) return static_cast<T>(std::ceil(field.Min));
        return static_cast<T>(field.Min);
    }
    if (v > field.Max) {
        if constexpr (std::is_integral_v<T>) return static_cast<T>(std::floor(field.Max));
        return static_cast<T>(field.Max);
    }
    return value;
}

// Both ends belong to the range, so 20 passes in 1 to 20. The comparison is made in double, as in
// Clamped, so that the two agree on which values are outside.
template <class T>
bool InRange(T value, const FieldInfo& field) {
    const double v = static_cast<double>(value);
    return v >= field.Min && v <= field.Max;
}

// Brings a value read for the field into its range. A number outside it becomes the nearest
// end ("; 20 is used"); a list with any number outside it is refused whole, since a partly
// mended table (prices, chances) would mean something else. True when the value may be
// written; problem holds the one line's text when something was outside.
bool BringIntoRange(const FieldInfo& field, FieldValue& value, std::string& problem) {
    if (!field.HasRange) return true;
    return std::visit(
        [&](auto& v) -> bool {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int> || std::is_same_v<T, int64_t> || std::is_same_v<T, float> ||
                          std::is_same_v<T, double>) {
                // An Enum is stored as int and lands in this branch too, but moving it to a range
                // end could produce a number that names no entry. For other numbers, 25 in the
                // range 1 to 20 gives "25 is outside 1 to 20; 20 is used", and the result is still
                // true.
                if (field.Kind == FieldKind::Enum || InRange(v, field)) return true;
                const T mended = Clamped(v, field);
                problem = NumberText(static_cast<double>(v)) + " is outside " + RangeText(field) + "; " +
                          NumberText(static_cast<double>(mended)) + " is used";
                v = mended;
                return true;
            } else if constexpr (std::is_same_v<T, std::vector<int>> || std::is_same_v<T, std::vector<int64_t>> ||
                                 std::is_same_v<T, std::vector<float>> || std::is_same_v<T, std::vector<double>>) {
                // With the range 1 to 20, the list [5, 25] stops at index 1 and returns false. The
                // list itself is not changed, and the caller must not write it.
                for (std::size_t i = 0; i < v.size(); ++i) {
                    if (InRange(v[i], field)) continue;
                    problem = "element [" + std::to_string(i) + "] " + NumberText(static_cast<double>(v[i])) +
                              " is outside " + RangeText(field) + "; keeping the whole list";
                    return false;
                }
                return true;
            } else {
                // Bools, texts and lists of them are not compared with the range, so a range on
                // such a field has no effect.
                return true;
            }
        },
        value);
}

// The kinds ApplyRemoteErased may overwrite. Fields of the three kinds excluded here keep their
// values even when they are marked RemoteParameter.
bool IsRemoteKind(FieldKind kind) {
    return kind != FieldKind::TextList && kind != FieldKind::Enum && kind != FieldKind::AssetRef;
}

} // namespace

void FieldTableBase::AddField(std::string_view name, FieldKind kind, std::string_view group, FieldMarks marks,
                              std::span<const EnumEntry> enumNames, const void* defaults, const Accessor& accessor) {
    // The duplicate is turned away before anything is stored, so the shared index stays intact and
    // each entry in _fields can be reached by its name.
    if (_byName.find(name) != _byName.end()) {
        Log::Error(_recordName + ": field " + Quoted(name) + " is declared twice; keeping the first");
        return;
    }
    FieldInfo info;
    info.Name = std::string(name);
    info.Kind = kind;
    info.Group = std::string(group);
    info.Marks = marks.Flags;
    if (marks.Has(FieldMark::NamePrefix)) info.Prefix = std::string(marks.Prefix);
    info.EnumNames = enumNames;
    info.HasRange = marks.HasRange;
    info.Min = marks.Min;
    info.Max = marks.Max;
    // The accessor reads the member straight from the memory behind defaults, which must therefore
    // be a record of the type the accessor was made for.
    info.Default = accessor.Read(defaults);
    // The current size is the index the new entry is about to get, so this has to run before
    // push_back. It also has to come before the move, which gives up info.Name.
    _byName.emplace(info.Name, _fields.size());
    _fields.push_back(std::move(info));
    _access.push_back(accessor);
}

// The result points into _fields and holds until the next AddField. The map's std::less<> allows a
// lookup by string_view without building a std::string.
const FieldInfo* FieldTableBase::Find(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : &_fields[it->second];
}

FieldValue FieldTableBase::GetErased(const void* record, const FieldInfo& field) const {
    // A FieldInfo that lives in this table is recognised by its address and needs no lookup.
    // std::less gives a total order even for pointers into unrelated objects, which the built-in <
    // does not promise.
    const std::less<const FieldInfo*> before;
    if (!_fields.empty() && !before(&field, _fields.data()) && before(&field, _fields.data() + _fields.size())) {
        return _access[IndexOf(field)].Read(record);
    }
    // A copy, or a field from another table, is matched by name. IndexOf subtracts addresses and
    // works only for elements of _fields, so it is given own and not field.
    if (const FieldInfo* own = Find(field.Name)) return _access[IndexOf(*own)].Read(record);
    Log::Error(_recordName + ": no field " + Quoted(field.Name));
    return field.Default;
}

// An unknown name gives nullopt, since there is no FieldInfo whose default could be returned
// instead.
std::optional<FieldValue> FieldTableBase::GetErased(const void* record, std::string_view name) const {
    const FieldInfo* field = Find(name);
    if (field == nullptr) {
        Log::Error(_recordName + ": no field " + Quoted(name));
        return std::nullopt;
    }
    return _access[IndexOf(*field)].Read(record);
}

// Looks the field up by name even when it comes from this table, so that the checks use the
// table's own kind and enumeration entries and not those of the caller's FieldInfo.
bool FieldTableBase::SetErased(void* record, const FieldInfo& field, const FieldValue& value) const {
    const FieldInfo* own = Find(field.Name);
    if (own == nullptr) {
        Log::Error(_recordName + ": no field " + Quoted(field.Name));
        return false;
    }
    // Nothing is converted: an int is refused for a Long field. Int and Enum share one
    // alternative, as do Text and AssetRef. This test must come before the std::get<int> below,
    // which throws on another alternative.
    if (value.index() != FieldValueIndex(own->Kind)) {
        Log::Error(_recordName + ": field " + Quoted(own->Name) + " is " + std::string(FieldKindName(own->Kind)) +
                   " and cannot take a value of another kind");
        return false;
    }
    if (own->Kind == FieldKind::Enum && own->FindEnum(std::get<int>(value)) == nullptr) {
        Log::Error(_recordName + ": field " + Quoted(own->Name) + ": " + std::to_string(std::get<int>(value)) +
                   " is not a value of the enumeration");
        return false;
    }
    _access[IndexOf(*own)].Write(record, value);
    return true;
}

bool FieldTableBase::SetErased(void* record, std::string_view name, const FieldValue& value) const {
    const FieldInfo* field = Find(name);
    if (field == nullptr) {
        Log::Error(_recordName + ": no field " + Quoted(name));
        return false;
    }
    return SetErased(record, *field, value);
}

// Applies the fields one at a time, so a refused field neither stops nor undoes the others, and
// fields absent from the object keep their values. The result is false when the data is no object
// or when a field was refused or moved into its range; an unknown name only causes a warning.
bool FieldTableBase::LoadJsonErased(void* record, const nlohmann::json& object, std::string_view sourceName) const {
    const std::string source(sourceName);
    if (!object.is_object()) {
        Log::Error(source + ": " + _recordName + " data is not a JSON object (" + object.type_name() +
                   "); every field keeps its value");
        return false;
    }
    bool clean = true;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const FieldInfo* field = Find(it.key());
        if (field == nullptr) {
            Log::Warning(source + ": unknown field " + Quoted(it.key()) + " for " + _recordName + " ignored");
            continue;
        }
        FieldValue value;
        std::string problem;
        if (!ValueFromJson(*field, it.value(), value, problem)) {
            Log::Error(source + ": field " + Quoted(field->Name) + ": " + problem + "; keeping " +
                       (IsListKind(field->Kind) ? "the whole list" : "its value"));
            clean = false;
            continue;
        }
        std::string outside;
        const bool usable = BringIntoRange(*field, value, outside);
        // This text is also set for a number that was mended, so the method can return false
        // although the field was written: 25 in the range 1 to 20 is logged, and 20 is stored.
        if (!outside.empty()) {
            Log::Error(source + ": field " + Quoted(field->Name) + ": " + outside);
            clean = false;
        }
        if (usable) _access[IndexOf(*field)].Write(record, value);
    }
    return clean;
}

// nlohmann::json sorts object members by key, so the output is ordered by name and not by
// declaration. All fields are written, whatever their marks.
nlohmann::json FieldTableBase::ToJsonErased(const void* record) const {
    Json object = Json::object();
    for (std::size_t i = 0; i < _fields.size(); ++i)
        object[_fields[i].Name] = ValueToJson(_fields[i], _access[i].Read(record));
    return object;
}

int FieldTableBase::ApplyRemoteErased(void* record, RemoteSource& source, bool autoRemote) const {
    int applied = 0;
    for (std::size_t i = 0; i < _fields.size(); ++i) {
        const FieldInfo& field = _fields[i];
        // Discard wins over both autoRemote and RemoteParameter. Of the fields that remain,
        // autoRemote admits all, and without it only the marked ones take part.
        if (field.Has(FieldMark::Discard) || !IsRemoteKind(field.Kind)) continue;
        if (!autoRemote && !field.Has(FieldMark::RemoteParameter)) continue;
        const std::string key = field.RemoteKey();
        if (!source.Has(key)) continue;
        // The current value serves as the default in the calls below, so a source that cannot read
        // its own value can hand this one back. The field is then written unchanged and still
        // counted in applied.
        const FieldValue current = _access[i].Read(record);
        FieldValue value;
        switch (field.Kind) {
        case FieldKind::Bool: value = source.GetBool(key, std::get<bool>(current)); break;
        case FieldKind::Int: value = source.GetInt(key, std::get<int>(current)); break;
        case FieldKind::Long: value = source.GetLong(key, std::get<int64_t>(current)); break;
        case FieldKind::Float: value = source.GetFloat(key, std::get<float>(current)); break;
        case FieldKind::Double: value = source.GetDouble(key, std::get<double>(current)); break;
        case FieldKind::Text: value = source.GetText(key, std::get<std::string>(current)); break;
        // The list kinds arrive as one text that FieldList parses. The default is the current list
        // in the text form made by ListToText.
        default: {
            const std::string text = source.GetText(key, FieldList::ListToText(current));
            std::string problem;
            if (!FieldList::ParseList(field.Kind, text, value, &problem)) {
                Log::Error("Remote config: field " + Quoted(field.Name) + " (key " + Quoted(key) +
                           "): " + Quoted(text) + " is not a " + std::string(FieldKindName(field.Kind)) + ", " +
                           problem + "; keeping the whole list");
                // Inside the switch, continue still belongs to the for loop: it goes on to the
                // next field and skips both the write and the count.
                continue;
            }
            break;
        }
        }
        // This has to come before BringIntoRange. A NaN fails both comparisons in Clamped and
        // would come out unchanged, and an infinity would be turned into a range end as if it were
        // an ordinary number.
        const bool finite = std::visit(
            [](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_floating_point_v<T>) return std::isfinite(v);
                return true;
            },
            value);
        if (!finite) {
            Log::Error("Remote config: field " + Quoted(field.Name) + " (key " + Quoted(key) +
                       ") is not a finite number; keeping its value");
            continue;
        }
        std::string outside;
        const bool usable = BringIntoRange(field, value, outside);
        if (!outside.empty())
            Log::Error("Remote config: field " + Quoted(field.Name) + " (key " + Quoted(key) + "): " + outside);
        if (!usable) continue;
        _access[i].Write(record, value);
        ++applied;
    }
    return applied;
}

} // namespace Platform
