// zembrilo-sim: a scripted game through the real executable, and the script language's errors.
#include "Simulator.h"

#include <gtest/gtest.h>
#include <jansson.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// What one script left behind. The code stays -1 until run returns, and the lines are kept as raw
// text so that tests can compare dumps exactly.
struct ScriptRun {
    int code = -1;
    std::vector<std::string> lines; // standard output, one dump per line
    std::string err;
};

// Runs a script inside the test process on a Simulator of its own, so no simulator object is
// carried from one call to the next. Commands that print, such as dump and draw, add one line
// each, in script order.
ScriptRun runScript(const std::string& script, const Simulator::Options& options = Simulator::Options{}) {
    ScriptRun r;
    Simulator sim(options);
    std::istringstream in(script);
    std::ostringstream out, err;
    r.code = sim.run(in, out, err);
    std::istringstream lines(out.str());
    std::string line;
    while (std::getline(lines, line)) {
        r.lines.push_back(line);
    }
    r.err = err.str();
    return r;
}

// Owns the parsed root and releases it on destruction. What get returns is borrowed, so it must
// not be released or used after this object is gone.
struct Json {
    json_t* m_p = nullptr;
    explicit Json(const std::string& text) {
        json_error_t e;
        // Text that does not parse leaves m_p null. Jansson's getters accept that and give null or
        // 0, so a broken dump could pass for zeros; tests check m_p first where that matters.
        m_p = json_loads(text.c_str(), 0, &e);
    }
    ~Json() { json_decref(m_p); }
    json_t* get(const char* key) const { return json_object_get(m_p, key); }
    // A missing key and a value that is not an integer both read as 0, the same as a real 0.
    long long integer(const char* key) const { return json_integer_value(get(key)); }
};

// The elements must be strings, since json_string_value gives null for anything else. A null or
// missing array gives an empty list.
std::vector<std::string> strings(json_t* array) {
    std::vector<std::string> out;
    for (size_t i = 0; i < json_array_size(array); ++i) {
        out.push_back(json_string_value(json_array_get(array, i)));
    }
    return out;
}

TEST(Simulator, ScriptedGameWinsAndItsDumpsTellTheStory) {
    std::string cmd = std::string(ZEMBRILO_SIM_EXE) + " " + ZEMBRILO_FIXTURES + "/board/sim_win.script";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    std::array<char, 4096> buf{};
    size_t n = 0;
    // Reads to the end of the output before pclose, so the child cannot stall on a full pipe. Only
    // standard output comes through here.
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) {
        out.append(buf.data(), n);
    }
    int status = pclose(p);
    // pclose returns a wait status, not the exit code, and WEXITSTATUS has a meaning only after a
    // normal exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::vector<std::string> dumps;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        dumps.push_back(line);
    }
    // The three dumps show the fresh level, the board after a swap that was taken back, and the
    // won game. The indexes below rely on this count.
    ASSERT_EQ(dumps.size(), 3u) << out;

    Json first(dumps[0]);
    ASSERT_NE(first.m_p, nullptr) << dumps[0];
    EXPECT_EQ(first.integer("level"), 0);
    EXPECT_EQ(first.integer("seed"), 42);
    EXPECT_STREQ(json_string_value(first.get("mode")), "moves");
    EXPECT_EQ(first.integer("moves_left"), 5);
    EXPECT_EQ(first.integer("rows"), 3);
    EXPECT_EQ(first.integer("cols"), 4);
    // Cells are listed for the whole grid: 3 rows of 4 columns make 12.
    EXPECT_EQ(json_array_size(first.get("cells")), 12u);
    EXPECT_EQ(strings(first.get("requests")), (std::vector<std::string>{"goal_dialog", "level_begin 0"}));
    json_t* cell0 = json_array_get(first.get("cells"), 0);
    EXPECT_EQ(json_integer_value(json_object_get(cell0, "piece")), 0);
    EXPECT_EQ(json_integer_value(json_object_get(cell0, "hole")), 0);

    Json back(dumps[1]);
    // A swap that makes no line costs nothing: moves_left is still 5, and the exact sound list
    // shows that nothing was cleared.
    EXPECT_EQ(back.integer("moves_left"), 5);
    EXPECT_EQ(strings(back.get("sounds")),
              (std::vector<std::string>{"EFFECT_FRUIT_CLICK", "EFFECT_FRUIT_WRONG_MOVE"}));

    Json last(dumps[2]);
    // Only the winning swap was paid for, 5 - 1 = 4. The bonus shots that follow the win do not
    // lower this number.
    EXPECT_EQ(last.integer("moves_left"), 4);
    EXPECT_EQ(last.integer("stars"), 3);
    json_t* flags = last.get("flags");
    EXPECT_EQ(json_integer_value(json_object_get(flags, "g_GameWin")), 1);
    // g_GameOver is set by a win as well, so it takes g_GameWin to tell a win from a loss.
    EXPECT_EQ(json_integer_value(json_object_get(flags, "g_GameOver")), 1);
    EXPECT_EQ(json_integer_value(json_object_get(flags, "no_moves_flag")), 0);
    json_t* goal = json_array_get(last.get("goals"), 0);
    EXPECT_EQ(json_integer_value(json_object_get(goal, "kind")), 0);
    EXPECT_EQ(json_integer_value(json_object_get(goal, "done")), 3);
    EXPECT_EQ(json_integer_value(json_object_get(goal, "need")), 3);
    // 60 for the line, then four bonus shots of 2000 whose line blasters each score when fired.
    EXPECT_GE(last.integer("score"), 60 + 4 * 2000);
    std::vector<std::string> sounds = strings(last.get("sounds"));
    // Four sounds for the four bonus shots counted in the score above.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "EFFECT_BUFF_VIC"), 4);
    // The comparison is exact, and goal_dialog and level_begin from the first dump are absent: a
    // dump lists the requests made since the dump before it.
    EXPECT_EQ(strings(last.get("requests")), (std::vector<std::string>{"level_complete 3"}));
}

