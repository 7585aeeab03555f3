// zembrilo-playtest: plays made levels with a simple player and prints how often each one is won.
#include "PlayTester.h"

#include "BotBoard.h"
#include "Planner.h"
#include "Simulator.h"

#include "LevelDesign.h"
#include "level/LevelInfo.h"
#include "level/LevelReader.h"
#include "platform/core/FileUtils.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What the plays of one level came to.
struct LevelLine {
    int level = 0;
    std::string mode;
    // plays can end below the number of seeds asked for, since playOne stops at the first win when
    // winning plays are being kept.
    int won = 0, plays = 0, stuck = 0;
    // While playOne runs, these hold sums over the won plays; at its end they are divided into
    // averages per win. They stay 0 when no play won, so a 0 here doesn't tell a level without
    // wins from a true average of 0.
    double moves = 0, stars = 0, left = 0, winScore = 0, score = 0;
    // Indexed by the stars of a won play, so the four counts add up to won; lost plays are not in
    // them.
    int starCount[4] = {0, 0, 0, 0};
    int worstGoal = -1, worstDone = 0, worstNeed = 0; // the last loss's goal furthest from done
    double star[3] = {0, 0, 0};
    // What the lost plays lacked: the goal kind most often furthest from done, in how many of the
    // losses, and its average done share in them.
    int lackKind = -1, lackCount = 0;
    double lackShare = 0;
    int refused = 0; // swaps the board did not take
    // The scores the better wins reach: the 30th and 70th percentile of the wins' scores.
    double winScore30 = 0, winScore70 = 0;
};

// The score that share of the sorted scores lies below (nearest rank), 0 for none.
double percentile(const std::vector<double>& sorted, double share) {
    if (sorted.empty()) return 0;
    // The rank counts from 1 and the index from 0. With 5 scores, a share of 0.3 gives 1.5,
    // rounded up to rank 2, index 1; a share of 0.7 gives rank 4, index 3. The next line keeps the
    // index inside the list for a share of 0 or one above 1.
    const size_t rank = static_cast<size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    return sorted[std::min(sorted.size() - 1, rank > 0 ? rank - 1 : 0)];
}

// How the plays are run: nothing draws them, so no effects are built, and the clock jumps over
// quiet frames (--skip-quiet off: every frame stepped and every effect built, for comparing).
PlayOptions s_options = [] {
    // These are the defaults. main changes them while it reads the arguments, before any process
    // is forked, so every child starts with the same settings.
    PlayOptions options;
    options.bEffectsShown = false;
    return options;
}();

// Where the first winning play of each level is written (--find-wins), empty: nowhere.
std::string s_strWinsFolder;

// Level 7 becomes folder/level_007.sim. keepWin writes under this name and replayWin looks for it,
// so plays kept earlier are only found while the pattern stays the same.
std::string winFile(const std::string& folder, int level) {
    char name[32];
    std::snprintf(name, sizeof name, "/level_%03d.sim", level);
    return folder + name;
}

// Writes the play as a simulator script with a comment header, replacing a file kept earlier for
// the level. A file that can't be opened is reported and the run goes on without it.
void keepWin(const std::string& assets, const PlayResult& r) {
    const std::string path = winFile(s_strWinsFolder, r.level);
    FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return;
    }
    std::fprintf(out, "# level %d won by the playtester (skill %d, seed %u): %d moves, %d left, %d stars\n",
                 r.level, s_options.skill, r.seed, r.movesUsed, r.leftAtWin, r.stars);
    // The words "# level file" and the fingerprint after them are what replayKeptWin goes by to
    // tell whether the level was made again since, so this wording has to match what it looks for.
    std::fprintf(out,
                 "# level file %s (the replay test fails when the made level differs: make the plays again\n"
                 "# with zembrilo-playtest --find-wins, docs/levels-design.md)\n%s",
                 levelFingerprint(assets, r.level).c_str(), r.strScript.c_str());
    std::fclose(out);
}

