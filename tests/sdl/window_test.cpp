// The desktop game in a real window under a virtual display: what a screenshot of a level shows, a
// drag (the --drag shorthand of a script) that swaps pieces exactly as the simulator does for the
// same level and seed, what the window draws against what the simulator finds, and how a script's
// errors end the game.
#include "SdlTestEnv.h"

#include "../support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <jansson.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#if defined(ZEMBRILO_GAME_EXE) && defined(ZEMBRILO_SIM_EXE)

namespace {

const std::string kLevel = std::string(ZEMBRILO_SDL_LEVELS) + "/holes.xml";
// The same board with its one cell at column 3 of the top row.
const std::string kBareLevel = std::string(ZEMBRILO_SDL_LEVELS) + "/bare.xml";
const std::pair<int, int> kBareCell = {3, 6};
constexpr int kCols = 7, kRows = 7;
// Holes of holes.xml as (col, row), row 0 at the bottom.
const std::vector<std::pair<int, int>> kHoles = {{2, 4}, {4, 4}, {0, 2}, {6, 2}};
// Where the level screen puts the board: centred on (256, 428.17) at scale 0.621118.
constexpr float kScale = 0.621118f;
constexpr float kCell = 88.0f * kScale;
const float kBoardX = 256.0f - kCols * kCell / 2.0f;
const float kBoardY = 428.17f - kRows * kCell / 2.0f;

// The level opens as the map opens it: its goal dialog drops in, rests and leaves, and the board
// starts 1.2 s later; by this frame the board has been ready for a while.
constexpr int kAfterGoalDialog = 360;

bool haveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

// Runs the game under a virtual display; returns its exit status. Its log goes to game.log, and
// so does its standard output unless a file is named for it.
int runGame(const std::string& args, const zbtest::TempDir& dir, const std::string& output = std::string()) {
    // Under the sanitizers, the leaks of the X and D-Bus libraries behind the window are not the game's.
    const std::string command = zbtest::virtualDisplayCommand() +
                                "env SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 "
                                "LSAN_OPTIONS=suppressions='" ZEMBRILO_LSAN_SUPPRESSIONS
                                "':print_suppressions=0 "
                                "'" ZEMBRILO_GAME_EXE "' --software --store '" +
                                dir.file("store.dat") + "' " + args +
                                (output.empty() ? " > '" + dir.file("game.log") + "' 2>&1"
                                                : " > '" + output + "' 2> '" + dir.file("game.log") + "'");
    return std::system(command.c_str());
}

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string cellsOf(const std::string& dump) {
    const size_t from = dump.find("\"cells\":[");
    const size_t to = dump.find(']', from);
    return from == std::string::npos || to == std::string::npos ? std::string()
                                                                : dump.substr(from, to + 1 - from);
}

// Mean colour of a rectangle of a picture (pixel rows downwards).
struct Mean {
    double r = 0, g = 0, b = 0;
};

Mean meanOf(SDL_Surface* s, int x0, int y0, int x1, int y1) {
    Mean m;
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = x0; x < x1; ++x) {
            m.r += (row[x] >> 16) & 0xff;
            m.g += (row[x] >> 8) & 0xff;
            m.b += row[x] & 0xff;
            ++n;
        }
    }
    if (n > 0) {
        m.r /= n;
        m.g /= n;
        m.b /= n;
    }
    return m;
}

