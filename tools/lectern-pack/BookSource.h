#pragma once
// A book as lectern-pack meets it: a book folder, a .res image, a book executable (ELF or
// PE) or a bare manifest. Everything is brought to one list of resource entries.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ResourceFile.h"
#include "uCommon.h"

namespace lectern::pack {

// A failure that names the file it concerns.
struct FileError {
    std::string file;
    std::string reason;
};

// The plain settings of a book folder (book.ini).
struct BookSettings {
    std::string author;
    std::string statusText;
    VersionFields version;
    bool hasVersion = false;
};

enum class SourceKind { Folder, Resources, Manifest };

struct BookSource {
    BookSource() = default;
    BookSource(const BookSource&) = delete;
    BookSource& operator=(const BookSource&) = delete;
    BookSource(BookSource&&) = default;
    BookSource& operator=(BookSource&&) = default;

    std::string path;
    SourceKind kind = SourceKind::Folder;
    std::vector<ResourceEntry> entries;
    // Where each entry came from, for messages: "pages/PAGE3.html" or "RT_HTML/PAGE3".
    std::vector<std::string> origins;
    std::optional<BookSettings> settings;  // folders only
    // Problems found while reading that do not stop it (for check); build refuses them.
    std::vector<std::string> problems;

    const ResourceEntry* Find(std::string_view type, std::string_view name) const;
    std::string Origin(const ResourceEntry& e) const;
    std::string_view Manifest() const;  // throws FileError when there is none

    std::deque<std::string> storage;        // bytes read from a folder
    std::optional<ResourceFile> resources;  // the mapped file otherwise
};

BookSource LoadSource(const std::string& path);

std::string ReadFile(const std::string& path);

} // namespace lectern::pack
