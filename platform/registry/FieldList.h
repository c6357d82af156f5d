#pragma once
// FieldList: lists of numbers or flags as one text, elements joined by "_" ("1_1.1_1.2"),
// the form remote configuration carries list fields in. Reading removes all white space
// first (" 2_ 2.5 _3 " reads as 2, 2.5, 3); an empty text is an empty list. Floats and
// doubles are written in the shortest form that reads back to the same value; flags are
// written "true"/"false" and read from true/false (any case) or 1/0.
#include "platform/registry/FieldValue.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class FieldList {
public:
    static constexpr char Separator = '_';

    static std::string ListToText(const std::vector<bool>& list);
    static std::string ListToText(const std::vector<int>& list);
    static std::string ListToText(const std::vector<int64_t>& list);
    static std::string ListToText(const std::vector<float>& list);
    static std::string ListToText(const std::vector<double>& list);
    // A FieldValue holding one of the lists above; any other value gives "".
    static std::string ListToText(const FieldValue& list);

    // False when any element does not read (out of range, not finite, empty, junk): out is
    // then left unchanged and problem (when given) says which element failed.
    static bool ParseList(std::string_view text, std::vector<bool>& out, std::string* problem = nullptr);
    static bool ParseList(std::string_view text, std::vector<int>& out, std::string* problem = nullptr);
    static bool ParseList(std::string_view text, std::vector<int64_t>& out, std::string* problem = nullptr);
    static bool ParseList(std::string_view text, std::vector<float>& out, std::string* problem = nullptr);
    static bool ParseList(std::string_view text, std::vector<double>& out, std::string* problem = nullptr);
    // Reads a list of the given kind (BoolList, IntList, LongList, FloatList, DoubleList)
    // into out; other kinds fail.
    static bool ParseList(FieldKind kind, std::string_view text, FieldValue& out, std::string* problem = nullptr);
};

} // namespace Platform
