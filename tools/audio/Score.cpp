// Music scores: instruments, patterns of notes or drum hits, and tracks that lay patterns end to end.
#include "Score.h"

#include "Params.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace zbaudio {

namespace {

// Far longer than any track of the game; a longer piece is a typing slip (a tempo of 1, bars 9999).
constexpr double kLongestPieceSeconds = 600.0;

struct Pattern final {
    double m_fBeats = 0.0;
    bool m_bDrum = false;
    std::vector<NoteEvent> m_vEvents;
};

// Semitones above the root of each chord quality written as [Am7], [F], [Gsus4] ...
const std::map<std::string, std::vector<int>>& chordShapes() {
    static const std::map<std::string, std::vector<int>> kShapes = {
        {"", {0, 4, 7}},          {"m", {0, 3, 7}},          {"7", {0, 4, 7, 10}},
        {"maj7", {0, 4, 7, 11}},  {"m7", {0, 3, 7, 10}},     {"sus2", {0, 2, 7}},
        {"sus4", {0, 5, 7}},      {"dim", {0, 3, 6}},        {"aug", {0, 4, 8}},
        {"6", {0, 4, 7, 9}},      {"m6", {0, 3, 7, 9}},      {"add9", {0, 4, 7, 14}},
        {"9", {0, 4, 7, 10, 14}}, {"m9", {0, 3, 7, 10, 14}}, {"maj9", {0, 4, 7, 11, 14}}};
    return kShapes;
}

class ScoreReader final {
public:
    ScoreReader(const std::string& strPath, const SpeechTools& tools) : m_strPath(strPath), m_tools(tools) {}

    Score read() {
        std::ifstream file(m_strPath);
        if (!file) throw std::runtime_error(m_strPath + ": cannot read");
        std::string line;
        while (std::getline(file, line)) {
            ++m_nLine;
            const std::vector<std::string> words = split(line);
            if (words.empty()) continue;
            if (m_pOpen) {
                if (words[0] == "end")
                    closePattern();
                else if (m_pOpen->m_bDrum)
                    drumLine(words);
                else
                    noteLine(words);
                continue;
            }
            directive(words);
        }
        if (m_pOpen) fail("pattern '" + m_strOpen + "' has no end");
        finish();
        return m_score;
    }

private:
    [[noreturn]] void fail(const std::string& strWhy) const {
        throw std::runtime_error(m_strPath + ":" + std::to_string(m_nLine) + ": " + strWhy);
    }

    // A comment starts with a # that begins a word, so sharps (F#5, [C#m]) stay notes.
    static std::vector<std::string> split(const std::string& strLine) {
        size_t comment = 0;
        while ((comment = strLine.find('#', comment)) != std::string::npos && comment > 0 &&
               !std::isspace(static_cast<unsigned char>(strLine[comment - 1])))
            ++comment;
        std::stringstream in(strLine.substr(0, comment));
        std::vector<std::string> words;
        std::string word;
        while (in >> word)
            words.push_back(word);
        return words;
    }

    double number(const std::string& strText) const {
        const size_t slash = strText.find('/');
        try {
            size_t used = 0;
            if (slash != std::string::npos) {
                const double top = std::stod(strText.substr(0, slash), &used);
                const std::string bottomText = strText.substr(slash + 1);
                size_t usedBottom = 0;
                const double bottom = std::stod(bottomText, &usedBottom);
                if (used != slash || usedBottom != bottomText.size() || bottom == 0.0 ||
                    !std::isfinite(top / bottom))
                    throw std::invalid_argument(strText);
                return top / bottom;
            }
            const double v = std::stod(strText, &used);
            if (used != strText.size() || !std::isfinite(v)) throw std::invalid_argument(strText);
            return v;
        } catch (const std::logic_error&) {
            fail("'" + strText + "' is not a number");
        }
    }

