// Reading the design sources: broken lines are reported with their file and line, not guessed at.
#include "LevelDesign.h"
#include "LevelPlanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>

namespace {

std::string chapterTable(const std::string& firstLine) {
    std::string text = firstLine + "\n";
    for (int m = 2; m <= kMapScreens; ++m)
        text += std::to_string(m) + " 5 20-24 5 4 1 2 100 box\n";
    return text;
}

const char* const kShapes = "shape box\n111\n111\n111\n";
// A design is refused unless level 1 is a lesson, so this single line is enough for the lessons of
// a design that loads.
const char* const kLessons = "1 colour help_lines.png line3 any box\n";

} // namespace

TEST(LevelDesign, TheGameDesignReads) {
    LevelDesign design;
    std::vector<std::string> errors;
    EXPECT_TRUE(design.load(ZEMBRILO_LEVEL_DESIGN, errors));
    // Each message becomes a failure of its own, so one run lists all the broken lines instead of
    // only saying that the load failed.
    for (const std::string& e : errors)
        ADD_FAILURE() << e;
    EXPECT_EQ(design.chapters.size(), static_cast<size_t>(kMapScreens));
}

// Each case breaks one source text and compares only the first error. The cases with a broken
// shape also leave box undefined, although the chapters and the lesson name it, so the shape's own
// error has to be reported before those that follow from it.
TEST(LevelDesign, BrokenSourcesAreReported) {
    struct Case {
        std::string shapes, chapters, lessons, overrides;
        const char* expected; // part of the first error
    };
    // The broken chapter lines below differ from this one in a single field: 4 colours become 7,
    // the range 18-22 is turned round to 22-18, or box becomes nowhere.
    const std::string goodChapters = chapterTable("1 4 18-22 0 4 0-1 1 70 box");
    // Two cases look alike but test different rules: a second lesson for level 1 breaks the level
    // order, while a lone lesson for level 3 leaves level 1 without one. The hand change after an
    // empty line is expected at overrides.txt:2, so empty lines count in the reported line
    // numbers.
    const Case cases[] = {
        {"shape wide\n1111111111\n", goodChapters, kLessons, "",
         "shapes.txt:1: shape wide needs 1 to 9 columns"},
        {"shape odd\n111\n11\n", goodChapters, kLessons, "", "lines of different lengths"},
        {"shape dots\n1.1\n", goodChapters, kLessons, "", "may hold only 0 and 1"},
        {kShapes, chapterTable("1 4 18-22 0 4 0-1 1 70 nowhere"), kLessons, "", "unknown shape nowhere"},
        {kShapes, chapterTable("1 7 18-22 0 4 0-1 1 70 box"), kLessons, "", "colours must lie in 3 to 6"},
        {kShapes, chapterTable("1 4 22-18 0 4 0-1 1 70 box"), kLessons, "",
         "chapters.txt:1: a chapter line is"},
        {kShapes, "1 4 18-22 0 4 0-1 1 70 box\n", kLessons, "", "one line for each of the 18 map screens"},
        {kShapes, goodChapters, "1 dragons help.png line3 any box\n", "", "unknown feature dragons"},
        {kShapes, goodChapters, "1 colour help.png line9 any box\n", "", "unknown move line9"},
        {kShapes, goodChapters, std::string(kLessons) + "1 line help.png line4 any box\n", "", "level order"},
        {kShapes, goodChapters, "3 line help.png line4 any box\n", "", "level 1 must be a lesson"},
        {kShapes, goodChapters, kLessons, "500 moves=3\n", "overrides.txt:1: a hand change is"},
        {kShapes, goodChapters, kLessons, "5 speed=3\n", "unknown hand change speed=3"},
        {kShapes, goodChapters, kLessons, "5 moves=0\n",
         "overrides.txt:1: hand change moves=0 is out of range"},
        {kShapes, goodChapters, kLessons, "\n5 moves=lots\n", "overrides.txt:2: hand change moves=lots"},
        {kShapes, goodChapters, kLessons, "5 colours=7\n", "colours=7 is out of range"},
        {kShapes, goodChapters, kLessons, "5 shape=moon\n", "shape=moon names an unknown shape"},
        {kShapes, goodChapters, kLessons, "5 demand=5\n", "demand=5 is out of range"},
        {kShapes, goodChapters, kLessons, "5 demand=much\n", "demand=much is out of range"},
        {kShapes, goodChapters, kLessons, "5 extra=31\n", "extra=31 is out of range"},
        {kShapes, goodChapters, kLessons, "5 extra=-16\n", "extra=-16 is out of range"},
        {kShapes, goodChapters, kLessons, "5 star2=29\n", "star2=29 is out of range"},
        {kShapes, goodChapters, kLessons, "5 star3=301\n", "star3=301 is out of range"},
    };
    for (const Case& c : cases) {
        LevelDesign design;
        std::vector<std::string> errors;
        EXPECT_FALSE(design.loadTexts(c.shapes, c.chapters, c.lessons, c.overrides, errors)) << c.expected;
        // This must stop the test, because front() below may not be called on an empty vector.
        ASSERT_FALSE(errors.empty()) << c.expected;
        EXPECT_NE(errors.front().find(c.expected), std::string::npos) << errors.front();
    }
}

