// FreeType rendering of outlined, gradient-filled letters packed onto one page, and its .fnt text.
#include "FontBaker.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace zbart {

namespace {

struct Coverage {
    int left = 0, top = 0, width = 0, height = 0; // top is measured upwards from the baseline
    std::vector<uint8_t> alpha;
    uint8_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return alpha[static_cast<size_t>(y) * width + x];
    }
};

Coverage fromBitmap(const FT_Bitmap& bmp, int left, int top) {
    Coverage c;
    c.left = left;
    c.top = top;
    c.width = static_cast<int>(bmp.width);
    c.height = static_cast<int>(bmp.rows);
    c.alpha.resize(static_cast<size_t>(c.width) * c.height);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            c.alpha[static_cast<size_t>(y) * c.width + x] = bmp.buffer[y * bmp.pitch + x];
    return c;
}

// Renders a copy of the glyph, optionally widened by the stroker, to a grey coverage map.
Coverage renderGlyph(FT_Glyph glyph, FT_Stroker stroker) {
    FT_Glyph copy = nullptr;
    if (FT_Glyph_Copy(glyph, &copy) != 0) throw std::runtime_error("font: cannot copy a glyph");
    if (stroker && FT_Glyph_StrokeBorder(&copy, stroker, 0, 1) != 0) {
        FT_Done_Glyph(copy);
        throw std::runtime_error("font: cannot stroke a glyph");
    }
    if (FT_Glyph_To_Bitmap(&copy, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(copy);
        throw std::runtime_error("font: cannot render a glyph");
    }
    const FT_BitmapGlyph bg = reinterpret_cast<FT_BitmapGlyph>(copy);
    Coverage c = fromBitmap(bg->bitmap, bg->left, bg->top);
    FT_Done_Glyph(copy);
    return c;
}

uint8_t channel(uint32_t rgba, int i) {
    return static_cast<uint8_t>(rgba >> (24 - 8 * i));
}

// Lays colour with coverage a over pixel d.
void paint(uint8_t* d, uint32_t rgba, float a) {
    const float sa = a * channel(rgba, 3) / 255.0f;
    if (sa <= 0.0f) return;
    const float da = d[3] / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    for (int c = 0; c < 3; ++c)
        d[c] = static_cast<uint8_t>((channel(rgba, c) * sa + d[c] * da * (1.0f - sa)) / oa + 0.5f);
    d[3] = static_cast<uint8_t>(oa * 255.0f + 0.5f);
}

uint32_t mix(uint32_t a, uint32_t b, float t) {
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        const float v = channel(a, i) * (1.0f - t) + channel(b, i) * t;
        out |= static_cast<uint32_t>(v + 0.5f) << (24 - 8 * i);
    }
    return out;
}

struct FreeTypeLibrary {
    FT_Library lib = nullptr;
    FreeTypeLibrary() {
        if (FT_Init_FreeType(&lib) != 0) throw std::runtime_error("font: FreeType does not start");
    }
    ~FreeTypeLibrary() { FT_Done_FreeType(lib); }
};

} // namespace

