#pragma once
// Reader of compiled Windows resources: a .res image on its own, the section .rsrc of an
// ELF file that holds such an image, or the resource directory of a PE32/PE32+ file.
// The file is mapped read-only and indexed once; entry data are views into the mapping.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lectern {

// A corrupt, truncated or unreadable file. The message names the file and the fault.
class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A resource type or name: a 16-bit number or a string (kept as UTF-8).
struct ResourceId {
    bool isNumber = false;
    std::uint16_t number = 0;
    std::string text;

    static ResourceId Number(std::uint16_t n) { return {true, n, {}}; }
    static ResourceId Text(std::string s) { return {false, 0, std::move(s)}; }
    std::string ToString() const;  // "#6" for a number, the text otherwise
    bool operator==(const ResourceId&) const = default;
};

struct ResourceEntry {
    ResourceId type;
    ResourceId name;
    std::uint16_t language = 0;
    std::string_view data;
};

// Numeric types that the package uses.
inline constexpr std::uint16_t kRtString = 6;
inline constexpr std::uint16_t kRtVersion = 16;

enum class ResourceContainer { Res, Elf, Pe };

class ResourceFile {
public:
    // Maps and indexes a file. A file without resources (an ELF file without .rsrc)
    // gives an empty index; anything malformed throws ResourceError.
    static ResourceFile Open(const std::string& path);
    // Indexes bytes that the caller keeps alive; label names them in messages.
    static ResourceFile FromBytes(std::string_view bytes, const std::string& label);

    // Parsers of one container each, for callers that know what they hold.
    static ResourceFile FromRes(std::string_view bytes, const std::string& label);
    static ResourceFile FromElf(std::string_view bytes, const std::string& label);
    static ResourceFile FromPe(std::string_view bytes, const std::string& label);

    const std::string& Label() const { return label_; }
    ResourceContainer Container() const { return container_; }
    const std::vector<ResourceEntry>& Entries() const { return entries_; }

    // Lookups ignore the case of string names; the language plays no part, the first
    // entry of a type and name wins.
    const ResourceEntry* Find(const ResourceId& type, const ResourceId& name) const;
    const ResourceEntry* Find(std::string_view type, std::string_view name) const;

    // The string-table entry id as UTF-8 (at most maxUnits UTF-16 units, up to the first
    // NUL); empty when absent.
    std::string LoadString(unsigned id, std::size_t maxUnits = 255) const;

private:
    void Index();
    static std::string Key(const ResourceId& type, const ResourceId& name);

    std::shared_ptr<const void> mapping_;
    std::string label_;
    ResourceContainer container_ = ResourceContainer::Res;
    std::vector<ResourceEntry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
};

} // namespace lectern
