// The simulator's dump lists every sound of the level screen, its board and its effect player: they
// all sound through one path, which the dump listens to.
#include "Simulator.h"

#include <gtest/gtest.h>
#include <jansson.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> soundsOf(const std::string& dump) {
    std::vector<std::string> names;
    json_error_t e;
    json_t* root = json_loads(dump.c_str(), 0, &e);
    json_t* sounds = json_object_get(root, "sounds");
    for (size_t i = 0; i < json_array_size(sounds); ++i) {
        names.push_back(json_string_value(json_array_get(sounds, i)));
    }
    json_decref(root);
    return names;
}

TEST(SimulatorSounds, DumpListsTheEffectPlayersSounds_Issue13) {
    Simulator sim(Simulator::Options{});
    // The bomb booster's column runs through the row blaster at (2, 1): the blaster's beam, an effect
    // of the effect player, sounds after the booster's own two sounds.
    std::istringstream in(std::string("level-file ") + ZEMBRILO_FIXTURES +
                          "/board/specials/boosters_9x9.xml\nseed 3\nstart\nbooster 1 2 3\ndump\n");
    std::ostringstream out, err;
    ASSERT_EQ(sim.run(in, out, err), Simulator::kDone) << err.str();
    const std::vector<std::string> expected = {
        "BGM_GAME3",        "EFFECT_BUTTON_CLICK",   "EFFECT_BUTTON_CLOSE", "EFFECT_CROSS_BEGIN",
        "EFFECT_CROSS_HIT", "EFFECT_EXPLOSING_LINE", "EFFECT_COLLECT_ONE"};
    EXPECT_EQ(soundsOf(out.str()), expected);
}

} // namespace
