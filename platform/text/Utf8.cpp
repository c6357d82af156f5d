/*
 * Converts between UTF-8 bytes and code points. Next reads the length from the lead byte, gathers
 * six bits from each following byte and then rejects values that are not valid code points. The
 * caller owns the index and loops while it is below the size.
 */
#include "platform/text/Utf8.h"

namespace Platform {

char32_t Utf8::Next(std::string_view text, size_t& index) {
    const size_t size = text.size();
    // The index does not move here, so a loop must test it against the size itself.
    if (index >= size) return Replacement;
    const auto b0 = static_cast<unsigned char>(text[index]);
    if (b0 < 0x80) {
        ++index;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    // Smallest value that needs this many bytes; C0 80 decodes to 0, below 0x80, and is rejected
    // as overlong.
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        minimum = 0x10000;
    } else {
        ++index;
        return Replacement;
    }
    if (static_cast<size_t>(extra) >= size - index) { // cut off at the end
        ++index;
        return Replacement;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<unsigned char>(text[index + static_cast<size_t>(i)]);
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so E2 41 gives a replacement sign and then the letter
            // A.
            ++index;
            return Replacement;
        }
        // E2 82 AC grows from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    index += static_cast<size_t>(extra) + 1;
    // Overlong forms, surrogates and values beyond Unicode are not code points.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return Replacement;
    return cp;
}

void Utf8::Append(std::string& out, char32_t cp) {
    // Values that Next would reject are replaced first, so the output can be decoded again.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = Replacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Bad bytes count as the replacement signs they decode to.
size_t Utf8::CountCodepoints(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size();) {
        Next(text, i);
        ++n;
    }
    return n;
}

} // namespace Platform
