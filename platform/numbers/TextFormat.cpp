/*
 * Expands composite format strings by walking the text once, copying literal characters and
 * replacing items with the text of their argument. FormatList parses an item's index, width and
 * format and asks the chosen Arg for its text through ToText, which hands numeric kinds to
 * NumberText. Parsing stops at the first problem, and the partly built output is then dropped in
 * favour of the original format string.
 */
#include "platform/numbers/TextFormat.h"

#include "platform/log/Log.h"
#include "platform/numbers/NumberText.h"

namespace Platform {

// An empty format picks the default text of the kind; Bool, Char and Text return before the format
// is looked at.
std::string TextFormat::Arg::ToText(std::string_view format) const {
    switch (_kind) {
    case Kinds::Signed:
        if (format.empty()) {
            return NumberText::Int(_signed);
        }
        // The value was widened to 64 bits when captured, so it is cast back to the caller's
        // width: an int8_t of -1 in hexadecimal must come out one byte wide, not eight.
        switch (_byteSize) {
        case 1: return NumberText::Format(static_cast<int8_t>(_signed), format);
        case 2: return NumberText::Format(static_cast<int16_t>(_signed), format);
        case 4: return NumberText::Format(static_cast<int32_t>(_signed), format);
        default: return NumberText::Format(_signed, format);
        }
    case Kinds::Unsigned: return format.empty() ? NumberText::UInt(_unsigned) : NumberText::Format(_unsigned, format);
    case Kinds::Float: return format.empty() ? NumberText::Float(_float) : NumberText::Format(_float, format);
    case Kinds::Double: return format.empty() ? NumberText::Double(_double) : NumberText::Format(_double, format);
    case Kinds::Bool: return _bool ? "True" : "False";
    case Kinds::Char: return std::string(1, _char);
    case Kinds::Text: return std::string(_text);
    case Kinds::Decimal: return format.empty() ? _decimal.ToString() : NumberText::Format(_decimal, format);
    }
    return {};
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads digits at pos into value (below one million, as the reference allows).
bool ReadNumber(std::string_view format, std::size_t& pos, int& value) {
    if (pos >= format.size() || !IsDigit(format[pos])) {
        return false;
    }
    value = 0;
    while (pos < format.size() && IsDigit(format[pos])) {
        value = value * 10 + (format[pos] - '0');
        // Checked after each digit, so value never exceeds 9999999 and the multiplication cannot
        // overflow an int.
        if (value >= 1000000) {
            return false;
        }
        ++pos;
    }
    return true;
}

void SkipSpaces(std::string_view format, std::size_t& pos) {
    while (pos < format.size() && format[pos] == ' ') {
        ++pos;
    }
}

} // namespace

std::string TextFormat::FormatList(std::string_view format, std::span<const Arg> args) {
    std::string out;
    // A guess of 16 bytes per argument to save reallocations; longer text still fits by growing.
    out.reserve(format.size() + 16 * args.size());
    std::size_t pos = 0;
    const std::size_t n = format.size();
    const char* problem = nullptr;
    while (pos < n && problem == nullptr) {
        const char ch = format[pos];
        if (ch == '}') {
            if (pos + 1 < n && format[pos + 1] == '}') {
                out += '}';
                pos += 2;
                continue;
            }
            problem = "a '}' without its '{'";
            break;
        }
        if (ch != '{') {
            out += ch;
            ++pos;
            continue;
        }
        if (pos + 1 < n && format[pos + 1] == '{') {
            out += '{';
            pos += 2;
            continue;
        }
        // The index must follow the brace directly: "{0 ,5}" is accepted but "{ 0}" is not.
        ++pos;
        int index = 0;
        if (!ReadNumber(format, pos, index)) {
            problem = "an item without a valid index";
            break;
        }
        SkipSpaces(format, pos);
        int width = 0;
        bool leftAlign = false;
        if (pos < n && format[pos] == ',') {
            ++pos;
            SkipSpaces(format, pos);
            if (pos < n && format[pos] == '-') {
                leftAlign = true;
                ++pos;
            }
            if (!ReadNumber(format, pos, width)) {
                problem = "an item with a bad width";
                break;
            }
            SkipSpaces(format, pos);
        }
        std::string_view itemFormat;
        if (pos < n && format[pos] == ':') {
            const std::size_t start = ++pos;
            // Spaces here belong to the format. Stopping at '{' as well makes "{0:a{" fail the
            // closing check below.
            while (pos < n && format[pos] != '}' && format[pos] != '{') {
                ++pos;
            }
            itemFormat = format.substr(start, pos - start);
        }
        if (pos >= n || format[pos] != '}') {
            problem = "an unclosed item";
            break;
        }
        ++pos;
        // Tested once the item is closed, so a syntax problem is reported ahead of a bad index.
        if (static_cast<std::size_t>(index) >= args.size()) {
            problem = "an index past the arguments";
            break;
        }
        const std::string text = args[static_cast<std::size_t>(index)].ToText(itemFormat);
        // Text wider than the field is kept whole. The comparison comes first because the unsigned
        // subtraction would wrap: width 5 with "1.5" pads 2, width 2 pads 0.
        const std::size_t pad = static_cast<std::size_t>(width) > text.size() ? static_cast<std::size_t>(width) - text.size() : 0;
        if (!leftAlign) {
            out.append(pad, ' ');
        }
        out += text;
        if (leftAlign) {
            out.append(pad, ' ');
        }
    }
    if (problem != nullptr) {
        Log::Error("TextFormat: malformed format \"" + std::string(format) + "\" (" + problem + ")");
        return std::string(format);
    }
    return out;
}

} // namespace Platform
