#pragma once
// TextSplit: the pieces of a text between separators, as views into it ("a_b_" gives "a",
// "b", ""; an empty text gives one empty piece), for the saved lists and configuration lists
// the game reads.
#include <string_view>
#include <vector>

namespace Platform {

class TextSplit {
public:
    static std::vector<std::string_view> Split(std::string_view text, char separator);
};

} // namespace Platform