// Plays one level with the seeds 1 to seeds and sums up the results: the wins feed the averages
// and percentiles, the losses feed the figures on what was lacking. The star targets come from the
// level file itself, not from the plays.
LevelLine playOne(const std::string& assets, int level, int seeds) {
    LevelLine line;
    line.level = level;
    line.plays = 0;
    // By goal kind: the number of losses it was the worst goal of, and the sum of its done shares
    // in them.
    std::map<int, std::pair<int, double>> lacks;
    std::vector<double> winScores;
    // The seeds are fixed, so running a level again with the same settings repeats the same plays,
    // and two versions of a level are compared on the same seeds.
    for (int s = 1; s <= seeds; ++s) {
        const PlayResult r = playLevel(assets, level, static_cast<uint32_t>(s), s_options);
        ++line.plays;
        line.refused += r.refused;
        line.mode = r.strMode;
        line.stuck += r.bStuck;
        if (r.bWon) {
            ++line.won;
            line.moves += r.movesUsed;
            line.stars += r.stars;
            line.score += r.score;
            winScores.push_back(r.score);
            line.left += r.leftAtWin;
            line.winScore += r.scoreAtWin;
            // Star numbers outside 0 to 3 are counted at the nearest end, which keeps the index
            // inside the array.
            ++line.starCount[r.stars < 0 ? 0 : r.stars > 3 ? 3 : r.stars];
            if (!s_strWinsFolder.empty()) {
                keepWin(assets, r); // the first win is enough
                // The averages then rest on this one win. If seeds 1 and 2 lose and seed 3 wins,
                // the line says 1 won of 3 plays, whatever number of seeds was asked for.
                break;
            }
        } else {
            // Each loss overwrites the one before; the picture over all losses is gathered in
            // lacks.
            line.worstGoal = r.worstGoal;
            line.worstDone = r.worstDone;
            line.worstNeed = r.worstNeed;
            auto& lack = lacks[r.worstGoal];
            ++lack.first;
            // A goal at 12 of 40 adds 0.3. A loss that names no goal has a need of 0 and adds
            // nothing, which also avoids dividing by zero.
            lack.second += r.worstNeed > 0 ? static_cast<double>(r.worstDone) / r.worstNeed : 0.0;
        }
    }
    // The map runs through the kinds in rising order and only a higher count replaces the choice,
    // so on a tie the lowest kind wins. A kind that was worst in two losses with shares 0.3 and
    // 0.5 gives a count of 2 and a share of 0.4.
    for (const auto& [kind, lack] : lacks)
        if (lack.first > line.lackCount) {
            line.lackKind = kind;
            line.lackCount = lack.first;
            line.lackShare = lack.second / lack.first;
        }
    // percentile picks by position and needs the scores in rising order.
    std::sort(winScores.begin(), winScores.end());
    line.winScore30 = percentile(winScores, 0.3);
    line.winScore70 = percentile(winScores, 0.7);
    if (line.won > 0) {
        line.moves /= line.won;
        line.stars /= line.won;
        line.score /= line.won;
        line.left /= line.won;
        line.winScore /= line.won;
    }
    std::string text;
    zb::FileUtils::readWholeFile(assets + "/" + levelFileName(level), text);
    auto info = std::make_unique<LevelInfo>();
    ParseXmlForLevelInfo(text, levelFileName(level), *info);
    for (int i = 0; i < 3; ++i)
        line.star[i] = static_cast<double>(info->target_score_star[i]);
    return line;
}

// One line of text per level, read back by the parent of a parallel run.
void writeLine(FILE* out, const LevelLine& l) {
    // readLine takes these 26 fields apart in the same order, so a field added or moved here must
    // change there too. The fields are split at blanks: an empty mode would shift all that follow,
    // so it travels as "-". The averages arrive rounded to the decimals given here.
    std::fprintf(out,
                 "%d %s %d %d %d %.3f %.3f %.3f %.1f %.1f %d %d %d %d %d %d %d %.0f %.0f %.0f %d %d %.3f %d "
                 "%.0f %.0f\n",
                 l.level, l.mode.empty() ? "-" : l.mode.c_str(), l.won, l.plays, l.stuck, l.moves, l.stars,
                 l.left, l.winScore, l.score, l.starCount[0], l.starCount[1], l.starCount[2], l.starCount[3],
                 l.worstGoal, l.worstDone, l.worstNeed, l.star[0], l.star[1], l.star[2], l.lackKind,
                 l.lackCount, l.lackShare, l.refused, l.winScore30, l.winScore70);
}

// Succeeds only when all 26 fields were read, so a line cut short by a process that died is
// dropped instead of giving a half-filled result. The width 15 leaves room in mode for the closing
// zero.
bool readLine(const char* text, LevelLine& l) {
    char mode[16] = {0};
    const int n = std::sscanf(
        text, "%d %15s %d %d %d %lf %lf %lf %lf %lf %d %d %d %d %d %d %d %lf %lf %lf %d %d %lf %d %lf %lf",
        &l.level, mode, &l.won, &l.plays, &l.stuck, &l.moves, &l.stars, &l.left, &l.winScore, &l.score,
        &l.starCount[0], &l.starCount[1], &l.starCount[2], &l.starCount[3], &l.worstGoal, &l.worstDone,
        &l.worstNeed, &l.star[0], &l.star[1], &l.star[2], &l.lackKind, &l.lackCount, &l.lackShare, &l.refused,
        &l.winScore30, &l.winScore70);
    l.mode = std::strcmp(mode, "-") == 0 ? "" : mode;
    return n == 26;
}

