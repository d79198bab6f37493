/*
 * Loads the resource entries of an ELF, PE or .res file into a ResourceFile and looks them up by
 * type and name. Open maps the file read-only, and FromBytes picks a parser by the leading bytes.
 * ELF files carry a .res image in a section named .rsrc; PE files are walked through their
 * three-level resource directory by PeReader; .res images are read by ParseRes. Field reads go
 * through Bytes, which throws ResourceError with the file's label when a field lies outside the
 * data. Entry data are views into the mapping, which the ResourceFile shares, and Index builds the
 * keys that Find looks up.
 */
#include "ResourceFile.h"

#include <cerrno>
#include <cstring>
#include <set>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unicode/uchar.h>

#include "CodePage.h"

namespace lectern {

namespace {

// Bounds-checked little- or big-endian reads over a byte range.
class Bytes {
public:
    // label_ is held by reference, so a Bytes must not outlive the string it was given.
    Bytes(std::string_view data, const std::string& label, bool bigEndian = false)
        : data_(data), label_(label), big_(bigEndian) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw ResourceError(label_ + ": " + what);
    }

    std::size_t Size() const { return data_.size(); }

    void Need(std::uint64_t offset, std::uint64_t length, const char* what) const {
        // Written so that offset + length is never computed, since that sum could wrap for values
        // read from the file.
        if (offset > data_.size() || length > data_.size() - offset)
            Fail(std::string(what) + " lies outside the file (offset " + std::to_string(offset) +
                 ", length " + std::to_string(length) + ")");
    }

    std::uint64_t Uint(std::uint64_t offset, int width, const char* what) const {
        Need(offset, static_cast<std::uint64_t>(width), what);
        const auto* p = reinterpret_cast<const unsigned char*>(data_.data()) + offset;
        std::uint64_t v = 0;
        for (int i = 0; i < width; ++i)
            v |= static_cast<std::uint64_t>(p[big_ ? width - 1 - i : i]) << (8 * i);
        return v;
    }
    std::uint16_t U16(std::uint64_t o, const char* w) const {
        return static_cast<std::uint16_t>(Uint(o, 2, w));
    }
    std::uint32_t U32(std::uint64_t o, const char* w) const {
        return static_cast<std::uint32_t>(Uint(o, 4, w));
    }
    std::uint64_t U64(std::uint64_t o, const char* w) const { return Uint(o, 8, w); }

    std::string_view View(std::uint64_t offset, std::uint64_t length, const char* what) const {
        Need(offset, length, what);
        return data_.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
    }

    // Unchecked; callers first check the range with Need, View or U16.
    const unsigned char* At(std::uint64_t offset) const {
        return reinterpret_cast<const unsigned char*>(data_.data()) + offset;
    }

private:
    std::string_view data_;
    const std::string& label_;
    bool big_;
};

// Appends name upper-cased by code point (simple mapping), as the platform's resource
// functions compare names. ASCII, the usual case, needs no conversion.
void AppendUpper(std::string& out, std::string_view utf8) {
    // A single non-ASCII byte sends the name through the UTF-16 path.
    bool ascii = true;
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        for (char c : utf8)
            out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
        return;
    }
    std::u16string u = Utf8ToUtf16(utf8);
    // Each UTF-16 unit is mapped on its own, so surrogate halves of characters outside the BMP
    // pass through unchanged.
    for (char16_t& c : u)
        c = static_cast<char16_t>(u_toupper(c));
    out += Utf16LeToUtf8(reinterpret_cast<const unsigned char*>(u.data()), u.size());
}

void AppendKeyPart(std::string& out, bool isNumber, std::uint16_t number, std::string_view text) {
    if (isNumber) {
        // Numbers and text get different prefixes, so the id 5 ("#5") never collides with the name
        // "5" ("$5").
        out += '#';
        out += std::to_string(number);
    } else {
        out += '$';
        AppendUpper(out, text);
    }
}

// ---- .res -------------------------------------------------------------------------

