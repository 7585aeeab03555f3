// The typed key-value store: its text file, atomic replacement on flush, damaged-file recovery.
#include "platform/core/KeyValueStore.h"

#include "platform/core/FileUtils.h"
#include "platform/core/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zb {

namespace fs = std::filesystem;

namespace {

// The file is text a person can read and edit:
//   zembrilo-store 1
//   int "coin" 300
//   bool "BGM" true
//   string "name" "caf\xC3\xA9 \"quoted\"\n"   (raw UTF-8 is kept as it is)
//   end 3
// The closing "end <count>" line shows that the file was written to its end.
constexpr const char* kHeader = "zembrilo-store 1";

// Escapes the text so that an entry stays on one line; parse splits the file at newlines before it
// calls unquote, so a raw newline in a value would break the entry in two.
std::string quote(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out = "\"";
    // Read as unsigned, bytes from 0x80 up are not mistaken for control characters, and UTF-8
    // passes through unchanged.
    for (unsigned char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                // The high four bits come first: byte 0x1F is written as \x1F.
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
    return out;
}

// Takes both letter cases, although quote writes capitals, because the file may be edited by hand.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted string starting at line[pos]; leaves pos after the closing quote.
bool unquote(const std::string& line, size_t& pos, std::string& out) {
    // On failure pos and out may be left half way; parse gives up on the whole file then, so
    // neither is used again.
    if (pos >= line.size() || line[pos] != '"') return false;
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++pos >= line.size()) return false;
        switch (line[pos]) {
        case '\\':
            out += '\\';
            break;
        case '"':
            out += '"';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'x': {
            // pos stands on the 'x' and both digits must lie within the line. For \x1F the byte is
            // 1 * 16 + 15 = 31.
            if (pos + 2 >= line.size()) return false;
            int high = hexDigit(line[pos + 1]), low = hexDigit(line[pos + 2]);
            if (high < 0 || low < 0) return false;
            out += static_cast<char>(high * 16 + low);
            // Stops on the second digit; the loop's own increment steps past it.
            pos += 2;
            break;
        }
        default:
            return false;
        }
    }
    return false;
}

bool parseInt(const std::string& text, long long minimum, long long maximum, long long& value) {
    // strtoll would skip leading blanks and accept a plus sign, so the first character is checked
    // here. A lone "-" gets through but fails below, since nothing is converted.
    if (text.empty() || (text[0] != '-' && (text[0] < '0' || text[0] > '9'))) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would look
    // like a new one.
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    // The number must reach the end of the text, so "12x" is refused.
    return errno == 0 && end == text.c_str() + text.size() && value >= minimum && value <= maximum;
}

// Accepts files saved by an editor with \r\n line ends. Blanks inside a string value are not lost,
// since its closing quote stands after them.
void trimLineEnd(std::string& line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
}

bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        ssize_t written = ::write(fd, p, left);
        if (written < 0) {
            // A signal interrupted the call before anything was written; the same bytes are tried
            // again.
            if (errno == EINTR) continue;
            return false;
        }
        p += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// Call this right after the failing call, before another one can change errno.
std::string errnoText() {
    return std::strerror(errno);
}

} // namespace

KeyValueStore& KeyValueStore::getInstance() {
    static KeyValueStore s_instance;
    return s_instance;
}

std::string KeyValueStore::defaultPath() {
    std::string folder;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A relative XDG_DATA_HOME is ignored, so the store does not move with the working directory.
    if (dataHome != nullptr && dataHome[0] == '/')
        folder = dataHome;
    else if (home != nullptr && home[0] != '\0')
        folder = std::string(home) + "/.local/share";
    else
        folder = ".";
    return folder + "/zembrilo/progress.store";
}

// Returns true with the entries loaded, or false with values empty and reason set for the log.
bool KeyValueStore::readFile(const std::string& path, std::map<std::string, Value>& values,
                             std::string& reason) {
    values.clear();
    std::error_code error;
    if (!fs::is_regular_file(fs::path(path), error)) {
        reason = fs::exists(fs::path(path), error) ? "not a file" : "no such file";
        return false;
    }
    std::string text;
    if (!FileUtils::readWholeFile(path, text)) {
        reason = "cannot be read";
        return false;
    }
    if (parse(text, values, reason)) return true;
    // parse adds entries as it goes, so a file damaged near its end has already filled the map.
    values.clear();
    return false;
}