    Params keyValues(const std::vector<std::string>& words, size_t first, const std::string& strWhat) const {
        Params params(m_strPath + ":" + std::to_string(m_nLine) + ": " + strWhat);
        for (size_t i = first; i < words.size(); ++i) {
            const size_t eq = words[i].find('=');
            if (eq == std::string::npos || eq == 0) fail("want key=value, got '" + words[i] + "'");
            params.set(words[i].substr(0, eq), words[i].substr(eq + 1));
        }
        return params;
    }

    void wantCount(const std::vector<std::string>& words, size_t n) const {
        if (words.size() != n) fail("'" + words[0] + "' takes " + std::to_string(n - 1) + " value(s)");
    }

    void directive(const std::vector<std::string>& words) {
        const std::string& what = words[0];
        if (what == "tempo") {
            wantCount(words, 2);
            m_score.m_fTempo = number(words[1]);
            if (m_score.m_fTempo <= 0.0) fail("tempo must be positive");
        } else if (what == "meter") {
            wantCount(words, 2);
            m_score.m_nMeter = static_cast<int>(number(words[1]));
            if (m_score.m_nMeter < 1) fail("meter must be at least 1");
        } else if (what == "bars") {
            wantCount(words, 2);
            m_score.m_nBars = static_cast<int>(number(words[1]));
        } else if (what == "loop") {
            wantCount(words, 2);
            if (words[1] != "on" && words[1] != "off") fail("loop is on or off");
            m_score.m_bLoop = words[1] == "on";
        } else if (what == "loudness") {
            wantCount(words, 2);
            m_score.m_fLoudnessDb = number(words[1]);
        } else if (what == "reverb") {
            const Params p = keyValues(words, 1, "reverb");
            m_score.m_reverb = ReverbSpec{p.number("mix", 0.0), p.number("size", 0.5), p.number("damp", 0.4)};
            p.checkAllUsed();
        } else if (what == "instrument") {
            if (words.size() < 2) fail("instrument needs a name");
            const Params p = keyValues(words, 2, "instrument " + words[1]);
            Instrument inst;
            inst.m_tone = readTone(p);
            mixSettings(inst, p);
            p.checkAllUsed();
            addInstrument(words[1], std::move(inst));
        } else if (what == "drum") {
            if (words.size() < 3) fail("drum needs a name and a recipe file");
            const Params p = keyValues(words, 3, "drum " + words[1]);
            Instrument inst;
            inst.m_bDrum = true;
            const std::string dir = m_strPath.substr(0, m_strPath.find_last_of('/') + 1);
            inst.m_drumSample = renderEffect(readEffectRecipe(dir + words[2]), m_tools);
            const float peak = peakOf(inst.m_drumSample);
            if (peak > 0.0f)
                for (float& s : inst.m_drumSample.m_vSamples)
                    s /= peak;
            mixSettings(inst, p);
            p.checkAllUsed();
            addInstrument(words[1], std::move(inst));
        } else if (what == "pattern") {
            openPattern(words);
        } else if (what == "track") {
            track(words);
        } else {
            fail("unknown line '" + what +
                 "' (tempo, meter, bars, loop, loudness, reverb, instrument, drum, "
                 "pattern, track)");
        }
    }

    static void mixSettings(Instrument& inst, const Params& p) {
        inst.m_fGainDb = p.number("gain", 0.0);
        inst.m_fPan = std::clamp(p.number("pan", 0.0), -1.0, 1.0);
        inst.m_fReverbSend = p.number("reverb", 0.0);
        inst.m_fGate = p.number("gate", 0.9);
        inst.m_fTranspose = p.number("transpose", 0.0);
    }

    void addInstrument(const std::string& strName, Instrument inst) {
        if (m_score.m_mInstruments.count(strName)) fail("instrument '" + strName + "' is defined twice");
        m_score.m_mInstruments.emplace(strName, std::move(inst));
    }

    const Instrument& instrument(const std::string& strName) const {
        const auto it = m_score.m_mInstruments.find(strName);
        if (it == m_score.m_mInstruments.end())
            fail("no instrument or drum called '" + strName + "' (define it before use)");
        return it->second;
    }

