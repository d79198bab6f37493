/*
 * Converts text between Windows-1251, other code pages known to ICU, UTF-8 and UTF-16. Each
 * conversion opens its own pair of ICU converters, owned by unique_ptr so they are closed on every
 * path, and runs one ucnv_convertEx call through a preallocated buffer. The Windows-1251 to UTF-8
 * direction returns pure ASCII input as it is. The UTF-8 to Windows-1251 direction sets stop
 * callbacks, so unmappable or invalid input fails instead of being replaced. The UTF-16 paths do
 * their own decoding or use icu::UnicodeString.
 */
#include "CodePage.h"

#include <memory>
#include <stdexcept>

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

namespace lectern {

namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// ICU reports an unknown name through status. The exception then carries that name.
Converter Open(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    Converter c(ucnv_open(name, &status));
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("unknown code page: ") + name);
    return c;
}

// Runs ucnv_convert-style conversion from one converter to another.
bool Convert(UConverter* from, UConverter* to, std::string_view in, std::string& out) {
    out.clear();
    // Empty input gives empty output without calling ICU.
    if (in.empty())
        return true;
    // Room for four output bytes per input byte, plus slack. If the output would still not fit,
    // ICU sets a failure status and the function returns false.
    out.resize(in.size() * 4 + 16);
    UErrorCode status = U_ZERO_ERROR;
    char* target = out.data();
    const char* source = in.data();
    // The two trailing true flags reset both converters first and flush at the end, so no partial
    // character is carried over between calls.
    ucnv_convertEx(to, from, &target, out.data() + out.size(), &source, in.data() + in.size(),
                   nullptr, nullptr, nullptr, nullptr, true, true, &status);
    if (U_FAILURE(status))
        return false;
    // Trims the buffer to the bytes ICU actually wrote.
    out.resize(static_cast<std::size_t>(target - out.data()));
    return true;
}

} // namespace

std::string ToUtf8(std::string_view bytes, const char* codePage) {
    Converter from = Open(codePage);
    Converter to = Open("UTF-8");
    std::string out;
    if (!Convert(from.get(), to.get(), bytes, out))
        throw std::runtime_error(std::string("cannot convert text from ") + codePage);
    return out;
}

std::string Cp1251ToUtf8(std::string_view bytes) {
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return std::string(bytes);
    return ToUtf8(bytes, kPackageCodePage);
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Each code unit is read byte by byte, low byte first, so data needs no alignment.
std::string Utf16LeToUtf8(const unsigned char* data, std::size_t units) {
    std::string out;
    // UTF-8 takes at least one byte per code unit, so this is a lower bound.
    out.reserve(units);
    for (std::size_t i = 0; i < units; ++i) {
        char32_t c = static_cast<char32_t>(data[2 * i] | (data[2 * i + 1] << 8));
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units) {
            const char32_t low = static_cast<char32_t>(data[2 * i + 2] | (data[2 * i + 3] << 8));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Joins a high and low surrogate pair. For example, D83D DE00 gives 0x10000 +
                // (0x3D << 10) + 0x200 = U+1F600, and the low unit is consumed.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            } else {
                c = 0xFFFD;
            }
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // Copies the UTF-16 units out of ICU's string buffer.
    return std::u16string(s.getBuffer(), s.getBuffer() + s.length());
}

std::optional<std::string> Utf8ToCp1251(std::string_view text) {
    Converter from = Open("UTF-8");
    Converter to = Open(kPackageCodePage);
    UErrorCode status = U_ZERO_ERROR;
    // Stop callbacks make ICU report an error instead of substituting. Either failure gives an
    // empty optional.
    ucnv_setToUCallBack(from.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
    ucnv_setFromUCallBack(to.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    std::string out;
    if (U_FAILURE(status) || !Convert(from.get(), to.get(), text, out))
        return std::nullopt;
    return out;
}

} // namespace lectern