// A type or name field in a .res header: 0xFFFF and a number, or a NUL-terminated
// UTF-16 string. Returns the offset after the field.
std::uint64_t ReadResId(const Bytes& b, std::uint64_t offset, std::uint64_t end, ResourceId& id,
                        const char* what) {
    // Each id needs at least its first 16-bit unit before the header end.
    if (offset + 2 > end)
        b.Fail(std::string("resource header ends inside its ") + what);
    if (b.U16(offset, what) == 0xFFFF) {
        if (offset + 4 > end)
            b.Fail(std::string("resource header ends inside its ") + what);
        id = ResourceId::Number(b.U16(offset + 2, what));
        return offset + 4;
    }
    std::uint64_t p = offset;
    while (true) {
        if (p + 2 > end)
            b.Fail(std::string("unterminated resource ") + what);
        if (b.U16(p, what) == 0)
            break;
        p += 2;
    }
    // The name is the units between offset and the NUL; the returned offset skips past the NUL.
    id = ResourceId::Text(Utf16LeToUtf8(b.At(offset), (p - offset) / 2));
    return p + 2;
}

void ParseRes(const Bytes& b, std::vector<ResourceEntry>& out, std::string_view all) {
    std::uint64_t pos = 0;
    const std::uint64_t size = b.Size();
    while (pos < size) {
        // Fewer than 8 bytes cannot hold the two size fields, so the remainder is accepted only if
        // it is all zero.
        if (size - pos < 8) {
            // Trailing padding of a section may leave a few zero bytes.
            bool zero = true;
            for (std::uint64_t i = pos; i < size; ++i)
                zero = zero && b.At(i)[0] == 0;
            if (zero)
                break;
            b.Fail("truncated resource header at offset " + std::to_string(pos));
        }
        const std::uint32_t dataSize = b.U32(pos, "resource header");
        const std::uint32_t headerSize = b.U32(pos + 4, "resource header");
        // The smallest header, with two numeric ids and the fixed fields, is 32 bytes, and header
        // sizes are multiples of 4.
        if (headerSize < 32 || headerSize % 4 != 0)
            b.Fail("bad resource header size " + std::to_string(headerSize) + " at offset " +
                   std::to_string(pos));
        b.Need(pos, headerSize, "resource header");
        const std::uint64_t headerEnd = pos + headerSize;
        ResourceEntry e;
        std::uint64_t p = ReadResId(b, pos + 8, headerEnd, e.type, "type");
        p = ReadResId(b, p, headerEnd, e.name, "name");
        // After the names and the alignment come 16 bytes: data version, memory flags, language,
        // version and characteristics. This matches PutEntry, so the language sits at +6.
        p = (p + 3) & ~std::uint64_t{3};
        if (p + 16 > headerEnd)
            b.Fail("resource header too short at offset " + std::to_string(pos));
        e.language = b.U16(p + 6, "resource language");
        b.Need(headerEnd, dataSize, "resource data");
        // The entry's data is a view into all, not a copy.
        e.data = all.substr(static_cast<std::size_t>(headerEnd), dataSize);
        // The leading empty entry (type 0) marks a 32-bit .res file and holds nothing.
        if (!(e.type.isNumber && e.type.number == 0))
            out.push_back(std::move(e));
        // The next header starts where the data ends, rounded up to 4.
        pos = (headerEnd + dataSize + 3) & ~std::uint64_t{3};
    }
}

bool LooksLikeRes(std::string_view bytes) {
    static const unsigned char kMarker[16] = {0, 0, 0, 0, 0x20, 0, 0, 0,
                                              0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0};
    // Besides matching the 16-byte marker, the input must hold at least one full 32-byte header.
    return bytes.size() >= 32 && std::memcmp(bytes.data(), kMarker, 16) == 0;
}

// ---- ELF --------------------------------------------------------------------------

