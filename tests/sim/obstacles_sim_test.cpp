// zembrilo-sim on a level with chocolate, a conveyor loop, a drop item and its exit, played to a win.
#include "Simulator.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>
#include <jansson.h>

#include <array>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

namespace {

// The dumps of a script run by the real executable, one JSON object each.
std::vector<json_t*> runDumps(const std::string& script, int& exitCode) {
    std::string cmd = std::string(ZEMBRILO_SIM_EXE) + " " + script;
    std::vector<json_t*> dumps;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
        exitCode = -1;
        return dumps;
    }
    std::string out;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) {
        out.append(buf.data(), n);
    }
    int status = pclose(p);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        json_error_t e;
        dumps.push_back(json_loads(line.c_str(), 0, &e));
    }
    return dumps;
}

// Piece kinds by (column, row); -1 for an empty cell.
std::map<std::pair<int, int>, int> pieces(json_t* dump) {
    std::map<std::pair<int, int>, int> out;
    json_t* cells = json_object_get(dump, "cells");
    for (size_t i = 0; i < json_array_size(cells); ++i) {
        json_t* c = json_array_get(cells, i);
        json_t* piece = json_object_get(c, "piece");
        out[{static_cast<int>(json_integer_value(json_object_get(c, "c"))),
             static_cast<int>(json_integer_value(json_object_get(c, "r")))}] =
            piece ? static_cast<int>(json_integer_value(piece)) : -1;
    }
    return out;
}

bool has(json_t* dump, const char* list, const std::string& what) {
    json_t* a = json_object_get(dump, list);
    for (size_t i = 0; i < json_array_size(a); ++i) {
        if (what == json_string_value(json_array_get(a, i))) {
            return true;
        }
    }
    return false;
}

int chocolates(const std::map<std::pair<int, int>, int>& board) {
    int n = 0;
    for (const auto& cell : board) {
        n += cell.second == 29 || cell.second == 30;
    }
    return n;
}

TEST(SimulatorObstacles, ChocolateLoopAndDropItemGameEndsInAWin) {
    int code = 0;
    std::vector<json_t*> dumps =
        runDumps(std::string(ZEMBRILO_FIXTURES) + "/board/obstacles/sim_obstacles.script", code);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(dumps.size(), 3u);
    for (json_t* d : dumps) {
        ASSERT_NE(d, nullptr);
    }
    auto start = pieces(dumps[0]);
    auto afterFirst = pieces(dumps[1]);
    ASSERT_EQ(start.at({1, 1}), 24); // the drop item, above the exit's column

    // First move, a line in the middle: the chocolate grows by one, the loop turns one place.
    EXPECT_EQ(chocolates(afterFirst), chocolates(start) + 1);
    EXPECT_TRUE(has(dumps[1], "sounds", "EFFECT_CREATE_CHOC"));
    EXPECT_TRUE(has(dumps[1], "sounds", "EFFECT_MOVE_BELT"));
    const std::pair<int, int> loop[4] = {{7, 0}, {8, 0}, {8, 1}, {7, 1}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(afterFirst.at(loop[(k + 1) % 4]), start.at(loop[k])) << "loop point " << k;
    }
    EXPECT_EQ(afterFirst.at({1, 1}), 24);

    // Second move: the drop item falls onto its exit and leaves; its goal is the level's only one.
    json_t* goal = json_array_get(json_object_get(dumps[2], "goals"), 0);
    EXPECT_EQ(json_integer_value(json_object_get(goal, "kind")), 24);
    EXPECT_EQ(json_integer_value(json_object_get(goal, "done")), 1);
    EXPECT_TRUE(has(dumps[2], "sounds", "EFFECT_CLEAR_DROP"));
    EXPECT_EQ(json_integer_value(json_object_get(json_object_get(dumps[2], "flags"), "g_GameWin")), 1);
    EXPECT_TRUE(has(dumps[2], "requests", "level_complete 0"));
    EXPECT_EQ(json_integer_value(json_object_get(dumps[2], "moves_left")), 8);
    for (json_t* d : dumps) {
        json_decref(d);
    }
}

struct LossCase {
    const char* fixture;
    const char* swap;
    int frames; // frames from the move's start to the level-lost dialog, at least
};

class InstantLoss : public ::testing::TestWithParam<LossCase> {};

// A time bomb at zero or an escaped monster loses the level at once: no continue offer, the
// level-lost dialog a moment later.
TEST_P(InstantLoss, LevelIsLostWithoutAContinueOffer) {
    const LossCase& c = GetParam();
    std::string script = std::string("level-file ") + ZEMBRILO_FIXTURES + "/board/obstacles/" + c.fixture +
                         "\nseed 3\nstart\ndump\nswap " + c.swap + "\ndump\n";
    Simulator sim(Simulator::Options{});
    std::istringstream in(script);
    std::ostringstream out, err;
    ASSERT_EQ(sim.run(in, out, err), Simulator::kDone) << err.str();
    std::istringstream lines(out.str());
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    json_error_t e;
    json_t* a = json_loads(first.c_str(), 0, &e);
    json_t* b = json_loads(second.c_str(), 0, &e);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(has(b, "requests", "level_lost"));
    json_t* requests = json_object_get(b, "requests");
    for (size_t i = 0; i < json_array_size(requests); ++i) {
        EXPECT_EQ(std::string(json_string_value(json_array_get(requests, i))).find("continue_offer"),
                  std::string::npos);
    }
    EXPECT_EQ(json_integer_value(json_object_get(json_object_get(b, "flags"), "g_GameOver")), 1);
    EXPECT_EQ(json_integer_value(json_object_get(json_object_get(b, "flags"), "g_GameWin")), 0);
    EXPECT_GE(json_integer_value(json_object_get(b, "frame")) -
                  json_integer_value(json_object_get(a, "frame")),
              c.frames);
    json_decref(a);
    json_decref(b);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, InstantLoss,
                         ::testing::Values(LossCase{"tb_two.xml", "2 1 up", 60},
                                           LossCase{"m_top.xml", "2 1 up", 30}),
                         namedAfter(&LossCase::fixture));

} // namespace
