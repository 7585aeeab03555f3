// The desktop game's command line.
#pragma once

#include <string>
#include <vector>

namespace zb {

// A scripted drag of the one finger, in design points: pressed on frame `frame` at (x0, y0),
// moved and released at (x1, y1) over the next frames.
struct ScriptedDrag {
    int frame = 0;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
};

struct LaunchOptions {
    int level = 0;                   // --level N: open the board of level N directly (0: the normal start)
    std::string screenshot;          // --screenshot FILE: write the picture after the last frame
    int frames = 0;                  // --frames N: run N frames on the fixed 1/60 s clock, then quit
    std::string levelFile;           // --level-file PATH: open the board of a level file
    std::string assetRoot;           // --assets DIR
    std::string store;               // --store PATH: the saved-progress file (default: the user's)
    int width = 512, height = 911;   // --size WxH
    bool letterbox = false;          // --letterbox: keep proportions instead of stretching
    bool software = false;           // --software: the software renderer
    bool hidden = false;             // --hidden: no visible window (tests)
    long seed = -1;                  // --seed S: fixed random seed (-1: from the clock)
    std::vector<ScriptedDrag> drags; // --drag FRAME:X0,Y0:X1,Y1 (repeatable)
    std::string boardDump;           // --dump-board FILE: write the board's pieces at the end
    std::string memoryReport; // --memory-report FILE: write the peak memory and every texture at the end
    std::string drawDump;     // --dump-draw FILE: write what the last frame drew, as a draw list
    std::string script;       // --script FILE: run the game's script language in the window
    std::string record;       // --record FILE: where the session's recording goes (default: beside the store)
    bool help = false;

    // Fixed-step runs (screenshots, scripted input) never read the wall clock for frame times.
    bool fixedClock() const { return frames > 0; }
};

// Parses argv; on a bad argument returns false with a message in error. --level takes 1..levelCount
// (the game's kLevelCount: the back end does not know the game's levels).
bool parseLaunchOptions(int argc, const char* const* argv, int levelCount, LaunchOptions& out,
                        std::string& error);
const char* launchUsage();

} // namespace zb