std::optional<std::string_view> FindElfSection(std::string_view all, const std::string& label,
                                               const std::string& wanted) {
    if (all.size() < 16)
        throw ResourceError(label + ": truncated ELF header");
    // Byte 4 selects the 32-bit or 64-bit layout (1 or 2), and byte 5 selects the byte order, with
    // 2 meaning big-endian.
    const unsigned char cls = static_cast<unsigned char>(all[4]);
    const unsigned char enc = static_cast<unsigned char>(all[5]);
    if ((cls != 1 && cls != 2) || (enc != 1 && enc != 2))
        throw ResourceError(label + ": unknown ELF class or byte order");
    const bool is64 = cls == 2;
    const Bytes b(all, label, enc == 2);

    // The section header table offset, entry size, count and name-table index are read from their
    // 32-bit or 64-bit header positions.
    const std::uint64_t shoff = is64 ? b.U64(0x28, "ELF header") : b.U32(0x20, "ELF header");
    const std::uint16_t shentsize = b.U16(is64 ? 0x3A : 0x2E, "ELF header");
    std::uint64_t shnum = b.U16(is64 ? 0x3C : 0x30, "ELF header");
    std::uint64_t shstrndx = b.U16(is64 ? 0x3E : 0x32, "ELF header");
    if (shoff == 0)
        return std::nullopt;  // no section table
    // Entries must be at least the standard section header size for the class, so every field read
    // through sectionField lies inside its own entry.
    const std::uint16_t minEntry = is64 ? 64 : 40;
    if (shentsize < minEntry)
        b.Fail("bad ELF section header size " + std::to_string(shentsize));

    auto sectionField = [&](std::uint64_t index, int off32, int off64, const char* what) {
        const std::uint64_t base = shoff + index * shentsize;
        return is64 ? b.U64(base + static_cast<std::uint64_t>(off64), what)
                    : b.U32(base + static_cast<std::uint64_t>(off32), what);
    };
    // Extended numbering keeps the real counts in section 0.
    if (shnum == 0)
        shnum = sectionField(0, 0x14, 0x20, "ELF section header");
    // An index of 0xFFFF means the real name-table index is kept in section 0's link field.
    if (shstrndx == 0xFFFF)
        shstrndx = static_cast<std::uint32_t>(
            is64 ? b.U32(shoff + 0x28, "ELF section header")
                 : b.U32(shoff + 0x18, "ELF section header"));
    // Bounding the count by the file size before multiplying keeps shnum * shentsize from
    // overflowing in the Need check below.
    if (shnum > (all.size() / shentsize) + 1)
        b.Fail("ELF section count " + std::to_string(shnum) + " exceeds the file");
    b.Need(shoff, shnum * shentsize, "ELF section table");
    if (shstrndx >= shnum)
        b.Fail("ELF section name table index out of range");

    const std::uint64_t strOff = sectionField(shstrndx, 0x10, 0x18, "ELF section header");
    const std::uint64_t strSize = sectionField(shstrndx, 0x14, 0x20, "ELF section header");
    const std::string_view names = b.View(strOff, strSize, "ELF section name table");

    for (std::uint64_t i = 0; i < shnum; ++i) {
        const std::uint32_t nameOff = b.U32(shoff + i * shentsize, "ELF section header");
        // A name whose offset lies outside the name table is skipped rather than failing.
        if (nameOff >= names.size())
            continue;
        const std::string_view rest = names.substr(nameOff);
        // A name runs to its NUL, or to the end of the table if there is none.
        const std::string_view name = rest.substr(0, rest.find('\0'));
        if (name != wanted)
            continue;
        const std::uint32_t type = b.U32(shoff + i * shentsize + 4, "ELF section header");
        if (type == 8 /* SHT_NOBITS */)
            b.Fail("section " + wanted + " holds no data");
        const std::uint64_t off = sectionField(i, 0x10, 0x18, "ELF section header");
        const std::uint64_t size = sectionField(i, 0x14, 0x20, "ELF section header");
        // The first section with the wanted name wins.
        return b.View(off, size, "section .rsrc");
    }
    return std::nullopt;
}

// ---- PE ---------------------------------------------------------------------------

struct PeSection {
    std::uint32_t va, vsize, rawOff, rawSize;
};

class PeReader {
public:
    PeReader(std::string_view all, const std::string& label) : all_(all), b_(all, label) {}

