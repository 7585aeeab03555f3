// The desktop game's command line.
#include "platform/sdl/LaunchOptions.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zb {

namespace {

// Accepts a decimal number only when it fills the rest of the text and lies from low to high, both
// included: "12" passes, "12x" fails because end stops at the x. out is written on success alone.
bool toInt(const char* text, long low, long high, long& out) {
    if (!text || !*text) {
        return false;
    }
    char* end = nullptr;
    // strtol reports overflow through errno but never clears it, so an old error would otherwise
    // reject a good number.
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < low || v > high) {
        return false;
    }
    out = v;
    return true;
}

// Success is exactly five conversions: "3:10,20:30,40" gives five, while "3:10,20:30,40x" fills
// tail too and gives six. A failed parse may leave drag partly filled.
bool parseDrag(const char* text, ScriptedDrag& drag) {
    char tail = 0;
    // %c catches anything after the last number.
    return std::sscanf(text, "%d:%f,%f:%f,%f%c", &drag.frame, &drag.x0, &drag.y0, &drag.x1, &drag.y1,
                       &tail) == 5 &&
           drag.frame >= 0;
}

} // namespace

const char* launchUsage() {
    return "usage: zembrilo [--level N | --level-file PATH] [--screenshot FILE] [--frames N] [--assets DIR]\n"
           "                [--store PATH] [--size WxH]\n"
           "                [--letterbox] [--software] [--hidden] [--seed S] [--drag FRAME:X0,Y0:X1,Y1]...\n"
           "                [--dump-board FILE] [--memory-report FILE] [--dump-draw FILE] [--script FILE]\n"
           "                [--record FILE]\n";
}

// Each pass of the loop handles one option and, through needValue, its value; checks that involve
// two options wait until the loop is done. error must be empty on entry, because the branches
// below keep a message that is already there. On false, out may hold the options read so far.
bool parseLaunchOptions(int argc, const char* const* argv, int levelCount, LaunchOptions& out,
                        std::string& error) {
    out = LaunchOptions();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        // Stepping i past the value keeps the loop from reading it as the next option.
        auto needValue = [&]() {
            if (!value) {
                error = arg + " needs a value";
                return false;
            }
            ++i;
            return true;
        };
        long n = 0;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad argument later in the line still makes the call
            // fail.
            out.help = true;
        } else if (arg == "--letterbox") {
            out.letterbox = true;
        } else if (arg == "--software") {
            out.software = true;
        } else if (arg == "--hidden") {
            out.hidden = true;
        } else if (arg == "--level") {
            // When the value is absent, needValue has already set the message and it is kept; the
            // range message is for a value that was there but did not fit. The lower limit of 1
            // leaves 0 to mean that no level was given.
            if (!needValue() || !toInt(value, 1, levelCount, n)) {
                error = error.empty() ? "--level takes a level number from 1 to " + std::to_string(levelCount)
                                      : error;
                return false;
            }
            out.level = static_cast<int>(n);
        } else if (arg == "--frames") {
            if (!needValue() || !toInt(value, 1, 1000000, n)) {
                error = error.empty() ? "--frames takes a positive number of frames" : error;
                return false;
            }
            out.frames = static_cast<int>(n);
        } else if (arg == "--seed") {
            // Negative seeds are refused, which keeps -1 free to mean the clock.
            if (!needValue() || !toInt(value, 0, 0x7fffffffL, n)) {
                error = error.empty() ? "--seed takes a number from 0 to 2147483647" : error;
                return false;
            }
            out.seed = n;
        } else if (arg == "--screenshot" || arg == "--assets" || arg == "--dump-board" ||
                   arg == "--level-file" || arg == "--store" || arg == "--memory-report" ||
                   arg == "--dump-draw" || arg == "--script" || arg == "--record") {
            if (!needValue()) {
                return false;
            }
            // The last branch stands for --level-file, so an option added to the condition above
            // needs its own line here, or its path would land in levelFile.
            std::string& target = arg == "--screenshot"      ? out.screenshot
                                  : arg == "--assets"        ? out.assetRoot
                                  : arg == "--dump-board"    ? out.boardDump
                                  : arg == "--store"         ? out.store
                                  : arg == "--memory-report" ? out.memoryReport
                                  : arg == "--dump-draw"     ? out.drawDump
                                  : arg == "--script"        ? out.script
                                  : arg == "--record"        ? out.record
                                                             : out.levelFile;
            target = value;
        } else if (arg == "--size") {
            int w = 0, h = 0;
            char tail = 0;
            // Two conversions mean a clean size: "512x911" gives two, "512x911p" gives three and
            // is refused. Both sides must lie from 16 to 16384.
            if (!needValue() || std::sscanf(value, "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 ||
                w > 16384 || h > 16384) {
                error = error.empty() ? "--size takes WIDTHxHEIGHT, for example 512x911" : error;
                return false;
            }
            out.width = w;
            out.height = h;
        } else if (arg == "--drag") {
            ScriptedDrag drag;
            if (!needValue() || !parseDrag(value, drag)) {
                error = error.empty() ? "--drag takes FRAME:X0,Y0:X1,Y1 in design points" : error;
                return false;
            }
            // Repeated drags add up in the order given, whereas repeating an option with a single
            // value keeps the last one.
            out.drags.push_back(drag);
        } else {
            error = "unknown argument " + arg;
            return false;
        }
    }
    // Checked after the loop so that the order of the two options does not matter.
    if (!out.drags.empty() && !out.script.empty()) {
        error = "--drag is a shorthand of a script: give --drag or --script, not both";
        return false;
    }
    if (out.level > 0 && !out.levelFile.empty()) {
        error = "--level and --level-file cannot be given together";
        return false;
    }
    // An explicit --frames is kept, so --frames 60 with a screenshot shows the sixtieth frame.
    // Setting frames here also turns on the fixed clock.
    if (!out.screenshot.empty() && out.frames == 0) {
        out.frames = 1; // a screenshot alone shows the first frame
    }
    return true;
}

} // namespace zb
