// The clock's jump over quiet frames changes nothing a play shows: the playtester plays shipped
// levels of every kind once frame by frame and once jumping, and every dump, sound, request, host
// message, score and the random generator's next draw come out the same.
#include "LevelMaker.h"
#include "PlayTester.h"
#include "Simulator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The level files made for this run, in a folder of their own (kept to the end of the run).
struct MadeLevels {
    std::string root;
    MadeLevels() {
        root =
            (std::filesystem::temp_directory_path() / ("zembrilo-quiet-frames-" + std::to_string(::getpid())))
                .string();
        std::filesystem::remove_all(root);
        makeAllAssets(ZEMBRILO_LEVEL_DESIGN, ZEMBRILO_WORLDMAP_DESIGN, root);
    }
    ~MadeLevels() { std::filesystem::remove_all(root); }
};

// The build's asset root when it holds the made levels (then the effects play with their real
// layouts, particles and skeletons), else the levels made for this run.
std::string assetRoot() {
    const std::string built = ZEMBRILO_ASSET_ROOT;
    if (std::filesystem::exists(built + "/screen/level_001_001") &&
        std::filesystem::exists(built + "/plist/tex_symbol.plist"))
        return built;
    static MadeLevels s_made;
    return s_made.root;
}

struct PlayCase {
    int level;
    uint32_t seed;
    const char* what;
};

// Shipped levels with each feature, some won (the bonus phase plays), some lost.
constexpr PlayCase kPlays[] = {
    {1, 1, "plain lines, won: the bonus phase"},
    {3, 2, "plain lines, won"},
    {11, 1, "a timed level"},
    {29, 3, "a timed level"},
    {31, 1, "chocolate"},
    {34, 2, "oil"},
    {37, 1, "oil stones"},
    {40, 1, "falling stones"},
    {44, 2, "time bombs"},
    {48, 1, "pass channels"},
    {52, 1, "conveyor roads"},
    {56, 2, "bars"},
    {60, 1, "cakes"},
    {64, 1, "pies"},
    {68, 3, "drop items"},
    {72, 1, "the monster"},
    {76, 1, "combinations"},
    {84, 2, "combinations"},
    {88, 1, "combinations"},
    {120, 1, "timed, mixed"},
    {217, 4, "mixed"},
    {340, 2, "mixed, six colours"},
    {432, 1, "the last level"},
};

TEST(QuietFrames, PlaysAreTheSameWithAndWithoutTheJump) {
    const std::string root = assetRoot();
    int turns = 0;
    long frames = 0, stepped = 0;
    for (const PlayCase& c : kPlays) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " seed " + std::to_string(c.seed) + ": " + c.what);
        std::vector<std::string> everyFrame, jumping;
        PlayOptions options;
        options.bSkipQuietFrames = false;
        options.pTranscript = &everyFrame;
        const PlayResult slow = playLevel(root, c.level, c.seed, options);
        options.bSkipQuietFrames = true;
        options.pTranscript = &jumping;
        const PlayResult fast = playLevel(root, c.level, c.seed, options);
        ASSERT_EQ(everyFrame.size(), jumping.size());
        for (size_t i = 0; i < everyFrame.size(); ++i)
            ASSERT_EQ(everyFrame[i], jumping[i]) << "step " << i;
        EXPECT_EQ(slow.frames, fast.frames);
        EXPECT_EQ(slow.framesStepped, slow.frames);
        turns += slow.movesUsed;
        frames += fast.frames;
        stepped += fast.framesStepped;
    }
    // The plays are long enough to mean something, and the jump did jump.
    EXPECT_GE(turns, 200);
    EXPECT_LT(stepped * 2, frames);
}

// The playtest tool's way (the jump, and no effects built, as nothing draws its plays) prints what
// stepping every frame with every effect built prints: the same dumps (sounds, requests, host
// texts, score, frames) and the same next random draw. Only the screen differs, by the effects.
TEST(QuietFrames, PlaysAreTheSameWithoutEffectsBuilt) {
    const std::string root = assetRoot();
    long stepped = 0, frames = 0;
    for (const PlayCase& c : kPlays) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " seed " + std::to_string(c.seed) + ": " + c.what);
        std::vector<std::string> plain, fast;
        PlayOptions options;
        options.bTranscriptScreen = false;
        options.bSkipQuietFrames = false;
        options.pTranscript = &plain;
        playLevel(root, c.level, c.seed, options);
        options.bSkipQuietFrames = true;
        options.bEffectsShown = false;
        options.pTranscript = &fast;
        const PlayResult result = playLevel(root, c.level, c.seed, options);
        ASSERT_EQ(plain.size(), fast.size());
        for (size_t i = 0; i < plain.size(); ++i)
            ASSERT_EQ(plain[i], fast[i]) << "step " << i;
        frames += result.frames;
        stepped += result.framesStepped;
    }
    EXPECT_LT(stepped * 2, frames);
}

// Scripts that wait where the player would not: a hint after five quiet seconds, the reshuffle of
// a board without moves, a clock running out, a booster, plain steps.
struct ScriptCase {
    const char* what;
    const char* script;
};

constexpr ScriptCase kScripts[] = {
    {"a hint after five quiet seconds, and another", "level 1\nseed 2\nstart\nrun 7\ndump\nrun 12\ndump\n"},
    {"a board without moves reshuffles",
     "level-file " ZEMBRILO_SOURCE_DIR "/tests/fixtures/board/obstacles/reshuffle.xml\nseed 3\nstart\ndump\n"
     "run 3\ndump\n"},
    {"the clock runs out", "level 11\nseed 1\nstart\nrun 30\ndump\nrun 200\ndump\n"},
    {"a hammer, a bomb and plain steps",
     "level 5\nseed 4\nstart\nbooster 0 3 3\ndump\nbooster 1 4 4\ndump\nstep 7\ndump\nstep 95\ndump\n"},
};

std::vector<std::string> runScript(const std::string& root, const std::string& script, bool bSkip) {
    Simulator::Options options;
    options.m_strAssets = root;
    options.m_bSkipQuietFrames = bSkip;
    Simulator sim(options);
    std::vector<std::string> lines;
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream one(line + "\n");
        std::ostringstream out, err;
        const int code = sim.run(one, out, err);
        lines.push_back(line + " => " + std::to_string(code) + "\n" + out.str() + err.str() +
                        describeScene());
    }
    return lines;
}

TEST(QuietFrames, ScriptsAreTheSameWithAndWithoutTheJump) {
    const std::string root = assetRoot();
    for (const ScriptCase& c : kScripts) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> everyFrame = runScript(root, c.script, false);
        const std::vector<std::string> jumping = runScript(root, c.script, true);
        ASSERT_EQ(everyFrame.size(), jumping.size());
        for (size_t i = 0; i < everyFrame.size(); ++i)
            ASSERT_EQ(everyFrame[i], jumping[i]) << "line " << i + 1;
    }
}

} // namespace
