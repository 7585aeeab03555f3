// The world map's screens, levels per screen, chosen screen, scroll offsets, pictures and map files.
#include "ui/MapRules.h"

#include "platform/core/TmxMap.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

namespace {

// Progress is reset on both sides of a test: before it, so that nothing left by an earlier test
// counts, and after it, so that the levels and stars written here do not reach the next one.
class MapRulesTest : public ::testing::Test {
protected:
    void SetUp() override { resetProgressGlobals(); }
    void TearDown() override { resetProgressGlobals(); }
};

TEST_F(MapRulesTest, ScreensHoldAllLevelsAndTemplatesMatchTheirScreens) {
    // The sum takes in entry 0 of map_size, while screens are numbered from 1, so a count placed
    // in entry 0 would upset the total.
    EXPECT_EQ(std::accumulate(std::begin(map_size), std::end(map_size), 0), kLevelCount);
    for (int m = 1; m <= kMapScreenCount; ++m)
        EXPECT_EQ(map_size[m], kTemplateLevelCount[mapTemplate(m)]) << "screen " << m;
}

TEST_F(MapRulesTest, FirstLevelsAndTemplatesOfScreens) {
    struct Case {
        int m, before, tmpl;
        const char* file;
    };
    // The first three screens hold 23, 27 and 22 levels, 72 together, and the templates repeat in
    // threes. Screen 17 follows five full rounds and one more first template: 5 * 72 + 23 = 383
    // levels before it, and it uses template 2.
    const Case cases[] = {{1, 0, 1, "map/map1.tmx"},   {2, 23, 2, "map/map2.tmx"},
                          {3, 50, 3, "map/map3.tmx"},  {4, 72, 1, "map/map1.tmx"},
                          {6, 122, 3, "map/map3.tmx"}, {17, 383, 2, "map/map2.tmx"},
                          {18, 410, 3, "map/map3.tmx"}};
    for (const Case& c : cases) {
        EXPECT_EQ(levelsBeforeScreen(c.m), c.before) << c.m;
        EXPECT_EQ(mapTemplate(c.m), c.tmpl) << c.m;
        EXPECT_EQ(mapFileName(c.m), c.file) << c.m;
    }
    // One past the last screen is a valid argument and gives the whole total: 410 + 22 = 432.
    EXPECT_EQ(levelsBeforeScreen(19), kLevelCount);
}

TEST_F(MapRulesTest, ScreenOfLevel) {
    // The pairs sit on the edges of screens: 23 ends screen 1 and 24 starts screen 2. Screen 0 is
    // the answer for a number outside 1 to 432.
    const std::pair<int, int> cases[] = {{1, 1},  {23, 1},   {24, 2},   {50, 2},  {51, 3}, {72, 3},
                                         {73, 4}, {411, 18}, {432, 18}, {433, 0}, {0, 0},  {-5, 0}};
    for (auto [level, screen] : cases)
        EXPECT_EQ(mapScreenOfLevel(level), screen) << "level " << level;
}

TEST_F(MapRulesTest, ChosenScreen) {
    struct Case {
        bool init;
        int played, available, shownLast, expected;
        const char* why;
    };
    // Level 40 lies on screen 2 and level 80 on screen 4. Apart from the first row, the expected
    // screen is the higher of the played level's screen and the one shown last: level 5 gives
    // max(1, 2) = 2, level 60 gives max(3, 2) = 3.
    const Case cases[] = {
        {true, 5, 40, 1, 2, "the first map of a process shows the newest level's screen"},
        {false, 40, 40, 2, 2, "after the newest level"},
        {false, 5, 40, 1, 1, "after an older level: its screen"},
        {false, 5, 40, 2, 2, "the older level lies below the screen shown last"},
        {false, 30, 80, 2, 2, "an older level on the screen shown last"},
        {false, 60, 80, 2, 3, "an older level above the screen shown last"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseMapScreen(c.init, c.played, c.available, c.shownLast), c.expected) << c.why;
}

TEST_F(MapRulesTest, ScrollOffsets) {
    // The offset is 455.5 minus the height, kept within -1366 and 0. So 100 would give +355.5 and
    // is held at 0, while 2200 would give -1744.5 and is held at -1366.
    EXPECT_FLOAT_EQ(centredOffset(100.0f), 0.0f);
    EXPECT_FLOAT_EQ(centredOffset(455.5f), 0.0f);
    EXPECT_FLOAT_EQ(centredOffset(1000.0f), -(1000.0f - 455.5f));
    EXPECT_FLOAT_EQ(centredOffset(1821.5f), -1366.0f);
    EXPECT_FLOAT_EQ(centredOffset(2200.0f), -1366.0f);
    // Zero stands for "nothing remembered", so a stored position of 0 cannot bring back the bottom
    // of the map, whose offset is 0.
    EXPECT_FLOAT_EQ(rememberedOffset(0), -1366.0f) << "no remembered position shows the top end";
    EXPECT_FLOAT_EQ(rememberedOffset(250), -250.0f);
    EXPECT_EQ(mapViewOf(2, 2), MapView::Newest);
    EXPECT_EQ(mapViewOf(3, 2), MapView::Beyond);
    EXPECT_EQ(mapViewOf(1, 2), MapView::Below);
}

TEST_F(MapRulesTest, LevelButtonsAndStars) {
    // The second argument is the newest open level; only a button whose level equals it gets the
    // level_03 picture.
    auto newest = levelButtonPictures(7, 7);
    EXPECT_STREQ(newest.normal, "map/level_03.png");
    EXPECT_STREQ(newest.pressed, "map/level_03.png");
    EXPECT_STREQ(newest.disabled, "map/level_01.png");
    auto older = levelButtonPictures(3, 7);
    EXPECT_STREQ(older.normal, "map/level_02.png");
    EXPECT_STREQ(older.disabled, "map/level_01.png");
    EXPECT_TRUE(isLevelOpen(7, 7));
    EXPECT_FALSE(isLevelOpen(8, 7));

    const char* filled = "map/level_star_1.png";
    const char* empty = "map/level_star_2.png";
    // j counts places from 0, so two stars fill places 0 and 1 and leave place 2 empty.
    for (int stars = 0; stars <= 3; ++stars)
        for (int j = 0; j < 3; ++j)
            EXPECT_STREQ(levelStarPicture(j, stars), j < stars ? filled : empty) << stars << " " << j;

    // A 60 x 80 button at (100, 200): x0 = 97, y0 = 160.
    const float xs[3] = {77.0f, 97.0f, 117.0f}, ys[3] = {165.0f, 160.0f, 165.0f};
    // The outer stars stand 20 to either side of the middle one and have a y that is 5 greater.
    for (int j = 0; j < 3; ++j) {
        MapPoint p = levelStarPosition({100.0f, 200.0f}, 60.0f, 80.0f, j);
        EXPECT_FLOAT_EQ(p.x, xs[j]);
        EXPECT_FLOAT_EQ(p.y, ys[j]);
    }
    MapPoint marker = markerPosition({100.0f, 200.0f});
    EXPECT_FLOAT_EQ(marker.x, 98.0f);
    EXPECT_FLOAT_EQ(marker.y, 300.0f);
}

TEST_F(MapRulesTest, StarsOfClosedLevelsAreForgotten) {
    // Stars are stored from index 0, so level n is entry n - 1. With level 5 the newest open one,
    // entries 0 to 4 stay and those from 5 on are cleared, up to the last at 431.
    g_nAvailableLevelIndex = 5;
    g_nLevelStars[3] = 2; // level 4
    g_nLevelStars[4] = 3; // level 5, the newest open one
    g_nLevelStars[5] = 1; // level 6, not open
    g_nLevelStars[431] = 3;
    forgetStarsOfClosedLevels();
    EXPECT_EQ(g_nLevelStars[3], 2);
    EXPECT_EQ(g_nLevelStars[4], 3);
    EXPECT_EQ(g_nLevelStars[5], 0);
    EXPECT_EQ(g_nLevelStars[431], 0);
}

// Both groups are written even when their text is empty, so a case with no objects still has the
// groups to read.
std::string mapText(const std::string& levelObjects, const std::string& passObjects) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" width="8" height="36" tilewidth="64" tileheight="64">
 <objectgroup id="1" name="level">)" +
           levelObjects + R"(</objectgroup>
 <objectgroup id="2" name="pass">)" +
           passObjects + R"(</objectgroup>
