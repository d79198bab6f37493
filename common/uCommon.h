#pragma once
// Text utilities shared by the viewer, the model and lectern-pack. None of these
// functions throws for any input.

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
