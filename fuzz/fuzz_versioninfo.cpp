/*
 * Passes arbitrary bytes to the version-label builder as a resource; the result is ignored, so
 * only crashes count.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "uCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lectern::VersionLabelFromResource(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
