#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "uCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string decoded = lectern::Base64Decode(text);
    // Never more than three bytes for every four characters.
    if (decoded.size() > size / 4 * 3)
        std::abort();
    // What the encoder writes, the decoder reads back unchanged.
    if (lectern::Base64Decode(lectern::Base64Encode(text)) != text)
        std::abort();
    lectern::HtmlEscape(text);
    return 0;
}
