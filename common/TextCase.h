#pragma once

#include <string>
#include <string_view>

namespace lectern {

// Lower-cases UTF-8 text with ICU's rules for Russian. Invalid UTF-8 sequences become
// U+FFFD.
std::string LowerRussian(std::string_view utf8);

} // namespace lectern
