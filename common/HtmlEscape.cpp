#include "uCommon.h"

namespace lectern {

std::string HtmlEscape(std::string_view text) {
    // One pass gives the same result as the nine replacements applied in turn: no
    // replacement text contains a pattern that a later step would match, and "&" goes
    // first, so only the input's own characters are ever replaced.
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '&': out += "&amp;"; continue;
        case '<': out += "&lt;"; continue;
        case '>': out += "&gt;"; continue;
        case '"': out += "&quot;"; continue;
        case '\r':
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                out += "<br />";
                ++i;
                continue;
            }
            break;
        case '\xC2':
            if (i + 1 < text.size()) {
                const char* entity = nullptr;
                switch (text[i + 1]) {
                case '\xAB': entity = "&laquo;"; break;
                case '\xBB': entity = "&raquo;"; break;
                case '\xAE': entity = "&reg;"; break;
                case '\xA9': entity = "&copy;"; break;
                default: break;
                }
                if (entity) {
                    out += entity;
                    ++i;
                    continue;
                }
            }
            break;
        default: break;
        }
        out += c;
    }
    return out;
}

} // namespace lectern
