// A line (or lines) of text in a bitmap font, sized from the font's metrics.
#pragma once

#include "platform/core/BitmapFont.h"
#include "platform/core/Node.h"

#include <string>
#include <vector>

namespace zb {

enum class TextHAlignment { LEFT, CENTER, RIGHT };

// Content size: the widest line's advance by the number of lines times the line height, so
// headless layout and hit tests match what is drawn. Characters the font lacks take no room.
class Label : public Node {
public:
    // One glyph to draw: the page, the pixels in it, and where it goes in the label.
    struct GlyphQuad {
        int page = 0;
        Rect source;
        Rect dest;
    };

    Label();
    // A missing font is logged; the label keeps its text and has no size.
    static Ptr<Label> createWithBMFont(const std::string& fntPath, const std::string& text,
                                       TextHAlignment alignment = TextHAlignment::LEFT);

    bool setBMFontFilePath(const std::string& fntPath);
    const std::string& getBMFontFilePath() const { return m_strFontPath; }
    BitmapFont* getFont() const { return m_pFont.get(); }

    void setString(const std::string& text);
    const std::string& getString() const { return m_strText; }
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return m_alignment; }

    const std::vector<GlyphQuad>& getGlyphQuads() const { return m_vQuads; }

private:
    void layout();

    std::string m_strFontPath;
    Ptr<BitmapFont> m_pFont;
    std::string m_strText;
    TextHAlignment m_alignment = TextHAlignment::LEFT;
    std::vector<GlyphQuad> m_vQuads;
};

// The code points of UTF-8 text; a malformed byte reads as U+FFFD.
std::vector<int> utf8CodePoints(const std::string& text);

} // namespace zb
