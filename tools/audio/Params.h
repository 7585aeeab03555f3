// Named settings of one layer or instrument, read from a recipe or a score, and the tone keys they share.
#pragma once

#include "Synth.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace zbaudio {

// Values are kept as text ("0.5", "0.01,0.2,0.6,0.3", "lowpass") and parsed on request, so a JSON
// recipe and a score line feed the same reader. Every read marks the key; leftovers are typos.
class Params final {
public:
    explicit Params(std::string strWhere) : m_strWhere(std::move(strWhere)) {}

    void set(const std::string& strKey, const std::string& strValue) { m_mValues[strKey] = strValue; }
    bool has(const std::string& strKey) const { return m_mValues.count(strKey) != 0; }
    double number(const std::string& strKey, double fFallback) const;
    std::vector<double> numbers(const std::string& strKey) const;
    std::string text(const std::string& strKey, const std::string& strFallback) const;
    const std::string& where() const { return m_strWhere; }

    // Throws naming every key nobody asked for.
    void checkAllUsed() const;

private:
    std::string m_strWhere;
    std::map<std::string, std::string> m_mValues;
    mutable std::set<std::string> m_sUsed;
};

// The tone keys (wave, adsr, filter, ...), documented in docs/audio.md.
ToneSpec readTone(const Params& params);

// The pitch keys of an effect layer (freq or note, sweeps, arpeggio).
PitchPath readPitch(const Params& params);

} // namespace zbaudio