TEST(LevelDesign, SplitShapesAreRecognised) {
    LevelDesign design;
    std::vector<std::string> errors;
    // The three shapes are a solid one, one cut by a full row of holes, and one with a hole only
    // in its top row. Only the second has pieces above and below a hole in the same column.
    ASSERT_TRUE(design.loadTexts(
        "shape box\n111\n111\n111\n\nshape split\n111\n000\n111\n\nshape cup\n101\n111\n111\n",
        chapterTable("1 4 18-22 0 4 0-1 1 70 box"), kLessons, "", errors));
    ASSERT_NE(design.shape("split"), nullptr);
    EXPECT_TRUE(design.shape("split")->bSplit);
    EXPECT_FALSE(design.shape("box")->bSplit);
    EXPECT_FALSE(design.shape("cup")->bSplit); // holes on top of a column do not split it
    // Rows are read top first: the top line of "cup" is the board's top row.
    EXPECT_EQ(design.shape("cup")->map[1][2], 0);
    EXPECT_EQ(design.shape("cup")->map[1][0], 1);
}

// Screens count from 1 and places from 0. The cases sit on both sides of a screen change: level 23
// is place 22 of screen 1, and level 24 is place 0 of screen 2.
TEST(LevelDesign, MapScreensOfLevels) {
    const struct {
        int level, screen, place;
    } cases[] = {{1, 1, 0}, {23, 1, 22}, {24, 2, 0}, {50, 2, 26}, {51, 3, 0}, {432, 18, 21}};
    for (const auto& c : cases) {
        EXPECT_EQ(levelMapScreen(c.level), c.screen) << c.level;
        EXPECT_EQ(placeOnScreen(c.level), c.place) << c.level;
    }
    // A level past the last one gets 0, which is no screen's number.
    EXPECT_EQ(levelMapScreen(433), 0);
}

