/*
 * Maps a media address to a file in the ext folder beside the executable's folder: the text after
 * executablePath plus "/RT_HTML/ext" is appended to that folder. The result is returned as found
 * only if it is a regular file whose canonical path lies inside the canonical ext folder.
 */
#include "Media.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace lectern {

MediaTarget MapMediaAddress(const std::string& address, const std::string& executablePath) {
    const std::string marker = executablePath + "/RT_HTML/ext";
    const auto at = address.find(marker);
    if (at == std::string::npos)
        return {};
    std::string folder = fs::path(executablePath).parent_path().string();
    // For an executable folder at the root this gives "/ext" rather than "//ext".
    if (folder == "/")
        folder.clear();
    folder += "/ext";
    // No separator is added: "…/RT_HTML/extras/a.avi" names "<folder>/extras/a.avi", which is
    // outside the ext folder and so never played.
    const std::string path = folder + address.substr(at + marker.size());
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return {MediaTarget::Missing, {}};
    const fs::path real = fs::canonical(path, ec);
    const fs::path realFolder = fs::canonical(folder, ec);
    if (ec)
        return {MediaTarget::Missing, {}};
    // The trailing "/" keeps a sibling such as "/opt/extra" from matching "/opt/ext".
    const std::string r = real.string(), f = realFolder.string() + "/";
    if (r.compare(0, f.size(), f) != 0)
        return {MediaTarget::Missing, {}};
    return {MediaTarget::Found, path};
}

} // namespace lectern