double distance(const Mean& a, const Mean& b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

// The inner part of a cell (or of the cell-sized square at col, row even off the board) in pixels,
// leaving out the rim where the board's frame runs.
void cellPixels(int col, int row, int& x0, int& y0, int& x1, int& y1) {
    constexpr float kRim = 7.0f;
    const float left = kBoardX + col * kCell, bottom = kBoardY + row * kCell;
    x0 = static_cast<int>(std::ceil(left + kRim));
    x1 = static_cast<int>(std::floor(left + kCell - kRim));
    y0 = static_cast<int>(std::ceil(911.0f - (bottom + kCell) + kRim));
    y1 = static_cast<int>(std::floor(911.0f - bottom - kRim));
}

bool isHole(int col, int row) {
    for (const auto& h : kHoles) {
        if (h.first == col && h.second == row) {
            return true;
        }
    }
    return false;
}

// The number after `"key":` at or after from, or -1.
long numberAfter(const std::string& text, const std::string& key, size_t from = 0) {
    const std::string marker = "\"" + key + "\":";
    const size_t at = text.find(marker, from);
    if (at == std::string::npos) {
        return -1;
    }
    return std::strtol(text.c_str() + at + marker.size(), nullptr, 10);
}

// Pieces by (col, row) from a cells dump: every {"c":..,"r":..,"hole":0,"piece":..} entry.
std::map<std::pair<int, int>, int> piecesOf(const std::string& cells) {
    std::map<std::pair<int, int>, int> pieces;
    for (size_t at = cells.find("{\"c\":"); at != std::string::npos; at = cells.find("{\"c\":", at + 1)) {
        const size_t end = cells.find('}', at);
        const std::string cell = cells.substr(at, end - at);
        if (cell.find("\"hole\":0") == std::string::npos || cell.find("\"piece\":") == std::string::npos) {
            continue;
        }
        pieces[{static_cast<int>(numberAfter(cell, "c")), static_cast<int>(numberAfter(cell, "r"))}] =
            static_cast<int>(numberAfter(cell, "piece"));
    }
    return pieces;
}

bool lineThrough(const std::map<std::pair<int, int>, int>& p, int col, int row) {
    auto at = [&](int c, int r) {
        auto f = p.find({c, r});
        return f == p.end() || f->second > 5 ? -1 : f->second;
    };
    const int colour = at(col, row);
    if (colour < 0) {
        return false;
    }
    int h = 1, v = 1;
    for (int c = col - 1; at(c, row) == colour; --c)
        ++h;
    for (int c = col + 1; at(c, row) == colour; ++c)
        ++h;
    for (int r = row - 1; at(col, r) == colour; --r)
        ++v;
    for (int r = row + 1; at(col, r) == colour; ++r)
        ++v;
    return h >= 3 || v >= 3;
}

// The picture of a run, as 32-bit pixels; null (with the reason in the test's failures) when it cannot be
// read.
SDL_Surface* loadShot(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    EXPECT_NE(loaded, nullptr) << IMG_GetError();
    if (!loaded) {
        return nullptr;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return s;
}

// The draw lists of a script's output: one list of records per `draw` line, with its frame.
struct DrawnFrame {
    long frame = -1;
    std::vector<json_t*> draws; // owned by root
    std::shared_ptr<json_t> root;
};

std::vector<DrawnFrame> drawListsOf(const std::string& output) {
    std::vector<DrawnFrame> out;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("{\"frame\":", 0) != 0 || line.find("\"draws\":") == std::string::npos) {
            continue;
        }
        json_error_t e;
        DrawnFrame f;
        f.root.reset(json_loads(line.c_str(), 0, &e), json_decref);
        if (!f.root) {
            continue;
        }
        f.frame = static_cast<long>(json_integer_value(json_object_get(f.root.get(), "frame")));
        json_t* draws = json_object_get(f.root.get(), "draws");
        for (size_t i = 0; i < json_array_size(draws); ++i) {
            f.draws.push_back(json_array_get(draws, i));
        }
        out.push_back(std::move(f));
    }
    return out;
}

std::string textOf(json_t* record, const char* key) {
    const char* v = json_string_value(json_object_get(record, key));
    return v ? v : "";
}

double numberOf(json_t* record, const char* key) {
    return json_number_value(json_object_get(record, key));
}

// A record as the test names it: kind, picture, text and node name.
std::string describe(json_t* r) {
    return textOf(r, "kind") + " " + textOf(r, "picture") + " '" + textOf(r, "text") + "' " +
           textOf(r, "name");
}

} // namespace

TEST(GameWindow, ScreenshotShowsCellsAndHolesWhereTheLevelScreenPutsTheBoard) {
    ASSERT_TRUE(haveXvfb()) << "xvfb-run is missing (scripts/test installs it)";
    zbtest::TempDir dir;
    const std::string shot = dir.file("level.png"), bareShot = dir.file("bare.png");
    ASSERT_EQ(runGame("--level-file '" + kLevel + "' --seed 7 --frames " + std::to_string(kAfterGoalDialog) +
                          " --screenshot '" + shot + "'",
                      dir),
              0)
        << readAll(dir.file("game.log"));
    // The same screen with a board of one cell: what lies around and under the board.
    ASSERT_EQ(runGame("--level-file '" + kBareLevel + "' --seed 7 --frames " +
                          std::to_string(kAfterGoalDialog) + " --screenshot '" + bareShot + "'",
                      dir),
              0)
        << readAll(dir.file("game.log"));

    SDL_Surface* s = loadShot(shot);
    SDL_Surface* bare = loadShot(bareShot);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(bare, nullptr);
    ASSERT_EQ(s->w, 512);
    ASSERT_EQ(s->h, 911);
    ASSERT_EQ(bare->w, 512);
    ASSERT_EQ(bare->h, 911);

    for (int row = -1; row <= kRows; ++row) {
        for (int col = -1; col <= kCols; ++col) {
            if (col == kBareCell.first && row == kBareCell.second) {
                continue;
            }
            int x0, y0, x1, y1;
            cellPixels(col, row, x0, y0, x1, y1);
            const bool outside = col < 0 || row < 0 || col >= kCols || row >= kRows;
            const double d = distance(meanOf(s, x0, y0, x1, y1), meanOf(bare, x0, y0, x1, y1));
            if (outside || isHole(col, row)) {
                EXPECT_LT(d, 6.0) << "nothing is drawn at " << col << "," << row;
            } else {
                EXPECT_GT(d, 30.0) << "a cell is drawn at " << col << "," << row;
            }
        }
    }
    SDL_FreeSurface(bare);
    SDL_FreeSurface(s);
}

