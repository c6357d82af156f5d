/*
 * Cuts a text at each separator into views that borrow its storage, so the text must outlive the
 * result.
 */
#include "platform/numbers/TextSplit.h"

namespace Platform {

std::vector<std::string_view> TextSplit::Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        // After a trailing separator start equals text.size(), which substr accepts and turns into
        // the last empty piece.
        start = at + 1;
    }
}

} // namespace Platform
