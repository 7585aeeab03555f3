// Playtested boards that once never became ready again: each script's level is decided and the run ends
// cleanly.
#include "Simulator.h"

#include <gtest/gtest.h>
#include <jansson.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Played {
    int code = -1;
    std::string lastDump;
    std::string err;
};

// Runs a script of tests/fixtures/sim/found in process (its level-file paths are from the repository root).
Played play(const std::string& name) {
    Played r;
    std::ifstream in(std::string(ZEMBRILO_FIXTURES) + "/sim/found/" + name + ".script");
    if (!in) {
        return r;
    }
    Simulator sim(Simulator::Options{});
    std::ostringstream out, err;
    r.code = sim.run(in, out, err);
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        r.lastDump = line;
    }
    r.err = err.str();
    return r;
}

// The requests of a dump that decide the level: "level_lost" or "level_complete S".
std::vector<std::string> decisions(const std::string& dump) {
    std::vector<std::string> out;
    json_error_t e;
    json_t* root = json_loads(dump.c_str(), 0, &e);
    json_t* requests = json_object_get(root, "requests");
    for (size_t i = 0; i < json_array_size(requests); ++i) {
        std::string r = json_string_value(json_array_get(requests, i));
        if (r == "level_lost" || r.rfind("level_complete", 0) == 0) {
            out.push_back(r);
        }
    }
    json_decref(root);
    return out;
}

struct StuckCase {
    const char* script;
    const char* guards;
};

// Each of these once ended with "stuck board" on its last swap.
constexpr StuckCase kCases[] = {
    // A drop item left at an exit after its goal was met: the drop flag was set after the credit had
    // already cleared it, so the level end was never tested again.
    {"level347_last_move_line", "drop item on a met goal, last move a plain line"},
    {"level254_line_line_last_move", "drop item on a met goal, last move a row and column blaster pair"},
    {"level107_seed6_never_settles", "drop item on a met goal, combination goal open"},
    {"level189_seed4_never_settles", "drop item on a met goal, colour goal open"},
};

TEST(StuckBoards, LastMoveAfterTheDropItemGoalIsMetDecidesTheLevel) {
    for (const StuckCase& c : kCases) {
        SCOPED_TRACE(std::string(c.script) + ": " + c.guards);
        Played r = play(c.script);
        EXPECT_EQ(r.code, Simulator::kDone) << r.err;
        EXPECT_EQ(decisions(r.lastDump).size(), 1u) << r.lastDump;
    }
}

// The five-moves bonus taken by the cascade of the last move gives the player five moves to play: the
// out-of-moves flag of that last move must not keep the board refusing every touch.
constexpr StuckCase kBonusCases[] = {
    {"level301_seed1_never_settles", "move bonus on the last move, colour and pie goals open"},
    {"level425_seed4_never_settles", "move bonus on the last move, oil-stone goal open"},
};

TEST(StuckBoards, MoveBonusOnTheLastMoveLetsThePlayerMoveAgain) {
    for (const StuckCase& c : kBonusCases) {
        SCOPED_TRACE(std::string(c.script) + ": " + c.guards);
        Played r = play(c.script);
        EXPECT_EQ(r.code, Simulator::kDone) << r.err;
        json_error_t e;
        json_t* root = json_loads(r.lastDump.c_str(), 0, &e);
        ASSERT_NE(root, nullptr) << r.lastDump;
        EXPECT_EQ(json_integer_value(json_object_get(root, "moves_left")), 5);
        EXPECT_EQ(json_integer_value(json_object_get(json_object_get(root, "flags"), "no_moves_flag")), 0);
        bool bonus = false;
        json_t* sounds = json_object_get(root, "sounds");
        for (size_t i = 0; i < json_array_size(sounds); ++i) {
            bonus = bonus || std::string(json_string_value(json_array_get(sounds, i))) == "EFFECT_GET_STEPS";
        }
        EXPECT_TRUE(bonus) << "the last swap took a five-moves bonus";
        json_decref(root);
        EXPECT_TRUE(decisions(r.lastDump).empty()) << r.lastDump;
    }
}

// A swap taken while the board still had holes to fill (level379_seed4 once) can no longer be reached
// through the simulator, whose settle now waits until nothing is left to fill; the board's rule is
// kept by TurnCycle.SwapWhoseLineFellApartStillEndsTheTurn in tests/board.

} // namespace
