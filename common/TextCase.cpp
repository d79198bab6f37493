#include "TextCase.h"

#include "CodePage.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace lectern {

namespace {

std::string FullLower(std::string_view utf8) {
    static const icu::Locale russian("ru");
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    s.toLower(russian);
    std::string out;
    s.toUTF8String(out);
    return out;
}

} // namespace

std::string LowerRussian(std::string_view utf8) {
    // Code point by code point with the simple mappings, which for Russian agree with the
    // full rules; the few characters whose full mapping depends on context or differs
    // (dotted capital I, capital sigma) and malformed text go through the full rules.
    std::string out;
    out.reserve(utf8.size());
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            out += (b >= 'A' && b <= 'Z') ? static_cast<char>(b + 32) : static_cast<char>(b);
            ++i;
            continue;
        }
        // Cyrillic, the usual case: А-Я, Ѐ-Џ and а-џ need no table.
        if ((b == 0xD0 || b == 0xD1) && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
            const unsigned c = ((b & 0x1F) << 6) | (p[i + 1] & 0x3F);
            if (c >= 0x0400 && c <= 0x045F) {
                const unsigned l = c <= 0x040F ? c + 0x50 : c <= 0x042F ? c + 0x20 : c;
                out += static_cast<char>(0xC0 | (l >> 6));
                out += static_cast<char>(0x80 | (l & 0x3F));
                i += 2;
                continue;
            }
        }
        char32_t c;
        std::size_t len;
        if ((b & 0xE0) == 0xC0 && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
            c = static_cast<char32_t>(((b & 0x1F) << 6) | (p[i + 1] & 0x3F));
            len = 2;
        } else if ((b & 0xF0) == 0xE0 && i + 2 < n && (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80) {
            c = static_cast<char32_t>(((b & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F));
            len = 3;
        } else if ((b & 0xF8) == 0xF0 && i + 3 < n && (p[i + 1] & 0xC0) == 0x80 &&
                   (p[i + 2] & 0xC0) == 0x80 && (p[i + 3] & 0xC0) == 0x80) {
            c = static_cast<char32_t>(((b & 0x07) << 18) | ((p[i + 1] & 0x3F) << 12) |
                                      ((p[i + 2] & 0x3F) << 6) | (p[i + 3] & 0x3F));
            len = 4;
        } else {
            return FullLower(utf8);
        }
        if ((c < 0x80 || (c >= 0xD800 && c <= 0xDFFF)) || (len == 3 && c < 0x800) || (len == 4 && c < 0x10000) ||
            c == 0x0130 || c == 0x03A3)
            return FullLower(utf8);
        AppendUtf8(out, static_cast<char32_t>(u_tolower(static_cast<UChar32>(c))));
        i += len;
    }
    return out;
}

} // namespace lectern
