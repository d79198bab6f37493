#include "TextCase.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace lectern {

std::string LowerRussian(std::string_view utf8) {
    bool ascii = true;
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    std::string out;
    if (ascii) {
        out.assign(utf8);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    static const icu::Locale russian("ru");
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    s.toLower(russian);
    s.toUTF8String(out);
    return out;
}

} // namespace lectern
