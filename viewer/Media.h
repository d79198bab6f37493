#pragma once
// Media players on a page point below the page's own address, at ext/…; the files lie in
// the ext folder beside the executable.

#include <string>

namespace lectern {

struct MediaTarget {
    enum Kind {
        Foreign,  // the address is not in the ext folder: the player is left as it is
        Missing,  // no such file in the ext folder: the player is hidden
        Found,    // file holds the path of the file to play
    };
    Kind kind = Foreign;
    std::string file;
};

// The address is taken as the view reports it, decoded. The ext marker is the executable's
// path followed by "/RT_HTML/ext", compared with letter case; what follows it is the path
// inside the ext folder beside the executable. A path that leads out of that folder
// (through .. or a symbolic link) counts as missing.
MediaTarget MapMediaAddress(const std::string& address, const std::string& executablePath);

} // namespace lectern
