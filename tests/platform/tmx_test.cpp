// Tests of the TMX map reader: object groups, objects, properties and the map height.
#include "platform/core/TmxMap.h"

#include "platform/core/FileUtils.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Catches the errors the reader logs, so that a test can count them, and points the asset root at
// the TMX fixtures. GoogleTest builds a new fixture object for each test, so m_vErrors starts
// empty every time.
class TmxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this, so it must be taken out again in TearDown, before the fixture
        // object is destroyed.
        zb::setLogSink([this](zb::LogLevel level, const std::string& text) {
            if (level == zb::LogLevel::Error) m_vErrors.push_back(text);
        });
        zb::FileUtils::getInstance().setAssetRoot(ZEMBRILO_FIXTURES "/tmx");
    }
    void TearDown() override {
        zb::setLogSink(nullptr);
        zb::FileUtils::getInstance().setAssetRoot("");
    }
    std::vector<std::string> m_vErrors;
};

TEST_F(TmxTest, ReadsTheMapSizeAndEveryObjectGroup) {
    zb::TmxMap map;
    ASSERT_TRUE(map.loadFromFile("small.tmx"));
    EXPECT_EQ(map.width(), 8);
    EXPECT_EQ(map.height(), 20);
    EXPECT_EQ(map.tileWidth(), 64);
    EXPECT_EQ(map.tileHeight(), 64);
    // 20 rows of 64 pixels each make 1280.
    EXPECT_FLOAT_EQ(map.pixelHeight(), 1280.0f);
    ASSERT_EQ(map.objectGroups().size(), 2u);
    EXPECT_EQ(map.objectGroups()[0].name, "level");
    EXPECT_EQ(map.objectGroups()[1].name, "pass") << "groups inside group layers count too";
    EXPECT_EQ(map.objectGroup("level")->properties.at("screen"), "1");
    EXPECT_EQ(map.objectGroup("tiles"), nullptr);
    EXPECT_TRUE(m_vErrors.empty());
}

TEST_F(TmxTest, ObjectsKeepTheirRawValuesAndProperties) {
    zb::TmxMap map;
    ASSERT_TRUE(map.loadFromFile("small.tmx"));
    const zb::TmxObjectGroup* level = map.objectGroup("level");
    ASSERT_NE(level, nullptr);
    // This must stop the test on a mismatch, because the loop below indexes objects by the
    // position of the case.
    ASSERT_EQ(level->objects.size(), 3u);

    struct Case {
        const char* name;
        const char* type;
        float x, y, width, height;
        const char* propertyX; // nullptr: absent
        const char* propertyY;
    };
    const Case cases[] = {
        {"1", "node", 120.5f, 1100.0f, 60.0f, 40.0f, "120.5", "180"},
        {"2", "node", 200.0f, 990.25f, 0.0f, 0.0f, "200", "289.75"},
        {"3", "", 40.0f, 800.0f, 0.0f, 0.0f, nullptr, nullptr},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const zb::TmxObject& object = level->objects[i];
        EXPECT_EQ(object.name, c.name) << "file order is kept";
        EXPECT_EQ(object.type, c.type);
        EXPECT_FLOAT_EQ(object.x, c.x);
        EXPECT_FLOAT_EQ(object.y, c.y);
        EXPECT_FLOAT_EQ(object.width, c.width);
        EXPECT_FLOAT_EQ(object.height, c.height);
        // An absent property and an empty one are told apart here; property() alone would only
        // show the fallback text.
        EXPECT_EQ(object.hasProperty("x"), c.propertyX != nullptr);
        EXPECT_EQ(object.property("x", "none"), c.propertyX ? c.propertyX : "none");
        EXPECT_EQ(object.property("y", "none"), c.propertyY ? c.propertyY : "none");
    }
    EXPECT_EQ(level->objects[1].property("note"), "first line\nsecond line");
    EXPECT_EQ(level->objects[1].property("count"), "3");
    // y grows downwards in the file: object 1 sits 1280 - 1100 = 180 above the bottom edge.
    EXPECT_FLOAT_EQ(map.pixelHeight() - level->objects[0].y, 180.0f);
}

TEST_F(TmxTest, FindsObjectsByName) {
    zb::TmxMap map;
    ASSERT_TRUE(map.loadFromFile("small.tmx"));
    const zb::TmxObjectGroup* pass = map.objectGroup("pass");
    ASSERT_NE(pass, nullptr);
    ASSERT_NE(pass->findObject("pass_up"), nullptr);
    EXPECT_EQ(pass->findObject("pass_up")->property("y"), "1216");
    ASSERT_NE(pass->findObject("pass_down"), nullptr);
    // This is the object's own y, a number, while the check on pass_up reads the property named y,
    // which is kept as text.
    EXPECT_FLOAT_EQ(pass->findObject("pass_down")->y, 1200.0f);
    EXPECT_EQ(pass->findObject("pass_left"), nullptr);
}

TEST_F(TmxTest, BadMapsFailWithOneLoggedReasonAndLeaveAnEmptyMap) {
    struct Case {
        const char* what;
        const char* text;
    };
    const Case cases[] = {
        {"not XML", "<map width=\"8\"><objectgroup name=\"level\">"},
        {"not a map", "<tileset name=\"x\"/>"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_vErrors.clear();
        zb::TmxMap map;
        // A good map is loaded first, so the checks after the failure prove that old contents are
        // dropped and not merely that a new map starts empty.
        ASSERT_TRUE(map.loadFromFile("small.tmx"));
        EXPECT_FALSE(map.loadFromString(c.text, c.what));
        EXPECT_EQ(m_vErrors.size(), 1u);
        EXPECT_TRUE(map.objectGroups().empty()) << "nothing of the earlier map is left";
        EXPECT_EQ(map.height(), 0);
    }
    // The last case left its error in the list, so it is emptied before the missing file is
    // counted on its own.
    m_vErrors.clear();
    zb::TmxMap map;
    EXPECT_FALSE(map.loadFromFile("map/missing.tmx"));
    EXPECT_EQ(m_vErrors.size(), 1u);
}

TEST_F(TmxTest, AMapWithoutObjectGroupsHasNone) {
    zb::TmxMap map;
    // The only test that reads a good map from a string instead of a fixture, so every number it
    // relies on stands in this line.
    ASSERT_TRUE(map.loadFromString("<map width=\"2\" height=\"3\" tilewidth=\"10\" tileheight=\"12\"/>"));
    EXPECT_TRUE(map.objectGroups().empty());
    // 3 rows of 12 pixels make 36; the tile width of 10 must play no part in it.
    EXPECT_FLOAT_EQ(map.pixelHeight(), 36.0f);
}

} // namespace
