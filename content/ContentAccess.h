#pragma once
// The only ways in which the viewer reaches its book: the package in the resources of
// the running executable.

#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ResourceFile.h"

namespace lectern {

// A package opened from a file. The viewer uses the one of its own executable
// (Package::Self); lectern-pack and tests open others.
class Package {
public:
    // An unreadable or corrupt package is kept as an empty one that remembers why; opening
    // the manifest of such a package raises that reason.
    static Package FromFile(const std::string& path);
    explicit Package(ResourceFile resources, std::string path);

    // The running executable's package, opened on first use.
    static const Package& Self();

    const std::string& Path() const { return path_; }
    const ResourceFile& Resources() const { return resources_; }

    bool HasPageResource(int pageNumber) const;
    std::string PageAddress(int pageNumber) const;
    std::unique_ptr<std::istream> OpenPageStream(int pageNumber) const;
    std::string_view PageBytes(int pageNumber) const;  // throws like OpenPageStream
    std::unique_ptr<std::istream> OpenManifestStream() const;
    std::string_view ManifestBytes() const;
    std::string LoadPackageString(int id) const;
    // Entry 0 (author) or 1 (status text): Base64, unscrambled, as UTF-8.
    std::string ReadHiddenString(int id) const;

private:
    Package() = default;
    std::string_view Entry(std::string_view type, std::string_view name) const;

    ResourceFile resources_;
    std::string path_;
    std::string openError_;
};

// "PAGE" and the number in decimal.
std::string PageResourceName(int pageNumber);

// The number after the first "/RT_HTML/PAGE" when the rest of the address is nothing but a
// whole decimal number that fits 32 bits; otherwise none.
std::optional<int> PageNumberFromAddress(std::string_view address);

// Absolute path of the running executable.
std::string ExecutablePath();

// Content access over the running executable, as the viewer calls it.
bool HasPageResource(int pageNumber);
std::string PageAddress(int pageNumber);
std::unique_ptr<std::istream> OpenPageStream(int pageNumber);
std::unique_ptr<std::istream> OpenManifestStream();
std::string LoadPackageString(int id);

// The version label of an executable file: its FileVersion followed by " beta", or empty
// when the file is missing or has no usable version resource.
std::string GetVersionLabel(const std::string& fileName);

} // namespace lectern
