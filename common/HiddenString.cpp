/*
 * Turns stored entries into UTF-8 text and back. An entry is the Base64 text of Windows-1251
 * bytes, each shifted by one byte of a key derived from two constants the build must define.
 * Decoding undoes Base64, subtracts the key and converts from the code page. Encoding runs the
 * reverse steps and gives an empty optional when the text cannot be put into Windows-1251. The key
 * is rebuilt on every call.
 */
#include "CodePage.h"
#include "uCommon.h"

#ifndef LECTERN_SCRAMBLE_ADDEND
#error "LECTERN_SCRAMBLE_ADDEND must be set by the build"
#endif
#ifndef LECTERN_SCRAMBLE_MASK
#error "LECTERN_SCRAMBLE_MASK must be set by the build"
#endif

namespace lectern {

// Appends one byte for each k from 0 to 64, masked to eight bits, then replaces the key with the
// Base64 text of all of it. Starting from an empty string, 65 bytes give 88 characters.
void BuildScrambleKey(std::string& key) {
    for (int k = 0; k <= 64; ++k)
        key += static_cast<char>(((k + LECTERN_SCRAMBLE_ADDEND) ^ LECTERN_SCRAMBLE_MASK) & 0xFF);
    key = Base64Encode(key);
}

std::string Scramble(std::string_view data, bool subtract) {
    std::string key;
    BuildScrambleKey(key);
    const std::size_t L = key.size();
    std::string out(data);
    for (std::size_t k = 0; k < out.size(); ++k) {
        // Data byte k uses key character (k+1) mod L, so the key repeats every L bytes. unsigned
        // char arithmetic wraps modulo 256, so subtracting exactly undoes adding.
        const unsigned char kb = static_cast<unsigned char>(key[(k + 1) % L]);
        const unsigned char b = static_cast<unsigned char>(out[k]);
        out[k] = static_cast<char>(subtract ? b - kb : b + kb);
    }
    return out;
}

std::string DecodeHiddenString(std::string_view entry) {
    return Cp1251ToUtf8(Scramble(Base64Decode(entry), true));
}

std::optional<std::string> EncodeHiddenString(std::string_view utf8) {
    const auto bytes = Utf8ToCp1251(utf8);
    // Text with a character Windows-1251 lacks, or invalid UTF-8, is refused rather than stored
    // altered.
    if (!bytes)
        return std::nullopt;
    return Base64Encode(Scramble(*bytes, false));
}

} // namespace lectern
