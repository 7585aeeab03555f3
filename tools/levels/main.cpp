// zembrilo-levels: makes the 432 level files and the three world-map layouts from their design
// sources, checks every level file with the game's own checker, and writes them into an asset root.
#include "LevelDesign.h"
#include "LevelMaker.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int usage() {
    std::fprintf(
        stderr,
        "usage: zembrilo-levels --design <assets/levels> --worldmap <assets/worldmap> --out <asset root>\n"
        "       zembrilo-levels --design <assets/levels> --only-level <n>   (prints that level's file)\n"
        "       zembrilo-levels --design <assets/levels> --list             (one line per level)\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string design, worldmap, out;
    int only = 0;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (std::strcmp(argv[i], "--design") == 0 && more)
            design = argv[++i];
        else if (std::strcmp(argv[i], "--worldmap") == 0 && more)
            worldmap = argv[++i];
        else if (std::strcmp(argv[i], "--out") == 0 && more)
            out = argv[++i];
        else if (std::strcmp(argv[i], "--list") == 0)
            list = true;
        else if (std::strcmp(argv[i], "--only-level") == 0 && more)
            only = std::atoi(argv[++i]);
        else
            return usage();
    }
    if (design.empty() || (out.empty() && only <= 0 && !list)) return usage();
    if (list) {
        std::vector<std::string> lines, errors;
        const bool ok = listLevels(design, lines, errors);
        for (const std::string& line : lines)
            std::printf("%s\n", line.c_str());
        for (const std::string& e : errors)
            std::fprintf(stderr, "%s\n", e.c_str());
        return ok ? 0 : 1;
    }

    LevelMakerResult result;
    if (only > 0) {
        std::string text;
        if (!makeLevelText(design, only, text, result.vErrors)) {
            for (const std::string& e : result.vErrors)
                std::fprintf(stderr, "%s\n", e.c_str());
            return 1;
        }
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    result = makeAllAssets(design, worldmap, out);
    for (const std::string& e : result.vErrors)
        std::fprintf(stderr, "zembrilo-levels: %s\n", e.c_str());
    if (!result.vErrors.empty()) return 1;
    std::printf("zembrilo-levels: %d level files and %d map layouts in %s\n", result.nLevels, result.nMaps,
                out.c_str());
    return 0;
}
