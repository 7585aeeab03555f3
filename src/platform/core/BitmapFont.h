// Bitmap fonts in the plain-text .fnt layout: glyph metrics, kerning and pages.
#pragma once

#include "platform/core/FileUtils.h"
#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zb {

// Metrics are in design points: pixel values divided by the font's design scale (the "common"
// line's designScale=N, 1 by default); glyph rectangles stay in pixels of their page.
struct BitmapGlyph {
    int id = 0;
    Rect rect; // pixels in the page
    float xOffset = 0.0f, yOffset = 0.0f, xAdvance = 0.0f;
    int page = 0;
};

class BitmapFont final : public Ref {
public:
    // Parses .fnt text; nullptr with the reason when it is not a usable font. path names the
    // file, and pages are found beside it.
    static Ptr<BitmapFont> parse(const std::string& text, const std::string& path, std::string& error);

    const std::string& getPath() const { return m_strPath; }
    float getLineHeight() const { return m_fLineHeight; }
    float getBase() const { return m_fBase; }
    int getDesignScale() const { return m_nDesignScale; }
    // Page pictures as asset paths.
    const std::vector<std::string>& getPages() const { return m_vPages; }
    const BitmapGlyph* getGlyph(int id) const;
    float getKerning(int first, int second) const;
    size_t getGlyphCount() const { return m_mGlyphs.size(); }

private:
    std::string m_strPath;
    float m_fLineHeight = 0.0f;
    float m_fBase = 0.0f;
    int m_nDesignScale = 1;
    std::vector<std::string> m_vPages;
    std::map<int, BitmapGlyph> m_mGlyphs;
    std::map<std::pair<int, int>, float> m_mKerning;
};

// Fonts by asset path, read once while the file stays as it was (AssetCheck): after a change of the
// asset root a path that finds another file, or a file changed since, is read again.
class BitmapFontCache final {
public:
    static BitmapFontCache& getInstance();
    // The font, or nullptr (logged once per file) when missing or malformed.
    BitmapFont* getFont(const std::string& fntPath);
    void clear();

private:
    struct Entry {
        Ptr<BitmapFont> font;
        AssetCheck check;
    };
    std::map<std::string, Entry> m_mFonts;
};

} // namespace zb