    void Parse(std::vector<ResourceEntry>& out) {
        // The offset of the PE signature sits at 0x3C in the DOS header.
        const std::uint32_t peOff = b_.U32(0x3C, "DOS header");
        if (b_.View(peOff, 4, "PE signature") != std::string_view("PE\0\0", 4))
            b_.Fail("missing PE signature");
        const std::uint64_t coff = peOff + 4;
        // The COFF header gives the section count at +2 and the optional header size at +16. The
        // optional header follows its 20 bytes.
        const std::uint16_t nsec = b_.U16(coff + 2, "COFF header");
        const std::uint16_t optSize = b_.U16(coff + 16, "COFF header");
        const std::uint64_t opt = coff + 20;
        const std::uint16_t magic = b_.U16(opt, "optional header");
        std::uint64_t dirs;
        // Magic 0x10B marks the 32-bit optional header and 0x20B the 64-bit one; their data
        // directories start at +96 and +112. The directory count is the 32-bit field just before
        // them.
        if (magic == 0x10B)
            dirs = opt + 96;
        else if (magic == 0x20B)
            dirs = opt + 112;
        else
            b_.Fail("unknown optional header magic");
        const std::uint32_t ndirs = b_.U32(dirs - 4, "optional header");
        const std::uint64_t secTable = opt + optSize;
        // Section headers are 40 bytes, and the whole table is checked before reading. Each holds
        // the virtual size at +8, address at +12, raw size at +16 and raw offset at +20.
        b_.Need(secTable, std::uint64_t{nsec} * 40, "PE section table");
        for (std::uint16_t i = 0; i < nsec; ++i) {
            const std::uint64_t s = secTable + std::uint64_t{i} * 40;
            sections_.push_back({b_.U32(s + 12, "section"), b_.U32(s + 8, "section"),
                                 b_.U32(s + 20, "section"), b_.U32(s + 16, "section")});
        }
        // The resource directory is data directory 2, with 8 bytes per entry, so a count of two or
        // fewer means there is no resource directory.
        if (ndirs <= 2)
            return;
        // The third entry must lie inside the optional header.
        if (dirs + 3 * 8 > opt + optSize)
            b_.Fail("resource directory entry lies outside the optional header");
        const std::uint32_t rva = b_.U32(dirs + 16, "data directory");
        const std::uint32_t size = b_.U32(dirs + 20, "data directory");
        if (rva == 0 || size == 0)
            return;
        rsrcOff_ = RvaToOffset(rva, "resource directory");
        rsrcSize_ = size;
        // A directory header is 16 bytes, and its entries follow it.
        b_.Need(rsrcOff_, 16, "resource directory");
        ResourceEntry proto;
        Directory(0, 0, proto, out);
    }

private:
    std::uint64_t RvaToOffset(std::uint64_t rva, const char* what) const {
        for (const auto& s : sections_) {
            // A section covers the larger of its virtual and raw sizes, but only its first rawSize
            // bytes exist in the file.
            const std::uint64_t span = std::max(s.vsize, s.rawSize);
            if (rva >= s.va && rva < s.va + span) {
                const std::uint64_t delta = rva - s.va;
                if (delta >= s.rawSize)
                    b_.Fail(std::string(what) + " lies in uninitialised section data");
                return s.rawOff + delta;
            }
        }
        b_.Fail(std::string(what) + " has an address outside every section");
    }

    ResourceId Name(std::uint32_t field) {
        // With the high bit clear, the field is a numeric id. With it set, the low 31 bits give
        // the offset, from the directory start, of a 16-bit length followed by that many UTF-16
        // units.
        if (!(field & 0x80000000u))
            return ResourceId::Number(static_cast<std::uint16_t>(field));
        const std::uint64_t off = rsrcOff_ + (field & 0x7FFFFFFFu);
        const std::uint16_t len = b_.U16(off, "resource name");
        b_.Need(off + 2, std::uint64_t{len} * 2, "resource name");
        return ResourceId::Text(Utf16LeToUtf8(b_.At(off + 2), len));
    }

