// Making the level files and map layouts once per test run.
#include "made_assets.h"

#include "LevelMaker.h"
#include "level/LevelReader.h"
#include "platform/core/FileUtils.h"

#include <filesystem>
#include <unistd.h>

const MadeAssets& madeAssets() {
    static MadeAssets* s_made = [] {
        auto* made = new MadeAssets();
        made->root =
            (std::filesystem::temp_directory_path() / ("zembrilo-levels-" + std::to_string(::getpid())))
                .string();
        std::filesystem::remove_all(made->root);
        const LevelMakerResult result =
            makeAllAssets(ZEMBRILO_LEVEL_DESIGN, ZEMBRILO_WORLDMAP_DESIGN, made->root);
        made->errors = result.vErrors;
        std::vector<std::string> designErrors;
        made->design.load(ZEMBRILO_LEVEL_DESIGN, designErrors);
        made->errors.insert(made->errors.end(), designErrors.begin(), designErrors.end());
        for (int level = 1; level <= kLevelTotal; ++level) {
            std::string text;
            zb::FileUtils::readWholeFile(made->root + "/" + levelFileName(level), text);
            auto info = std::make_unique<LevelInfo>();
            made->readOk.push_back(ParseXmlForLevelInfo(text, levelFileName(level), *info).ok());
            made->levelTexts.push_back(text);
            made->infos.push_back(std::move(info));
        }
        for (int t = 1; t <= 3; ++t) {
            std::string text;
            zb::FileUtils::readWholeFile(made->root + "/map/map" + std::to_string(t) + ".tmx", text);
            made->mapTexts.push_back(text);
        }
        std::filesystem::remove_all(made->root);
        return made;
    }();
    return *s_made;
}

int goalSlots(const LevelInfo& info) {
    int n = 0;
    for (int c : info.target_s)
        n += c > 0;
    for (int s : info.target_stone)
        n += s > 0;
    for (int v : {info.target_s12, info.target_s13, info.target_line, info.target_bomb, info.target_same,
                  info.target_bomb_line, info.target_bomb_bomb, info.target_same_line, info.target_same_bomb,
                  info.target_same_same, info.target_lock, info.target_movestone})
        n += v > 0;
    return n + (info.clean_jelly ? 1 : 0);
}