    void openPattern(const std::vector<std::string>& words) {
        if (words.size() < 3) fail("pattern needs a name and an instrument (or 'drums')");
        if (!std::regex_match(words[1], std::regex("[A-Za-z0-9_]+")))
            fail("pattern names use letters, digits and _");
        if (m_mPatterns.count(words[1])) fail("pattern '" + words[1] + "' is defined twice");
        m_strOpen = words[1];
        m_pOpen = &m_mPatterns[words[1]];
        m_pOpen->m_bDrum = words[2] == "drums";
        m_nStepsPerBeat = 4;
        m_strPatternInstrument.clear();
        if (m_pOpen->m_bDrum) {
            const Params p = keyValues(words, 3, "pattern " + words[1]);
            m_nStepsPerBeat = static_cast<int>(p.number("steps", 4));
            if (m_nStepsPerBeat < 1) fail("steps must be at least 1");
            p.checkAllUsed();
        } else {
            if (words.size() != 3) fail("a note pattern takes a name and an instrument only");
            if (instrument(words[2]).m_bDrum)
                fail("'" + words[2] + "' is a drum: write its hits in a 'drums' pattern");
            m_strPatternInstrument = words[2];
        }
        m_fCursor = 0.0;
        m_fBarStart = 0.0;
        m_nDrumSteps = -1;
    }

    void closePattern() {
        Pattern& pat = *m_pOpen;
        if (pat.m_bDrum)
            m_fCursor = m_nDrumSteps < 0 ? 0.0 : static_cast<double>(m_nDrumSteps) / m_nStepsPerBeat;
        const double bars = m_fCursor / m_score.m_nMeter;
        if (m_fCursor <= 0.0 || std::fabs(bars - std::round(bars)) > 1e-6)
            fail("pattern '" + m_strOpen + "' lasts " + std::to_string(m_fCursor) +
                 " beats, not a whole number of bars");
        pat.m_fBeats = m_fCursor;
        m_pOpen = nullptr;
    }

    // A token is pitch:length[:velocity]; pitch is a note (E5), notes joined by + (C4+E4+G4),
    // a chord ([Am7], [F]3 for root octave 3) or r for a rest; length is beats (1, 0.5, 3/2).
    void noteLine(const std::vector<std::string>& words) {
        for (const std::string& token : words) {
            if (token == "|") {
                if (std::fabs(m_fCursor - m_fBarStart - m_score.m_nMeter) > 1e-6)
                    fail("this bar of '" + m_strOpen + "' holds " + std::to_string(m_fCursor - m_fBarStart) +
                         " beats, not " + std::to_string(m_score.m_nMeter));
                m_fBarStart = m_fCursor;
                continue;
            }
            const size_t c1 = token.find(':');
            if (c1 == std::string::npos) fail("'" + token + "': want pitch:length, e.g. E5:1");
            const size_t c2 = token.find(':', c1 + 1);
            const std::string pitch = token.substr(0, c1);
            const double beats =
                number(token.substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1));
            const double velocity = c2 == std::string::npos ? 1.0 : number(token.substr(c2 + 1));
            if (beats <= 0.0) fail("'" + token + "': length must be positive");
            for (int n : pitches(pitch))
                m_pOpen->m_vEvents.push_back(
                    {m_strPatternInstrument, m_fCursor, beats, static_cast<double>(n), velocity});
            m_fCursor += beats;
        }
    }