// Tries the current file, then the previous save, and otherwise starts empty. Values of a store
// opened before are dropped without being written, so flush first if they matter.
void KeyValueStore::open(const std::string& path, StoreDurability durability) {
    m_strPath = path.empty() ? defaultPath() : path;
    m_durability = durability;
    m_mValues.clear();
    m_bRecovered = false;
    m_bKeepUnusableFile = false;

    // What is wrong with the file, for the one log line; empty when it loads.
    std::string problem;
    std::error_code error;
    // symlink_status does not follow a link, so a link with a missing target counts as present and
    // is moved aside instead of passing for a first start.
    const bool present = fs::exists(fs::symlink_status(fs::path(m_strPath), error));
    if (present) {
        std::string reason;
        if (readFile(m_strPath, m_mValues, reason)) return;
        m_mValues.clear();
        std::string failure;
        // The damaged file gets another name before anything else, so the next flush cannot
        // overwrite it.
        const std::string aside = setAside(failure);
        problem = "cannot be used (" + reason + "); " +
                  (aside.empty() ? "it could not be moved aside (" + failure + ") and is left as it is"
                                 : "kept as \"" + aside + "\"");
        // Makes flush refuse to write, because the unusable file still holds the store's name.
        m_bKeepUnusableFile = aside.empty();
    } else {
        // A previous save without a current file can be left when keepPrevious had to rename the
        // file itself and the run ended before the new one was in place.
        if (!fs::exists(fs::path(previousPath()), error)) return; // first start: an empty store
        problem = "is missing";
    }

    std::string previousReason;
    // The recovered values are only in memory until the next flush writes the current file again.
    if (readFile(previousPath(), m_mValues, previousReason)) {
        m_bRecovered = true;
        logError("store \"" + m_strPath + "\" " + problem + "; recovered the previous save \"" +
                 previousPath() + "\"");
        return;
    }
    m_mValues.clear();
    const bool previousPresent = fs::exists(fs::path(previousPath()), error);
    logError("store \"" + m_strPath + "\" " + problem + "; " +
             (previousPresent ? "the previous save \"" + previousPath() + "\" cannot be used either (" +
                                    previousReason + ")"
                              : std::string("there is no previous save")) +
             "; starting with an empty store");
}

// Returns the new name, or an empty string with the system's error text in failure.
std::string KeyValueStore::setAside(std::string& failure) const {
    std::error_code error;
    std::string aside;
    // Takes the first free number, so damaged files kept earlier survive: with 1 and 2 taken, the
    // name ends in ".damaged-3".
    for (int n = 1;; ++n) {
        aside = m_strPath + ".damaged-" + std::to_string(n);
        if (!fs::exists(fs::symlink_status(fs::path(aside), error))) break;
    }
    if (std::rename(m_strPath.c_str(), aside.c_str()) == 0) return aside;
    failure = errnoText();
    return std::string();
}

void KeyValueStore::keepPrevious() const {
    // A second name for the file about to be replaced, renamed over the older generation: the
    // file itself stays in place, so at every moment a whole current file exists.
    const std::string previous = previousPath();
    // link() fails on a name that exists, so one left by an earlier run has to be removed first.
    const std::string link = previous + ".tmp";
    ::unlink(link.c_str());
    // Both names now share one file. When flush later renames the new file over m_strPath, only
    // that name changes, and the old contents stay reachable through the other.
    if (::link(m_strPath.c_str(), link.c_str()) == 0) {
        if (std::rename(link.c_str(), previous.c_str()) != 0) {
            logWarning("store \"" + previous + "\" cannot be replaced: " + errnoText() +
                       "; it keeps an older save");
            ::unlink(link.c_str());
        }
        return;
    }
    // A file system without hard links: the file itself becomes the previous generation; until
    // the new file is renamed in, opening finds it missing and loads the previous one.
    if (std::rename(m_strPath.c_str(), previous.c_str()) != 0)
        logWarning("store \"" + previous + "\" cannot be written: " + errnoText() +
                   "; it keeps an older save");
}

