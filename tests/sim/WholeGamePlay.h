// The whole game played through its script, headless: the fixture and the moves it chooses.
// The simulator's whole-game test and the window's replay of a recorded game share it.
#pragma once

#include "GameSession.h"
#include "ScriptJson.h"

#include "play/GameLayer.h"

#include <gtest/gtest.h>
#include <jansson.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace wholegame {

using scriptjson::Json;
using scriptjson::number;
using scriptjson::text;

struct Draw {
    std::string kind, picture, source, text, name;
    float x = 0, y = 0, w = 0, h = 0;
    std::string at() const { return std::to_string(x + w / 2) + " " + std::to_string(y + h / 2); }
};

inline std::vector<Draw> draws(const std::string& line) {
    Json j(line);
    std::vector<Draw> out;
    json_t* list = j.get("draws");
    for (size_t i = 0; i < json_array_size(list); ++i) {
        json_t* d = json_array_get(list, i);
        out.push_back({text(json_object_get(d, "kind")), text(json_object_get(d, "picture")),
                       text(json_object_get(d, "source")), text(json_object_get(d, "text")),
                       text(json_object_get(d, "name")), static_cast<float>(number(d, "x")),
                       static_cast<float>(number(d, "y")), static_cast<float>(number(d, "w")),
                       static_cast<float>(number(d, "h"))});
    }
    return out;
}

inline const Draw* named(const std::vector<Draw>& list, const std::string& name) {
    for (const Draw& d : list)
        if (d.name == name) return &d;
    return nullptr;
}

// The colour group of a piece kind (plain pieces and their row, column and bomb forms), or -1.
inline int colourOf(long kind) {
    if (kind >= 0 && kind < 6) return static_cast<int>(kind);
    if (kind >= 6 && kind <= 23) return static_cast<int>((kind - 6) / 3);
    return -1;
}

struct Board {
    int cols = 0, rows = 0;
    std::vector<int> colour; // -1: nothing that matches
    int at(int c, int r) const {
        return c < 0 || r < 0 || c >= cols || r >= rows ? -1 : colour[r * cols + c];
    }
    int run(int c, int r, int dc, int dr) const {
        const int k = at(c, r);
        int n = 0;
        for (int i = 1; k >= 0 && at(c + dc * i, r + dr * i) == k; ++i)
            ++n;
        return n;
    }
    // The longest line through the cell.
    int line(int c, int r) const {
        return std::max(1 + run(c, r, 1, 0) + run(c, r, -1, 0), 1 + run(c, r, 0, 1) + run(c, r, 0, -1));
    }
};

inline Board boardOf(const std::string& dump) {
    Json j(dump);
    Board b;
    b.cols = static_cast<int>(json_integer_value(j.get("cols")));
    b.rows = static_cast<int>(json_integer_value(j.get("rows")));
    b.colour.assign(static_cast<size_t>(b.cols * b.rows), -1);
    json_t* cells = j.get("cells");
    for (size_t i = 0; i < json_array_size(cells); ++i) {
        json_t* cell = json_array_get(cells, i);
        json_t* piece = json_object_get(cell, "piece");
        if (!piece || json_object_get(cell, "lock")) continue;
        const int c = static_cast<int>(number(cell, "c")), r = static_cast<int>(number(cell, "r"));
        b.colour[static_cast<size_t>(r * b.cols + c)] = colourOf(json_integer_value(piece));
    }
    return b;
}

inline int goalColour(const std::string& dump) {
    Json j(dump);
    return colourOf(json_integer_value(json_object_get(json_array_get(j.get("goals"), 0), "kind")));
}

// A swap that makes a line ("C R right" / "C R up"): with forGoal, the one that matches most of the
// goal's colour; without, one that leaves the goal's colour alone, as high on the board as can be
// (fewer pieces fall after it). "" when there is none.
inline std::string chooseSwap(const std::string& dump, bool forGoal) {
    const Board board = boardOf(dump);
    const int goal = goalColour(dump);
    std::string best;
    int bestScore = -1000;
    for (int r = 0; r < board.rows; ++r) {
        for (int c = 0; c < board.cols; ++c) {
            for (int d = 0; d < 2; ++d) {
                const int c2 = c + (d == 0 ? 1 : 0), r2 = r + (d == 1 ? 1 : 0);
                if (board.at(c, r) < 0 || board.at(c2, r2) < 0 || board.at(c, r) == board.at(c2, r2))
                    continue;
                Board after = board;
                std::swap(after.colour[static_cast<size_t>(r * board.cols + c)],
                          after.colour[static_cast<size_t>(r2 * board.cols + c2)]);
                const int a = after.line(c, r), b = after.line(c2, r2);
                if (a < 3 && b < 3) continue;
                const int goalCells =
                    (a >= 3 && after.at(c, r) == goal ? a : 0) + (b >= 3 && after.at(c2, r2) == goal ? b : 0);
                const int score =
                    forGoal ? goalCells * 10 + std::max(a, b) : -goalCells * 100 + r * 10 - std::max(a, b);
                if (score > bestScore) {
                    bestScore = score;
                    best = std::to_string(c) + " " + std::to_string(r) + (d == 0 ? " right" : " up");
                }
            }
        }
    }
    return best;
}

