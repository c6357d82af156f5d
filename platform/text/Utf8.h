#pragma once
// Utf8: decoding and encoding of UTF-8 text. Bad bytes decode as U+FFFD, one byte at a
// time, so broken text still shows (as replacement signs) and never reads past its end.
#include <cstddef>
#include <string>
#include <string_view>

namespace Platform {

class Utf8 {
public:
    static constexpr char32_t Replacement = 0xFFFD;
    // Decodes the code point at text[index] and moves index past it; index must be < size.
    static char32_t Next(std::string_view text, size_t& index);
    static void Append(std::string& out, char32_t codepoint);
    static size_t CountCodepoints(std::string_view text);
};

} // namespace Platform