</map>)";
}

// An empty x or y leaves the property out altogether, which is how a node without a coordinate is
// made. The object's own x and y attributes stay 0, so a reader that used them instead of the
// properties would fail the position checks.
std::string object(const std::string& name, const std::string& x, const std::string& y) {
    std::string props;
    if (!x.empty()) props += "<property name=\"x\" value=\"" + x + "\"/>";
    if (!y.empty()) props += "<property name=\"y\" value=\"" + y + "\"/>";
    return "<object id=\"1\" name=\"" + name + "\" x=\"0\" y=\"0\"><properties>" + props +
           "</properties></object>";
}

TEST_F(MapRulesTest, MapFileNodesWithTheirOffsets) {
    zb::TmxMap map;
    ASSERT_TRUE(map.loadFromString(
        mapText(object("2", "200", "300") + object("1", "100", "150.5") + object("3", "10", "20"),
                object("pass_up", "256", "2100") + object("pass_down", "300", "40")),
        "fixture"));
    MapScreenInfo info = readMapScreen(map);
    ASSERT_EQ(info.levels.size(), 3u);
    // Level nodes are moved by (30, 37), so (100, 150.5) becomes (130, 187.5). The pass nodes are
    // moved by (26.4, 44): pass_up at (256, 2100) becomes (282.4, 2144).
    EXPECT_FLOAT_EQ(info.levels[0].x, 130.0f) << "levels are in number order, not file order";
    EXPECT_FLOAT_EQ(info.levels[0].y, 187.5f);
    EXPECT_FLOAT_EQ(info.levels[1].x, 230.0f);
    EXPECT_FLOAT_EQ(info.levels[2].y, 57.0f);
    ASSERT_TRUE(info.bHasPassUp);
    EXPECT_FLOAT_EQ(info.passUp.x, 282.4f);
    EXPECT_FLOAT_EQ(info.passUp.y, 2144.0f);
    ASSERT_TRUE(info.bHasPassDown);
    EXPECT_FLOAT_EQ(info.passDown.x, 326.4f);
    EXPECT_FLOAT_EQ(info.passDown.y, 84.0f);
}

