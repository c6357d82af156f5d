/*
 * Converts typed lists to separator-joined text and back. Writing goes from ListToText() through
 * Join() to the Append() that fits the element type. Reading goes from ParseList() to Split(),
 * which strips white space, cuts at the separator and passes each piece to the matching
 * ReadElement(). Nothing is kept between calls, and the number conversions ignore the locale, so a
 * decimal point is always a dot.
 */
#include "platform/registry/FieldList.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace Platform {
namespace {

// Compares plain characters instead of calling isspace, which depends on the locale and is
// undefined for negative char values.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// Being a non-template, this overload wins for bool; std::to_chars has no usable bool version.
void Append(std::string& text, bool value) { text += value ? "true" : "false"; }

template <class T>
void Append(std::string& text, T value) {
    // Wide enough for an int64_t (at most 20 characters) and for the shortest form of a double (at
    // most 24).
    std::array<char, 64> buffer{};
    // Without a format, to_chars writes the shortest text that reads back to the same value.
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (error == std::errc()) text.append(buffer.data(), end);
}

template <class T>
std::string Join(const std::vector<T>& list) {
    std::string text;
    bool first = true;
    for (const auto& element : list) {
        if (!first) text += FieldList::Separator;
        first = false;
        // The cast selects Append() by T, not by what iteration yields, which some libraries make
        // a proxy object for std::vector<bool>.
        Append(text, static_cast<T>(element));
    }
    return text;
}

// Only these four words are flags; "01" or "yes" fails, and value is then left alone.
bool ReadElement(std::string_view text, bool& value) {
    if (text == "1" || EqualsIgnoreCase(text, "true")) {
        value = true;
        return true;
    }
    if (text == "0" || EqualsIgnoreCase(text, "false")) {
        value = false;
        return true;
    }
    return false;
}

// Handles the number types. "+5" loses its plus and reads as 5; "+-5" and a lone "+" keep theirs,
// so from_chars rejects them.
template <class T>
bool ReadElement(std::string_view text, T& value) {
    // from_chars takes no leading '+'; remote values may carry one.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    T read{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    // The end check refuses partly read text: as an int, "1.5" stops at the dot and fails.
    // Overflow arrives as an error code.
    if (error != std::errc() || end != text.data() + text.size()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars accepts "inf" and "nan", so they have to be refused here.
        if (!std::isfinite(read)) return false;
    }
    value = read;
    return true;
}

// Builds the whole list aside and moves it to out at the end, so a bad last element cannot leave
// half a list behind. problem is written only on failure; after a success it still holds whatever
// the caller had in it.
template <class T>
bool Split(std::string_view text, std::vector<T>& out, std::string* problem) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
        // White space inside an element goes too, so "1 2_3" reads as 12 and 3.
        if (!IsSpace(c)) compact += c;
    }
    std::vector<T> result;
    // Only a text with nothing left is an empty list. Otherwise each separator has an element on
    // both sides: "1_" fails at element [1], which is empty.
    if (!compact.empty()) {
        std::string_view rest(compact);
        std::size_t index = 0;
        while (true) {
            const std::size_t cut = rest.find(FieldList::Separator);
            // Without a further separator cut is npos, and substr then takes all the rest.
            const std::string_view element = rest.substr(0, cut);
            T value{};
            if (!ReadElement(element, value)) {
                if (problem != nullptr) {
                    *problem = "element [" + std::to_string(index) + "] \"" + std::string(element) + "\" is not " +
                               (std::is_same_v<T, bool>       ? "a flag"
                                : std::is_floating_point_v<T> ? "a finite number"
                                                              : "a whole number in range");
                }
                return false;
            }
            result.push_back(value);
            // Must come before remove_prefix: npos + 1 wraps to 0, which would read the last
            // element again without end.
            if (cut == std::string_view::npos) break;
            rest.remove_prefix(cut + 1);
            ++index;
        }
    }
    out = std::move(result);
    return true;
}

template <class T>
bool SplitInto(std::string_view text, FieldValue& out, std::string* problem) {
    std::vector<T> list;
    if (!Split(text, list, problem)) return false;
    // Assigning the vector also switches out to the alternative for T; on failure it keeps its old
    // value and alternative.
    out = std::move(list);
    return true;
}

} // namespace

std::string FieldList::ListToText(const std::vector<bool>& list) { return Join(list); }
std::string FieldList::ListToText(const std::vector<int>& list) { return Join(list); }
std::string FieldList::ListToText(const std::vector<int64_t>& list) { return Join(list); }
std::string FieldList::ListToText(const std::vector<float>& list) { return Join(list); }
std::string FieldList::ListToText(const std::vector<double>& list) { return Join(list); }

// An empty list also gives "", so the result does not tell it from a value of another kind.
std::string FieldList::ListToText(const FieldValue& list) {
    if (auto* v = std::get_if<std::vector<bool>>(&list)) return Join(*v);
    if (auto* v = std::get_if<std::vector<int>>(&list)) return Join(*v);
    if (auto* v = std::get_if<std::vector<int64_t>>(&list)) return Join(*v);
    if (auto* v = std::get_if<std::vector<float>>(&list)) return Join(*v);
    if (auto* v = std::get_if<std::vector<double>>(&list)) return Join(*v);
    return {};
}

bool FieldList::ParseList(std::string_view text, std::vector<bool>& out, std::string* problem) {
    return Split(text, out, problem);
}
bool FieldList::ParseList(std::string_view text, std::vector<int>& out, std::string* problem) {
    return Split(text, out, problem);
}
bool FieldList::ParseList(std::string_view text, std::vector<int64_t>& out, std::string* problem) {
    return Split(text, out, problem);
}
bool FieldList::ParseList(std::string_view text, std::vector<float>& out, std::string* problem) {
    return Split(text, out, problem);
}
bool FieldList::ParseList(std::string_view text, std::vector<double>& out, std::string* problem) {
    return Split(text, out, problem);
}

// The kind alone picks the element type; what out held before plays no part.
bool FieldList::ParseList(FieldKind kind, std::string_view text, FieldValue& out, std::string* problem) {
    switch (kind) {
    case FieldKind::BoolList: return SplitInto<bool>(text, out, problem);
    case FieldKind::IntList: return SplitInto<int>(text, out, problem);
    case FieldKind::LongList: return SplitInto<int64_t>(text, out, problem);
    case FieldKind::FloatList: return SplitInto<float>(text, out, problem);
    case FieldKind::DoubleList: return SplitInto<double>(text, out, problem);
    // Text lists land here as well as single values, and out stays as it was.
    default:
        if (problem != nullptr) *problem = std::string(FieldKindName(kind)) + " is not a list of numbers or flags";
        return false;
    }
}

} // namespace Platform
