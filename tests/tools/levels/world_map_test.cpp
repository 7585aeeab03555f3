// The three world-map layouts: the objects and properties the map screen reads, and a path that works.
#include "made_assets.h"

#include "WorldMapMaker.h"
#include "platform/core/TmxMap.h"
#include "ui/MapRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

float number(const zb::TmxObject& object, const char* key) {
    const std::string text = object.property(key, "none");
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    EXPECT_TRUE(end != text.c_str() && *end == '\0')
        << object.name << " has no number " << key << ": " << text;
    return value;
}

} // namespace

TEST(WorldMap, EachTemplateHoldsTheLevelsOfItsScreens) {
    const MadeAssets& made = madeAssets();
    for (int t = 1; t <= 3; ++t) {
        SCOPED_TRACE("map" + std::to_string(t));
        zb::TmxMap map;
        ASSERT_TRUE(map.loadFromString(made.mapTexts[static_cast<size_t>(t - 1)], "map"));
        EXPECT_EQ(map.pixelHeight(), kMapHeight);
        EXPECT_EQ(map.width() * map.tileWidth(), static_cast<int>(kMapWidth));
        const zb::TmxObjectGroup* levels = map.objectGroup("level");
        ASSERT_NE(levels, nullptr);
        // Every screen that uses template t holds as many levels as screen t.
        for (int m = t; m <= kMapScreens; m += 3)
            EXPECT_EQ(static_cast<int>(levels->objects.size()), kMapSize[m]);
        for (int k = 1; k <= kMapSize[t]; ++k) {
            const zb::TmxObject* object = levels->findObject(std::to_string(k));
            ASSERT_NE(object, nullptr) << "level object " << k;
            const float x = number(*object, "x") + kLevelOffsetX, y = number(*object, "y") + kLevelOffsetY;
            EXPECT_GE(x, 30.0f);
            EXPECT_LE(x, kMapWidth - 30.0f);
            EXPECT_GE(y, 40.0f);
            EXPECT_LE(y, kMapHeight - 100.0f);
            // The rectangle Tiled shows sits where the game draws the button.
            EXPECT_NEAR(object->x + object->width / 2, x, 0.01f);
            EXPECT_NEAR(map.pixelHeight() - object->y - object->height / 2, y, 0.01f);
        }
        EXPECT_EQ(levels->findObject(std::to_string(kMapSize[t] + 1)), nullptr);
    }
}

TEST(WorldMap, LevelButtonsDoNotOverlapAndClimbTheScreen) {
    const MadeAssets& made = madeAssets();
    for (int t = 1; t <= 3; ++t) {
        SCOPED_TRACE("map" + std::to_string(t));
        zb::TmxMap map;
        ASSERT_TRUE(map.loadFromString(made.mapTexts[static_cast<size_t>(t - 1)], "map"));
        const zb::TmxObjectGroup* levels = map.objectGroup("level");
        ASSERT_NE(levels, nullptr);
        for (size_t i = 0; i < levels->objects.size(); ++i)
            for (size_t j = i + 1; j < levels->objects.size(); ++j) {
                const float dx = number(levels->objects[i], "x") - number(levels->objects[j], "x");
                const float dy = number(levels->objects[i], "y") - number(levels->objects[j], "y");
                EXPECT_GE(std::hypot(dx, dy), 75.0f) << "levels " << i + 1 << " and " << j + 1;
            }
        // The first level is near the bottom and the last near the top.
        EXPECT_LT(number(levels->objects.front(), "y"), 400.0f);
        EXPECT_GT(number(levels->objects.back(), "y"), 1900.0f);
    }
}

