// Tests of bitmap fonts and labels: sizes from the font's metrics, kerning, lines, alignment,
// design scale and faulty fonts.
#include "platform/core/Label.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

using namespace zb;

using LabelTest = zbtest::EngineTest;

TEST_F(LabelTest, TheSizeComesFromAdvancesKerningAndLineHeight) {
    struct Case {
        const char* text;
        Size size;
    } cases[] = {
        {"0", {20, 40}},
        {"10", {14 - 4 + 20, 40}}, // "1" then "0" are kerned closer
        {"01", {20 + 14, 40}},     // no kerning this way round
        {"1:0", {14 + 8 + 20, 40}},
        {"0 0", {20 + 10 + 20, 40}},
        {"0A0", {40, 40}}, // a character the font lacks takes no room
        {"\xE2\x82\xAC"
         "0",
         {22 + 20, 40}}, // the euro sign, three bytes of UTF-8
        {"0\xFF"
         "0",
         {40, 40}}, // a broken byte takes no room
        {"10\n1", {30, 80}},
        {"1\n1\n1\n1\n10\n0", {30, 240}}, // more lines than a label usually has
        {"", {0, 40}},
    };
    for (const auto& c : cases) {
        auto label = Label::createWithBMFont("fonts/digits.fnt", c.text);
        EXPECT_EQ(label->getContentSize(), c.size) << c.text;
    }
    EXPECT_TRUE(env.errors().empty());
}

TEST_F(LabelTest, GlyphsArePlacedFromTheTopOfTheirLine) {
    auto label = Label::createWithBMFont("fonts/digits.fnt", "10\n1", TextHAlignment::CENTER);
    const auto& quads = label->getGlyphQuads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].dest, Rect(3, 80 - 2 - 30, 10, 30));          // "1", first line
    EXPECT_EQ(quads[1].dest, Rect(14 - 4 + 1, 80 - 2 - 30, 18, 30)); // "0" after the kerning
    EXPECT_EQ(quads[1].source, Rect(0, 0, 18, 30));
    EXPECT_EQ(quads[2].dest, Rect(8 + 3, 40 - 2 - 30, 10, 30)); // "1" centred on the second line

    label->setAlignment(TextHAlignment::RIGHT);
    EXPECT_EQ(label->getGlyphQuads()[2].dest.origin.x, 16 + 3);
    label->setString("0");
    EXPECT_EQ(label->getGlyphQuads().size(), 1u);
    EXPECT_EQ(label->getString(), "0");
}

TEST_F(LabelTest, EveryLineOfALongTextIsShiftedOnItsOwn) {
    auto label = Label::createWithBMFont("fonts/digits.fnt", "1\n1\n1\n1\n10\n0", TextHAlignment::RIGHT);
    const auto& quads = label->getGlyphQuads();
    ASSERT_EQ(quads.size(), 7u);
    EXPECT_EQ(quads[0].dest.origin, Vec2(30 - 14 + 3, 240 - 2 - 30)); // "1", first line
    EXPECT_EQ(quads[5].dest.origin, Vec2(14 - 4 + 1, 80 - 2 - 30));   // "0" of "10", fifth line
    EXPECT_EQ(quads[6].dest.origin, Vec2(30 - 20 + 1, 40 - 2 - 30));  // "0", sixth line
}

TEST_F(LabelTest, DesignScaleDividesTheMetrics) {
    auto label = Label::createWithBMFont("fonts/digits_hd.fnt", "00");
    EXPECT_EQ(label->getContentSize(), Size(40, 40));
    const auto& q = label->getGlyphQuads()[1];
    EXPECT_EQ(q.dest, Rect(20 + 1, 40 - 2 - 30, 18, 30));
    EXPECT_EQ(q.source, Rect(0, 0, 36, 60));
    EXPECT_EQ(label->getFont()->getPages(), std::vector<std::string>{"fonts/digits_hd.png"});
}

TEST_F(LabelTest, FaultyFontsAreReportedOnceAndGiveEmptyLabels) {
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {
        {"fonts/none.fnt", "file not found"},
        {"fonts/no_common.fnt", "no \"common\" line"},
        {"fonts/bad_page.fnt", "page 3"},
    };
    for (const auto& c : cases) {
        env.clearErrors();
        auto first = Label::createWithBMFont(c.file, "00");
        auto second = Label::createWithBMFont(c.file, "00");
        EXPECT_EQ(first->getContentSize(), Size(0, 0)) << c.file;
        EXPECT_EQ(second->getString(), "00");
        ASSERT_EQ(env.errors().size(), 1u) << c.file;
        EXPECT_NE(env.errors()[0].find(c.reason), std::string::npos) << env.errors()[0];
    }
}

} // namespace