// --no-effects: the same dumps, and the draw lacks exactly what is only seen: the effect player's
// effects (the blasted pieces' particles), the score numbers over the cleared pieces, the praise
// word, the mascot and the HUD's ambience; the rest of the level screen (the HUD with its numbers,
// the board) is drawn the same.
TEST(Simulator, WithoutEffectsTheDumpsAreTheSameAndOnlyTheEffectsAreNotDrawn) {
    const std::string script = "level 1\nseed 1\nstart\nswap 3 1 right\ndraw\ndump\n";
    const ScriptRun shown = runScript(script);
    Simulator::Options options;
    options.m_bEffectsUnseen = true;
    const ScriptRun unseen = runScript(script, options);
    ASSERT_EQ(shown.code, 0) << shown.err;
    ASSERT_EQ(unseen.code, 0) << unseen.err;
    ASSERT_EQ(shown.lines.size(), 2u);
    ASSERT_EQ(unseen.lines.size(), 2u);
    // Compared as text, so any field of the dump that depended on the effects would show up, the
    // frame number and the score included.
    EXPECT_EQ(shown.lines[1], unseen.lines[1]);

    // What may be missing, by its source file (a particle file, a font, a layout) and node name.
    struct Unbuilt {
        const char* source;
        const char* name; // nullptr: any node of that source
    };
    // An entry with a name excuses only that node of its source; another node from the same file
    // must still be drawn in both runs.
    constexpr Unbuilt kUnbuilt[] = {
        {"particle/jewel_destroy.plist", nullptr},
        {"fonts/score_num2.fnt", "score_number"},
        {"good_Node.csb", nullptr},
        {"animations/bear_dh/bear_dh.ExportJson", nullptr},
        {"animations/youxizhong.ExportJson", "youxizhong"},
        {"particle/pt_level_1.plist", "pt_level"},
        {"particle/guozi.plist", "guozi"},
    };
    // Holds the draws that must survive without effects, in their original order. The pointers are
    // borrowed from the parsed line in all.
    std::vector<json_t*> drawn;
    std::array<int, std::size(kUnbuilt)> missing{};
    Json all(shown.lines[0]), without(unseen.lines[0]);
    for (size_t i = 0; i < json_array_size(all.get("draws")); ++i) {
        json_t* item = json_array_get(all.get("draws"), i);
        const char* source = json_string_value(json_object_get(item, "source"));
        const char* name = json_string_value(json_object_get(item, "name"));
        bool unbuilt = false;
        // Stops at the first entry that fits, so one draw is counted for one entry at most. A draw
        // without a source fits none and is kept.
        for (size_t k = 0; k < std::size(kUnbuilt) && !unbuilt; ++k) {
            unbuilt = source && std::string(source) == kUnbuilt[k].source &&
                      (!kUnbuilt[k].name || (name && std::string(name) == kUnbuilt[k].name));
            missing[k] += unbuilt;
        }
        if (!unbuilt) drawn.push_back(item);
    }
    // The turn shows each of them when effects are shown.
    for (size_t k = 0; k < std::size(kUnbuilt); ++k)
        EXPECT_GT(missing[k], 0) << kUnbuilt[k].source;
    // Equal sizes make the index below valid in both lists. The draws are then compared pair by
    // pair, so a changed order or a changed field fails as well as a lost draw.
    ASSERT_EQ(json_array_size(without.get("draws")), drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i)
        EXPECT_TRUE(json_equal(drawn[i], json_array_get(without.get("draws"), i))) << "draw " << i;
}