TEST_F(MapRulesTest, MapFileReadingStopsAtTheFirstGapOrBadNode) {
    struct Case {
        std::string levels, pass;
        size_t count;
        bool up, down;
        const char* why;
    };
    // Levels are read from 1 upwards until one is missing or unreadable, so level 4 is dropped
    // although its node is good. The pass nodes do not depend on that: the second row still finds
    // pass_up. A pass node lacking a coordinate counts as absent, as in the last row.
    const Case cases[] = {
        {object("1", "1", "1") + object("2", "2", "2") + object("4", "4", "4"), "", 2, false, false,
         "level 3 is missing"},
        {object("1", "1", "1") + object("2", "2", ""), object("pass_up", "1", "1"), 1, true, false,
         "level 2 has no y"},
        {object("1", "x", "1"), object("pass_down", "1", "1"), 0, false, true, "level 1's x is no number"},
        {"", object("pass_up", "", "5"), 0, false, false, "an empty map"},
    };
    for (const Case& c : cases) {
        zb::TmxMap map;
        ASSERT_TRUE(map.loadFromString(mapText(c.levels, c.pass), "fixture"));
        MapScreenInfo info = readMapScreen(map);
        EXPECT_EQ(info.levels.size(), c.count) << c.why;
        EXPECT_EQ(info.bHasPassUp, c.up) << c.why;
        EXPECT_EQ(info.bHasPassDown, c.down) << c.why;
    }
    // A map without any object groups is read as one with no levels.
    zb::TmxMap noGroups;
    ASSERT_TRUE(noGroups.loadFromString(
        R"(<map version="1.10" orientation="orthogonal" width="1" height="1" tilewidth="64" tileheight="64"/>)"));
    EXPECT_TRUE(readMapScreen(noGroups).levels.empty());
}

} // namespace
