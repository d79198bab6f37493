/*
 * Gives the viewer read access to a book stored as resources in an executable. Package opens a
 * file through ResourceFile and keeps any open error instead of throwing. Its lookups go through
 * Entry, which throws ResourceError on a miss and reports the stored open error first. Page and
 * manifest bytes are views into the file's mapping, handed out either directly or wrapped in an
 * istream over that view. Package::Self opens the running executable once, and the free functions
 * route through it; GetVersionLabel opens a file of its own.
 */
#include "ContentAccess.h"

#include <climits>
#include <filesystem>
#include <streambuf>

#include "uCommon.h"

namespace lectern {

namespace {

// A read-only stream over bytes that outlive it (the mapped package).
class ViewBuffer : public std::streambuf {
public:
    // Only a get area is set, so the stream only reads through this pointer.
    explicit ViewBuffer(std::string_view bytes) {
        char* p = const_cast<char*>(bytes.data());
        setg(p, p, p + bytes.size());
    }

protected:
    // Only input seeks are supported. The target is counted from the start: seeking -2 from the
    // end of 10 bytes lands at 8. A target before the start or past the end returns -1 and leaves
    // the position unchanged.
    pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                     std::ios_base::openmode which) override {
        if (!(which & std::ios_base::in))
            return pos_type(off_type(-1));
        const off_type base = dir == std::ios_base::beg   ? 0
                              : dir == std::ios_base::cur ? gptr() - eback()
                                                          : egptr() - eback();
        const off_type target = base + off;
        if (target < 0 || target > egptr() - eback())
            return pos_type(off_type(-1));
        setg(eback(), eback() + target, egptr());
        return pos_type(target);
    }
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override {
        return seekoff(off_type(pos), std::ios_base::beg, which);
    }
};

class ViewStream : public std::istream {
public:
    // The istream base is built before buffer_ exists, so it starts with no buffer, and rdbuf
    // attaches buffer_ once the member is constructed. rdbuf also clears the stream state.
    explicit ViewStream(std::string_view bytes) : std::istream(nullptr), buffer_(bytes) {
        rdbuf(&buffer_);
    }

private:
    ViewBuffer buffer_;
};

constexpr std::string_view kHtmlType = "RT_HTML";
constexpr std::string_view kDataType = "RT_RCDATA";
constexpr std::string_view kManifest = "MANIFEST";

} // namespace

std::string PageResourceName(int pageNumber) { return "PAGE" + std::to_string(pageNumber); }

