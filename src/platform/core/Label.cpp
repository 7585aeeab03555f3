// Bitmap-font labels: layout of glyphs into lines.
#include "platform/core/Label.h"

#include <algorithm>

namespace zb {

namespace {

// The code point starting at text[i], and i moved past it; a malformed byte reads as U+FFFD and
// takes one byte.
int nextCodePoint(const std::string& text, size_t& i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
        ++i;
        return 0xFFFD;
    }
    int cp = length == 1 ? c : c & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
        unsigned char cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
        if ((cc >> 6) != 0x2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += static_cast<size_t>(length);
    return cp;
}

} // namespace

std::vector<int> utf8CodePoints(const std::string& text) {
    std::vector<int> out;
    size_t i = 0;
    while (i < text.size())
        out.push_back(nextCodePoint(text, i));
    return out;
}

Label::Label() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Ptr<Label> Label::createWithBMFont(const std::string& fntPath, const std::string& text,
                                   TextHAlignment alignment) {
    auto label = make<Label>();
    label->m_alignment = alignment;
    label->m_strText = text;
    label->setBMFontFilePath(fntPath);
    return label;
}

bool Label::setBMFontFilePath(const std::string& fntPath) {
    m_strFontPath = fntPath;
    m_pFont = BitmapFontCache::getInstance().getFont(fntPath);
    layout();
    return m_pFont != nullptr;
}

void Label::setString(const std::string& text) {
    if (text == m_strText) return;
    m_strText = text;
    layout();
}

void Label::setAlignment(TextHAlignment alignment) {
    m_alignment = alignment;
    layout();
}

void Label::layout() {
    m_vQuads.clear();
    if (!m_pFont) {
        setContentSize(Size());
        return;
    }
    const BitmapFont& font = *m_pFont;
    const float scale = static_cast<float>(font.getDesignScale());
    // Lay out each line from x = 0, then shift lines for the alignment.
    struct Line {
        size_t firstQuad;
        float width;
    };
    std::vector<Line> lines{{0, 0.0f}};
    float x = 0.0f;
    int previous = -1;
    // Labels are laid out whenever their text changes (score numbers every turn): the text is
    // read in place, not copied into a list of code points.
    for (size_t i = 0; i < m_strText.size();) {
        const int cp = nextCodePoint(m_strText, i);
        if (cp == '\n') {
            lines.back().width = x;
            lines.push_back({m_vQuads.size(), 0.0f});
            x = 0.0f;
            previous = -1;
            continue;
        }
        const BitmapGlyph* g = font.getGlyph(cp);
        if (!g) continue;
        if (previous >= 0) x += font.getKerning(previous, cp);
        if (g->rect.size.width > 0.0f && g->rect.size.height > 0.0f) {
            GlyphQuad q;
            q.page = g->page;
            q.source = g->rect;
            // y is measured down from the line's top in the font; the quad's y grows upwards.
            q.dest = Rect(x + g->xOffset, -g->yOffset - g->rect.size.height / scale,
                          g->rect.size.width / scale, g->rect.size.height / scale);
            m_vQuads.push_back(q);
        }
        x += g->xAdvance;
        previous = cp;
    }
    lines.back().width = x;

    float width = 0.0f;
    for (const auto& line : lines)
        width = std::max(width, line.width);
    const float lineHeight = font.getLineHeight();
    const float height = lineHeight * static_cast<float>(lines.size());
    for (size_t li = 0; li < lines.size(); ++li) {
        size_t end = li + 1 < lines.size() ? lines[li + 1].firstQuad : m_vQuads.size();
        float shift = m_alignment == TextHAlignment::LEFT     ? 0.0f
                      : m_alignment == TextHAlignment::CENTER ? (width - lines[li].width) * 0.5f
                                                              : width - lines[li].width;
        float top = height - lineHeight * static_cast<float>(li);
        for (size_t q = lines[li].firstQuad; q < end; ++q) {
            m_vQuads[q].dest.origin.x += shift;
            m_vQuads[q].dest.origin.y += top;
        }
    }
    setContentSize(Size(width, height));
}

} // namespace zb
