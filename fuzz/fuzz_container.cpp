/*
 * Feeds arbitrary bytes to one resource-container parser and checks that the data of every
 * non-empty entry lies inside the input. It then drives the lookups; only ResourceError counts as
 * an expected failure.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ResourceFile.h"

// Built once per container: LECTERN_FUZZ_READER is FromRes, FromElf or FromPe.

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        // LECTERN_FUZZ_READER is a macro set at build time, and the entries view bytes directly.
        const auto file = lectern::ResourceFile::LECTERN_FUZZ_READER(bytes, "fuzz");
        for (const auto& e : file.Entries()) {
            // Every entry lies inside the input.
            if (e.data.size() && (e.data.data() < bytes.data() ||
                                  e.data.data() + e.data.size() > bytes.data() + bytes.size()))
                std::abort();
            file.Find(e.type, e.name);
        }
        // String ids 0 and 1 and a lookup by type and name text run the string-table and
        // text-lookup paths, even on an empty index.
        file.LoadString(0);
        file.LoadString(1);
        file.Find("RT_RCDATA", "MANIFEST");
    } catch (const lectern::ResourceError&) {
    }
    return 0;
}
