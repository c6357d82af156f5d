/*
 * Strips Unicode white space from UTF-8 text by decoding one sequence at a time and copying the
 * original bytes of whatever is kept. The decoder reports invalid input as length 0, which lets
 * the caller pass such bytes through unchanged.
 */
#include "core/utilities/KaltroExtensions.h"

#include <cstddef>
#include <cstdint>

namespace KaltroGames::Utilities {
namespace {

// Length of the valid UTF-8 sequence at text[i] and its code point; 0 when not valid.
size_t DecodeUtf8(std::string_view text, size_t i, char32_t& codePoint) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // Must precede the loop, which would otherwise read past the end of a sequence cut off by the
    // end of the text.
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const uint8_t next = byte(i + k);
        if ((next & 0xC0) != 0x80) return 0;
        // Each following byte adds six bits: E3 80 80 starts at 0x3, becomes 0xC0, then 0x3000,
        // the ideographic space.
        value = (value << 6) | (next & 0x3F);
    }
    // Rejects overlong forms, surrogates and values past the Unicode range. C0 A0 would decode to
    // 0x20, but that is below the two-byte minimum 0x80, so it does not count as a space.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    codePoint = value;
    return length;
}

} // namespace

bool KaltroExtensions::IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::string KaltroExtensions::RemoveWhiteSpace(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char32_t codePoint = 0;
        const size_t length = DecodeUtf8(text, i, codePoint);
        if (length == 0) { // not UTF-8: keep the byte
            result.push_back(text[i]);
            // Moves one byte only, so a valid sequence right after a bad byte is still recognised.
            ++i;
            continue;
        }
        if (!IsWhiteSpace(codePoint)) result.append(text.substr(i, length));
        i += length;
    }
    return result;
}

} // namespace KaltroGames::Utilities
