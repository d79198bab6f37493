#pragma once
// Conversion between the package's 8-bit texts and the UTF-8 used inside the program.

#include <optional>
#include <string>
#include <string_view>

namespace lectern {

// The code page of every 8-bit text in a book: Info, the hidden strings and the pages.
inline constexpr const char* kPackageCodePage = "windows-1251";

// Never fails: a byte the code page leaves undefined becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view bytes);

// Empty optional when the text holds a character that Windows-1251 cannot represent
// or is not valid UTF-8.
std::optional<std::string> Utf8ToCp1251(std::string_view text);

// Converts between any code page ICU knows and UTF-8; throws std::runtime_error naming
// the code page when ICU does not know it.
std::string ToUtf8(std::string_view bytes, const char* codePage);

// UTF-16LE code units (possibly unaligned) to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16LeToUtf8(const unsigned char* data, std::size_t units);

// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// UTF-8 to UTF-16 code units; invalid sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

} // namespace lectern