TEST(LevelDesign, TunedDemandAndExtraMovesChangeOnlyTheirLevel) {
    // Level 12 of the game's design is a plain made level with colour goals; the tuning keys
    // change its goals or budget and leave level 13 exactly as it was.
    LevelDesign plain;
    std::vector<std::string> errors;
    ASSERT_TRUE(plain.load(ZEMBRILO_LEVEL_DESIGN, errors));
    const int level = 12;
    LevelPlan before, after, next, nextAfter;
    std::string error;
    // The level's own hand changes are removed, so the key set in each case below is the only one
    // at work and the plan before it is untuned.
    plain.overrides.erase(level);
    ASSERT_TRUE(makeLevelPlan(plain, level, before, error)) << error;
    ASSERT_TRUE(makeLevelPlan(plain, level + 1, next, error)) << error;
    auto colourNeed = [](const LevelPlan& p) {
        int sum = 0;
        for (int c : p.goals.colour)
            sum += c;
        return sum;
    };
    // With no colour goal there would be nothing for demand to lower, and the comparison below
    // could not hold.
    ASSERT_GT(colourNeed(before), 0);
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {{"demand", "50"}, {"extra", "4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // Each case tunes a fresh copy, so the demand of the first case does not carry over into
        // the second.
        LevelDesign tuned = plain;
        tuned.overrides[level][c.key] = c.value;
        ASSERT_TRUE(makeLevelPlan(tuned, level, after, error)) << error;
        ASSERT_TRUE(makeLevelPlan(tuned, level + 1, nextAfter, error)) << error;
        if (std::string(c.key) == "demand") {
            EXPECT_LT(colourNeed(after), colourNeed(before));
            // The sum compares the budget without asking whether the level counts moves or
            // seconds.
            EXPECT_EQ(after.moves + after.seconds, before.moves + before.seconds);
        } else {
            // Extra moves must leave the goals alone. On a move level extra=4 adds exactly 4; on a
            // timed level the test asks only that the seconds grow.
            EXPECT_EQ(colourNeed(after), colourNeed(before));
            if (before.seconds > 0)
                EXPECT_GT(after.seconds, before.seconds);
            else
                EXPECT_EQ(after.moves, before.moves + 4);
        }
        EXPECT_EQ(nextAfter.moves, next.moves);
        EXPECT_EQ(nextAfter.goals.colour, next.goals.colour);
        EXPECT_EQ(nextAfter.shapeName, next.shapeName);
    }
}

TEST(LevelDesign, TunedStarScoresScaleTheDrawnOnesAndStayInOrder) {
    LevelDesign plain;
    std::vector<std::string> errors;
    ASSERT_TRUE(plain.load(ZEMBRILO_LEVEL_DESIGN, errors));
    const int level = 12;
    plain.overrides.erase(level);
    LevelPlan before;
    std::string error;
    ASSERT_TRUE(makeLevelPlan(plain, level, before, error)) << error;
    struct Case {
        const char *star2, *star3;
        double want2, want3; // the drawn score times this, before rounding to 500 and the order rule
    } cases[] = {
        {"150", "200", 1.5, 2.0},
        {"100", "80", 1.0, 0.8},
        {"30", "30", 0.3, 0.3}, // below the first star: pushed up to keep the order
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("star2=") + c.star2 + " star3=" + c.star3);
        LevelDesign tuned = plain;
        tuned.overrides[level]["star2"] = c.star2;
        tuned.overrides[level]["star3"] = c.star3;
        LevelPlan after;
        ASSERT_TRUE(makeLevelPlan(tuned, level, after, error)) << error;
        EXPECT_EQ(after.stars[0], before.stars[0]);
        // Worked example: a drawn second star of 4200 at 150 percent is 6300, or 12.6 steps of
        // 500, which rounds to 13 steps and 6500. The result may not fall below the first star
        // plus 500.
        const int want2 = std::max(before.stars[0] + 500,
                                   static_cast<int>(std::lround(before.stars[1] * c.want2 / 500)) * 500);
        // The floor builds on the corrected second star, not the drawn one, so the order of these
        // two steps matters. If the second star is pushed up to 2500, the third is at least 3500.
        const int want3 =
            std::max(want2 + 1000, static_cast<int>(std::lround(before.stars[2] * c.want3 / 500)) * 500);
        EXPECT_EQ(after.stars[1], want2);
        EXPECT_EQ(after.stars[2], want3);
        EXPECT_EQ(after.moves + after.seconds, before.moves + before.seconds);
        EXPECT_EQ(after.goals.colour, before.goals.colour);
    }
}
