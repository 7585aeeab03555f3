// zembrilo-audio: renders the game's sound effects and music from their recipes and scores.
#include "Effect.h"
#include "Mixing.h"
#include "Score.h"
#include "Wave.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace zbaudio;

// Every effect reaches the same loudest-50-ms level, so no sound jumps out of the mix; the
// ceiling leaves room for the small overshoot of MP3 encoding.
constexpr double kEffectLoudnessDb = -14.0;
constexpr double kCeilingDb = -1.5;
constexpr double kSilenceDb = -80.0;

const char* const kUsage =
    "usage:\n"
    "  zembrilo-audio effect RECIPE.json OUT.wav INFO NAME [--espeak PROGRAM] [--sox PROGRAM]\n"
    "  zembrilo-audio music SCORE OUT.wav INFO NAME [--espeak PROGRAM] [--sox PROGRAM]\n"
    "  zembrilo-audio manifest OUT.txt INFO...\n"
    "RECIPE/SCORE formats: docs/audio.md. INFO receives 'NAME SECONDS once|loop' for the manifest.\n";

void writeInfo(const std::string& strPath, const std::string& strName, const Wave& wave, bool bLoop) {
    std::ofstream out(strPath, std::ios::trunc);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.6f", wave.seconds());
    out << strName << ' ' << seconds << ' ' << (bLoop ? "loop" : "once") << '\n';
    if (!out) throw std::runtime_error(strPath + ": cannot write");
}

SpeechTools speechTools(const std::vector<std::string>& vArgs, size_t nFirst, const std::string& strScratch) {
    SpeechTools tools;
    tools.m_strScratch = strScratch;
    for (size_t i = nFirst; i < vArgs.size(); i += 2) {
        if (i + 1 >= vArgs.size()) throw std::runtime_error(vArgs[i] + " needs a value");
        if (vArgs[i] == "--espeak")
            tools.m_strEspeak = vArgs[i + 1];
        else if (vArgs[i] == "--sox")
            tools.m_strSox = vArgs[i + 1];
        else
            throw std::runtime_error("unknown option " + vArgs[i]);
    }
    return tools;
}

int effect(const std::vector<std::string>& vArgs) {
    const SpeechTools tools = speechTools(vArgs, 5, vArgs[2]);
    const EffectRecipe recipe = readEffectRecipe(vArgs[1]);
    Wave wave = renderEffect(recipe, tools);
    normalise(wave, kEffectLoudnessDb + recipe.m_fLoudnessDb, kCeilingDb, true);
    trimTail(wave, kSilenceDb);
    writeWav(vArgs[2], wave);
    writeInfo(vArgs[3], vArgs[4], wave, false);
    return 0;
}

int music(const std::vector<std::string>& vArgs) {
    const SpeechTools tools = speechTools(vArgs, 5, vArgs[2]);
    const Score score = readScore(vArgs[1], tools);
    Wave wave = renderScore(score);
    normalise(wave, score.m_fLoudnessDb, kCeilingDb, false);
    if (!score.m_bLoop) trimTail(wave, kSilenceDb);
    writeWav(vArgs[2], wave);
    writeInfo(vArgs[3], vArgs[4], wave, score.m_bLoop);
    return 0;
}

int manifest(const std::vector<std::string>& vArgs) {
    std::vector<std::string> lines;
    for (size_t i = 2; i < vArgs.size(); ++i) {
        std::ifstream in(vArgs[i]);
        std::string line;
        if (!std::getline(in, line) || line.empty())
            throw std::runtime_error(vArgs[i] + ": no sound information");
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    std::ofstream out(vArgs[1], std::ios::trunc);
    out << "# Built sounds: file (under the asset root), length in seconds, once or loop.\n";
    for (const std::string& line : lines)
        out << line << '\n';
    if (!out) throw std::runtime_error(vArgs[1] + ": cannot write");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() >= 5 && (args[0] == "effect" || args[0] == "music"))
            return args[0] == "effect" ? effect(args) : music(args);
        if (args.size() >= 2 && args[0] == "manifest") return manifest(args);
    } catch (const std::exception& e) {
        std::cerr << "zembrilo-audio: " << e.what() << '\n';
        return 1;
    }
    std::cerr << kUsage;
    return 2;
}
