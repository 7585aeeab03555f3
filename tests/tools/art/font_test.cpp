// The font baker: every asked-for character is on the page, in its own place, described as the
// common bitmap-font text layout describes it.
#include "FontBaker.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <stdexcept>

namespace {

using namespace zbart;

// "key=value key2="text"" into a map.
std::map<std::string, std::string> fieldsOf(const std::string& line) {
    std::map<std::string, std::string> out;
    std::istringstream in(line);
    std::string word;
    in >> word; // the line's kind
    while (in >> word) {
        const size_t eq = word.find('=');
        if (eq != std::string::npos) out[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return out;
}

struct Fnt {
    std::map<std::string, std::string> common;
    std::map<int, std::map<std::string, std::string>> chars;
    std::string page;
    int count = -1;
};

Fnt parse(const std::string& text) {
    Fnt fnt;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("common ", 0) == 0)
            fnt.common = fieldsOf(line);
        else if (line.rfind("page ", 0) == 0)
            fnt.page = fieldsOf(line)["file"];
        else if (line.rfind("chars ", 0) == 0)
            fnt.count = std::stoi(fieldsOf(line)["count"]);
        else if (line.rfind("char ", 0) == 0) {
            auto f = fieldsOf(line);
            fnt.chars[std::stoi(f["id"])] = f;
        }
    }
    return fnt;
}

int num(std::map<std::string, std::string>& m, const char* key) {
    return std::stoi(m.at(key));
}

TEST(FontBaker, EveryCharacterIsOnThePageInItsOwnPlace) {
    struct Case {
        int size, outline, shadow, designScale;
        const char* chars;
    };
    const Case cases[] = {
        {40, 0, 0, 1, "0123456789"},
        {48, 4, 3, 2, "0123456789L:+x/ "},
        {30, 2, 0, 2, "ABCabc!?%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chars);
        FontStyle style;
        style.fontFile = ART_TEST_FONT;
        style.pixelSize = c.size;
        style.outlineWidth = c.outline;
        style.shadowOffset = c.shadow;
        style.designScale = c.designScale;
        style.chars = c.chars;
        const BakedFont baked = bakeFont(style, "digits.png");
        Fnt fnt = parse(baked.fnt);
        EXPECT_EQ(fnt.page, "\"digits.png\"");
        EXPECT_EQ(num(fnt.common, "designScale"), c.designScale);
        EXPECT_EQ(num(fnt.common, "scaleW"), baked.page.width);
        EXPECT_EQ(num(fnt.common, "scaleH"), baked.page.height);
        EXPECT_GE(num(fnt.common, "lineHeight"), num(fnt.common, "base"));
        EXPECT_EQ(fnt.count, static_cast<int>(std::string(c.chars).size()));
        for (unsigned char ch : std::string(c.chars)) {
            ASSERT_TRUE(fnt.chars.count(ch)) << "missing '" << ch << "'";
            auto& g = fnt.chars[ch];
            EXPECT_GT(num(g, "xadvance"), 0) << ch;
            if (ch == ' ') {
                EXPECT_EQ(num(g, "width"), 0);
                continue;
            }
            const int x = num(g, "x"), y = num(g, "y"), w = num(g, "width"), h = num(g, "height");
            EXPECT_GT(w, 0) << ch;
            EXPECT_LE(x + w, baked.page.width) << ch;
            EXPECT_LE(y + h, baked.page.height) << ch;
            EXPECT_GE(num(g, "yoffset"), 0) << ch;
            EXPECT_LE(num(g, "yoffset") + h, num(fnt.common, "lineHeight") + c.shadow) << ch;
            // The letter has ink inside its rectangle.
            int ink = 0;
            for (int py = y; py < y + h; ++py)
                for (int px = x; px < x + w; ++px)
                    ink += baked.page.at(px, py)[3] > 0;
            EXPECT_GT(ink, 0) << ch;
            for (auto& [other, og] : fnt.chars) {
                if (other == ch || num(og, "width") == 0) continue;
                const bool apart = x + w <= num(og, "x") || num(og, "x") + num(og, "width") <= x ||
                                   y + h <= num(og, "y") || num(og, "y") + num(og, "height") <= y;
                EXPECT_TRUE(apart) << ch << " overlaps " << static_cast<char>(other);
            }
        }
    }
}

TEST(FontBaker, OutlineColourSurroundsTheFill) {
    FontStyle style;
    style.fontFile = ART_TEST_FONT;
    style.pixelSize = 60;
    style.chars = "0";
    style.fillTop = style.fillBottom = 0xFFFFFFFF;
    style.outline = 0xFF0000FF;
    style.outlineWidth = 5;
    const BakedFont baked = bakeFont(style, "p.png");
    Fnt fnt = parse(baked.fnt);
    auto& g = fnt.chars['0'];
    // Along the middle row the first inked pixel from the left is the red outline, not the white fill.
    const int y = num(g, "y") + num(g, "height") / 2;
    for (int x = num(g, "x"); x < num(g, "x") + num(g, "width"); ++x) {
        const uint8_t* p = baked.page.at(x, y);
        if (p[3] > 200) {
            EXPECT_GT(p[0], 200);
            EXPECT_LT(p[1], 80);
            return;
        }
    }
    ADD_FAILURE() << "no opaque pixel on the middle row";
}

TEST(FontBaker, RefusesMissingFontsAndCharacters) {
    FontStyle style;
    style.fontFile = "/nonexistent/font.ttf";
    EXPECT_THROW(bakeFont(style, "p.png"), std::runtime_error);
    style.fontFile = ART_TEST_FONT;
    style.chars = "\x01";
    EXPECT_THROW(bakeFont(style, "p.png"), std::runtime_error);
}

} // namespace