TEST(GameWindow, MouseDragSwapsAsTheSimulatorDoes) {
    ASSERT_TRUE(haveXvfb()) << "xvfb-run is missing (scripts/test installs it)";
    zbtest::TempDir dir;

    // The simulator settles the new level and shows where the pieces are.
    {
        std::ofstream script(dir.file("first.txt"));
        script << "level-file " << kLevel << "\nseed 11\nstart\ndump\n";
    }
    const std::string sim = "'" ZEMBRILO_SIM_EXE "' ";
    ASSERT_EQ(
        std::system((sim + "'" + dir.file("first.txt") + "' > '" + dir.file("first.json") + "'").c_str()), 0);
    const std::string first = readAll(dir.file("first.json"));
    const int readyFrame = static_cast<int>(numberAfter(first, "frame"));
    ASSERT_GE(readyFrame, 0);
    const auto before = piecesOf(cellsOf(first));
    ASSERT_FALSE(before.empty());

    // The first swap to the right or upwards that makes a line.
    int swapCol = -1, swapRow = -1;
    std::string dir_;
    for (int row = 0; row < kRows && swapCol < 0; ++row) {
        for (int col = 0; col < kCols && swapCol < 0; ++col) {
            for (const char* d : {"right", "up"}) {
                const int oc = col + (d[0] == 'r'), orow = row + (d[0] == 'u');
                if (!before.count({col, row}) || !before.count({oc, orow})) {
                    continue;
                }
                auto swapped = before;
                std::swap(swapped[{col, row}], swapped[{oc, orow}]);
                if (lineThrough(swapped, col, row) || lineThrough(swapped, oc, orow)) {
                    swapCol = col;
                    swapRow = row;
                    dir_ = d;
                    break;
                }
            }
        }
    }
    ASSERT_GE(swapCol, 0) << "the fixture's start position has a move";

    {
        std::ofstream script(dir.file("swap.txt"));
        script << "level-file " << kLevel << "\nseed 11\nstart\nswap " << swapCol << " " << swapRow << " "
               << dir_ << "\ndump\n";
    }
    ASSERT_EQ(std::system((sim + "'" + dir.file("swap.txt") + "' > '" + dir.file("swap.json") + "'").c_str()),
              0);
    const std::string swapped = readAll(dir.file("swap.json"));
    const std::string expected = cellsOf(swapped.substr(swapped.rfind("{\"level\"")));
    const int settledFrame = static_cast<int>(numberAfter(swapped, "frame", swapped.rfind("{\"level\"")));
    ASSERT_GT(settledFrame, readyFrame);
    ASSERT_NE(expected, cellsOf(first)) << "the swap changes the board";

    // The same drag in the window (--drag: a script's drag), from the piece's centre 40 board units along.
    const float px = kBoardX + (swapCol + 0.5f) * kCell, py = kBoardY + (swapRow + 0.5f) * kCell;
    const float qx = px + (dir_ == "right" ? 40.0f * kScale : 0.0f),
                qy = py + (dir_ == "up" ? 40.0f * kScale : 0.0f);
    std::ostringstream drag;
    // The window's level has its goal dialog first: the board waits longer before it is ready, and
    // nothing on it changes meanwhile.
    drag << kAfterGoalDialog << ":" << px << "," << py << ":" << qx << "," << qy;
    const int frames = kAfterGoalDialog + (settledFrame - readyFrame) + 6 + 60;
    ASSERT_EQ(runGame("--level-file '" + kLevel + "' --seed 11 --frames " + std::to_string(frames) +
                          " --drag " + drag.str() + " --dump-board '" + dir.file("game.json") + "'",
                      dir),
              0)
        << readAll(dir.file("game.log"));
    EXPECT_EQ(cellsOf(readAll(dir.file("game.json"))), expected);
}

