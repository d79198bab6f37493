/*
 * Turns a book source into one list of resource entries, choosing by what the path holds.
 * LoadSource sends a folder to LoadFolder; it keeps a file that opens with XML as a bare manifest;
 * it opens anything else as a resource file and copies that file's entries. LoadFolder collects
 * numbered pages and images, the manifest and the optional tooltip script. From book.ini it adds a
 * string table and a version resource. Each entry's origin goes into a parallel list for messages.
 * Folder bytes live in storage, a deque, so appending a file never moves earlier files' bytes.
 * Find, Origin and Manifest then work the same for every kind.
 */
#include "BookSource.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "CodePage.h"
#include "ResWriter.h"

namespace fs = std::filesystem;

namespace lectern::pack {

namespace {

// Language tag stamped on every entry a folder yields.
constexpr std::uint16_t kRussian = 0x0419;

// Parses book.ini line by line. Blank lines, and lines whose first non-blank character is # or ;,
// are skipped. Every other line must be key=value with one of five known keys, or a FileError
// names the line number. A key given twice keeps its last value.
BookSettings ReadSettings(const fs::path& file) {
    BookSettings s;
    std::istringstream in(ReadFile(file.string()));
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Drops the CR of CRLF files so values do not end in it.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#' || line[first] == ';')
            continue;
        // Splits at the first '=', so a value may itself contain '='.
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            throw FileError{file.string(), "line " + std::to_string(number) + ": expected key=value"};
        // Strips blanks and tabs at both ends; an all-blank string gives an empty one.
        auto trim = [](std::string v) {
            const auto b = v.find_first_not_of(" \t");
            const auto e = v.find_last_not_of(" \t");
            return b == std::string::npos ? std::string() : v.substr(b, e - b + 1);
        };
        const std::string key = trim(line.substr(0, eq));
        const std::string value = trim(line.substr(eq + 1));
        if (key == "Author")
            s.author = value;
        else if (key == "StatusText")
            s.statusText = value;
        else if (key == "FileVersion")
            s.version.fileVersion = value, s.hasVersion = true;
        else if (key == "ProductVersion")
            s.version.productVersion = value, s.hasVersion = true;
        else if (key == "CompanyName")
            s.version.companyName = value, s.hasVersion = true;
        else
            throw FileError{file.string(),
                            "line " + std::to_string(number) + ": unknown key \"" + key + "\""};
    }
    // When any version key is given but ProductVersion is not, ProductVersion takes FileVersion's
    // value.
    if (s.hasVersion && s.version.productVersion.empty())
        s.version.productVersion = s.version.fileVersion;
    return s;
}

// "PAGE12.html" -> 12 for prefix "PAGE"; none for anything else (leading zeros included).
std::optional<int> NumberedName(const std::string& stem, const std::string& prefix) {
    // The stem must be longer than the prefix, so "PAGE" alone gives none; the match is
    // case-sensitive, so "page3" gives none too.
    if (stem.size() <= prefix.size() || stem.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    const std::string digits = stem.substr(prefix.size());
    // More than nine digits is refused, so stoi cannot overflow an int. A leading zero is refused
    // unless it is the only digit: "PAGE0" gives 0, "PAGE07" gives none.
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), ::isdigit) ||
        (digits.size() > 1 && digits[0] == '0'))
        return std::nullopt;
    return std::stoi(digits);
}