TEST(Simulator, BadScriptsNameTheLine) {
    struct BadCase {
        std::string script;
        std::string message;
    };
    const std::string level = std::string("level-file ") + ZEMBRILO_FIXTURES + "/board/swap_line.xml\n";
    // An unreadable level file is reported on the line of start, not of level-file, because the
    // file is only read when the level starts.
    const BadCase cases[] = {
        {"jump 3\n", "line 1: unknown command jump"},
        {"# comment\n\nswap 1 1 up\n", "line 3: swap needs a started level"},
        {"start\n", "line 1: start needs a level or level-file first"},
        {"level 0\n", "line 1: level needs a level number from 1 to 432"},
        {level + "seed x\n", "line 2: seed needs one integer"},
        {level + "start\nswap 1 1 north\n", "line 3: swap needs a column, a row and up, down, left or right"},
        {level + "start\nstep\n", "line 3: step needs a number of frames"},
        {"level-file /nonexistent/level.xml\nstart\n",
         "line 2: cannot read the level file /nonexistent/level.xml"},
        {std::string("level-file ") + ZEMBRILO_FIXTURES + "/levels/broken/rows_ten.xml\nstart\n",
         "line 2: the level cannot be played"},
        {"host   \n", "line 1: host needs an answer text"},
    };
    for (const BadCase& c : cases) {
        ScriptRun r = runScript(c.script);
        EXPECT_EQ(r.code, Simulator::kBadScript) << c.script;
        // Only the beginning of the error output has to match, so more text may follow the
        // message.
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    }
}

// Answers reach the bridge as the host would send them: a paid purchase with no shop waiting is
// credited once, and answers that are not JSON or lack their payload change nothing.
TEST(Simulator, HostAnswersReachTheBridge) {
    const std::string level = std::string("level-file ") + ZEMBRILO_FIXTURES + "/board/swap_line.xml\n";
    // The adjacent literals join into one string without a line break, which the script needs
    // because a command ends with its line.
    const std::string buy = R"({"to_group":"Ads_Group","calling_method_name":"BuyCallBack",)"
                            R"("calling_method_params":{"BuyCallBack":{"resultCode":1,"sku":1002}}})";
    const std::string noPayload = R"({"to_group":"Ads_Group","calling_method_name":"BuyCallBack"})";
    // The dumps stand before the purchase, after it, and after the two useless answers, so each
    // comparison below isolates one step.
    ScriptRun r = runScript(level + "seed 42\nstart\ndump\nhost " + buy +
                            "\ndump\nhost {not json # at all\nhost " + noPayload + "\ndump\n");
    ASSERT_EQ(r.code, Simulator::kDone) << r.err;
    ASSERT_EQ(r.lines.size(), 3u);
    Json before(r.lines[0]), paid(r.lines[1]), after(r.lines[2]);
    ASSERT_NE(before.m_p, nullptr) << r.lines[0];
    ASSERT_NE(paid.m_p, nullptr) << r.lines[1];
    ASSERT_NE(after.m_p, nullptr) << r.lines[2];
    // Sku 1002 is worth 500 coins. The next check finds the same total, so the malformed answer
    // and the one without a payload neither add coins nor repeat the credit.
    EXPECT_EQ(paid.integer("coins"), before.integer("coins") + 500);
    EXPECT_EQ(after.integer("coins"), paid.integer("coins"));
    EXPECT_TRUE(json_is_array(before.get("host")));
}

TEST(Simulator, QuitStopsAndStepCountsFrames) {
    const std::string level = std::string("level-file ") + ZEMBRILO_FIXTURES + "/board/swap_line.xml\n";
    // jump is no command and would end the script with kBadScript. Getting kDone shows that
    // nothing after quit is carried out.
    ScriptRun r = runScript(level + "seed 7\nstart\nstep 10\nrun 0.5\ndump\nquit\njump\n");
    EXPECT_EQ(r.code, Simulator::kDone) << r.err;
    ASSERT_EQ(r.lines.size(), 1u);
    Json d(r.lines[0]);
    // The board is resumed in frame 72 (0.2 + 1 s after the level start); start settles after its
    // first quiet tick, in the next frame.
    EXPECT_EQ(d.integer("frame"), 73 + 10 + 30);
    EXPECT_EQ(d.integer("seed"), 7);
}