void printLine(const LevelLine& l) {
    char lost[48] = "";
    // Shown only when some play was lost and that loss named a goal; it describes the last loss,
    // not the most frequent one.
    if (l.won < l.plays && l.worstGoal >= 0)
        std::snprintf(lost, sizeof lost, "  lost on %d: %d/%d", l.worstGoal, l.worstDone, l.worstNeed);
    std::printf("%5d %-5s %d/%d  %5.1f  %5.1f  %5d  %6.0f %6.0f %6.0f %6.0f %6.0f%s\n", l.level,
                l.mode.c_str(), l.won, l.plays, l.moves, l.stars, l.stuck, l.left, l.score, l.star[0],
                l.star[1], l.star[2], lost);
}

// Plays the levels in jobs processes side by side, each taking every jobs-th level.
// Runs work(j, file) for j = 0..jobs-1, each in a forked process writing to a file of its own, and
// waits for them all; the files come back at their start, for the caller to read and close. A
// process that cannot be started leaves the jobs after it out (their levels report no result).
std::vector<FILE*> runInProcesses(int jobs, const std::function<void(int, FILE*)>& work) {
    // fork copies the output buffer too. Emptying it first leaves no child with a second copy of
    // pending text that it could print again.
    std::fflush(stdout);
    std::vector<FILE*> files;
    std::vector<pid_t> children;
    for (int j = 0; j < jobs; ++j) {
        // Opened before the fork so that parent and child share the same open file: the parent can
        // read what the child wrote without knowing a name, and the file vanishes when it is
        // closed.
        FILE* file = std::tmpfile();
        if (file == nullptr) break;
        const pid_t pid = ::fork();
        if (pid == 0) {
            work(j, file);
            // _Exit does not write out buffered text, so without this flush the results could be
            // lost. _Exit is used because the exit handlers and static destructors belong to the
            // parent's run and must not run in the child as well.
            std::fflush(file);
            std::_Exit(0);
        }
        if (pid < 0) {
            std::fclose(file);
            break;
        }
        files.push_back(file);
        children.push_back(pid);
    }
    // All children must have ended before the rewind below, because the read and write position is
    // shared with them. The exit status is not looked at; a process that failed shows up to the
    // callers as missing lines.
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    for (FILE* file : files)
        std::rewind(file);
    return files;
}

std::vector<LevelLine> playAll(const std::string& assets, const std::vector<int>& levels, int seeds,
                               int jobs) {
    std::vector<LevelLine> lines;
    // A single job plays in this process and prints each level as soon as it is done; with more
    // jobs nothing is printed until every process has ended.
    if (jobs <= 1) {
        for (int level : levels) {
            lines.push_back(playOne(assets, level, seeds));
            printLine(lines.back());
            std::fflush(stdout);
        }
        return lines;
    }
    const std::vector<FILE*> files = runInProcesses(jobs, [&](int j, FILE* file) {
        // With 3 jobs and levels 1 to 7, process 0 plays 1, 4 and 7, process 1 plays 2 and 5, and
        // process 2 plays 3 and 6. Neighbouring levels go to different processes.
        for (size_t i = static_cast<size_t>(j); i < levels.size(); i += static_cast<size_t>(jobs))
            writeLine(file, playOne(assets, levels[i], seeds));
    });
    // The results come in process by process, 1, 4, 7, 2, 5, 3, 6 in that example. Gathering them
    // by level lets the loop below print them in the order asked for.
    std::map<int, LevelLine> byLevel;
    for (FILE* file : files) {
        char text[512];
        while (std::fgets(text, sizeof text, file) != nullptr) {
            LevelLine l;
            if (readLine(text, l)) byLevel[l.level] = l;
        }
        std::fclose(file);
    }
    for (int level : levels) {
        const auto it = byLevel.find(level);
        if (it == byLevel.end()) {
            // Such a level is left out of the returned lines, so the totals and the table don't
            // count it as lost.
            std::fprintf(stderr, "level %d: no result (a player process failed)\n", level);
            continue;
        }
        lines.push_back(it->second);
        printLine(it->second);
    }
    return lines;
}

