/*
 * Loads arbitrary bytes as a book manifest, keeping whatever was read before an error. It then
 * checks that pre-order numbering agrees with the NextPage walk from the book.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "uBook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lectern::TBook book;
    try {
        book.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const lectern::ManifestError&) {
    }
    // Numbering and reading order must agree on whatever was read.
    int n = 0;
    // The cap of 100000 makes a cycle in NextPage abort instead of looping.
    for (const lectern::TPage* p = &book; p; p = p->NextPage(), ++n)
        if (p->PageNumber() != n || n > 100000)
            std::abort();
    return 0;
}
