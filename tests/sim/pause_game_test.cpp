// A scripted game through the pause dialog: pause, music off, resume, pause again, back to the map.
#include "GameSession.h"
#include "ScriptJson.h"

#include <gtest/gtest.h>
#include <jansson.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using scriptjson::Json;
using scriptjson::screenOf;
using scriptjson::text;

// The centre of the first draw with that name or picture; false when nothing like it is drawn.
bool drawnAt(const std::string& drawLine, const std::string& what, float x, float y) {
    // Jansson getters return borrowed pointers, so the draws and their fields stay valid only
    // while j lives.
    Json j(drawLine);
    json_t* draws = j.get("draws");
    for (size_t i = 0; i < json_array_size(draws); ++i) {
        json_t* d = json_array_get(draws, i);
        // Either field may carry the word, so a node can be looked up by its name or by its
        // picture file.
        if (text(json_object_get(d, "name")) != what && text(json_object_get(d, "picture")) != what) continue;
        const double dx = json_number_value(json_object_get(d, "x")),
                     dy = json_number_value(json_object_get(d, "y"));
        const double w = json_number_value(json_object_get(d, "w")),
                     h = json_number_value(json_object_get(d, "h"));
        // The first match decides: when it misses the point, a later draw of the same name is not
        // tried. The edges count as inside, so a box at x 40 with w 20 holds x from 40 to 60.
        return x >= dx && x <= dx + w && y >= dy && y <= dy + h;
    }
    return false;
}

// Searches the raw text for the word in quotes instead of parsing, so a match in a field other
// than name or picture counts too. The quotes make it a whole-string match: hud_icon_0 does not
// match hud_icon_01. A path matches only if the line writes its slashes unescaped.
bool drawn(const std::string& drawLine, const std::string& what) {
    return drawLine.find("\"" + what + "\"") != std::string::npos;
}

TEST(PauseGame, MusicSwitchedOffInThePauseStaysOffOnTheMap) {
    const std::string root = ZEMBRILO_ASSET_ROOT;
    // The whole game needs built assets, so a tree without them skips the test instead of failing
    // it. GTEST_SKIP returns from the test body.
    if (!std::ifstream(root + "/screen/level_001_001") || !std::ifstream(root + "/csb_ui/signLayer.csb"))
        GTEST_SKIP() << "the assets have not been built in " << root;
    std::ifstream script(std::string(ZEMBRILO_FIXTURES) + "/sim/game/pause_music.script");
    ASSERT_TRUE(script.good());
    GameSession session{GameSession::Options{}};
    std::ostringstream out, err;
    // The script runs to its end in this one call; what follows only reads the lines it printed,
    // so they must be matched to the script by position.
    ASSERT_EQ(session.run(script, out, err), script::GameScript::kDone) << err.str();
    std::vector<std::string> lines;
    std::istringstream printed(out.str());
    for (std::string l; std::getline(printed, l);)
        lines.push_back(l);
    // Fatal on purpose, because the fixed indexes below reach up to 9. Adding or removing a
    // printing command in pause_music.script shifts them.
    ASSERT_EQ(lines.size(), 10u) << out.str();
    const std::string &dump = lines[0], &playing = lines[1], &paused = lines[3], &musicOff = lines[4],
                      &resumed = lines[6], &home = lines[8], &store = lines[9];

    EXPECT_NE(dump.find("showBanner"), std::string::npos) << "the level screen shows the banner: " << dump;
    EXPECT_TRUE(drawnAt(playing, "hud_pause", 51.2f, 110.5f)) << "the pause button is where the script taps";
    for (const char* part : {"bear_rest", "youxizhong", "pt_level", "guozi"})
        EXPECT_TRUE(drawn(playing, part)) << part << " is drawn on the level screen";
    // The layers are joined by a bar: the pause opens over GameLayer, which stays. After the
    // resume only GameLayer is left.
    EXPECT_EQ(screenOf(lines[2]), "GameLayer|PauseLayer");
    EXPECT_FALSE(drawn(paused, "hud_pause")) << "the pause button hides while the pause is open";
    EXPECT_TRUE(drawnAt(paused, "pause_1.png", 150.0f, 104.5f)) << "music on";
    EXPECT_TRUE(drawnAt(paused, "pause_8.png", 51.2f, 109.3f));
    EXPECT_TRUE(drawnAt(paused, "pause_5.png", 343.6f, 104.5f));
    // The music button is told by its picture: pause_1.png while music is on, pause_2.png once it
    // is off. Checking that the old picture is gone rules out both being drawn together.
    EXPECT_TRUE(drawn(musicOff, "pause_2.png"));
    EXPECT_FALSE(drawn(musicOff, "pause_1.png"));
    EXPECT_EQ(screenOf(lines[5]), "GameLayer");
    EXPECT_TRUE(drawnAt(resumed, "hud_pause", 51.2f, 110.5f)) << "back after the pause";
    EXPECT_EQ(screenOf(lines[7]), "GameLayer|PauseLayer");
    EXPECT_EQ(screenOf(home), "LevelLayer");

    Json j(store);
    // The switch has to be off in the running game's store and in the saved one. A missing BGM
    // stops the test first, and json_is_false accepts only a JSON false, not the number 0.
    for (const char* where : {"memory", "disk"}) {
        json_t* bgm = json_object_get(j.get(where), "BGM");
        ASSERT_NE(bgm, nullptr) << where << ": " << store;
        EXPECT_TRUE(json_is_false(bgm)) << where << ": " << store;
    }
}