    void Directory(std::uint64_t rel, int level, ResourceEntry& proto,
                   std::vector<ResourceEntry>& out) {
        // A directory offset reached a second time fails, which stops a reference cycle from
        // recursing forever.
        if (!visited_.insert(rel).second)
            b_.Fail("resource directory refers to itself");
        const std::uint64_t off = rsrcOff_ + rel;
        // Named and numbered entry counts are added; the 8-byte entries follow the 16-byte header.
        const std::uint32_t count = std::uint32_t{b_.U16(off + 12, "resource directory")} +
                                    b_.U16(off + 14, "resource directory");
        b_.Need(off + 16, std::uint64_t{count} * 8, "resource directory entries");
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t e = off + 16 + std::uint64_t{i} * 8;
            const std::uint32_t nameField = b_.U32(e, "resource directory entry");
            const std::uint32_t target = b_.U32(e + 4, "resource directory entry");
            const bool isDir = target & 0x80000000u;
            const std::uint64_t targetRel = target & 0x7FFFFFFFu;
            // Levels 0, 1 and 2 give the type, name and language. proto carries the values of the
            // enclosing levels down the recursion and is overwritten for each sibling.
            if (level == 0)
                proto.type = Name(nameField);
            else if (level == 1)
                proto.name = Name(nameField);
            else
                proto.language = static_cast<std::uint16_t>(nameField);
            if (level < 2) {
                if (!isDir)
                    b_.Fail("resource directory has data where a subdirectory belongs");
                Directory(targetRel, level + 1, proto, out);
            } else {
                if (isDir)
                    b_.Fail("resource directory nests deeper than three levels");
                // A leaf points at a data entry whose RVA and size locate the bytes through the
                // section table.
                const std::uint64_t d = rsrcOff_ + targetRel;
                const std::uint32_t dataRva = b_.U32(d, "resource data entry");
                const std::uint32_t dataSize = b_.U32(d + 4, "resource data entry");
                // Each leaf copies proto, so entries are appended in directory order, each with
                // its own type, name and language.
                ResourceEntry entry = proto;
                entry.data = b_.View(RvaToOffset(dataRva, "resource data"), dataSize,
                                     "resource data");
                out.push_back(std::move(entry));
            }
        }
    }

    std::string_view all_;
    Bytes b_;
    std::vector<PeSection> sections_;
    std::uint64_t rsrcOff_ = 0;
    std::uint64_t rsrcSize_ = 0;
    std::set<std::uint64_t> visited_;
};

struct Mapping {
    // Unmaps on destruction. For an empty file the address stays null and nothing is unmapped.
    void* address = nullptr;
    std::size_t size = 0;
    ~Mapping() {
        if (address)
            munmap(address, size);
    }
};

} // namespace

std::string ResourceId::ToString() const {
    // A numeric id prints as "#" and the number; a text id prints as it is.
    return isNumber ? "#" + std::to_string(number) : text;
}

// For example, type 6 and name 3 give "#6", NUL, "#3". Text parts are upper-cased, so lookups
// ignore case.
std::string ResourceFile::Key(const ResourceId& type, const ResourceId& name) {
    std::string key;
    key.reserve(type.text.size() + name.text.size() + 8);
    AppendKeyPart(key, type.isNumber, type.number, type.text);
    key += '\0';
    AppendKeyPart(key, name.isNumber, name.number, name.text);
    return key;
}

void ResourceFile::Index() {
    // Runs after entries_ is complete; the index values are positions in entries_.
    index_.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i)
        index_.emplace(Key(entries_[i].type, entries_[i].name), i);
}

ResourceFile ResourceFile::FromRes(std::string_view bytes, const std::string& label) {
    ResourceFile f;
    f.label_ = label;
    f.container_ = ResourceContainer::Res;
    const Bytes b(bytes, f.label_);
    ParseRes(b, f.entries_, bytes);
    f.Index();
    return f;
}

ResourceFile ResourceFile::FromElf(std::string_view bytes, const std::string& label) {
    const auto section = FindElfSection(bytes, label, ".rsrc");
    ResourceFile f;
    // Without an .rsrc section the file has no entries rather than being an error. Label and
    // container are set after the assignment because FromRes sets them for .res.
    if (section)
        f = FromRes(*section, label);
    f.label_ = label;
    f.container_ = ResourceContainer::Elf;
    return f;
}