// A script's bad line or a screen that never shows ends the game with the simulator's exit code
// and its message.
TEST(GameWindow, ScriptErrorsEndTheGameWithTheSimulatorsExitCodes) {
    ASSERT_TRUE(haveXvfb()) << "xvfb-run is missing (scripts/test installs it)";
    struct Case {
        const char* script;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"seed 5\nbogus 1\n", 2, "line 2: unknown command bogus"},
        {"wait-for RateLayer 0.2\n", 3, "line 1: RateLayer never showed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        zbtest::TempDir dir;
        {
            std::ofstream script(dir.file("s.txt"));
            script << c.script;
        }
        const int status = runGame("--frames 100000 --script '" + dir.file("s.txt") + "'", dir);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.code);
        EXPECT_NE(readAll(dir.file("game.log")).find(c.message), std::string::npos)
            << readAll(dir.file("game.log"));
    }
}

// One scripted level in the window and in the whole-game simulator: the window's back end records
// what it drew, and at each `draw` it shows the same pictures and texts in the same order as the
// simulator finds in the scene, each box within a point. The draws come on the map (after a second
// in the background, where the game's time stands still), as the level opens (its help overlay up)
// and after its first move once the effects have gone.
TEST(GameWindow, DrawsWhatTheSimulatorFindsInTheSameScriptedLevel) {
    ASSERT_TRUE(haveXvfb()) << "xvfb-run is missing (scripts/test installs it)";
    zbtest::TempDir dir;
    {
        std::ofstream script(dir.file("level.txt"));
        script << "seed 5\nwait-for LevelLayer\nbackground\nstep 60\nforeground\ndraw\nlevel 1\ndraw\nswap 3 "
                  "3 down\n"
                  "step 240\ndraw\nquit\n";
    }
    const std::string sim = "'" ZEMBRILO_SIM_EXE "' --game --store '" + dir.file("sim.dat") + "' '" +
                            dir.file("level.txt") + "' > '" + dir.file("sim.json") + "' 2> '" +
                            dir.file("sim.log") + "'";
    ASSERT_EQ(std::system(sim.c_str()), 0) << readAll(dir.file("sim.log"));
    ASSERT_EQ(runGame("--frames 100000 --script '" + dir.file("level.txt") + "' --dump-draw '" +
                          dir.file("last.json") + "'",
                      dir, dir.file("window.json")),
              0)
        << readAll(dir.file("game.log"));

    const std::vector<DrawnFrame> window = drawListsOf(readAll(dir.file("window.json")));
    const std::vector<DrawnFrame> headless = drawListsOf(readAll(dir.file("sim.json")));
    ASSERT_EQ(window.size(), 3u) << readAll(dir.file("game.log"));
    ASSERT_EQ(headless.size(), 3u);
    for (size_t f = 0; f < window.size(); ++f) {
        SCOPED_TRACE("draw " + std::to_string(f + 1) + " at frame " + std::to_string(headless[f].frame));
        EXPECT_EQ(window[f].frame, headless[f].frame);
        ASSERT_GT(headless[f].draws.size(), 10u);
        EXPECT_EQ(window[f].draws.size(), headless[f].draws.size());
        const size_t n = std::min(window[f].draws.size(), headless[f].draws.size());
        for (size_t i = 0; i < n; ++i) {
            json_t* w = window[f].draws[i];
            json_t* h = headless[f].draws[i];
            ASSERT_EQ(describe(w), describe(h)) << "record " << i;
            for (const char* key : {"x", "y", "w", "h"}) {
                EXPECT_NEAR(numberOf(w, key), numberOf(h, key), 1.0)
                    << key << " of record " << i << ": " << describe(h);
            }
            EXPECT_NEAR(numberOf(w, "opacity"), numberOf(h, "opacity"), 0.01) << describe(h);
        }
    }
    // --dump-draw writes the list of the window's last frame: the script's last.
    const std::vector<DrawnFrame> last = drawListsOf(readAll(dir.file("last.json")));
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].frame, window.back().frame);
    ASSERT_EQ(last[0].draws.size(), window.back().draws.size());
    for (size_t i = 0; i < last[0].draws.size(); ++i) {
        EXPECT_EQ(describe(last[0].draws[i]), describe(window.back().draws[i]));
    }
}

#endif