// Builds a Folder source. It needs manifest.xml. It takes pages/PAGE<n>.html|.htm as RT_HTML
// entries, images/IMG<n>.png|.jpg|.jpeg|.gif as RT_RCDATA entries, and an optional tooltip.js. It
// adds string and version resources when book.ini asks for them.
BookSource LoadFolder(const fs::path& dir) {
    BookSource src;
    src.path = dir.string();
    src.kind = SourceKind::Folder;
    // Reads a file into storage and adds a text-named entry whose origin is the path relative to
    // the folder, e.g. "pages/PAGE3.html".
    auto add = [&](std::string type, std::string name, const fs::path& file) {
        src.storage.push_back(ReadFile(file.string()));
        src.entries.push_back(ResourceEntry{ResourceId::Text(std::move(type)),
                                            ResourceId::Text(std::move(name)), kRussian,
                                            src.storage.back()});
        src.origins.push_back(fs::relative(file, dir).string());
    };
    // For bytes generated here rather than read, the caller supplies the origin.
    auto addData = [&](ResourceId type, ResourceId name, std::string bytes, std::string origin) {
        src.storage.push_back(std::move(bytes));
        src.entries.push_back(
            ResourceEntry{std::move(type), std::move(name), kRussian, src.storage.back()});
        src.origins.push_back(std::move(origin));
    };

    std::vector<std::pair<int, fs::path>> pages, images;
    // Collects (number, path) pairs from one subfolder. The extension test ignores case. A missing
    // subfolder just yields nothing.
    auto scan = [&](const char* sub, const std::string& prefix,
                    const std::vector<std::string>& exts, auto& out) {
        const fs::path folder = dir / sub;
        if (!fs::is_directory(folder))
            return;
        for (const auto& item : fs::directory_iterator(folder)) {
            const fs::path p = item.path();
            std::string ext = p.extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
            const auto n = NumberedName(p.stem().string(), prefix);
            // Anything else in the folder (notes, editor backups) is not part of the book.
            if (!item.is_regular_file() || !n ||
                std::find(exts.begin(), exts.end(), ext) == exts.end())
                continue;
            out.emplace_back(*n, p);
        }
        // Sorting puts equal numbers side by side, with paths in order among them, which the
        // duplicate checks below rely on.
        std::sort(out.begin(), out.end());
    };
    scan("pages", "PAGE", {".html", ".htm"}, pages);
    scan("images", "IMG", {".png", ".jpg", ".jpeg", ".gif"}, images);

    // The manifest is checked only after both scans, so a folder lacking it still fails here.
    const fs::path manifest = dir / "manifest.xml";
    if (!fs::exists(manifest))
        throw FileError{manifest.string(), "the book folder has no manifest"};
    // PAGE3.html beside PAGE3.htm both give number 3; the second in sorted order is named in the
    // error.
    for (std::size_t i = 0; i + 1 < pages.size(); ++i)
        if (pages[i].first == pages[i + 1].first)
            throw FileError{pages[i + 1].second.string(), "a second file for the same page"};
    for (std::size_t i = 0; i + 1 < images.size(); ++i)
        if (images[i].first == images[i + 1].first)
            throw FileError{images[i + 1].second.string(), "a second file for the same image"};
    // Entry names are rebuilt from the number, so pages/PAGE3.htm becomes RT_HTML/PAGE3. Entries
    // are appended pages first, then images, manifest, tooltip, and the book.ini resources.
    for (const auto& [n, p] : pages)
        add("RT_HTML", "PAGE" + std::to_string(n), p);
    for (const auto& [n, p] : images)
        add("RT_RCDATA", "IMG" + std::to_string(n), p);
    add("RT_RCDATA", "MANIFEST", manifest);
    if (fs::exists(dir / "tooltip.js"))
        add("RT_RCDATA", "TOOLTIP", dir / "tooltip.js");

    const fs::path ini = dir / "book.ini";
    if (fs::exists(ini)) {
        src.settings = ReadSettings(ini);
        std::map<int, std::string> slots;
        // String slot 0 carries the author and slot 1 the status text; an empty value leaves its
        // slot out.
        const std::pair<int, const std::string*> hidden[] = {{0, &src.settings->author},
                                                             {1, &src.settings->statusText}};
        for (const auto& [slot, text] : hidden) {
            if (text->empty())
                continue;
            const char* what = slot == 0 ? "Author" : "StatusText";
            const auto encoded = EncodeHiddenString(*text);
            // Unencodable or overlong text is recorded as a problem rather than thrown, so loading
            // goes on; such a slot is left out of the string table.
            if (!encoded)
                src.problems.push_back(ini.string() + ": " + what +
                                       " holds characters that Windows-1251 cannot hold");
            else if (encoded->size() > 255)
                src.problems.push_back(ini.string() + ": " + what + " is too long: its hidden form has " +
                                       std::to_string(encoded->size()) +
                                       " characters, at most 255 are read");
            else
                slots[slot] = *encoded;
        }
        // A string-table resource (number 1) is added only when at least one slot survived.
        if (!slots.empty())
            addData(ResourceId::Number(kRtString), ResourceId::Number(1), BuildStringBlock(slots),
                    "book.ini");
        if (src.settings->hasVersion)
            addData(ResourceId::Number(kRtVersion), ResourceId::Number(1),
                    BuildVersionResource(src.settings->version), "book.ini");
    }
    return src;
}