    std::vector<int> pitches(const std::string& strPitch) const {
        std::vector<int> notes;
        if (strPitch == "r") return notes;
        try {
            if (!strPitch.empty() && strPitch[0] == '[') {
                const size_t close = strPitch.find(']');
                if (close == std::string::npos) fail("'" + strPitch + "': chord without ]");
                const std::string name = strPitch.substr(1, close - 1);
                const std::string octave = close + 1 < strPitch.size() ? strPitch.substr(close + 1) : "4";
                size_t rootLen = 1;
                while (rootLen < name.size() && (name[rootLen] == '#' || name[rootLen] == 'b'))
                    ++rootLen;
                const int root = noteNumber(name.substr(0, rootLen) + octave);
                const auto shape = chordShapes().find(name.substr(rootLen));
                if (shape == chordShapes().end())
                    fail("'" + strPitch + "': unknown chord kind '" + name.substr(rootLen) + "'");
                for (int step : shape->second)
                    notes.push_back(root + step);
                return notes;
            }
            std::stringstream in(strPitch);
            std::string one;
            while (std::getline(in, one, '+'))
                notes.push_back(noteNumber(one));
        } catch (const std::runtime_error& e) {
            if (std::string(e.what()).find(m_strPath) == 0) throw;
            fail(e.what());
        }
        return notes;
    }

    // "kick x...x...|x...x..." : X loud, x normal, o soft, . or - silent, | only for the eye.
    void drumLine(const std::vector<std::string>& words) {
        if (words.size() < 2) fail("a drum line is a drum name and its steps");
        const Instrument& inst = instrument(words[0]);
        if (!inst.m_bDrum) fail("'" + words[0] + "' is not a drum");
        int step = 0;
        for (size_t w = 1; w < words.size(); ++w) {
            for (char c : words[w]) {
                double velocity = 0.0;
                switch (c) {
                case 'X':
                    velocity = 1.0;
                    break;
                case 'x':
                    velocity = 0.8;
                    break;
                case 'o':
                    velocity = 0.5;
                    break;
                case '.':
                case '-':
                    break;
                case '|':
                    continue;
                default:
                    fail(std::string("unknown drum step '") + c + "' (X x o . |)");
                }
                if (velocity > 0.0)
                    m_pOpen->m_vEvents.push_back(
                        {words[0], static_cast<double>(step) / m_nStepsPerBeat, 0.0, 0.0, velocity});
                ++step;
            }
        }
        if (m_nDrumSteps >= 0 && step != m_nDrumSteps)
            fail("drum line has " + std::to_string(step) + " steps, the lines above have " +
                 std::to_string(m_nDrumSteps));
        m_nDrumSteps = step;
    }

    // "track lead melA melB*2 melA+5 -*4": patterns end to end; - is an empty bar,
    // +N/-N transposes by semitones, *K repeats. A label used again carries on where it stopped.
    void track(const std::vector<std::string>& words) {
        if (words.size() < 3) fail("track needs a label and at least one pattern");
        double& cursor = m_mTrackCursor[words[1]];
        static const std::regex kItem("([A-Za-z0-9_]+|-)([+-][0-9]+)?(\\*([0-9]+))?");
        for (size_t i = 2; i < words.size(); ++i) {
            std::smatch m;
            if (!std::regex_match(words[i], m, kItem))
                fail("'" + words[i] + "': want pattern, pattern+N, pattern*K or -");
            const int repeats = m[4].matched ? std::stoi(m[4].str()) : 1;
            const int transpose = m[2].matched ? std::stoi(m[2].str()) : 0;
            for (int r = 0; r < repeats; ++r) {
                if (m[1].str() == "-") {
                    cursor += m_score.m_nMeter;
                    continue;
                }
                const auto it = m_mPatterns.find(m[1].str());
                if (it == m_mPatterns.end()) fail("no pattern called '" + m[1].str() + "'");
                for (NoteEvent e : it->second.m_vEvents) {
                    e.m_fBeat += cursor;
                    if (!it->second.m_bDrum) e.m_fFreq += transpose;
                    m_score.m_vEvents.push_back(e);
                }
                cursor += it->second.m_fBeats;
            }
        }
        m_nLastTrackLine = m_nLine;
    }

