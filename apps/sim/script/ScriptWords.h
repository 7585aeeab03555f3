// The words of a script line and the numbers in them.
#pragma once

#include <string>
#include <vector>

namespace script {

// The words of a line, '#' to the end of the line left out.
std::vector<std::string> splitWords(const std::string& line);
// Whole decimal numbers and finite numbers; false for anything else.
bool parseInt(const std::string& s, long& out);
bool parseFloat(const std::string& s, float& out);
// A number of seconds from 0 to a day (longer runs are a mistake in the script, and their frame
// count would not fit).
bool parseSeconds(const std::string& s, float& out);
// The answer text of a "host" line (the rest of the line, taken whole), or false when the line is
// no host line. An empty answer text is returned as true with an empty text.
bool hostLine(const std::string& line, std::string& text);
// The same for a line of any word that takes the rest of its line whole (`host-post`).
bool textLine(const std::string& line, const std::string& word, std::string& text);

} // namespace script
