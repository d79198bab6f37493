/*
 * Encodes bytes as standard Base64 with '=' padding, and decodes it back. Decoding uses a
 * 256-entry table, built at compile time, that maps each alphabet character to its six-bit value
 * and '=' to a pad marker. Every other byte maps to a skip marker and is ignored, so line breaks
 * and spaces in the input do no harm.
 */
#include "uCommon.h"

#include <array>
#include <cstdint>

namespace lectern {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Both markers are above 63, so neither can be mistaken for a six-bit value.
constexpr std::uint32_t kPad = 0xFFFF;
constexpr std::uint32_t kSkip = 0x10000;

constexpr std::array<std::uint32_t, 256> MakeDecodeTable() {
    std::array<std::uint32_t, 256> table{};
    for (auto& v : table)
        v = kSkip;
    for (std::uint32_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    table['='] = kPad;
    return table;
}

constexpr auto kDecode = MakeDecodeTable();

// Masking to six bits lets callers pass shifted values that still carry higher bits.
char Sextet(unsigned v) { return kAlphabet[v & 63]; }

} // namespace

std::string Base64Encode(std::string_view data) {
    std::string out;
    // Four characters per started group of three bytes. For example, 4 bytes give 8 characters.
    out.reserve((data.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < data.size(); i += 3) {
        const unsigned b0 = static_cast<unsigned char>(data[i]);
        const bool has1 = i + 1 < data.size();
        const bool has2 = i + 2 < data.size();
        const unsigned b1 = has1 ? static_cast<unsigned char>(data[i + 1]) : 0;
        const unsigned b2 = has2 ? static_cast<unsigned char>(data[i + 2]) : 0;
        out += Sextet(b0 >> 2);
        out += Sextet((b0 << 4) | (b1 >> 4));
        // A missing second or third byte becomes '='. For example, "Ma" encodes as T, W, E, '='
        // (19, 22, 4 and padding), giving "TWE=".
        out += has1 ? Sextet((b1 << 2) | (b2 >> 6)) : '=';
        out += has2 ? Sextet(b2) : '=';
    }
    return out;
}

std::string Base64Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t q[4];
    int n = 0;
    for (const char c : text) {
        // Characters outside the alphabet and '=' are dropped before grouping, so they never count
        // towards a quartet.
        const std::uint32_t v = kDecode[static_cast<unsigned char>(c)];
        if (v == kSkip)
            continue;
        q[n++] = v;
        // Output happens only for complete quartets. Fewer than four leftover characters at the
        // end are dropped.
        if (n < 4)
            continue;
        n = 0;
        out += static_cast<char>(((q[0] << 2) | (q[1] >> 4)) & 0xFF);
        // A pad ends decoding, so text after a padded quartet is ignored. For example, "TWE="
        // gives 77 ('M'), then (22<<4 | 4>>2) & 0xFF = 97 ('a'), then stops at the pad.
        if (q[2] == kPad)
            break;
        out += static_cast<char>(((q[1] << 4) | (q[2] >> 2)) & 0xFF);
        if (q[3] == kPad)
            break;
        out += static_cast<char>(((q[2] << 6) | q[3]) & 0xFF);
    }
    return out;
}

} // namespace lectern
