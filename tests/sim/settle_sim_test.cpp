// A settled board is at rest: the frame after settle changes nothing on it. Boards that once came
// back one frame early, with a line still on them or cells still empty after a booster.
#include "Simulator.h"

#include <gtest/gtest.h>
#include <jansson.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct EarlyCase {
    const char* name;
    long seed;
    const char* moves; // script lines before the checked settle
    const char* showed;
};

// On tests/sdl/levels/holes.xml.
constexpr EarlyCase kCases[] = {
    {"BombBoosterLeftALine", 4, "booster 1 0 5\n", "a line of three in column 5, matched the next frame"},
    {"BombBoosterLeftALineLowDown", 3, "booster 1 4 1\n", "a line in column 5, matched the next frame"},
    {"ColourBoosterLeftEmptyCells", 6, "swap 1 2 up\nswap 4 2 up\nbooster 2 1 5\n",
     "five empty cells, filled the next frame"},
};

// The cells of a dump as text, and how many playable cells hold nothing.
struct Cells {
    std::string text;
    int empty = 0;
};

Cells cellsOf(const std::string& dump) {
    Cells out;
    json_error_t e;
    json_t* root = json_loads(dump.c_str(), 0, &e);
    json_t* cells = json_object_get(root, "cells");
    char* text = json_dumps(cells, JSON_COMPACT);
    out.text = text ? text : "";
    free(text);
    for (size_t i = 0; i < json_array_size(cells); ++i) {
        json_t* cell = json_array_get(cells, i);
        if (json_integer_value(json_object_get(cell, "hole")) == 0 && !json_object_get(cell, "piece")) {
            ++out.empty;
        }
    }
    json_decref(root);
    return out;
}

TEST(SimulatorSettle, SettledBoardDoesNotChangeInTheNextFrame_Issue13) {
    for (const EarlyCase& c : kCases) {
        SCOPED_TRACE(std::string(c.name) + ": once " + c.showed);
        Simulator sim(Simulator::Options{});
        std::istringstream in(std::string("level-file ") + ZEMBRILO_SOURCE_DIR +
                              "/tests/sdl/levels/holes.xml\nseed " + std::to_string(c.seed) + "\nstart\n" +
                              c.moves + "dump\nstep 1\ndump\n");
        std::ostringstream out, err;
        ASSERT_EQ(sim.run(in, out, err), Simulator::kDone) << err.str();
        std::istringstream lines(out.str());
        std::vector<std::string> dumps;
        for (std::string line; std::getline(lines, line);) {
            dumps.push_back(line);
        }
        ASSERT_EQ(dumps.size(), 2u);
        const Cells settled = cellsOf(dumps[0]), next = cellsOf(dumps[1]);
        EXPECT_EQ(settled.empty, 0);
        EXPECT_EQ(settled.text, next.text);
    }
}

} // namespace