// The figures of each map screen: win rate, the stars and moves of the wins, stuck plays and the
// levels no play won.
void printScreens(const std::vector<LevelLine>& lines) {
    std::printf("screen levels   won%%  stars  0*/1*/2*/3*     moves  left  stuck  never won\n");
    for (int screen = 1; screen <= kMapScreens; ++screen) {
        int won = 0, plays = 0, stuck = 0, never = 0, levels = 0, first = 0, last = 0;
        int count[4] = {0, 0, 0, 0};
        double stars = 0, moves = 0, left = 0;
        for (const LevelLine& l : lines) {
            if (levelMapScreen(l.level) != screen) continue;
            if (levels++ == 0) first = l.level;
            last = l.level;
            won += l.won;
            plays += l.plays;
            stuck += l.stuck;
            never += l.won == 0;
            // The line holds averages per win, so multiplying by the wins gives back the sums. A
            // level with 1 win at 3 stars and one with 3 wins averaging 1 star make 6 stars over 4
            // wins, 1.5, where averaging the averages would say 2.
            stars += l.stars * l.won;
            moves += l.moves * l.won;
            left += l.left * l.won;
            for (int i = 0; i < 4; ++i)
                count[i] += l.starCount[i];
        }
        // Leaves out screens with no level in this run; it also keeps plays above 0 for the win
        // rate, since each line stands for at least one play.
        if (levels == 0) continue;
        // Without a win the sums are all 0, and dividing by 1 prints them as 0.
        const double w = won > 0 ? won : 1;
        std::printf("%6d %3d-%3d %5.0f  %5.2f  %2.0f/%2.0f/%2.0f/%2.0f%%  %5.1f %5.1f  %5d  %5d\n", screen,
                    first, last, 100.0 * won / plays, stars / w, 100.0 * count[0] / w, 100.0 * count[1] / w,
                    100.0 * count[2] / w, 100.0 * count[3] / w, moves / w, left / w, stuck, never);
    }
}

// Replays the kept winning play of one level: empty when it still wins, else what went wrong.
std::string replayWin(const std::string& assets, const std::string& folder, int level) {
    std::ifstream in(winFile(folder, level));
    if (!in) return "no kept winning play " + winFile(folder, level);
    std::stringstream script;
    script << in.rdbuf();
    return replayKeptWin(assets, level, script.str(), s_options);
}

// Replays the kept winning plays of the levels in jobs processes; the failures, one line each.
int replayAll(const std::string& assets, const std::string& folder, int from, int to, int jobs) {
    // Every level writes a line, also when its play still wins: then only the number and a blank.
    // That tells a passed replay from a level whose process never got to it.
    const std::vector<FILE*> files = runInProcesses(jobs, [&](int j, FILE* file) {
        for (int level = from + j; level <= to; level += jobs)
            std::fprintf(file, "%d %s\n", level, replayWin(assets, folder, level).c_str());
    });
    std::map<int, std::string> result;
    for (FILE* file : files) {
        char text[1024];
        while (std::fgets(text, sizeof text, file) != nullptr) {
            int level = 0, used = 0;
            // %n stores how many characters were read and does not count as a field, so one match
            // is enough. For "12 " and a line end, the blank in the format skips both, used points
            // at the end of the text and the reason is empty.
            if (std::sscanf(text, "%d %n", &level, &used) >= 1) {
                std::string why = text + used;
                while (!why.empty() && (why.back() == '\n' || why.back() == ' '))
                    why.pop_back();
                result[level] = why;
            }
        }
        std::fclose(file);
    }
    int failed = 0;
    for (int level = from; level <= to; ++level) {
        const auto it = result.find(level);
        // A level without an entry counts as failed; an entry with an empty reason is a pass.
        const std::string why = it == result.end() ? "no result (a replay process failed)" : it->second;
        if (!why.empty()) {
            ++failed;
            std::printf("level %d: %s\n", level, why.c_str());
        }
    }
    std::printf("%d of %d kept winning plays still win\n", to - from + 1 - failed, to - from + 1);
    // main returns this as the exit status, so a script can tell from it whether every kept play
    // still wins.
    return failed == 0 ? 0 : 1;
}

