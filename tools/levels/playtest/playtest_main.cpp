// zembrilo-playtest: plays made levels with a simple player and prints how often each one is won.
#include "PlayTester.h"

#include "level/LevelInfo.h"
#include "level/LevelReader.h"
#include "platform/core/FileUtils.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    std::string assets;
    int from = 1, to = 432, seeds = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--assets") == 0)
            assets = argv[i + 1];
        else if (std::strcmp(argv[i], "--from") == 0)
            from = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--to") == 0)
            to = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seeds") == 0)
            seeds = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--combinations") == 0)
            setPlayCombinations(std::strcmp(argv[i + 1], "off") != 0);
    }
    if (assets.empty() || argc % 2 == 0 || from < 1 || to > 432 || from > to || seeds < 1) {
        std::fprintf(stderr, "usage: zembrilo-playtest --assets <asset root> [--from n] [--to n] [--seeds k] [--combinations on|off]\n");
        return 2;
    }
    std::printf("level mode  won  moves  stars  stuck  score  star1  star2  star3\n");
    int totalWon = 0, totalPlays = 0;
    for (int level = from; level <= to; ++level) {
        int won = 0, moves = 0, stars = 0, stuck = 0;
        long score = 0;
        std::string mode;
        for (int s = 1; s <= seeds; ++s) {
            const PlayResult r = playLevel(assets, level, static_cast<uint32_t>(s));
            mode = r.strMode;
            won += r.bWon;
            stuck += r.bStuck;
            if (r.bWon) {
                moves += r.movesUsed;
                stars += r.stars;
                score += r.score;
            }
        }
        totalWon += won;
        totalPlays += seeds;
        std::string text;
        zb::FileUtils::readWholeFile(assets + "/" + levelFileName(level), text);
        auto info = std::make_unique<LevelInfo>();
        ParseXmlForLevelInfo(text, levelFileName(level), *info);
        std::printf("%5d %-5s %d/%d  %5.1f  %5.1f  %d  %6ld %6.0f %6.0f %6.0f\n", level, mode.c_str(), won, seeds,
                    won > 0 ? static_cast<double>(moves) / won : 0.0, won > 0 ? static_cast<double>(stars) / won : 0.0,
                    stuck, won > 0 ? score / won : 0L, static_cast<double>(info->target_score_star[0]),
                    static_cast<double>(info->target_score_star[1]), static_cast<double>(info->target_score_star[2]));
        std::fflush(stdout);
    }
    std::printf("won %d of %d plays\n", totalWon, totalPlays);
    return 0;
}
