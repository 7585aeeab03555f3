// Splitting script lines and reading their numbers.
#include "script/ScriptWords.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace script {

// Cuts script lines into words and reads their numbers strictly: a number must fill its whole
// text, and the output is written only on success, so a caller's value survives a failure.
// textLine bypasses the word splitting to keep the rest of a line unchanged.
std::vector<std::string> splitWords(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

bool parseInt(const std::string& s, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an older error would reject a good
    // number.
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

bool parseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    // An overflow comes back as infinity, so this check refuses it along with "inf" and "nan".
    if (*end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool parseSeconds(const std::string& s, float& out) {
    constexpr float kDay = 24.0f * 3600.0f;
    float v = 0.0f;
    if (!parseFloat(s, v) || v < 0.0f || v > kDay) return false;
    out = v;
    return true;
}

bool hostLine(const std::string& line, std::string& text) {
    return textLine(line, "host", text);
}

bool textLine(const std::string& line, const std::string& word, std::string& text) {
    // An answer text is taken whole: JSON may hold '#' and runs of spaces.
    const size_t n = word.size();
    const size_t first = line.find_first_not_of(" \t");
    // The word must end here: "host-post x" is no "host" line, while a bare "host" is one with an
    // empty text.
    if (first == std::string::npos || line.compare(first, n, word) != 0 ||
        (line.size() != first + n && line[first + n] != ' ' && line[first + n] != '\t'))
        return false;
    const size_t start = line.find_first_not_of(" \t", first + n);
    text = start == std::string::npos ? std::string() : line.substr(start);
    return true;
}

} // namespace script