ResourceFile ResourceFile::FromPe(std::string_view bytes, const std::string& label) {
    ResourceFile f;
    f.label_ = label;
    f.container_ = ResourceContainer::Pe;
    PeReader(bytes, f.label_).Parse(f.entries_);
    f.Index();
    return f;
}

ResourceFile ResourceFile::FromBytes(std::string_view bytes, const std::string& label) {
    // The format is chosen by leading bytes in this order: ELF magic, "MZ", then the .res marker.
    // An empty file, or anything else, throws.
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "\x7f" "ELF")
        return FromElf(bytes, label);
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "MZ")
        return FromPe(bytes, label);
    if (LooksLikeRes(bytes))
        return FromRes(bytes, label);
    if (bytes.empty())
        throw ResourceError(label + ": the file is empty");
    throw ResourceError(label + ": not an ELF, PE or .res file");
}

ResourceFile ResourceFile::Open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw ResourceError(path + ": " + std::strerror(errno));
    struct stat st {};
    // Only regular files are accepted, so directories and devices are refused before mapping.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = errno;
        ::close(fd);
        throw ResourceError(path + ": " + (err ? std::strerror(err) : "not a regular file"));
    }
    auto mapping = std::make_shared<Mapping>();
    // An empty file is not mapped; FromBytes then throws that the file is empty.
    if (st.st_size > 0) {
        void* a = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (a == MAP_FAILED) {
            const int err = errno;
            ::close(fd);
            throw ResourceError(path + ": cannot map the file: " + std::strerror(err));
        }
        mapping->address = a;
        mapping->size = static_cast<std::size_t>(st.st_size);
    }
    ::close(fd);
    // The descriptor is already closed at this point; the mapping keeps the file contents
    // readable. If FromBytes throws, the last reference to the mapping goes and the file is
    // unmapped.
    ResourceFile f = FromBytes(
        std::string_view(static_cast<const char*>(mapping->address), mapping->size), path);
    // Entries are views into the mapping, so it is shared with this file object and its copies and
    // is unmapped when the last of them is destroyed.
    f.mapping_ = mapping;
    return f;
}

const ResourceEntry* ResourceFile::Find(const ResourceId& type, const ResourceId& name) const {
    const auto it = index_.find(Key(type, name));
    return it == index_.end() ? nullptr : &entries_[it->second];
}

// Both parts are treated as text ids, so "rt_html" finds a type stored by name as RT_HTML in any
// case, but never a numeric type.
const ResourceEntry* ResourceFile::Find(std::string_view type, std::string_view name) const {
    std::string key;
    key.reserve(type.size() + name.size() + 3);
    AppendKeyPart(key, false, 0, type);
    key += '\0';
    AppendKeyPart(key, false, 0, name);
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second];
}

std::string ResourceFile::LoadString(unsigned id, std::size_t maxUnits) const {
    if (id > 0xFFFF)
        return {};
    // Strings are stored 16 to a block: the block number is id / 16 + 1 and the slot is id % 16,
    // so id 17 is slot 1 of block 2.
    const ResourceEntry* block =
        Find(ResourceId::Number(kRtString), ResourceId::Number(static_cast<std::uint16_t>(id / 16 + 1)));
    if (!block)
        return {};
    const Bytes b(block->data, label_);
    std::uint64_t pos = 0;
    // Earlier slots are skipped by their lengths to reach the wanted one.
    for (unsigned slot = 0; slot <= id % 16; ++slot) {
        if (pos + 2 > b.Size())
            return {};  // a short block simply lacks the later entries
        const std::uint16_t len = b.U16(pos, "string table");
        if (slot == id % 16) {
            // The length is clipped to what the block holds and to maxUnits, then cut at the first
            // NUL unit.
            std::size_t units = std::min<std::size_t>(len, (b.Size() - pos - 2) / 2);
            units = std::min(units, maxUnits);
            for (std::size_t i = 0; i < units; ++i)
                if (b.U16(pos + 2 + 2 * i, "string table") == 0) {
                    units = i;
                    break;
                }
            return Utf16LeToUtf8(b.At(pos + 2), units);
        }
        pos += 2 + std::uint64_t{len} * 2;
    }
    return {};
}

} // namespace lectern
