// The built asset root as the game sees it, for the asset tests.
#include "AssetRoot.h"

#include "platform/core/FileUtils.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace assettest {

std::string assetRoot() {
    const std::string root = ZEMBRILO_ASSET_ROOT;
    std::ifstream probe(root + "/art-manifest.txt");
    return probe ? root : std::string();
}

void useAssetRoot() {
    zb::FileUtils& files = zb::FileUtils::getInstance();
    files.setAssetRoot(ZEMBRILO_ASSET_ROOT);
    // The game adds these after the root so layouts and their pictures are found by bare name.
    files.addSearchPath("csb_candy");
    files.addSearchPath("csb_ui");
}

std::vector<std::string> manifest() {
    std::vector<std::string> out;
    std::ifstream in(std::string(ZEMBRILO_ASSET_ROOT) + "/art-manifest.txt");
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(line);
    return out;
}

std::vector<std::string> expand(const std::string& pattern, int first, int last) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) {
        char buf[256];
        std::snprintf(buf, sizeof buf, pattern.c_str(), i);
        out.push_back(buf);
    }
    return out;
}

std::string readAsset(const std::string& relativePath) {
    std::string text;
    zb::FileUtils::getInstance().getStringFromFile(relativePath, text);
    return text;
}

} // namespace assettest
