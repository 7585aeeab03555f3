// Tests of the saved progress: keys, defaults, the day change, the open-level rule and bad stored values.
#include "app_test_env.h"

#include "app/Progress.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <string>
#include <vector>

namespace {

class ProgressTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        if (g_DebugAll) GTEST_SKIP() << "this build opens every level; see the debug build's tests";
    }
};

TEST_F(ProgressTest, FirstStartWithAnEmptyStore) {
    auto app = launch();
    struct Case {
        const char* what;
        long actual, expected;
    };
    const Case cases[] = {
        {"coins", g_nCoin, 300},
        {"open level", g_nAvailableLevelIndex, 1},
        {"hammers", g_nBoosterCount[0], 1},
        {"bombs", g_nBoosterCount[1], 1},
        {"same-colour boosters", g_nBoosterCount[2], 1},
        {"music on", app->getBGMEnable(), true},
        {"effects on", app->getEffEnable(), true},
        {"sign-in taken today", sign_flag, false},
        {"sign-in days claimed", sign_index, 0},
        {"went to rate", init_rate, false},
        {"next gift pack", shop_lb_index, 0},
        {"current music", app->getCurrentBGM(), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
    for (int i = 0; i < kLevelCount; ++i)
        ASSERT_EQ(g_nLevelStars[i], 0) << "level " << i + 1;
    EXPECT_TRUE(m_vWarnings.empty());
    app.reset();
}

TEST_F(ProgressTest, EveryStoredValueLoadsFromItsKey) {
    storeValues({{"coin", 1234},
                 {"AvailableLevelIndex", 17},
                 {"sign_index", 4},
                 {"shop_lb_index", 2},
                 {"day_recode", 5},
                 {"BoosterCount_0", 0},
                 {"BoosterCount_1", 7},
                 {"BoosterCount_2", 12},
                 {"LevelStarsOf_0", 3},
                 {"LevelStarsOf_15", 2},
                 {"LevelStarsOf_16", 1}},
                {{"BGM", false}, {"Effect", false}, {"sign_flag", true}, {"init_rate", true}});
    auto app = launch();
    EXPECT_EQ(g_nCoin, 1234);
    EXPECT_EQ(g_nAvailableLevelIndex, 17);
    EXPECT_EQ(sign_index, 4);
    EXPECT_EQ(shop_lb_index, 2);
    EXPECT_TRUE(sign_flag);
    EXPECT_TRUE(init_rate);
    EXPECT_FALSE(app->getBGMEnable());
    EXPECT_FALSE(app->getEffEnable());
    EXPECT_EQ(g_nBoosterCount[0], 0);
    EXPECT_EQ(g_nBoosterCount[1], 7);
    EXPECT_EQ(g_nBoosterCount[2], 12);
    EXPECT_EQ(g_nLevelStars[0], 3);
    EXPECT_EQ(g_nLevelStars[1], 0);
    EXPECT_EQ(g_nLevelStars[15], 2);
    EXPECT_EQ(g_nLevelStars[16], 1) << "the highest open level keeps its stars";
    EXPECT_TRUE(m_vWarnings.empty());
}

TEST_F(ProgressTest, ANewDayOfTheMonthMakesTheSignInAvailableAgain) {
    struct Case {
        int savedOn, loadedOn;
        bool signFlagAfter;
    };
    const Case cases[] = {
        {5, 6, false},  {5, 5, true},                  // the same day of any month keeps the stored flag
        {31, 1, false}, {1, 31, false}, {0, 5, false}, // never saved a day: the stored day is 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("saved on " + std::to_string(c.savedOn) + ", loaded on " + std::to_string(c.loadedOn));
        store().clear();
        if (c.savedOn == 0) {
            storeValues({}, {{"sign_flag", true}});
        } else {
            m_nDay = c.savedOn;
            auto first = launch();
            sign_flag = true;
            sign_index = 3;
            first.reset(); // saves, with today's day
            reopenStore();
        }
        resetProgressGlobals();
        m_nDay = c.loadedOn;
        auto second = launch();
        EXPECT_EQ(sign_flag, c.signFlagAfter);
        EXPECT_EQ(sign_index, c.savedOn == 0 ? 0 : 3) << "only the flag follows the day";
        second.reset();
        reopenStore();
        EXPECT_EQ(store().getIntegerForKey("day_recode"), c.loadedOn);
    }
}

TEST_F(ProgressTest, StarsAboveTheHighestOpenLevelAreNotLoaded) {
    storeValues({{"AvailableLevelIndex", 5},
                 {"LevelStarsOf_3", 1},
                 {"LevelStarsOf_4", 2},
                 {"LevelStarsOf_5", 3},
                 {"LevelStarsOf_9", 3}});
    auto app = launch();
    EXPECT_EQ(g_nLevelStars[3], 1);
    EXPECT_EQ(g_nLevelStars[4], 2) << "level 5 is open";
    EXPECT_EQ(g_nLevelStars[5], 0) << "level 6 is not";
    EXPECT_EQ(g_nLevelStars[9], 0) << "level 10 is not";
}

// Regression (issue 10): a damaged or edited open level broke the map and the star loop.
TEST_F(ProgressTest, AnOpenLevelOutsideOneTo432IsBroughtIntoRangeAndLogged) {
    struct Case {
        int stored, loaded;
    };
    const Case cases[] = {
        {0, 1}, {-5, 1},    {9999, 432}, {433, 432}, {-2147483647 - 1, 1}, {2147483647, 432},
        {1, 1}, {432, 432}, {200, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store().clear();
        m_vWarnings.clear();
        resetProgressGlobals();
        storeValues({{"AvailableLevelIndex", c.stored}, {"LevelStarsOf_0", 2}, {"LevelStarsOf_431", 3}});
        auto app = launch();
        EXPECT_EQ(g_nAvailableLevelIndex, c.loaded);
        EXPECT_EQ(g_nLevelStars[0], 2);
        EXPECT_EQ(g_nLevelStars[431], c.loaded == 432 ? 3 : 0);
        if (c.stored == c.loaded) {
            EXPECT_TRUE(m_vWarnings.empty());
        } else {
            ASSERT_EQ(m_vWarnings.size(), 1u);
            EXPECT_NE(m_vWarnings[0].find("AvailableLevelIndex"), std::string::npos) << m_vWarnings[0];
            EXPECT_NE(m_vWarnings[0].find(std::to_string(c.stored)), std::string::npos) << m_vWarnings[0];
        }
        app.reset();
    }
}

TEST_F(ProgressTest, StarCountsOutsideZeroToThreeAreBroughtIntoRangeWithOneLogLine) {
    struct Case {
        int stored, loaded;
    };
    const Case cases[] = {{-1, 0}, {4, 3}, {9999, 3}, {-2147483647 - 1, 0}, {0, 0}, {1, 1}, {3, 3}};
    std::vector<std::pair<std::string, int>> values = {{"AvailableLevelIndex", 10}};
    for (size_t i = 0; i < std::size(cases); ++i)
        values.push_back({"LevelStarsOf_" + std::to_string(i), cases[i].stored});
    storeValues(values);
    auto app = launch();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(g_nLevelStars[i], cases[i].loaded) << "stored " << cases[i].stored;
    ASSERT_EQ(m_vWarnings.size(), 1u) << "one line for all corrected star counts";
    EXPECT_NE(m_vWarnings[0].find("4 star counts"), std::string::npos) << m_vWarnings[0];
    EXPECT_NE(m_vWarnings[0].find("LevelStarsOf_0 = -1"), std::string::npos) << m_vWarnings[0];
}

TEST_F(ProgressTest, SignInDaysAndTheGiftPackStayInsideTheirTables) {
    struct Case {
        const char* key;
        int stored, loaded;
        const int32_t* global;
    };
    const Case cases[] = {
        {"sign_index", 8, 7, &sign_index},        {"sign_index", -1, 0, &sign_index},
        {"sign_index", 7, 7, &sign_index},        {"shop_lb_index", 4, 3, &shop_lb_index},
        {"shop_lb_index", -3, 0, &shop_lb_index}, {"shop_lb_index", 3, 3, &shop_lb_index},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        store().clear();
        m_vWarnings.clear();
        storeValues({{c.key, c.stored}});
        auto app = launch();
        EXPECT_EQ(*c.global, c.loaded);
        EXPECT_EQ(m_vWarnings.size(), c.stored == c.loaded ? 0u : 1u);
        app.reset();
    }
}

TEST_F(ProgressTest, SavingWritesEveryValueButTheStars) {
    auto app = launch();
    g_nCoin = 4321;
    g_nAvailableLevelIndex = 33;
    g_nLevelStars[0] = 3;
    g_nBoosterCount[0] = 0;
    g_nBoosterCount[1] = 5;
    g_nBoosterCount[2] = 9;
    sign_flag = true;
    sign_index = 6;
    init_rate = true;
    shop_lb_index = 3;
    app->setBGMEnable(false);
    app->setEffEnable(false);
    m_nDay = 17;
    app->saveSetting();
    reopenStore();

    const std::pair<const char*, int> integers[] = {
        {"coin", 4321},       {"AvailableLevelIndex", 33}, {"day_recode", 17},    {"sign_index", 6},
        {"shop_lb_index", 3}, {"BoosterCount_0", 0},       {"BoosterCount_1", 5}, {"BoosterCount_2", 9},
    };
    for (const auto& [key, value] : integers) {
        EXPECT_TRUE(store().hasKey(key)) << key;
        EXPECT_EQ(store().getIntegerForKey(key, -99), value) << key;
    }
    const std::pair<const char*, bool> booleans[] = {
        {"BGM", false}, {"Effect", false}, {"sign_flag", true}, {"init_rate", true}};
    for (const auto& [key, value] : booleans) {
        EXPECT_TRUE(store().hasKey(key)) << key;
        EXPECT_EQ(store().getBoolForKey(key, !value), value) << key;
    }
    EXPECT_FALSE(store().hasKey("LevelStarsOf_0")) << "stars are written when a level ends, not here";
}

TEST_F(ProgressTest, ChangesWithoutASaveAreLostWithTheProcess) {
    storeValues({{"coin", 500}, {"BoosterCount_0", 1}});
    auto app = launch();
    g_nCoin -= 200; // buying a booster
    g_nBoosterCount[0] += 1;
    app->setBGMEnable(false);
    reopenStore(); // what the next run would read if the process died now
    EXPECT_EQ(store().getIntegerForKey("coin"), 500);
    EXPECT_EQ(store().getIntegerForKey("BoosterCount_0"), 1);
    EXPECT_TRUE(store().getBoolForKey("BGM", true));
    app.reset();
}

TEST_F(ProgressTest, DestroyingTheApplicationSavesAndARestartReadsItBack) {
    auto app = launch();
    g_nCoin = 777;
    g_nBoosterCount[2] = 4;
    app->setEffEnable(false);
    app.reset();

    resetProgressGlobals();
    reopenStore();
    auto restarted = launch();
    EXPECT_EQ(g_nCoin, 777);
    EXPECT_EQ(g_nBoosterCount[2], 4);
    EXPECT_FALSE(restarted->getEffEnable());
    EXPECT_TRUE(restarted->getBGMEnable());
}

TEST_F(ProgressTest, ADamagedStoreStartsTheGameAsAFirstStartAndKeepsTheDamagedCopy) {
    { std::ofstream(m_strStorePath, std::ios::binary) << "zembrilo-store 1\nint \"coin\" 12"; } // cut off
    reopenStore();
    ASSERT_EQ(m_vWarnings.size(), 1u);
    auto app = launch();
    EXPECT_EQ(g_nCoin, 300);
    EXPECT_EQ(g_nAvailableLevelIndex, 1);
    EXPECT_EQ(m_vWarnings.size(), 1u) << "the damage is reported once";
    app.reset();
    EXPECT_TRUE(std::filesystem::exists(m_strStorePath + ".damaged-1"));
    reopenStore();
    EXPECT_EQ(store().getIntegerForKey("coin"), 300) << "the next save writes a whole new store";
}

// Without a start the object holds only initial values; saving them would wipe the player's coins.
TEST_F(ProgressTest, AnApplicationThatNeverStartedSavesNothing) {
    storeValues({{"coin", 1234}});
    { GameApp app(m_platform); }
    reopenStore();
    EXPECT_EQ(store().getIntegerForKey("coin"), 1234);
    EXPECT_FALSE(store().hasKey("AvailableLevelIndex"));
}

} // namespace