// In the whole game a tap on the hammer picks it: its selection effect over the shade; a second tap
// puts it back.
TEST(PauseGame, ABoosterPickedFromTheBarShadesTheScreen) {
    const std::string root = ZEMBRILO_ASSET_ROOT;
    if (!std::ifstream(root + "/screen/level_001_002") || !std::ifstream(root + "/csb_ui/signLayer.csb"))
        GTEST_SKIP() << "the assets have not been built in " << root;
    GameSession session{GameSession::Options{}};
    // The two taps hit the same point, with two frames stepped after each so that the next output
    // shows the result. Only screen, draw and draw print, which gives the three lines expected
    // below.
    std::istringstream in("seed 7\n"
                          "wait-for LevelLayer\n"
                          "level 2\n"
                          "tap 153.6 119.3\n"
                          "step 2\n"
                          "screen\n"
                          "draw\n"
                          "tap 153.6 119.3\n"
                          "step 2\n"
                          "draw\n");
    std::ostringstream out, err;
    ASSERT_EQ(session.run(in, out, err), script::GameScript::kDone) << err.str();
    std::vector<std::string> lines;
    std::istringstream printed(out.str());
    for (std::string l; std::getline(printed, l);)
        lines.push_back(l);
    ASSERT_EQ(lines.size(), 3u) << out.str();
    EXPECT_EQ(screenOf(lines[0]), "GameLayer");
    // Counts filled rectangles whose opacity is within 0.01 of 0.39, so that rounding in the
    // printed number does not matter: 0.392 counts, 0.41 does not.
    auto shades = [](const std::string& drawLine) {
        Json j(drawLine);
        int n = 0;
        json_t* draws = j.get("draws");
        for (size_t i = 0; i < json_array_size(draws); ++i) {
            json_t* d = json_array_get(draws, i);
            n += text(json_object_get(d, "kind")) == "rect" &&
                         std::abs(json_number_value(json_object_get(d, "opacity")) - 0.39) < 0.01
                     ? 1
                     : 0;
        }
        return n;
    };
    EXPECT_GE(shades(lines[1]), 4) << "the four areas around the board";
    EXPECT_TRUE(drawn(lines[1], "effect_magic/csbeffect_magic_hammer_selected.csb"));
    // The hammer's icon gives way to the selection effect while it is picked and returns when it
    // is put back, so the last draw must show the reverse of this one.
    EXPECT_FALSE(drawn(lines[1], "hud_icon_0"));
    EXPECT_EQ(shades(lines[2]), 0);
    EXPECT_FALSE(drawn(lines[2], "effect_magic/csbeffect_magic_hammer_selected.csb"));
    EXPECT_TRUE(drawn(lines[2], "hud_icon_0"));
}

} // namespace