    void finish() {
        double longest = 0.0;
        for (const auto& [label, cursor] : m_mTrackCursor)
            longest = std::max(longest, cursor);
        if (m_score.m_nBars <= 0) m_score.m_nBars = static_cast<int>(std::ceil(longest / m_score.m_nMeter));
        for (const auto& [label, cursor] : m_mTrackCursor)
            if (cursor > m_score.m_nBars * m_score.m_nMeter + 1e-6) {
                m_nLine = m_nLastTrackLine;
                fail("track '" + label + "' runs " + std::to_string(cursor / m_score.m_nMeter) +
                     " bars, the piece has " + std::to_string(m_score.m_nBars));
            }
        if (m_score.m_nBars <= 0 || m_score.m_vEvents.empty()) fail("the piece has no notes");
        if (m_score.lengthSeconds() > kLongestPieceSeconds)
            fail("the piece lasts " + std::to_string(m_score.lengthSeconds()) +
                 " s; the longest allowed is " + std::to_string(kLongestPieceSeconds));
        // Events carry note numbers until here; the instrument's transpose applies last.
        for (NoteEvent& e : m_score.m_vEvents) {
            const Instrument& inst = m_score.m_mInstruments.at(e.m_strInstrument);
            if (!inst.m_bDrum) e.m_fFreq = frequencyOfNumber(e.m_fFreq + inst.m_fTranspose);
        }
    }

    std::string m_strPath;
    const SpeechTools& m_tools;
    int m_nLine = 0;
    int m_nLastTrackLine = 0;
    Score m_score;
    std::map<std::string, Pattern> m_mPatterns;
    std::map<std::string, double> m_mTrackCursor;
    Pattern* m_pOpen = nullptr;
    std::string m_strOpen;
    std::string m_strPatternInstrument;
    double m_fCursor = 0.0;
    double m_fBarStart = 0.0;
    int m_nStepsPerBeat = 4;
    int m_nDrumSteps = -1;
};

} // namespace

Score readScore(const std::string& strPath, const SpeechTools& tools) {
    return ScoreReader(strPath, tools).read();
}

Wave renderScore(const Score& score) {
    constexpr double kPi = 3.14159265358979323846;
    const double beat = 60.0 / score.m_fTempo;
    const long loopFrames = std::lround(score.lengthSeconds() * kSampleRate);
    double tail = reverbTail(score.m_reverb);
    for (const auto& [name, inst] : score.m_mInstruments)
        tail = std::max(tail, inst.m_bDrum ? inst.m_drumSample.seconds() : inst.m_tone.m_env.m_fRelease);
    const long frames = score.m_bLoop ? loopFrames : loopFrames + std::lround((tail + 0.5) * kSampleRate);

    Wave wave;
    wave.m_nChannels = 2;
    wave.m_vSamples.assign(static_cast<size_t>(frames) * 2, 0.0f);
    Wave send;
    send.m_vSamples.assign(static_cast<size_t>(frames), 0.0f);
    Noise humanise(12345);

    uint32_t seed = 1;
    for (const NoteEvent& e : score.m_vEvents) {
        const Instrument& inst = score.m_mInstruments.at(e.m_strInstrument);
        // A touch of velocity variation keeps repeated notes from sounding stamped.
        const double amp =
            std::pow(10.0, inst.m_fGainDb / 20.0) * e.m_fVelocity * (1.0 + 0.05 * humanise.next());
        std::vector<float> samples;
        if (inst.m_bDrum) {
            samples = inst.m_drumSample.m_vSamples;
        } else {
            PitchPath pitch;
            pitch.m_fFreq = e.m_fFreq;
            const double gate = e.m_fBeats * beat * inst.m_fGate;
            samples = renderTone(inst.m_tone, pitch, gate + inst.m_tone.m_env.m_fRelease, gate, 1.0, seed++);
        }
        const long start = std::lround(e.m_fBeat * beat * kSampleRate);
        const double angle = (inst.m_fPan + 1.0) * kPi / 4.0;
        mixInto(wave, samples, start, amp * std::cos(angle), amp * std::sin(angle), score.m_bLoop);
        if (inst.m_fReverbSend > 0.0)
            mixInto(send, samples, start, amp * inst.m_fReverbSend, 0.0, score.m_bLoop);
    }
    addReverb(wave, send.m_vSamples, score.m_reverb, score.m_bLoop);
    return wave;
}

} // namespace zbaudio
