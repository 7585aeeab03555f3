// zembrilo-sim --game: the whole game on the simulated clock, driven by script lines.
#include "GameSession.h"
#include "ScriptJson.h"
#include "Simulator.h"

#include <gtest/gtest.h>
#include <jansson.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

bool assetsBuilt() {
    const std::string root = ZEMBRILO_ASSET_ROOT;
    return std::ifstream(root + "/screen/level_001_001").good() &&
           std::ifstream(root + "/csb_ui/signLayer.csb").good();
}

using scriptjson::Json;
using scriptjson::screenOf;
using scriptjson::text;

// Runs one line; its JSON output (or "") in out.
struct Driver {
    GameSession session{GameSession::Options{}};
    std::string line(const std::string& command) {
        std::ostringstream out;
        script::GameScript::Failure failure;
        EXPECT_TRUE(session.script().runLine(command, out, failure))
            << command << ": " << failure.m_strMessage;
        std::string s = out.str();
        if (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }
    script::GameScript::Failure fail(const std::string& command) {
        std::ostringstream out;
        script::GameScript::Failure failure;
        EXPECT_FALSE(session.script().runLine(command, out, failure)) << command;
        return failure;
    }
};

// The draw of that name in a `draw` line; false when none.
bool findDraw(const std::string& drawLine, const std::string& name, float& cx, float& cy,
              std::string& source) {
    Json j(drawLine);
    json_t* draws = j.get("draws");
    for (size_t i = 0; i < json_array_size(draws); ++i) {
        json_t* d = json_array_get(draws, i);
        if (text(json_object_get(d, "name")) != name) continue;
        cx = static_cast<float>(json_number_value(json_object_get(d, "x")) +
                                json_number_value(json_object_get(d, "w")) / 2);
        cy = static_cast<float>(json_number_value(json_object_get(d, "y")) +
                                json_number_value(json_object_get(d, "h")) / 2);
        source = text(json_object_get(d, "source"));
        return true;
    }
    return false;
}

TEST(GameMode, TheGameOpensOnItsLoadingScreenThenTheMapWithTheDailySignIn) {
    if (!assetsBuilt()) GTEST_SKIP() << "the assets have not been built";
    Driver d;
    d.line("seed 7");
    EXPECT_EQ(screenOf(d.line("screen")), "LoadScene");
    d.line("wait-for SignLayer");
    EXPECT_EQ(screenOf(d.line("screen")), "LevelLayer|SignLayer");
    d.line("run 1.5");
    float x = 0, y = 0;
    std::string source;
    ASSERT_TRUE(findDraw(d.line("draw"), "Button_sign", x, y, source)) << "the claim button is drawn";
    EXPECT_EQ(source, "signLayer.csb");
    d.line("tap " + std::to_string(x) + " " + std::to_string(y));
    d.line("run 2");
    EXPECT_EQ(screenOf(d.line("screen")), "LevelLayer") << "claiming closes the sign-in";
    std::string none;
    EXPECT_FALSE(findDraw(d.line("draw"), "Button_sign", x, y, none));
}

// The text of the label of that name in a `draw` line ("" when it is not drawn).
std::string labelText(const std::string& drawLine, const std::string& name) {
    Json j(drawLine);
    json_t* draws = j.get("draws");
    for (size_t i = 0; i < json_array_size(draws); ++i) {
        json_t* d = json_array_get(draws, i);
        if (text(json_object_get(d, "name")) == name) return text(json_object_get(d, "text"));
    }
    return std::string();
}

TEST(GameMode, ABoosterIsTakenFromTheBarAndWithoutStockItsPurchaseOpens) {
    if (!assetsBuilt()) GTEST_SKIP() << "the assets have not been built";
    Driver d;
    d.line("seed 7");
    d.line("wait-for LevelLayer");
    d.line("level 2");
    EXPECT_EQ(screenOf(d.line("screen")), "GameLayer");
    EXPECT_EQ(labelText(d.line("draw"), "hud_stock_0"), "1");
    d.line("booster 0 3 3");
    const std::string after = d.line("draw");
    EXPECT_EQ(labelText(after, "hud_stock_0"), "") << "the hammer was used: no stock count shows";
    EXPECT_EQ(labelText(after, "hud_stock_1"), "1") << "the bomb is still there";
    d.line("booster 0 3 3");
    EXPECT_EQ(screenOf(d.line("screen")), "GameLayer|BuyBooster")
        << "no stock: the purchase opens, settle returns";
}

TEST(GameMode, TheBackgroundHoldsTheGameAndTheBackKeyOnTheMapEndsTheScript) {
    if (!assetsBuilt()) GTEST_SKIP() << "the assets have not been built";
    GameSession session{GameSession::Options{}};
    std::istringstream in("background\n"
                          "wait-for LevelLayer 10\n");
    std::ostringstream out, err;
    EXPECT_EQ(session.run(in, out, err), script::GameScript::kStuck)
        << "in the background the loading stands still";
    EXPECT_EQ(err.str(), "line 2: LevelLayer never showed\n");
    std::istringstream more("foreground\n"
                            "wait-for LevelLayer 10\n"
                            "run 1\n"
                            "screen\n"
                            "back\n"
                            "screen\n");
    std::ostringstream out2, err2;
    EXPECT_EQ(session.run(more, out2, err2), script::GameScript::kDone) << err2.str();
    const std::string printed = out2.str();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1)
        << "the back key closed the game: " << printed;
    EXPECT_EQ(screenOf(printed), "LevelLayer|SignLayer");
}

