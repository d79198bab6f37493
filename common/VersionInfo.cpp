/*
 * Reads and writes version resources, a tree of length-prefixed blocks each named by a UTF-16 key.
 * VersionBlocks parses such a tree in place over a byte view. Read decodes one block's header and
 * bounds, Child scans a block's children for a key, and Query walks a key path down from the root
 * block at offset 0. VersionLabelFromResource calls Query twice: first for the Translation table,
 * then for FileVersion under the string table that each translation entry names.
 * BuildVersionResource goes the other way, building leaf blocks with TextBlock and nesting them
 * bottom-up through MakeBlock, which fills in each header once its contents are known.
 */
#include <cstdio>
#include <optional>
#include <vector>

#include "CodePage.h"
#include "LittleEndian.h"
#include "uCommon.h"

namespace lectern {

namespace {

// Rounds up to a multiple of four, e.g. 5 gives 8 and 8 stays 8.
constexpr std::size_t Align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

// One block of a version resource: wLength, wValueLength, wType, a NUL-terminated UTF-16
// key, then the value and the children, each aligned to 4 bytes. Every read is checked
// against the block and the resource; a malformed block simply matches nothing.
class VersionBlocks {
public:
    explicit VersionBlocks(std::string_view data) : data_(data) {}

    // Offsets are absolute within the whole resource. The value range is clamped to end, but
    // childrenBegin is not, so Child checks it against end itself.
    struct Block {
        std::size_t begin, end;  // end excludes trailing padding
        std::u16string key;
        std::uint16_t type;
        std::size_t valueBegin, valueEnd;
        std::size_t childrenBegin;
    };

    std::optional<Block> Read(std::size_t offset, std::size_t limit) const {
        // A header needs 6 bytes: length, value length and type, each a 16-bit little-endian
        // number.
        if (offset + 6 > limit || limit > data_.size())
            return std::nullopt;
        Block b;
        const std::uint16_t length = U16(offset);
        const std::uint16_t valueLength = U16(offset + 2);
        b.type = U16(offset + 4);
        // wLength covers the header too, so a length below 6 cannot be a block. The block must
        // also fit inside its parent's limit.
        if (length < 6 || offset + length > limit)
            return std::nullopt;
        b.begin = offset;
        b.end = offset + length;
        std::size_t p = offset + 6;
        // The key is read one UTF-16 unit at a time up to its NUL. Running past the block end
        // without finding one rejects the block.
        while (true) {
            if (p + 2 > b.end)
                return std::nullopt;
            const std::uint16_t c = U16(p);
            p += 2;
            if (c == 0)
                break;
            b.key += static_cast<char16_t>(c);
        }
        p = Align4(p);
        // For text blocks (type 1) the value length counts UTF-16 units, so "2.0" plus its NUL has
        // length 4 and takes 8 bytes. For other blocks it counts bytes.
        const std::size_t valueBytes = b.type == 1 ? std::size_t{valueLength} * 2 : valueLength;
        b.valueBegin = std::min(p, b.end);
        b.valueEnd = std::min(p + valueBytes, b.end);
        b.childrenBegin = Align4(p + valueBytes);
        return b;
    }

    // The child whose key matches, ignoring case.
    std::optional<Block> Child(const Block& parent, std::u16string_view key) const {
        // Siblings are each aligned to 4. The first child that fails to read ends the search, so a
        // damaged child hides any siblings after it.
        std::size_t p = parent.childrenBegin;
        while (p + 6 <= parent.end) {
            const auto child = Read(p, parent.end);
            if (!child)
                return std::nullopt;
            if (SameKey(child->key, key))
                return child;
            p = Align4(child->end);
        }
        return std::nullopt;
    }

    std::optional<Block> Query(const std::vector<std::u16string>& path) const {
        // With an empty path this returns the root block itself.
        auto block = Read(0, data_.size());
        for (const auto& key : path) {
            if (!block)
                break;
            block = Child(*block, key);
        }
        return block;
    }

    std::string_view Value(const Block& b) const {
        return data_.substr(b.valueBegin, b.valueEnd - b.valueBegin);
    }

    // There is no bounds check here; callers pass offsets inside a block that Read has already
    // checked.
    std::uint16_t U16(std::size_t offset) const {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(data_[offset]) |
                                          (static_cast<unsigned char>(data_[offset + 1]) << 8));
    }

private:
    // Only ASCII letters fold, so "translation" matches "Translation".
    static char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? c - 32 : c; }
    static bool SameKey(std::u16string_view a, std::u16string_view b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (Upper(a[i]) != Upper(b[i]))
                return false;
        return true;
    }

    std::string_view data_;
};

// --- writing ---

void PutUtf16z(std::string& s, std::string_view utf8) {
    // Writes the text as UTF-16LE units followed by a 16-bit NUL terminator.
    for (char16_t c : Utf8ToUtf16(utf8))
        Put16(s, c);
    Put16(s, 0);
}

