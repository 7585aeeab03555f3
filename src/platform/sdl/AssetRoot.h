// Where the desktop game finds its assets: the folder named on the command line, the one installed
// beside the executable, or the build's own.
#pragma once

#include <string>

namespace zb {

// The places the asset root is looked for, in the order they are tried.
struct AssetRootPlaces {
    std::string given;             // --assets DIR (empty: not given)
    std::string executableFolder;  // the running game's folder, with a trailing '/' (empty: unknown)
    std::string installedRelative; // the installed asset root relative to the executable's folder
    std::string buildRoot;         // the build tree's asset root
};

// The first existing folder of: the given one, the installed one, the build's one. A given folder
// that does not exist is logged and passed over; when none exists the build's root is returned
// with a log line naming every place tried, so the game can still start and say what is missing.
std::string chooseAssetRoot(const AssetRootPlaces& places);

// The folder of the running executable with symbolic links resolved, ending in '/'; empty when
// the system cannot tell.
std::string executableFolder();

} // namespace zb