class WholeGame : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string root = ZEMBRILO_ASSET_ROOT;
        if (!std::ifstream(root + "/screen/level_001_001") || !std::ifstream(root + "/csb_ui/signLayer.csb"))
            GTEST_SKIP() << "the assets have not been built in " << root;
        m_pSession = std::make_unique<GameSession>(GameSession::Options{"", m_store.path(), m_strRecord});
    }
    void TearDown() override { m_pSession.reset(); }

    std::string line(const std::string& command) {
        std::ostringstream out;
        script::GameScript::Failure failure;
        const bool ok = m_pSession->script().runLine(command, out, failure);
        EXPECT_TRUE(ok) << command << ": " << failure.m_strMessage;
        std::string s = out.str();
        if (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }
    // "Scene|Layer|..." of a `screen` line.
    std::string screen() {
        Json j(line("screen"));
        std::string out = text(j.get("scene"));
        for (size_t i = 0; i < json_array_size(j.get("layers")); ++i)
            out += "|" + text(json_array_get(j.get("layers"), i));
        return out;
    }
    // Taps the centre of the first drawing of that picture; false when it is not drawn.
    bool tapPicture(const std::string& picture) {
        for (const Draw& d : draws(line("draw")))
            if (d.picture == picture) {
                line("tap " + d.at());
                return true;
            }
        ADD_FAILURE() << picture << " is not drawn";
        return false;
    }
    // Taps the centre of the drawn widget of that name; false when it is not drawn.
    bool tapNamed(const std::string& name, const std::string& source) {
        const std::vector<Draw> list = draws(line("draw"));
        const Draw* d = named(list, name);
        EXPECT_NE(d, nullptr) << name << " is not drawn";
        if (!d) return false;
        EXPECT_EQ(d->source, source) << name;
        line("tap " + d->at());
        return true;
    }
    // A stored integer: from the file on disk, or from memory; -1 when absent.
    long stored(const char* where, const char* key) {
        Json j(line("store"));
        json_t* v = json_object_get(j.get(where), key);
        return v ? static_cast<long>(json_integer_value(v)) : -1;
    }
    bool flag(const std::string& dump, const char* name) {
        Json j(dump);
        return json_integer_value(json_object_get(j.get("flags"), name)) != 0;
    }
    // Makes the taught move when the help overlay is on show.
    void helpMove() {
        GameLayer* level = GameLayer::getInstance();
        ASSERT_NE(level, nullptr);
        if (!level->isHelpVisible()) return;
        const LevelPoint* hp = level->levelInfo().help_points;
        const char* dir = hp[1].x > hp[0].x   ? "right"
                          : hp[1].x < hp[0].x ? "left"
                          : hp[1].y > hp[0].y ? "up"
                                              : "down";
        line("swap " + std::to_string(static_cast<int>(hp[0].x)) + " " +
             std::to_string(static_cast<int>(hp[0].y)) + " " + dir);
        EXPECT_FALSE(level->isHelpVisible()) << "the taught move hides the overlay";
    }
    // Plays until a dialog waits over the level: for the goal, or keeping away from it.
    std::string playUntilADialogWaits(bool forGoal) {
        std::string dump = line("dump");
        for (int moves = 0; moves < 60; ++moves) {
            if (screen() != "GameLayer" || flag(dump, "g_GameOver")) break;
            const std::string swap = chooseSwap(dump, forGoal);
            EXPECT_FALSE(swap.empty()) << "no line to make on a quiet board";
            if (swap.empty()) break;
            line("swap " + swap);
            dump = line("dump");
        }
        return dump;
    }

public:
    // The whole game: loading, the map and its sign-in, (with visitShop) the shop opened from the
    // map's coin bar and closed, level 1 won, level 2 lost, home on the map.
    void playTheWholeGame(bool visitShop);

protected:
    TempStore m_store;       // a fresh store in a folder of its own
    std::string m_strRecord; // where the session is recorded; empty: not recorded
    std::unique_ptr<GameSession> m_pSession;
};

