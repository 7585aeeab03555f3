// Reading .fnt bitmap fonts.
#include "platform/core/BitmapFont.h"

#include "platform/core/FileUtils.h"
#include "platform/core/Log.h"

#include <cstdlib>
#include <sstream>

namespace zb {

namespace {

// key=value pairs of one line; values may be quoted.
std::map<std::string, std::string> fieldsOf(const std::string& line, std::string& tag) {
    std::map<std::string, std::string> fields;
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
    };
    skipSpace();
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        ++i;
    tag = line.substr(start, i - start);
    while (i < line.size()) {
        skipSpace();
        size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t')
            ++i;
        std::string key = line.substr(keyStart, i - keyStart);
        if (i >= line.size() || line[i] != '=') {
            if (i == keyStart) ++i;
            continue;
        }
        ++i; // '='
        std::string value;
        if (i < line.size() && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) close = line.size();
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t valueStart = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                ++i;
            value = line.substr(valueStart, i - valueStart);
        }
        fields[key] = value;
    }
    return fields;
}

bool numberOf(const std::map<std::string, std::string>& fields, const char* key, float& out) {
    auto it = fields.find(key);
    if (it == fields.end()) return false;
    const char* start = it->second.c_str();
    char* end = nullptr;
    double v = std::strtod(start, &end);
    if (end == start) return false;
    out = static_cast<float>(v);
    return true;
}

float numberOr(const std::map<std::string, std::string>& fields, const char* key, float fallback) {
    float v = fallback;
    return numberOf(fields, key, v) ? v : fallback;
}

// A whole number of a field that must lie in [low, high]; false when absent or out of range.
bool wholeOf(const std::map<std::string, std::string>& fields, const char* key, int low, int high, int& out) {
    float v = 0.0f;
    if (!numberOf(fields, key, v) || !(v >= static_cast<float>(low)) || !(v <= static_cast<float>(high)))
        return false;
    out = static_cast<int>(v);
    return true;
}

// A whole number of a field that may be absent (fallback); false when present but out of range.
bool wholeOr(const std::map<std::string, std::string>& fields, const char* key, int low, int high,
             int fallback, int& out) {
    if (fields.find(key) == fields.end()) {
        out = fallback;
        return true;
    }
    return wholeOf(fields, key, low, high, out);
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

Ptr<BitmapFont> BitmapFont::parse(const std::string& text, const std::string& path, std::string& error) {
    auto font = make<BitmapFont>();
    font->m_strPath = path;
    bool haveCommon = false;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    std::vector<BitmapGlyph> glyphs;
    std::vector<std::pair<std::pair<int, int>, float>> kernings;
    while (std::getline(lines, line)) {
        ++lineNumber;
        std::string tag;
        auto fields = fieldsOf(line, tag);
        if (tag == "common") {
            float lineHeight = 0.0f;
            if (!numberOf(fields, "lineHeight", lineHeight) || lineHeight <= 0.0f) {
                error = "line " + std::to_string(lineNumber) + ": no positive lineHeight";
                return nullptr;
            }
            int scale = 1;
            if (!wholeOr(fields, "designScale", 1, 64, 1, scale)) {
                error = "line " + std::to_string(lineNumber) + ": designScale outside 1..64";
                return nullptr;
            }
            font->m_nDesignScale = scale;
            font->m_fLineHeight = lineHeight;
            font->m_fBase = numberOr(fields, "base", lineHeight);
            haveCommon = true;
        } else if (tag == "page") {
            int id = -1;
            auto file = fields.find("file");
            if (!wholeOf(fields, "id", 0, 255, id) || file == fields.end()) {
                error = "line " + std::to_string(lineNumber) + ": a page needs an id (0..255) and a file";
                return nullptr;
            }
            if (font->m_vPages.size() <= static_cast<size_t>(id))
                font->m_vPages.resize(static_cast<size_t>(id) + 1);
            font->m_vPages[static_cast<size_t>(id)] = folderOf(path) + file->second;
        } else if (tag == "char") {
            BitmapGlyph g;
            int id = 0, page = 0;
            float x = 0, y = 0, w = 0, h = 0;
            if (!wholeOf(fields, "id", 0, 0x10FFFF, id) || !numberOf(fields, "x", x) ||
                !numberOf(fields, "y", y) || !numberOf(fields, "width", w) ||
                !numberOf(fields, "height", h) || w < 0 || h < 0 ||
                !wholeOr(fields, "page", 0, 255, 0, page)) {
                error = "line " + std::to_string(lineNumber) +
                        ": a char needs id (a character code), x, y, width, height and a page 0..255";
                return nullptr;
            }
            g.id = id;
            g.rect = Rect(x, y, w, h);
            g.xOffset = numberOr(fields, "xoffset", 0.0f);
            g.yOffset = numberOr(fields, "yoffset", 0.0f);
            g.xAdvance = numberOr(fields, "xadvance", w);
            g.page = page;
            glyphs.push_back(g);
        } else if (tag == "kerning") {
            int first = 0, second = 0;
            float amount = 0;
            // A kerning pair of codes that are no characters is left out, like one missing a field.
            if (wholeOf(fields, "first", 0, 0x10FFFF, first) &&
                wholeOf(fields, "second", 0, 0x10FFFF, second) && numberOf(fields, "amount", amount))
                kernings.push_back({{first, second}, amount});
        }
    }
    if (!haveCommon) {
        error = "no \"common\" line";
        return nullptr;
    }
    const float scale = static_cast<float>(font->m_nDesignScale);
    font->m_fLineHeight /= scale;
    font->m_fBase /= scale;
    for (auto& g : glyphs) {
        if (g.page < 0 || static_cast<size_t>(g.page) >= font->m_vPages.size()) {
            error = "char " + std::to_string(g.id) + " is on page " + std::to_string(g.page) +
                    ", which is not listed";
            return nullptr;
        }
        g.xOffset /= scale;
        g.yOffset /= scale;
        g.xAdvance /= scale;
        font->m_mGlyphs[g.id] = g;
    }
    for (auto& k : kernings)
        font->m_mKerning[k.first] = k.second / scale;
    return font;
}

const BitmapGlyph* BitmapFont::getGlyph(int id) const {
    auto it = m_mGlyphs.find(id);
    return it == m_mGlyphs.end() ? nullptr : &it->second;
}

float BitmapFont::getKerning(int first, int second) const {
    auto it = m_mKerning.find({first, second});
    return it == m_mKerning.end() ? 0.0f : it->second;
}

BitmapFontCache& BitmapFontCache::getInstance() {
    static BitmapFontCache s_cache;
    return s_cache;
}

BitmapFont* BitmapFontCache::getFont(const std::string& fntPath) {
    auto it = m_mFonts.find(fntPath);
    if (it != m_mFonts.end() && it->second.check.isCurrent(fntPath)) return it->second.font.get();
    Entry entry;
    entry.check.stamp(fntPath);
    const std::string& fullPath = entry.check.fileStamp().fullPath;
    std::string text, error;
    if (fullPath.empty() || !FileUtils::readWholeFile(fullPath, text))
        logError("bitmap font " + fntPath + ": file not found");
    else if (!(entry.font = BitmapFont::parse(text, fntPath, error)))
        logError("bitmap font " + fntPath + ": " + error);
    // A failure is remembered too, so it is reported once.
    BitmapFont* font = entry.font.get();
    m_mFonts[fntPath] = std::move(entry);
    return font;
}

void BitmapFontCache::clear() {
    m_mFonts.clear();
}

} // namespace zb