BakedFont bakeFont(const FontStyle& style, const std::string& pageFileName) {
    FreeTypeLibrary ft;
    FT_Face face = nullptr;
    if (FT_New_Face(ft.lib, style.fontFile.c_str(), 0, &face) != 0)
        throw std::runtime_error("font: cannot read " + style.fontFile);
    std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)> faceGuard(face, &FT_Done_Face);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(style.pixelSize));
    FT_Stroker stroker = nullptr;
    if (style.outlineWidth > 0) {
        FT_Stroker_New(ft.lib, &stroker);
        FT_Stroker_Set(stroker, style.outlineWidth * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND,
                       0);
    }
    std::unique_ptr<FT_StrokerRec_, decltype(&FT_Stroker_Done)> strokerGuard(stroker, &FT_Stroker_Done);

    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    const int descender = static_cast<int>(-(face->size->metrics.descender >> 6));
    const int pad = style.outlineWidth;
    const int base = ascender + pad;
    const int lineHeight = ascender + descender + 2 * pad + style.shadowOffset;

    struct Glyph {
        int code;
        int xoffset, yoffset, xadvance;
    };
    std::vector<Glyph> glyphs;
    std::vector<PackItem> items;
    std::set<int> seen;
    for (unsigned char ch : style.chars) {
        const int code = ch;
        if (!seen.insert(code).second) continue;
        const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
        if (index == 0)
            throw std::runtime_error(std::string("font: ") + style.fontFile + " has no '" +
                                     static_cast<char>(ch) + "'");
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) != 0)
            throw std::runtime_error("font: cannot load a glyph");
        const int advance = static_cast<int>(face->glyph->advance.x >> 6) + pad;
        FT_Glyph glyph = nullptr;
        FT_Get_Glyph(face->glyph, &glyph);
        const Coverage fill = renderGlyph(glyph, nullptr);
        const Coverage rim = stroker ? renderGlyph(glyph, stroker) : fill;
        FT_Done_Glyph(glyph);
        if (fill.width == 0 || fill.height == 0) { // a space: advance only
            glyphs.push_back(Glyph{code, 0, 0, advance});
            continue;
        }
        // The canvas holds the outline and, below it, the shadow.
        const int left = std::min(fill.left, rim.left), top = std::max(fill.top, rim.top);
        const int right = std::max(fill.left + fill.width, rim.left + rim.width);
        const int bottom = std::min(fill.top - fill.height, rim.top - rim.height) - style.shadowOffset;
        Image img(right - left, top - bottom);
        const float fillTopY = static_cast<float>(ascender),
                    fillSpan = static_cast<float>(ascender + descender / 2);
        for (int y = 0; y < img.height; ++y) {
            const int gy = top - y; // height above the baseline
            const float t = std::clamp((fillTopY - gy) / std::max(1.0f, fillSpan), 0.0f, 1.0f);
            const uint32_t fillColour = mix(style.fillTop, style.fillBottom, t);
            for (int x = 0; x < img.width; ++x) {
                uint8_t* d = img.at(x, y);
                const int gx = left + x;
                if (style.shadowOffset > 0)
                    paint(d, style.shadow,
                          rim.at(gx - rim.left, rim.top - (gy + style.shadowOffset)) / 255.0f);
                if (stroker) paint(d, style.outline, rim.at(gx - rim.left, rim.top - gy) / 255.0f);
                paint(d, fillColour, fill.at(gx - fill.left, fill.top - gy) / 255.0f);
            }
        }
        glyphs.push_back(Glyph{code, left + pad, base - top, advance});
        items.push_back(PackItem{std::to_string(code), std::move(img)});
    }
    PackOptions options;
    options.trim = false; // the offsets above are measured from the untrimmed glyph
    Atlas atlas = packAtlas(items, options);

    std::ostringstream out;
    out << "info face=\"" << (face->family_name ? face->family_name : "font") << ' '
        << (face->style_name ? face->style_name : "") << "\" size=" << style.pixelSize
        << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing="
        << options.padding << ',' << options.padding << " outline=" << style.outlineWidth << '\n';
    out << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << atlas.page.width
        << " scaleH=" << atlas.page.height << " pages=1 packed=0 designScale=" << style.designScale << '\n';
    out << "page id=0 file=\"" << pageFileName << "\"\n";
    out << "chars count=" << glyphs.size() << '\n';
    for (const Glyph& g : glyphs) {
        Rect r{0, 0, 0, 0};
        for (const PackedFrame& f : atlas.frames)
            if (f.name == std::to_string(g.code)) r = f.frame;
        out << "char id=" << g.code << " x=" << r.x << " y=" << r.y << " width=" << r.w << " height=" << r.h
            << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset << " xadvance=" << g.xadvance
            << " page=0 chnl=15\n";
    }
    out << "kernings count=0\n";
    return BakedFont{out.str(), std::move(atlas.page)};
}

} // namespace zbart