// The measured figures of every level, one tab-separated line each, for tools/levels/difficulty.py.
void writeTable(const std::string& path, const std::vector<LevelLine>& lines) {
    FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return;
    }
    // The column names and the values below must stay in the same order. It differs from the order
    // in writeLine: here plays comes before won, and the average score follows the star counts.
    std::fprintf(out,
                 "level\tscreen\tmode\tplays\twon\tstuck\tmoves\tleft\tstars\tstar0\tstar1\tstar2\tstar3\t"
                 "score\ttarget1\ttarget2\ttarget3\tlack_kind\tlack_count\tlack_share\trefused\tscore_"
                 "p30\tscore_p70\n");
    for (const LevelLine& l : lines)
        std::fprintf(out,
                     "%d\t%d\t%s\t%d\t%d\t%d\t%.2f\t%.2f\t%.3f\t%d\t%d\t%d\t%d\t%.0f\t%.0f\t%.0f\t%.0f\t%d\t%"
                     "d\t%.3f\t%d\t%.0f\t%.0f\n",
                     l.level, levelMapScreen(l.level), l.mode.empty() ? "-" : l.mode.c_str(), l.plays, l.won,
                     l.stuck, l.moves, l.left, l.stars, l.starCount[0], l.starCount[1], l.starCount[2],
                     l.starCount[3], l.score, l.star[0], l.star[1], l.star[2], l.lackKind, l.lackCount,
                     l.lackShare, l.refused, l.winScore30, l.winScore70);
    std::fclose(out);
}

} // namespace

int main(int argc, char** argv) {
    std::string assets, replay, table;
    int from = 1, to = 432, seeds = 3, jobs = 1;
    std::vector<int> only; // --levels: these levels instead of from..to
    // Options come as pairs of name and value. A name left over at the end is not read here, but
    // it makes argc even (the program name counts as one), and the check below then prints the
    // usage.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--assets") == 0)
            assets = argv[i + 1];
        else if (std::strcmp(argv[i], "--levels") == 0) {
            std::istringstream list(argv[i + 1]);
            std::string item;
            while (std::getline(list, item, ','))
                only.push_back(std::atoi(item.c_str()));
        } else if (std::strcmp(argv[i], "--from") == 0)
            from = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--to") == 0)
            to = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seeds") == 0)
            seeds = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--jobs") == 0)
            jobs = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--combinations") == 0)
            setPlayCombinations(std::strcmp(argv[i + 1], "off") != 0);
        else if (std::strcmp(argv[i], "--skill") == 0)
            s_options.skill = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--find-wins") == 0)
            s_strWinsFolder = argv[i + 1];
        else if (std::strcmp(argv[i], "--replay") == 0)
            replay = argv[i + 1];
        else if (std::strcmp(argv[i], "--table") == 0)
            table = argv[i + 1];
        else if (std::strcmp(argv[i], "--skip-quiet") == 0) {
            s_options.bSkipQuietFrames = std::strcmp(argv[i + 1], "off") != 0;
            // "off" turns on both slow ways at once: every frame is stepped and the effects are
            // built. Any other value means on.
            s_options.bEffectsShown = !s_options.bSkipQuietFrames;
        }
    }
    bool listOk = true;
    for (int level : only)
        listOk = listOk && level >= 1 && level <= 432;
    if (assets.empty() || argc % 2 == 0 || !listOk || from < 1 || to > 432 || from > to || seeds < 1 ||
        jobs < 1 || jobs > 64 || s_options.skill < 0 || s_options.skill > kMaxSkill) {
        std::fprintf(stderr,
                     "usage: zembrilo-playtest --assets <asset root> [--from n] [--to n] [--levels a,b,...] "
                     "[--seeds k] "
                     "[--jobs j] [--skill 0-4] [--combinations on|off] [--skip-quiet on|off] [--table FILE] "
                     "[--find-wins FOLDER] [--replay FOLDER]\n");
        return 2;
    }
    // A replay ends the program here, with no plays, screens or table.
    if (!replay.empty()) return replayAll(assets, replay, from, to, jobs);
    std::printf("level mode  won  moves  stars  stuck   left  score  star1  star2  star3\n");
    std::vector<int> levels = only;
    // Runs only when no list was given; a list takes the place of the range.
    for (int level = from; only.empty() && level <= to; ++level)
        levels.push_back(level);
    const std::vector<LevelLine> lines = playAll(assets, levels, seeds, jobs);
    int won = 0, plays = 0, stuck = 0, refused = 0;
    for (const LevelLine& l : lines) {
        won += l.won;
        plays += l.plays;
        stuck += l.stuck;
        refused += l.refused;
    }
    std::printf("won %d of %d plays, %d stuck, %d swaps refused\n", won, plays, stuck, refused);
    printScreens(lines);
    if (!table.empty()) writeTable(table, lines);
    return 0;
}
