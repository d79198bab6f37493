#pragma once
// The displayed text of a page, without a browser: what a reader sees of the body, as one
// string (UTF-8). Blocks are separated by CR LF, white space collapses as a browser shows
// it, a no-break space counts as a space, scripts and styles are left out.

#include <string>
#include <string_view>

namespace lectern {

// The charset that a page declares in its head (meta charset or http-equiv), lower case;
// "windows-1251" when it declares none.
std::string SniffCharset(std::string_view html);

// Parses page bytes (in the declared charset) and returns the body's displayed text.
std::string ExtractBodyText(std::string_view html);

} // namespace lectern