inline void WholeGame::playTheWholeGame(bool visitShop) {
    line("seed 7");
    // The loading screen: its logo and bar.
    EXPECT_EQ(screen(), "LoadScene");
    line("run 1");
    const std::vector<Draw> loading = draws(line("draw"));
    ASSERT_FALSE(loading.empty());
    EXPECT_EQ(loading.front().picture, "pic_logo/logo.jpg");

    // The map opens with the daily sign-in; claiming it closes it.
    line("wait-for SignLayer");
    EXPECT_EQ(screen(), "LevelLayer|SignLayer");
    line("run 1.5");
    ASSERT_TRUE(tapNamed("Button_sign", "signLayer.csb"));
    line("run 2");
    EXPECT_EQ(screen(), "LevelLayer");
    EXPECT_EQ(named(draws(line("draw")), "Button_sign"), nullptr);
    EXPECT_EQ(stored("disk", "coin"), 600) << "the first day's 300 coins are on disk at once";
    EXPECT_EQ(stored("disk", "sign_index"), 1);
    if (visitShop) {
        ASSERT_TRUE(tapPicture("map/main_add.png"));
        line("wait-for ShopLayer 5");
        EXPECT_EQ(screen(), "LevelLayer|ShopLayer");
        line("run 1.5");
        ASSERT_TRUE(tapNamed("Button_close", "shopLayer.csb"));
        line("run 1");
        EXPECT_EQ(screen(), "LevelLayer");
    }

    // Level 1 from its button on the map: the number drawn on it.
    const std::vector<Draw> map = draws(line("draw"));
    const Draw* one = nullptr;
    for (const Draw& d : map)
        if (d.kind == "label" && d.text == "1" && d.name == "number") one = &d;
    ASSERT_NE(one, nullptr) << "level 1's number is drawn on the map";
    line("tap " + one->at());
    line("wait-for GameLayer");
    EXPECT_EQ(screen(), "GameLayer|GameTagert") << "the goals show first";
    line("settle");
    EXPECT_EQ(screen(), "GameLayer|HelpLayer") << "level 1 teaches its first move";
    helpMove();
    if (HasFatalFailure()) return;
    const std::string won = playUntilADialogWaits(true);
    EXPECT_TRUE(flag(won, "g_GameWin")) << won.substr(0, 400);
    line("wait-for CompleteLayer 60");
    EXPECT_EQ(screen(), "GameLayer|CompleteLayer");
    line("run 3");
    const long stars = stored("disk", "LevelStarsOf_0");
    EXPECT_GE(stars, 1) << "the stars are on disk when the complete dialog shows";
    EXPECT_EQ(stored("disk", "AvailableLevelIndex"), 2);
    const std::vector<Draw> complete = draws(line("draw"));
    const Draw* next = named(complete, "Button_next");
    ASSERT_NE(next, nullptr);
    line("tap " + next->at());

    // Next: the loading interlude, then level 2.
    line("wait-for Loading 3");
    line("wait-for GameLayer");
    line("settle");
    helpMove();
    const std::string lost = playUntilADialogWaits(false);
    Json lostDump(lost);
    EXPECT_EQ(json_integer_value(lostDump.get("level")), 2);
    EXPECT_FALSE(flag(lost, "g_GameWin"));
    line("wait-for FailureLayer 30");
    EXPECT_EQ(screen(), "GameLayer|FailureLayer") << "out of moves, the game offers more";
    line("run 1.5");
    ASSERT_TRUE(tapNamed("Button_close", "failureLayer.csb"));
    line("wait-for LoseLayer 5");
    EXPECT_EQ(screen(), "GameLayer|FailureLayer|LoseLayer") << "the lost dialog opens inside the offer";
    line("run 1.5");
    ASSERT_TRUE(tapNamed("Button_home", "loseLayer.csb"));
    line("wait-for LevelLayer 5");
    line("run 0.5");
    EXPECT_EQ(screen(), "LevelLayer");

    // The map shows level 1's stars; the store keeps level 2 as the newest open level.
    const std::vector<Draw> home = draws(line("draw"));
    int starsShown = 0;
    for (int j = 0; j < 3; ++j) {
        const Draw* star = named(home, "star_1_" + std::to_string(j));
        ASSERT_NE(star, nullptr) << j;
        starsShown += star->picture == "map/level_star_1.png" ? 1 : 0;
    }
    EXPECT_EQ(starsShown, stars) << "a lit star for each star won";
    EXPECT_EQ(stored("disk", "AvailableLevelIndex"), 2);
    EXPECT_LE(stored("disk", "LevelStarsOf_1"), 0) << "a lost level has no stars";
}

} // namespace wholegame
