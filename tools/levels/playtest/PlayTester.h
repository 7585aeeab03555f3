// Playtesting made levels on the real board: a simple player drives the headless simulator and the
// results (won or lost, moves used, stars) tell the designer how hard each level is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PlayResult {
    int level = 0;
    uint32_t seed = 0;
    bool bWon = false;
    bool bStuck = false; // the player found no move, or the simulator reported a stuck board
    int movesUsed = 0;
    int stars = 0;
    int score = 0;
    int leftAtWin = 0;  // moves (or seconds) left when the last goal was met
    int scoreAtWin = 0; // the score then, before the bonus phase
    int worstGoal = -1; // on a loss: the kind of the goal furthest from done
    int worstDone = 0, worstNeed = 0;
    std::string strMode;    // "moves" or "time"
    int refused = 0;        // swaps offered that the board did not take (on move levels)
    long frames = 0;        // frames simulated
    long framesStepped = 0; // of them, those the simulator ran one by one (it jumped the others)
    // The play as a simulator script: level, seed, start, then every swap and wait, in order.
    std::string strScript;
};

// How a play is run.
struct PlayOptions {
    // The simulator jumps its clock over quiet frames (the same play, fewer frames run).
    bool bSkipQuietFrames = true;
    // Off for runs that nothing draws (the playtest tool): the effect player builds no effects and
    // only plays their sounds. The same play, less work; only what the screen shows differs.
    bool bEffectsShown = true;
    // 0: the simple player; 1 to kMaxSkill (Planner.h): a planning player trying that many more
    // candidate moves, each played a few moves further on a copy of the game.
    int skill = 0;
    // When set, every text the simulator prints (dumps, in order) is appended with what the screen
    // shows then (every node's place, look, text and running actions; without bTranscriptScreen the
    // texts alone), and at the end the next draw of the game's random generator.
    std::vector<std::string>* pTranscript = nullptr;
    bool bTranscriptScreen = true;
};

// Plays level n once with the seed (board colours and the player's choices both follow it).
// The simple player takes the move that clears most, with a preference for goal colours; the
// planning player tries the simple player's best few moves ahead and takes the one that gets the
// goals furthest. Neither offers a swap the board refuses.
PlayResult playLevel(const std::string& assetRoot, int level, uint32_t seed,
                     const PlayOptions& options = PlayOptions());

// What the screen shows now: every node of the running scene in drawing order with its place, look,
// text and number of running actions, one line each.
std::string describeScene();

// Whether the player swaps two specials, or a colour clearer or wheel with a piece (on by default).
void setPlayCombinations(bool bPlay);

// The fingerprint (FNV-1a, 8 hex digits) of the made level file n under the asset root; a kept
// winning play names the file it was won on. Empty when there is no such file.
std::string levelFingerprint(const std::string& assetRoot, int level);

// Replays a kept winning play of level n (a simulator script whose comment "# level file F" names
// the fingerprint of the file it was won on) and checks that it still wins. Empty when it does,
// otherwise what went wrong: a stale play (the level was made again), a script the simulator
// refused, or a play that no longer wins.
std::string replayKeptWin(const std::string& assetRoot, int level, const std::string& script,
                          const PlayOptions& options = PlayOptions());
