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

// The stored day is the day the sign-in state is about, not the day of the last save: a session
// that runs past midnight must not carry a claim into the next day.
TEST_F(ProgressTest, ASessionPastMidnightKeepsTheDayItsSignInStateIsAbout) {
    struct Case {
        bool claimBeforeMidnight, claimAfterMidnight;
        bool signFlagNextDay;
    };
    const Case cases[] = {
        {true, false, false}, // claimed on the 5th, saved on the 6th: the 6th's sign-in is still to come
        {false, true, true},  // claimed after midnight: the 6th is claimed
        {false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("claim before midnight ") + (c.claimBeforeMidnight ? "yes" : "no") +
                     ", after " + (c.claimAfterMidnight ? "yes" : "no"));
        store().clear();
        resetProgressGlobals();
        m_nDay = 5;
        auto first = launch();
        ASSERT_FALSE(sign_flag);
        if (c.claimBeforeMidnight) markSignedToday();
        m_nDay = 6;
        if (c.claimAfterMidnight) markSignedToday();
        addCoins(1);
        saveProgress();
        first.reset();
        reopenStore();
        resetProgressGlobals();
        auto second = launch();
        EXPECT_EQ(sign_flag, c.signFlagNextDay);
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

TEST_F(ProgressTest, SavingWritesEveryValueAndTheStarsOfTheOpenLevels) {
    storeValues({{"AvailableLevelIndex", 40}, {"LevelStarsOf_1", 2}, {"LevelStarsOf_45", 3}});
    auto app = launch();
    setCoins(4321);
    g_nAvailableLevelIndex = 33;
    g_nLevelStars[0] = 3;
    g_nBoosterCount[0] = 0;
    g_nBoosterCount[1] = 5;
    g_nBoosterCount[2] = 9;
    m_nDay = 17;
    markSignedToday(); // "day_recode" is the day of the claim
    sign_index = 6;
    init_rate = true;
    shop_lb_index = 3;
    app->setBGMEnable(false);
    app->setEffEnable(false);
    app->saveSetting();
    reopenStore();

    const std::pair<const char*, int> integers[] = {
        {"coin", 4321},        {"AvailableLevelIndex", 33}, {"day_recode", 17},    {"sign_index", 6},
        {"shop_lb_index", 3},  {"BoosterCount_0", 0},       {"BoosterCount_1", 5}, {"BoosterCount_2", 9},
        {"LevelStarsOf_0", 3}, {"LevelStarsOf_1", 2},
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
    EXPECT_FALSE(store().hasKey("LevelStarsOf_2")) << "a level never won keeps no key";
    EXPECT_EQ(store().getIntegerForKey("LevelStarsOf_45"), 3) << "levels above the open ones are left alone";
}

// Regression (issue 17): the switches reached the store only with the next full save.
TEST_F(ProgressTest, TheMusicAndSoundSwitchesAreSavedAtOnceWithEverythingElse) {
    storeValues({{"coin", 500}, {"BoosterCount_0", 1}});
    auto app = launch();
    ASSERT_TRUE(spendCoins(200));
    addBoosterStock(0, 1);
    app->setBGMEnable(false);
    reopenStore(); // what the next run would read if the process died now
    EXPECT_FALSE(store().getBoolForKey("BGM", true));
    EXPECT_EQ(store().getIntegerForKey("coin"), 300) << "the same snapshot holds the other changes";
    EXPECT_EQ(store().getIntegerForKey("BoosterCount_0"), 2);
    app->setEffEnable(false);
    reopenStore();
    EXPECT_FALSE(store().getBoolForKey("Effect", true));
    app.reset();
}

// Regression (issue 17): a stored -500 showed as 500 and additions wrapped round to about -2.1 billion.
TEST_F(ProgressTest, CoinsAndBoosterStockStayInRangeWhenLoadedAndWhenAdded) {
    struct Loaded {
        const char* key;
        int stored, loaded;
        const int32_t* global;
    };
    const Loaded loaded[] = {
        {"coin", -500, 0, &g_nCoin},
        {"coin", -2147483647 - 1, 0, &g_nCoin},
        {"coin", 2147483647, 2147483647, &g_nCoin},
        {"coin", 0, 0, &g_nCoin},
        {"BoosterCount_1", -3, 0, &g_nBoosterCount[1]},
        {"BoosterCount_2", 2147483647, 2147483647, &g_nBoosterCount[2]},
    };
    for (const Loaded& c : loaded) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        store().clear();
        m_vWarnings.clear();
        resetProgressGlobals();
        storeValues({{c.key, c.stored}});
        auto app = launch();
        EXPECT_EQ(*c.global, c.loaded);
        ASSERT_EQ(m_vWarnings.size(), c.stored == c.loaded ? 0u : 1u);
        if (!m_vWarnings.empty()) {
            EXPECT_NE(m_vWarnings[0].find(c.key), std::string::npos) << m_vWarnings[0];
        }
        app.reset();
    }

    struct Added {
        int32_t balance, amount, after;
    };
    const Added added[] = {
        {2147483640, 10, 2147483647},
        {2147483647, 500, 2147483647},
        {0, 2147483647, 2147483647},
        {100, 10, 110},
        {100, -50, 100},
    };
    for (const Added& c : added) {
        setCoins(c.balance);
        EXPECT_EQ(addCoins(c.amount), c.after) << c.balance << " + " << c.amount;
        g_nBoosterCount[0] = c.balance;
        addBoosterStock(0, c.amount);
        EXPECT_EQ(g_nBoosterCount[0], c.after) << c.balance << " boosters + " << c.amount;
    }

    struct Spent {
        int32_t balance, price;
        bool spent;
        int32_t after;
    };
    const Spent spent[] = {
        {200, 200, true, 0}, {199, 200, false, 199}, {0, 0, true, 0}, {50, -10, false, 50}};
    for (const Spent& c : spent) {
        setCoins(c.balance);
        EXPECT_EQ(spendCoins(c.price), c.spent) << c.balance << " - " << c.price;
        EXPECT_EQ(g_nCoin, c.after);
    }
    g_nBoosterCount[2] = 1;
    EXPECT_TRUE(takeBooster(2));
    EXPECT_FALSE(takeBooster(2)) << "none left";
    EXPECT_EQ(g_nBoosterCount[2], 0);
    EXPECT_FALSE(takeBooster(3)) << "no such booster";
}

TEST_F(ProgressTest, AWonLevelOpensTheNextAndABetterStarCountEarnsTenCoins) {
    struct Case {
        int32_t open, level, recorded, stars;
        bool improved;
        int32_t openAfter, starsAfter, coinsAfter;
    };
    const Case cases[] = {
        {5, 5, 0, 2, true, 6, 2, 110},       // the newest level
        {5, 3, 2, 3, true, 5, 3, 110},       // an old level, better
        {5, 3, 3, 3, false, 5, 3, 100},      // an old level, no better
        {5, 5, 0, 0, false, 6, 0, 100},      // no star: the next level opens all the same
        {432, 432, 1, 2, true, 432, 2, 110}, // the last level opens nothing beyond
        {5, 0, 0, 3, false, 5, 0, 100},      // no such level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", " + std::to_string(c.stars) + " stars");
        resetProgressGlobals();
        setCoins(100);
        g_nAvailableLevelIndex = c.open;
        if (c.level >= 1) g_nLevelStars[c.level - 1] = c.recorded;
        EXPECT_EQ(recordLevelResult(c.level, c.stars), c.improved);
        EXPECT_EQ(g_nAvailableLevelIndex, c.openAfter);
        if (c.level >= 1) {
            EXPECT_EQ(g_nLevelStars[c.level - 1], c.starsAfter);
        }
        EXPECT_EQ(g_nCoin, c.coinsAfter);
    }
}

// A save before the progress was loaded would replace the player's progress with initial values.
TEST_F(ProgressTest, NothingIsSavedBeforeTheProgressIsLoaded) {
    storeValues({{"coin", 1234}, {"AvailableLevelIndex", 9}});
    saveProgress();
    reopenStore();
    EXPECT_EQ(store().getIntegerForKey("coin"), 1234);
    EXPECT_EQ(store().getIntegerForKey("AvailableLevelIndex"), 9);
    ASSERT_EQ(m_vWarnings.size(), 1u);
    EXPECT_NE(m_vWarnings[0].find("before the progress was loaded"), std::string::npos) << m_vWarnings[0];
}

TEST_F(ProgressTest, DestroyingTheApplicationSavesAndARestartReadsItBack) {
    auto app = launch();
    setCoins(777);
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

// Regression (issue 17): a damaged store used to reset all progress, and the next save made it final.
TEST_F(ProgressTest, ADamagedStoreIsRecoveredFromThePreviousSaveNotReplacedByAFirstStart) {
    auto app = launch();
    setCoins(2500);
    g_nAvailableLevelIndex = 12;
    g_nLevelStars[10] = 3;
    saveProgress();
    addCoins(100);
    app.reset(); // saves 2600; the previous generation holds 2500
    { std::ofstream(m_strStorePath, std::ios::binary) << "zembrilo-store 1\nint \"coin\" 26"; } // cut off

    resetProgressGlobals();
    reopenStore();
    auto restarted = launch();
    EXPECT_EQ(g_nCoin, 2500);
    EXPECT_EQ(g_nAvailableLevelIndex, 12);
    EXPECT_EQ(g_nLevelStars[10], 3);
    ASSERT_EQ(m_vWarnings.size(), 1u);
    EXPECT_NE(m_vWarnings[0].find("recovered the previous save"), std::string::npos) << m_vWarnings[0];
    restarted.reset();
    reopenStore();
    EXPECT_EQ(store().getIntegerForKey("coin"), 2500)
        << "the recovered progress is what the next save writes";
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
