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
    int leftAtWin = 0;   // moves (or seconds) left when the last goal was met
    int scoreAtWin = 0;  // the score then, before the bonus phase
    int worstGoal = -1;  // on a loss: the kind of the goal furthest from done
    int worstDone = 0, worstNeed = 0;
    std::string strMode; // "moves" or "time"
    long frames = 0;        // frames simulated
    long framesStepped = 0; // of them, those the simulator ran one by one (it jumped the others)
};

// How a play is run.
struct PlayOptions {
    // The simulator jumps its clock over quiet frames (the same play, fewer frames run).
    bool bSkipQuietFrames = true;
    // When set, every text the simulator prints (dumps, in order) is appended with what the screen
    // shows then (every node's place, look, text and running actions), and at the end the next
    // draw of the game's random generator.
    std::vector<std::string>* pTranscript = nullptr;
};

// Plays level n once with the seed (board colours and the player's choices both follow it).
// The simple player takes the move that clears most, with a preference for goal colours.
PlayResult playLevel(const std::string& assetRoot, int level, uint32_t seed, const PlayOptions& options = PlayOptions());

// What the screen shows now: every node of the running scene in drawing order with its place, look,
// text and number of running actions, one line each.
std::string describeScene();

// Whether the player swaps two specials, or a colour clearer or wheel with a piece (on by default).
void setPlayCombinations(bool bPlay);
