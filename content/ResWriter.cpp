/*
 * Serialises resources into a .res image. PutEntry writes each header, using PutId for type and
 * name, fills in the header size after building it, and pads each entry's data to 4 bytes.
 * WriteRes leads with an empty type-0 entry, which ParseRes in ResourceFile skips.
 * BuildStringBlock produces the length-prefixed slot layout that ResourceFile::LoadString reads.
 */
#include "ResWriter.h"

#include <stdexcept>

#include "CodePage.h"
#include "LittleEndian.h"

namespace lectern {

namespace {


void PutId(std::string& s, const ResourceId& id) {
    // A numeric id is written as 0xFFFF and the number; a text id as NUL-terminated UTF-16.
    if (id.isNumber) {
        Put16(s, 0xFFFF);
        Put16(s, id.number);
        return;
    }
    for (char16_t c : Utf8ToUtf16(id.text))
        Put16(s, c);
    Put16(s, 0);
}

void PutEntry(std::string& out, const ResourceEntry& e, std::uint16_t memoryFlags) {
    if (e.data.size() > 0xFFFFFFFFu)
        throw std::length_error("resource too large: " + e.name.ToString());
    std::string header;
    Put32(header, static_cast<std::uint32_t>(e.data.size()));
    // The header size is not known until the names are written, so bytes 4 to 7 are patched once
    // the header is complete.
    Put32(header, 0);  // header size, set below
    PutId(header, e.type);
    PutId(header, e.name);
    Pad4(header);
    Put32(header, 0);  // data version
    Put16(header, memoryFlags);
    Put16(header, e.language);
    Put32(header, 0);  // version
    Put32(header, 0);  // characteristics
    const auto size = static_cast<std::uint32_t>(header.size());
    for (int i = 0; i < 4; ++i)
        header[4 + static_cast<std::size_t>(i)] = static_cast<char>((size >> (8 * i)) & 0xFF);
    out += header;
    out += e.data;
    Pad4(out);
}

} // namespace

std::string WriteRes(const std::vector<ResourceEntry>& entries) {
    std::string out;
    PutEntry(out, ResourceEntry{ResourceId::Number(0), ResourceId::Number(0), 0, {}}, 0);
    for (const auto& e : entries)
        PutEntry(out, e, 0x1030 /* moveable, pure, discardable */);
    return out;
}

std::string BuildStringBlock(const std::map<int, std::string>& slots) {
    std::string block;
    // Each slot is a UTF-16 length followed by the units, with no terminator, and keys outside 0
    // to 15 are ignored. For example, {1: "Hi"} gives 36 bytes: 2 for slot 0, 6 for slot 1 and 28
    // for the fourteen empty slots.
    for (int slot = 0; slot < 16; ++slot) {
        const auto it = slots.find(slot);
        const std::u16string text = it == slots.end() ? u"" : Utf8ToUtf16(it->second);
        Put16(block, static_cast<std::uint32_t>(text.size()));
        for (char16_t c : text)
            Put16(block, c);
    }
    return block;
}

} // namespace lectern
