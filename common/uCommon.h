#pragma once
// Text utilities shared by the viewer, the model and lectern-pack. None of these
// functions throws for any input.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lectern {

// Standard Base64 with padding, on one line.
std::string Base64Encode(std::string_view data);

// Lenient Base64: foreign characters are skipped, an incomplete last group is dropped,
// and decoding stops after the first group that holds a pad character. A pad counts as
// the value 0xFFFF in the formulas, so "=" early in a group still yields bytes.
std::string Base64Decode(std::string_view text);

// Makes UTF-8 text safe to insert into HTML: & < > « » " ® © and CR LF.
std::string HtmlEscape(std::string_view text);

} // namespace lectern

namespace lectern {

// The 65 key bytes ((k + addend) XOR mask, k = 0..64) appended to key, then key replaced by
// its Base64 text: 88 characters when key starts empty.
void BuildScrambleKey(std::string& key);

// Adds the key to data byte by byte (subtracts it when subtract is set), the byte at
// position k using key character (k + 1) mod 88.
std::string Scramble(std::string_view data, bool subtract);

// Hidden string text from a string-table entry: Base64, unscrambled, Windows-1251 text
// as UTF-8.
std::string DecodeHiddenString(std::string_view entry);

// The inverse, for publishers: empty optional when Windows-1251 cannot hold the text.
std::optional<std::string> EncodeHiddenString(std::string_view utf8);

// The version label of a version resource (VS_VERSIONINFO): the FileVersion of the first
// translation that has one, followed by " beta"; empty when there is none.
std::string VersionLabelFromResource(std::string_view versionInfo);

struct VersionFields {
    std::string fileVersion;     // "2.0.0.103"
    std::string productVersion;  // "2.0.0.0"
    std::string companyName;
    std::uint16_t language = 0x0419;
    std::uint16_t codePage = 1251;
};

// A VS_VERSIONINFO block with one translation; the fixed file version is taken from
// fileVersion and flagged as pre-release.
std::string BuildVersionResource(const VersionFields& fields);

} // namespace lectern