std::optional<int> PageNumberFromAddress(std::string_view address) {
    static constexpr std::string_view kMarker = "/RT_HTML/PAGE";
    const auto at = address.find(kMarker);
    if (at == std::string_view::npos)
        return std::nullopt;
    // Examples: ".../RT_HTML/PAGE12" gives 12 and "PAGE-3" gives -3, while "PAGE", "PAGE+" and
    // "PAGE12a" give none.
    const std::string_view rest = address.substr(at + kMarker.size());
    std::size_t i = 0;
    const bool negative = !rest.empty() && rest[0] == '-';
    if (!rest.empty() && (rest[0] == '-' || rest[0] == '+'))
        i = 1;
    if (i == rest.size())
        return std::nullopt;
    long long value = 0;
    for (; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Capping at INT_MAX + 1 keeps the long long from overflowing on long digit strings. It
        // still admits INT_MIN, whose magnitude is one more than INT_MAX.
        if (value > static_cast<long long>(INT_MAX) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // After the sign is applied, a positive INT_MAX + 1 is the one value still out of range.
    if (value > INT_MAX || value < INT_MIN)
        return std::nullopt;
    return static_cast<int>(value);
}

std::string ExecutablePath() {
    // Resolved once per process; the result is an empty string when the link cannot be read.
    static const std::string path = [] {
        std::error_code ec;
        auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::string() : p.string();
    }();
    return path;
}

Package::Package(ResourceFile resources, std::string path)
    : resources_(std::move(resources)), path_(std::move(path)) {}

Package Package::FromFile(const std::string& path) {
    Package p;
    p.path_ = path;
    // Only ResourceError is caught. Its text is kept in openError_, and the package stays empty.
    try {
        p.resources_ = ResourceFile::Open(path);
    } catch (const ResourceError& e) {
        p.openError_ = e.what();
    }
    return p;
}

const Package& Package::Self() {
    // /proc/self/exe stays valid even if the file is renamed while the program runs.
    static const Package self = [] {
        Package p = FromFile("/proc/self/exe");
        // Addresses and error messages use the resolved path rather than /proc/self/exe.
        p.path_ = ExecutablePath();
        return p;
    }();
    return self;
}

// The returned view points into the mapped file held by resources_, so it is valid only while this
// package lives.
std::string_view Package::Entry(std::string_view type, std::string_view name) const {
    const ResourceEntry* e = resources_.Find(type, name);
    if (!e) {
        // A package that failed to open reports that reason for every missing entry, not only for
        // the manifest.
        if (!openError_.empty())
            throw ResourceError(openError_);
        throw ResourceError("resource " + std::string(type) + "/" + std::string(name) +
                            " not found in " + path_);
    }
    return e->data;
}

bool Package::HasPageResource(int pageNumber) const {
    return resources_.Find(kHtmlType, PageResourceName(pageNumber)) != nullptr;
}

std::string Package::PageAddress(int pageNumber) const {
    // A missing page maps to about:blank instead of throwing. Otherwise the address ends in
    // "/RT_HTML/PAGEn", the form PageNumberFromAddress parses.
    if (!HasPageResource(pageNumber))
        return "about:blank";
    return "res://" + path_ + "/RT_HTML/" + PageResourceName(pageNumber);
}

std::string_view Package::PageBytes(int pageNumber) const {
    return Entry(kHtmlType, PageResourceName(pageNumber));
}

// The stream reads the package's bytes in place, so it must not outlive the package.
std::unique_ptr<std::istream> Package::OpenPageStream(int pageNumber) const {
    return std::make_unique<ViewStream>(PageBytes(pageNumber));
}

std::string_view Package::ManifestBytes() const { return Entry(kDataType, kManifest); }

std::unique_ptr<std::istream> Package::OpenManifestStream() const {
    return std::make_unique<ViewStream>(ManifestBytes());
}

std::string Package::LoadPackageString(int id) const {
    // Negative ids give an empty string, and text is capped at 255 UTF-16 units.
    if (id < 0)
        return {};
    return resources_.LoadString(static_cast<unsigned>(id), 255);
}

std::string Package::ReadHiddenString(int id) const {
    return DecodeHiddenString(LoadPackageString(id));
}

// These go through Self, whose static package lives until the program exits, so the streams they
// return stay readable.
bool HasPageResource(int pageNumber) { return Package::Self().HasPageResource(pageNumber); }
std::string PageAddress(int pageNumber) { return Package::Self().PageAddress(pageNumber); }
std::unique_ptr<std::istream> OpenPageStream(int pageNumber) {
    return Package::Self().OpenPageStream(pageNumber);
}
std::unique_ptr<std::istream> OpenManifestStream() { return Package::Self().OpenManifestStream(); }
std::string LoadPackageString(int id) { return Package::Self().LoadPackageString(id); }

std::string GetVersionLabel(const std::string& fileName) {
    if (fileName.empty())
        return {};
    try {
        // Opened separately from Self. The returned label is a copy made before the file is
        // closed.
        const ResourceFile file = ResourceFile::Open(fileName);
        const ResourceEntry* info =
            file.Find(ResourceId::Number(kRtVersion), ResourceId::Number(1));
        return info ? VersionLabelFromResource(info->data) : std::string();
    } catch (const ResourceError&) {
        return {};
    }
}

} // namespace lectern
