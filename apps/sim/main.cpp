// zembrilo-sim's entry: options, then the script from a file or standard input, or the level checker.
#include "GameSession.h"
#include "Simulator.h"

#include "platform/core/WallClock.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns the command line into one of three jobs: checking level files, playing a script on a
// Simulator, or playing it on a whole GameSession. The words are read once from left to right; the
// checks that need the full set, such as --record without --game, follow, and only then is a
// session or simulator built. Refusals made here print to stderr and return Simulator::kBadScript,
// otherwise the exit code comes from check() or run(). A game script given as a file is read whole
// first, since its day has to be known before the session exists.
constexpr const char* kUsage = "usage: zembrilo-sim [--game [--record FILE]] [--assets DIR] [--store PATH] "
                               "[--skip-quiet] [--no-effects]\n"
                               "                    [SCRIPT] |\n"
                               "                    --check FILE...\n";

// The error_code overload doesn't throw: a path that is missing or can't be examined just answers
// false and is left to whoever opens it next.
bool isFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

template <class Runner> int runScript(Runner& runner, const std::string& script) {
    if (script.empty()) {
        return runner.run(std::cin, std::cout, std::cerr);
    }
    std::ifstream in(script);
    if (!in) {
        std::cerr << "cannot read the script " << script << "\n";
        return Simulator::kBadScript;
    }
    return runner.run(in, std::cout, std::cerr);
}

} // namespace

int main(int argc, char** argv) {
    Simulator::Options options;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string script;
    std::string record;
    bool game = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--check") {
            // --check takes all words after it as files, even ones that look like options. With
            // "--check a b", i is 0 and files becomes a and b.
            std::vector<std::string> files(args.begin() + static_cast<long>(i) + 1, args.end());
            if (files.empty()) {
                std::cerr << "--check needs at least one level file\n";
                return Simulator::kBadScript;
            }
            for (const std::string& f : files) {
                if (isFolder(f)) {
                    std::cerr << "--check: " << f << " is a folder, not a level file\n";
                    return Simulator::kBadScript;
                }
            }
            return Simulator::check(files, std::cout);
        }
        if (a == "--skip-quiet") {
            options.m_bSkipQuietFrames = true;
        } else if (a == "--no-effects") {
            options.m_bEffectsUnseen = true;
        } else if ((a == "--assets" || a == "--store") && i + 1 < args.size()) {
            (a == "--assets" ? options.m_strAssets : options.m_strStore) = args[++i];
        } else if (a == "--record" && i + 1 < args.size()) {
            // ++i steps over the value so that the loop doesn't read it as the script. With
            // --record as the last word, the i + 1 test fails and it ends in the unknown option
            // branch.
            record = args[++i];
        } else if (a == "--game") {
            game = true;
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "unknown option " << a << "\n" << kUsage;
            return Simulator::kBadScript;
        } else if (script.empty()) {
            script = a;
        } else {
            std::cerr << "only one script can be given\n";
            return Simulator::kBadScript;
        }
    }
    if (!options.m_strStore.empty() && isFolder(options.m_strStore)) {
        std::cerr << "--store: " << options.m_strStore << " is a folder; give the store file's path\n";
        return Simulator::kBadScript;
    }
    // Opening a folder as a stream can succeed and fail only at the first read, so it is refused
    // here by name.
    if (!script.empty() && isFolder(script)) {
        std::cerr << "the script " << script << " is a folder, not a file\n";
        return Simulator::kBadScript;
    }
    if (!record.empty() && !game) {
        std::cerr << "--record records the whole game: give --game too\n";
        return Simulator::kBadScript;
    }
    if (game) {
        std::string text;
        if (!script.empty()) {
            std::ifstream in(script);
            std::ostringstream all;
            all << in.rdbuf();
            // A failed open shows on `in`. An empty file sets the fail bit on `all` instead, so it
            // passes as an empty script.
            if (!in) {
                std::cerr << "cannot read the script " << script << "\n";
                return Simulator::kBadScript;
            }
            text = all.str();
        }
        // A recording's day of the month is in place before the game starts and reads it.
        int day = 0;
        if (script::leadingDay(text, day)) zb::setLocalDayOfMonthSource([day] { return day; });
        GameSession session({options.m_strAssets, options.m_strStore, record});
        if (!session.recordingError().empty()) {
            std::cerr << session.recordingError() << "\n";
            return Simulator::kBadScript;
        }
        // The script's name decides, not its text: an empty file runs no lines instead of waiting
        // on standard input.
        if (script.empty()) return session.run(std::cin, std::cout, std::cerr);
        std::istringstream in(text);
        return session.run(in, std::cout, std::cerr);
    }
    Simulator sim(options);
    return runScript(sim, script);
}