// Accepts the text only when the header, each entry and the closing count are right. On false,
// values may hold the entries read so far, which readFile clears.
bool KeyValueStore::parse(const std::string& text, std::map<std::string, Value>& values,
                          std::string& reason) {
    using Kind = Value::Kind;
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // serialize ends each line with a newline, so a missing one at the end means a cut-off
        // file, even if the visible text reads "end 3".
        if (end == std::string::npos) {
            reason = "the last line is cut off";
            return false;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (lines.empty()) {
        reason = "the file is empty";
        return false;
    }
    std::string header = lines[0];
    trimLineEnd(header);
    if (header != kHeader) {
        reason = "unknown header";
        return false;
    }
    // Counts entry lines, not distinct keys: a key written twice adds two here, and its later
    // value wins.
    size_t count = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string line = lines[i];
        trimLineEnd(line);
        const std::string where = " at line " + std::to_string(i + 1);
        // Blank lines and # lines are skipped without being counted, so notes can be added without
        // touching the end line. They are not kept by the next flush.
        if (line.empty() || line[0] == '#') continue;
        if (line.compare(0, 4, "end ") == 0) {
            long long declared = 0;
            // The minimum of 0 keeps a negative count from becoming a huge size_t in the cast
            // below.
            if (!parseInt(line.substr(4), 0, std::numeric_limits<long long>::max(), declared) ||
                static_cast<size_t>(declared) != count) {
                reason = "the end line does not match the entries" + where;
                return false;
            }
            // Only blank lines may follow the end line; anything else means that the file was not
            // written as one whole.
            for (size_t j = i + 1; j < lines.size(); ++j) {
                std::string rest = lines[j];
                trimLineEnd(rest);
                if (!rest.empty()) {
                    reason = "text after the end line" + where;
                    return false;
                }
            }
            return true;
        }
        size_t space = line.find(' ');
        if (space == std::string::npos) {
            reason = "malformed entry" + where;
            return false;
        }
        const std::string type = line.substr(0, space);
        size_t pos = space + 1;
        std::string key;
        // In int "coin" 300 the key starts at position 4 and unquote leaves pos at 10, on the
        // single space that must follow; the value is then read from position 11.
        if (!unquote(line, pos, key) || pos >= line.size() || line[pos] != ' ') {
            reason = "malformed key" + where;
            return false;
        }
        ++pos;
        Value entry{Kind::String, std::string()};
        const std::string valueText = line.substr(pos);
        long long number = 0;
        if (type == "int") {
            // Limiting the value to the range of int here lets getIntegerForKey convert the text
            // later without overflow.
            if (!parseInt(valueText, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                          number)) {
                reason = "bad integer" + where;
                return false;
            }
            // Stored in its plain form, so "007" in the file becomes "7" in memory and at the next
            // flush.
            entry = {Kind::Integer, std::to_string(number)};
        } else if (type == "bool") {
            if (valueText != "true" && valueText != "false") {
                reason = "bad boolean" + where;
                return false;
            }
            entry = {Kind::Bool, valueText};
        } else if (type == "string") {
            std::string value;
            // Nothing may follow the closing quote; trailing blanks were already trimmed.
            if (!unquote(line, pos, value) || pos != line.size()) {
                reason = "bad string" + where;
                return false;
            }
            entry = {Kind::String, value};
        } else {
            reason = "unknown type \"" + type + "\"" + where;
            return false;
        }
        values[key] = entry;
        ++count;
    }
    // Reached when the file stops between two lines: each line is whole, but the end line never
    // came.
    reason = "the end line is missing";
    return false;
}

// A bool reads as 1 or 0. A string gives the default even when it looks like a number, so "5"
// stored as a string is not 5 here.
int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    auto it = m_mValues.find(key);
    if (it == m_mValues.end()) return defaultValue;
    switch (it->second.kind) {
    case Value::Kind::Integer:
        return std::atoi(it->second.text.c_str());
    case Value::Kind::Bool:
        return it->second.text == "true" ? 1 : 0;
    case Value::Kind::String:
        break;
    }
    return defaultValue;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto it = m_mValues.find(key);
    if (it == m_mValues.end()) return defaultValue;
    switch (it->second.kind) {
    case Value::Kind::Bool:
        return it->second.text == "true";
    case Value::Kind::Integer:
        // Any integer other than 0 reads as true, negative ones included.
        return std::atoi(it->second.text.c_str()) != 0;
    case Value::Kind::String:
        break;
    }
    return defaultValue;
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    auto it = m_mValues.find(key);
    // Gives the stored text of any kind: the integer 300 comes back as "300", a bool as "true" or
    // "false".
    return it == m_mValues.end() ? defaultValue : it->second.text;
}

