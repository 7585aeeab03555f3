// Named settings of one layer or instrument, read from a recipe or a score, and the tone keys they share.
#include "Params.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace zbaudio {

namespace {

double parseNumber(const std::string& strText, const std::string& strWhat) {
    char* end = nullptr;
    const double v = std::strtod(strText.c_str(), &end);
    if (strText.empty() || end == strText.c_str() || *end != '\0' || !std::isfinite(v))
        throw std::runtime_error(strWhat + ": '" + strText + "' is not a number");
    return v;
}

Waveform parseWave(const std::string& strName, const std::string& strWhere) {
    static const std::map<std::string, Waveform> kWaves = {
        {"sine", Waveform::Sine},   {"square", Waveform::Square},
        {"saw", Waveform::Saw},     {"triangle", Waveform::Triangle},
        {"noise", Waveform::Noise}, {"pluck", Waveform::Pluck},
        {"fm", Waveform::Fm}};
    const auto it = kWaves.find(strName);
    if (it == kWaves.end())
        throw std::runtime_error(strWhere + ": unknown wave '" + strName +
                                 "' (sine, square, saw, triangle, noise, pluck, fm)");
    return it->second;
}

FilterKind parseFilter(const std::string& strName, const std::string& strWhere) {
    if (strName == "none") return FilterKind::None;
    if (strName == "lowpass") return FilterKind::Lowpass;
    if (strName == "highpass") return FilterKind::Highpass;
    if (strName == "bandpass") return FilterKind::Bandpass;
    throw std::runtime_error(strWhere + ": unknown filter '" + strName + "' (lowpass, highpass, bandpass)");
}

} // namespace

double Params::number(const std::string& strKey, double fFallback) const {
    const auto it = m_mValues.find(strKey);
    if (it == m_mValues.end()) return fFallback;
    m_sUsed.insert(strKey);
    return parseNumber(it->second, m_strWhere + ": " + strKey);
}

std::vector<double> Params::numbers(const std::string& strKey) const {
    std::vector<double> values;
    const auto it = m_mValues.find(strKey);
    if (it == m_mValues.end()) return values;
    m_sUsed.insert(strKey);
    std::stringstream in(it->second);
    std::string item;
    while (std::getline(in, item, ','))
        values.push_back(parseNumber(item, m_strWhere + ": " + strKey));
    return values;
}

std::string Params::text(const std::string& strKey, const std::string& strFallback) const {
    const auto it = m_mValues.find(strKey);
    if (it == m_mValues.end()) return strFallback;
    m_sUsed.insert(strKey);
    return it->second;
}

void Params::checkAllUsed() const {
    std::string unknown;
    for (const auto& [key, value] : m_mValues)
        if (!m_sUsed.count(key)) unknown += (unknown.empty() ? "" : ", ") + key;
    if (!unknown.empty()) throw std::runtime_error(m_strWhere + ": unknown key(s): " + unknown);
}

ToneSpec readTone(const Params& params) {
    ToneSpec tone;
    const std::string& where = params.where();
    tone.m_eWave = parseWave(params.text("wave", "sine"), where);
    tone.m_fDuty = params.number("duty", tone.m_fDuty);
    tone.m_nVoices = static_cast<int>(params.number("voices", 1));
    tone.m_fDetuneCents = params.number("detune", 0.0);
    tone.m_fFmRatio = params.number("fm_ratio", tone.m_fFmRatio);
    tone.m_fFmIndex = params.number("fm_index", tone.m_fFmIndex);
    tone.m_fFmIndexEnd = params.number("fm_index_end", tone.m_fFmIndexEnd);
    tone.m_fFmDecay = params.number("fm_decay", tone.m_fFmDecay);
    tone.m_fPluckTone = params.number("pluck_tone", tone.m_fPluckTone);
    tone.m_fDrive = params.number("drive", 0.0);
    if (params.has("vibrato")) {
        const std::vector<double> v = params.numbers("vibrato");
        if (v.size() != 2) throw std::runtime_error(where + ": vibrato wants rate,depth");
        tone.m_fVibratoRate = v[0];
        tone.m_fVibratoDepth = v[1];
    }
    if (params.has("adsr")) {
        const std::vector<double> v = params.numbers("adsr");
        if (v.size() != 4) throw std::runtime_error(where + ": adsr wants attack,decay,sustain,release");
        tone.m_env = Envelope{v[0], v[1], v[2], v[3]};
    }
    tone.m_env.m_fAttack = params.number("attack", tone.m_env.m_fAttack);
    tone.m_env.m_fDecay = params.number("decay", tone.m_env.m_fDecay);
    tone.m_env.m_fSustain = params.number("sustain", tone.m_env.m_fSustain);
    tone.m_env.m_fRelease = params.number("release", tone.m_env.m_fRelease);
    if (tone.m_env.m_fAttack < 0 || tone.m_env.m_fDecay < 0 || tone.m_env.m_fRelease < 0)
        throw std::runtime_error(where + ": envelope times cannot be negative");

    FilterSpec& filter = tone.m_filter;
    filter.m_eKind = parseFilter(params.text("filter", "none"), where);
    filter.m_fCutoff = params.number("cutoff", filter.m_fCutoff);
    filter.m_fCutoffEnd = params.number("cutoff_end", 0.0);
    filter.m_fSweepTime = params.number("filter_time", 0.0);
    filter.m_fQ = params.number("q", filter.m_fQ);
    return tone;
}

PitchPath readPitch(const Params& params) {
    PitchPath pitch;
    const std::string& where = params.where();
    const auto frequency = [&](const char* freqKey, const char* noteKey, double fallback) {
        if (params.has(noteKey)) {
            try {
                return noteFrequency(params.text(noteKey, ""));
            } catch (const std::exception& e) {
                throw std::runtime_error(where + ": " + noteKey + ": " + e.what());
            }
        }
        return params.number(freqKey, fallback);
    };
    pitch.m_fFreq = frequency("freq", "note", params.text("wave", "") == "noise" ? 0.0 : 440.0);
    pitch.m_fFreqEnd = frequency("freq_end", "note_end", 0.0);
    pitch.m_fSweepTime = params.number("sweep_time", 0.0);
    const std::string sweep = params.text("sweep", "exp");
    if (sweep != "exp" && sweep != "linear") throw std::runtime_error(where + ": sweep is exp or linear");
    pitch.m_bLinear = sweep == "linear";
    pitch.m_vArpeggio = params.numbers("arpeggio");
    pitch.m_fArpStep = params.number("arp_step", 0.0);
    pitch.m_bArpLoop = params.number("arp_loop", 0.0) != 0.0;
    if (!pitch.m_vArpeggio.empty() && pitch.m_fArpStep <= 0.0)
        throw std::runtime_error(where + ": an arpeggio needs arp_step (seconds per note)");
    return pitch;
}

} // namespace zbaudio