TEST(GameMode, BadCommandsAndScreensThatNeverShowStopTheScript) {
    if (!assetsBuilt()) GTEST_SKIP() << "the assets have not been built";
    Driver d;
    struct Case {
        const char* line;
        int code;
        const char* message;
    } cases[] = {
        {"wait-for NoSuchLayer", script::GameScript::kBadScript,
         "wait-for: unknown screen or dialog NoSuchLayer"},
        {"wait-for ShopLayer 0.5", script::GameScript::kStuck, "ShopLayer never showed"},
        {"swap 1 1 up", script::GameScript::kBadScript, "swap needs a level screen on show"},
        {"level 433", script::GameScript::kBadScript, "level needs a level number from 1 to 432"},
        {"start", script::GameScript::kBadScript,
         "start is a command of the level mode; in the whole game use level N"},
        {"tap 10", script::GameScript::kBadScript, "tap needs a point: x and y in design points"},
        {"drag 1 2 3 4 0", script::GameScript::kBadScript,
         "drag needs two points in design points and, optionally, a number of frames"},
        {"fly", script::GameScript::kBadScript, "unknown command fly"},
        {"run 1e30", script::GameScript::kBadScript, "run needs a number of seconds (0 to 86400)"},
        {"wait-for LevelLayer -1", script::GameScript::kBadScript,
         "wait-for needs a screen or dialog name and, optionally, seconds (0 to 86400)"},
    };
    for (const Case& c : cases) {
        const script::GameScript::Failure f = d.fail(c.line);
        EXPECT_EQ(f.m_nCode, c.code) << c.line;
        EXPECT_EQ(f.m_strMessage, c.message) << c.line;
    }
}

// Its error output goes to a file in the caller's own folder: a fixed name in the shared temporary
// folder is written and removed by every other run of these tests on the machine at the same time.
int runSim(const std::string& args, const std::string& dir, std::string& err) {
    const std::string errFile = dir + "/sim-args.err";
    const std::string cmd =
        std::string(ZEMBRILO_SIM_EXE) + " " + args + " </dev/null >/dev/null 2>" + errFile;
    const int status = std::system(cmd.c_str());
    std::ifstream in(errFile);
    err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::remove(errFile.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GameMode, AFolderWhereAFileBelongsIsABadArgument) {
    TempStore own;
    const std::string folder = std::filesystem::path(own.path()).parent_path().string();
    ASSERT_FALSE(folder.empty()) << "no temporary folder could be made";
    const std::string script = folder + "/folder.script";
    { std::ofstream(script) << "level-file " << folder << "\nstart\n"; }
    struct Case {
        std::string args;
        std::string message;
    } cases[] = {
        {"--store " + folder, "--store: " + folder + " is a folder"},
        {"--game --store " + folder, "--store: " + folder + " is a folder"},
        {"--check " + folder, "--check: " + folder + " is a folder, not a level file"},
        {script, "line 2: cannot read the level file " + folder},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_EQ(runSim(c.args, folder, err), Simulator::kBadScript) << c.args;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.args << "\n" << err;
    }
}

} // namespace

namespace {

TEST(LevelMode, TheHostsSaveAnswerSavesTheProgressToTheStoreFile) {
    TempStore folder;
    Simulator sim(Simulator::Options{"", folder.path()});
    std::istringstream in("store\n"
                          R"(host {"to_group":"Data_Group","calling_method_name":"saveData",)"
                          R"("calling_method_params":{"saveData":"1"}})"
                          "\nstore\n");
    std::ostringstream out, err;
    ASSERT_EQ(sim.run(in, out, err), Simulator::kDone) << err.str();
    std::istringstream lines(out.str());
    std::string before, after;
    std::getline(lines, before);
    std::getline(lines, after);
    Json b(before), a(after);
    EXPECT_EQ(json_object_get(b.get("disk"), "coin"), nullptr) << "nothing on disk before the answer";
    EXPECT_EQ(json_integer_value(json_object_get(a.get("disk"), "coin")), 300) << after;
    EXPECT_EQ(json_integer_value(json_object_get(a.get("disk"), "AvailableLevelIndex")), 1) << after;
}

} // namespace

namespace {

TEST(LevelMode, TheLevelScreenIsOnShowAndDrawsItsPieces) {
    Simulator sim(Simulator::Options{});
    std::istringstream in(std::string("level-file ") + ZEMBRILO_FIXTURES +
                          "/board/swap_line.xml\nseed 42\nstart\n"
                          "screen\ndraw\n");
    std::ostringstream out, err;
    ASSERT_EQ(sim.run(in, out, err), Simulator::kDone) << err.str();
    std::istringstream lines(out.str());
    std::string screen, draw;
    std::getline(lines, screen);
    std::getline(lines, draw);
    EXPECT_EQ(screenOf(screen), "GameLayer");
    Json d(draw);
    ASSERT_NE(d.m_p, nullptr) << draw;
    EXPECT_GT(json_integer_value(d.get("frame")), 0);
    int pieces = 0;
    json_t* draws = d.get("draws");
    for (size_t i = 0; i < json_array_size(draws); ++i) {
        json_t* one = json_array_get(draws, i);
        const double x = json_number_value(json_object_get(one, "x")),
                     w = json_number_value(json_object_get(one, "w"));
        EXPECT_GT(x + w, 0.0) << "nothing wholly off the design area";
        const std::string picture = text(json_object_get(one, "picture"));
        const bool piece = picture.size() == 6 && picture[0] == 'f' &&
                           std::isdigit(static_cast<unsigned char>(picture[1])) &&
                           picture.compare(2, 4, ".png") == 0;
        pieces += text(json_object_get(one, "kind")) == "sprite" && piece ? 1 : 0;
    }
    EXPECT_EQ(pieces, 12 + 1) << "the twelve cells' pieces and the goal's icon are drawn from their frames";
}

} // namespace