// children: blocks already built; each starts on a 4-byte boundary.
std::string MakeBlock(std::string_view key, std::uint16_t type, const std::string& value,
                      std::uint16_t valueLength, const std::vector<std::string>& children) {
    // The header starts as six zero bytes and is patched once the size is known. The type's high
    // byte stays zero from this fill.
    std::string b(6, '\0');
    PutUtf16z(b, key);
    Pad4(b);
    b += value;
    for (const auto& child : children) {
        Pad4(b);
        b += child;
    }
    // wLength ends with the last child, without trailing padding, as Read's end expects; a parent
    // pads before appending this block.
    const auto length = static_cast<std::uint16_t>(b.size());
    b[0] = static_cast<char>(length & 0xFF);
    b[1] = static_cast<char>(length >> 8);
    b[2] = static_cast<char>(valueLength & 0xFF);
    b[3] = static_cast<char>(valueLength >> 8);
    b[4] = static_cast<char>(type);
    return b;
}

std::string TextBlock(std::string_view key, std::string_view text) {
    std::string value;
    PutUtf16z(value, text);
    // valueLength counts UTF-16 units including the terminator: "Lectern" gives 8 units, which
    // take 16 bytes.
    return MakeBlock(key, 1, value, static_cast<std::uint16_t>(value.size() / 2), {});
}

void ParseVersion(const std::string& text, std::uint32_t& ms, std::uint32_t& ls) {
    unsigned a = 0, b = 0, c = 0, d = 0;
    std::sscanf(text.c_str(), "%u.%u.%u.%u", &a, &b, &c, &d);
    ms = ((a & 0xFFFF) << 16) | (b & 0xFFFF);
    ls = ((c & 0xFFFF) << 16) | (d & 0xFFFF);
}

} // namespace

std::string VersionLabelFromResource(std::string_view versionInfo) {
    const VersionBlocks blocks(versionInfo);
    const auto translation = blocks.Query({u"VarFileInfo", u"Translation"});
    if (!translation)
        return {};
    const std::string_view table = blocks.Value(*translation);
    // Each Translation entry is a 16-bit language followed by a 16-bit code page; entries are
    // tried in table order.
    for (std::size_t i = 0; i + 4 <= table.size(); i += 4) {
        const auto lang = blocks.U16(translation->valueBegin + i);
        const auto cp = blocks.U16(translation->valueBegin + i + 2);
        char name[9];
        // The string table key is both numbers as eight upper-case hex digits, e.g. 0x0419 and
        // 1251 give "041904E3".
        std::snprintf(name, sizeof name, "%04X%04X", lang, cp);
        std::u16string table16(name, name + 8);
        const auto value = blocks.Query({u"StringFileInfo", table16, u"FileVersion"});
        if (!value)
            continue;
        const std::string_view bytes = blocks.Value(*value);
        // The value is cut at its first NUL unit so the terminator does not become part of the
        // label.
        std::size_t units = bytes.size() / 2;
        for (std::size_t k = 0; k < units; ++k)
            if (blocks.U16(value->valueBegin + 2 * k) == 0) {
                units = k;
                break;
            }
        return Utf16LeToUtf8(reinterpret_cast<const unsigned char*>(bytes.data()), units) +
               " beta";
    }
    return {};
}

std::string BuildVersionResource(const VersionFields& f) {
    std::string fixed;
    std::uint32_t fms, fls, pms, pls;
    ParseVersion(f.fileVersion, fms, fls);
    ParseVersion(f.productVersion, pms, pls);
    // Thirteen 32-bit words, 52 bytes in all, form the fixed part; both version pairs come from
    // ParseVersion.
    for (std::uint32_t v : {0xFEEF04BDu, 0x00010000u, fms, fls, pms, pls, 0x3Fu,
                            0x2u /* pre-release */, 0x40004u, 1u, 0u, 0u, 0u})
        Put32(fixed, v);

    char tableKey[9];
    // The table key has the same eight-hex-digit form that VersionLabelFromResource searches for,
    // so the label can be read back from this resource.
    std::snprintf(tableKey, sizeof tableKey, "%04X%04X", f.language, f.codePage);
    const std::string strings = MakeBlock(
        tableKey, 1, {}, 0,
        {TextBlock("CompanyName", f.companyName), TextBlock("FileVersion", f.fileVersion),
         TextBlock("ProductName", "Lectern"), TextBlock("ProductVersion", f.productVersion)});
    const std::string stringInfo = MakeBlock("StringFileInfo", 1, {}, 0, {strings});
    std::string translation;
    Put16(translation, f.language);
    Put16(translation, f.codePage);
    // Translation is a binary block (type 0), so its value length is in bytes: 4 for one language
    // and code page pair.
    const std::string var = MakeBlock("Translation", 0, translation, 4, {});
    const std::string varInfo = MakeBlock("VarFileInfo", 1, {}, 0, {var});
    return MakeBlock("VS_VERSION_INFO", 0, fixed, static_cast<std::uint16_t>(fixed.size()),
                     {stringInfo, varInfo});
}

} // namespace lectern