// True when the first byte after an optional UTF-8 BOM and ASCII blanks is '<'. Input that is
// empty or all blanks gives false.
bool LooksLikeXml(std::string_view bytes) {
    std::size_t i = 0;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        i = 3;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' ||
                                bytes[i] == '\n'))
        ++i;
    return i < bytes.size() && bytes[i] == '<';
}

} // namespace

// Reads a whole file in binary; an empty file gives an empty string.
std::string ReadFile(const std::string& path) {
    std::error_code ec;
    // A folder is tested first so it gets its own message; the error_code overload keeps a failed
    // status query from throwing, leaving open to report it.
    if (fs::is_directory(path, ec))
        throw FileError{path, "is a folder, not a file"};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw FileError{path, "cannot open the file"};
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad())
        throw FileError{path, "cannot read the file"};
    return s.str();
}

// A resource-file source defers to the file's own lookup. Otherwise entries are searched in order,
// ignoring ASCII case, and only text-named entries can match; the first match wins.
const ResourceEntry* BookSource::Find(std::string_view type, std::string_view name) const {
    if (resources)
        return resources->Find(type, name);
    auto same = [](const std::string& a, std::string_view b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::toupper(static_cast<unsigned char>(x)) ==
                          std::toupper(static_cast<unsigned char>(y));
               });
    };
    for (const auto& e : entries)
        if (!e.type.isNumber && !e.name.isNumber && same(e.type.text, type) &&
            same(e.name.text, name))
            return &e;
    return nullptr;
}

// Matches by address or by equal type and name. An entry found through the resource file, which
// need not be an element of entries, still gets its origin. Without a match it falls back to
// "TYPE/NAME".
std::string BookSource::Origin(const ResourceEntry& e) const {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (&entries[i] == &e || (entries[i].type == e.type && entries[i].name == e.name))
            return i < origins.size() ? origins[i] : e.type.ToString() + "/" + e.name.ToString();
    return e.type.ToString() + "/" + e.name.ToString();
}

std::string_view BookSource::Manifest() const {
    // A bare manifest source holds exactly one stored file, the manifest itself.
    if (kind == SourceKind::Manifest)
        return storage.front();
    const ResourceEntry* m = Find("RT_RCDATA", "MANIFEST");
    if (!m)
        throw FileError{path, "the book has no MANIFEST"};
    return m->data;
}

// Decides the kind in this order: folder, missing path, XML sniff, then resource file.
BookSource LoadSource(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec))
        return LoadFolder(path);
    if (!fs::exists(path, ec))
        throw FileError{path, "no such file or folder"};
    // A manifest is told from a resource file by its content.
    {
        std::ifstream in(path, std::ios::binary);
        // Only the first 64 bytes are sniffed. gcount limits the view to what was actually read,
        // so files shorter than that work.
        char head[64] = {};
        in.read(head, sizeof head);
        if (LooksLikeXml(std::string_view(head, static_cast<std::size_t>(in.gcount())))) {
            BookSource src;
            src.path = path;
            src.kind = SourceKind::Manifest;
            src.storage.push_back(ReadFile(path));
            return src;
        }
    }
    BookSource src;
    src.path = path;
    src.kind = SourceKind::Resources;
    try {
        src.resources = ResourceFile::Open(path);
    } catch (const ResourceError& e) {
        // The reader's message starts with the path already.
        std::string reason = e.what();
        // E.g. "book.res: bad header" becomes "bad header", so the path is not printed twice when
        // the FileError is shown as file: reason.
        if (reason.compare(0, path.size() + 2, path + ": ") == 0)
            reason = reason.substr(path.size() + 2);
        throw FileError{path, reason};
    }
    // Entries are copied from the opened file, and each origin is its "TYPE/NAME" form.
    src.entries = src.resources->Entries();
    for (const auto& e : src.entries)
        src.origins.push_back(e.type.ToString() + "/" + e.name.ToString());
    return src;
}

} // namespace lectern::pack