TEST(Simulator, CheckListsBrokenLimits) {
    std::ostringstream out;
    // One broken file is enough to fail the whole check, even with a good one beside it.
    int code = Simulator::check({std::string(ZEMBRILO_FIXTURES) + "/levels/broken/rows_ten.xml",
                                 std::string(ZEMBRILO_FIXTURES) + "/board/swap_line.xml"},
                                out);
    EXPECT_EQ(code, Simulator::kCheckFailed);
    EXPECT_NE(out.str().find("board-rows"), std::string::npos) << out.str();
    std::ostringstream good;
    // A good level is passed over in silence, so output means there is something to mend.
    EXPECT_EQ(Simulator::check({std::string(ZEMBRILO_FIXTURES) + "/board/swap_line.xml"}, good),
              Simulator::kDone);
    EXPECT_TRUE(good.str().empty());
}

} // namespace

TEST(Simulator, BoosterCommandPicksTapsAndSettles) {
    std::string level = std::string(ZEMBRILO_FIXTURES) + "/board/specials/boosters_9x9.xml";
    ScriptRun r = runScript("level-file " + level +
                            "\nseed 5\nstart\ndump\nbooster 0 5 5\ndump\nbooster 0 6 6\ndump\n");
    ASSERT_EQ(r.code, Simulator::kDone) << r.err;
    ASSERT_EQ(r.lines.size(), 3u);
    Json before(r.lines[0]), after(r.lines[1]), again(r.lines[2]);
    // The hammer took one piece and spent no move; its stock is gone, so the second press asks to buy.
    EXPECT_EQ(after.integer("moves_left"), before.integer("moves_left"));
    // The score stays at 20 in the last dump as well, which shows that the second press removed no
    // piece.
    EXPECT_EQ(after.integer("score"), 20);
    std::vector<std::string> requests = strings(after.get("requests"));
    // Looks for the request among the others, so further requests in the same dump do not break
    // the test.
    EXPECT_NE(std::find(requests.begin(), requests.end(), "use_booster 1"), requests.end());
    std::vector<std::string> second = strings(again.get("requests"));
    EXPECT_NE(std::find(second.begin(), second.end(), "buy_booster 0"), second.end());
    EXPECT_EQ(again.integer("score"), 20);
}

// Plays each fixture in a simulator of its own. A failed ASSERT leaves the loop, so the fixtures
// after it are not tried; the trace names the one that failed.
TEST(Simulator, EveryPairOfSpecialsPlaysAndTheBoardSettles) {
    // One scripted move per pair fixture; the simulator stops with "stuck board" if a pair never ends.
    const char* fixtures[] = {"pair_row_col",        "pair_col_col",   "pair_row_bomb",   "pair_bomb_bomb",
                              "pair_same_plain",     "pair_same_row",  "pair_same_bomb",  "pair_same_same",
                              "pair_wheel_plain_up", "pair_wheel_row", "pair_wheel_bomb", "pair_wheel_same",
                              "pair_wheel_wheel"};
    for (const char* name : fixtures) {
        SCOPED_TRACE(name);
        std::string level = std::string(ZEMBRILO_FIXTURES) + "/board/specials/" + name + ".xml";
        // This fixture alone is played by a vertical swap from column 2, row 1; the others swap
        // column 1, row 2 to the right.
        bool up = std::string(name) == "pair_wheel_plain_up";
        std::string move = up ? "swap 2 1 up" : "swap 1 2 right";
        ScriptRun r = runScript("level-file " + level + "\nseed 3\nstart\ndump\n" + move + "\ndump\n");
        ASSERT_EQ(r.code, Simulator::kDone) << r.err;
        ASSERT_EQ(r.lines.size(), 2u);
        Json before(r.lines[0]), after(r.lines[1]);
        // However many pieces the pair sets off, the player pays one move. The score check then
        // makes sure the swap cleared something and was not simply taken back.
        EXPECT_EQ(after.integer("moves_left"), before.integer("moves_left") - 1);
        EXPECT_GT(after.integer("score"), 0);
    }
}
