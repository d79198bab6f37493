/*
 * Runs charset sniffing and body-text extraction on arbitrary bytes and discards the results, so
 * only crashes or sanitizer faults count.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "HtmlParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    lectern::SniffCharset(html);
    lectern::ExtractBodyText(html);
    return 0;
}
