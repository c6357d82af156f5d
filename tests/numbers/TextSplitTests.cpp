// Splitting saved and configured lists at their separator.
#include "platform/numbers/TextSplit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextSplit, KeepsEveryPieceIncludingEmptyOnes) {
    struct Case {
        std::string Text;
        std::vector<std::string> Pieces;
    };
    // There is one piece more than there are separators: "a__b_" has three and gives four, and
    // empty text gives one empty piece.
    const Case cases[] = {
        {"+0_+2_%1", {"+0", "+2", "%1"}},
        {"", {""}},
        {"_", {"", ""}},
        {"a__b_", {"a", "", "b", ""}},
        {"single", {"single"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> pieces;
        // The views are copied into strings so that the result compares directly with the expected
        // vector.
        for (std::string_view piece : Platform::TextSplit::Split(c.Text, '_')) pieces.emplace_back(piece);
        EXPECT_EQ(pieces, c.Pieces) << '"' << c.Text << '"';
    }
}

} // namespace