TEST(WorldMap, PassButtonsLeadUpAtTheTopAndDownAtTheBottom) {
    const MadeAssets& made = madeAssets();
    for (int t = 1; t <= 3; ++t) {
        SCOPED_TRACE("map" + std::to_string(t));
        zb::TmxMap map;
        ASSERT_TRUE(map.loadFromString(made.mapTexts[static_cast<size_t>(t - 1)], "map"));
        const zb::TmxObjectGroup* pass = map.objectGroup("pass");
        ASSERT_NE(pass, nullptr);
        const zb::TmxObject* up = pass->findObject("pass_up");
        const zb::TmxObject* down = pass->findObject("pass_down");
        ASSERT_NE(up, nullptr);
        ASSERT_NE(down, nullptr);
        EXPECT_GT(number(*up, "y") + kPassOffsetY, 1900.0f);
        EXPECT_LT(number(*down, "y") + kPassOffsetY, 300.0f);
        const zb::TmxObjectGroup* levels = map.objectGroup("level");
        ASSERT_NE(levels, nullptr);
        // No level button under a pass button, nor under the welcome sign of the first screen.
        for (const zb::TmxObject& level : levels->objects) {
            const float x = number(level, "x") + kLevelOffsetX, y = number(level, "y") + kLevelOffsetY;
            for (const zb::TmxObject* p : {up, down}) {
                const float px = number(*p, "x") + kPassOffsetX, py = number(*p, "y") + kPassOffsetY;
                EXPECT_GE(std::hypot(x - px, y - py), 80.0f) << "level " << level.name << " and " << p->name;
            }
            if (t == 1) {
                EXPECT_GE(std::hypot(x - 112.64f, y - 100.0f), 100.0f) << "level " << level.name;
            }
        }
    }
}

TEST(WorldMap, BrokenLayoutSourcesAreRefused) {
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"template 1\nlevels 3\npath 10,10 20,20\npass_up 1,1\n", "no pass_down"},
        {"template 4\nlevels 3\npath 10,10 20,20\npass_up 1,1\npass_down 2,2\n", "template out of range"},
        {"template 1\nlevels 3\npath 10,10\npass_up 1,1\npass_down 2,2\n", "a path of one point"},
        {"template 1\nlevels 3\npath 10,10 600,20\npass_up 1,1\npass_down 2,2\n", "a point off the map"},
        {"template 1\nlevels 3\npath 10,10 20,x\npass_up 1,1\npass_down 2,2\n", "a point that is no number"},
        {"template 1\nlevels 3\nroute 10,10 20,20\npass_up 1,1\npass_down 2,2\n", "an unknown line"},
    };
    for (const Case& c : cases) {
        WorldMapDesign design;
        std::string error;
        EXPECT_FALSE(parseWorldMapDesign(c.text, design, error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
    }
    WorldMapDesign design;
    std::string error;
    ASSERT_TRUE(parseWorldMapDesign(
        "template 2\nlevels 3\npath 100,100 100,300\npass_up 1,1\npass_down 2,2\n", design, error))
        << error;
    const std::vector<MapPathPoint> centres = levelCentres(design);
    ASSERT_EQ(centres.size(), 3u);
    EXPECT_EQ(centres[1].y, 200.0f); // spread evenly along the path, ends included
    EXPECT_EQ(centres[2].y, 300.0f);
}

TEST(WorldMap, TheMapScreenReadsEveryLevelAndBothPassButtons) {
    // Read the way the world map reads a screen's layout.
    const MadeAssets& made = madeAssets();
    for (int m = 1; m <= kMapScreens; ++m) {
        SCOPED_TRACE("screen " + std::to_string(m));
        zb::TmxMap map;
        ASSERT_TRUE(
            map.loadFromString(made.mapTexts[static_cast<size_t>(mapTemplate(m) - 1)], mapFileName(m)));
        const MapScreenInfo screen = readMapScreen(map);
        EXPECT_EQ(static_cast<int>(screen.levels.size()), map_size[m]);
        EXPECT_TRUE(screen.bHasPassUp);
        EXPECT_TRUE(screen.bHasPassDown);
        // The newest level's node is found for every level of the screen.
        for (const ::MapPoint& node : screen.levels) {
            EXPECT_GT(node.x, 0.0f);
            EXPECT_LT(node.y, kMapContentHeight);
        }
    }
}