// Replaces an existing entry together with its kind. Like the other setters it changes only
// memory; flush writes the file.
void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    m_mValues[key] = {Value::Kind::Integer, std::to_string(value)};
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    m_mValues[key] = {Value::Kind::Bool, value ? "true" : "false"};
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    m_mValues[key] = {Value::Kind::String, value};
}

bool KeyValueStore::hasKey(const std::string& key) const {
    return m_mValues.count(key) != 0;
}

void KeyValueStore::removeKey(const std::string& key) {
    m_mValues.erase(key);
}

// Empties only the values in memory. A flush afterwards writes a valid file with no entries, which
// closes with "end 0".
void KeyValueStore::clear() {
    m_mValues.clear();
}

// The map is walked in key order, so the same entries give the same bytes. Keys are unique in it,
// so its size matches the number of entry lines that parse will count.
std::string KeyValueStore::serialize() const {
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [key, entry] : m_mValues) {
        switch (entry.kind) {
        case Value::Kind::Integer:
            text += "int " + quote(key) + " " + entry.text + "\n";
            break;
        case Value::Kind::Bool:
            text += "bool " + quote(key) + " " + entry.text + "\n";
            break;
        case Value::Kind::String:
            text += "string " + quote(key) + " " + quote(entry.text) + "\n";
            break;
        }
    }
    text += "end " + std::to_string(m_mValues.size()) + "\n";
    return text;
}

// Returns true once the new file stands under the store's name. On false the values stay in
// memory, so a later call can try again.
bool KeyValueStore::flush() {
    if (m_strPath.empty()) {
        logError("store flushed before it was opened; nothing written");
        return false;
    }
    const fs::path target(m_strPath);
    std::error_code error;
    // An error here is not reported by itself; if the folder is missing, creating the file below
    // fails and is logged.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);

    // New file beside the old one, synced, then renamed over it: a crash leaves one whole file.
    const bool durable = m_durability == StoreDurability::Durable;
    const std::string tmpPath = m_strPath + ".tmp";
    // O_TRUNC drops the contents of a temporary file left by an interrupted flush.
    int fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        logError("store \"" + tmpPath + "\" cannot be created: " + errnoText());
        return false;
    }
    // The sync must come before the rename; otherwise, after a power loss, the new name could
    // stand for data that never reached the disk.
    const bool written = writeAll(fd, serialize()) && (!durable || ::fsync(fd) == 0);
    // Taken before close, which may overwrite errno.
    const std::string writeError = written ? std::string() : errnoText();
    // close is the first operand, so the descriptor is released even when writing failed. Its own
    // result counts too, as some file systems report write errors only then.
    if (::close(fd) != 0 || !written) {
        logError("store \"" + tmpPath + "\" cannot be written: " + (written ? errnoText() : writeError));
        ::unlink(tmpPath.c_str());
        return false;
    }
    // open found a file it could neither load nor move aside; renaming over it would destroy the
    // only copy, so this flush ends without a change.
    if (m_bKeepUnusableFile) {
        logError("store \"" + m_strPath + "\" could not be read nor moved aside; it is not replaced");
        ::unlink(tmpPath.c_str());
        return false;
    }
    // The old generation is touched only after the new file is complete, so a full disk costs
    // neither the current nor the previous save.
    if (fs::exists(target, error)) keepPrevious();
    // rename swaps the name in one step: whoever opens the path sees the old file or the new one,
    // not a partly written one.
    if (std::rename(tmpPath.c_str(), m_strPath.c_str()) != 0) {
        logError("store \"" + m_strPath + "\" cannot be replaced: " + errnoText());
        ::unlink(tmpPath.c_str());
        return false;
    }
    // The rename itself is durable only once the folder is synced.
    if (!durable) return true;
    // A path without a folder part lies in the working directory, so that is the folder to sync.
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so a folder that cannot be opened does not change the
    // result.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace zb
