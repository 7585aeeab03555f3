// Tests of the build that opens every level and gives 90000 coins.
#include "app_test_env.h"

#include "app/Progress.h"

#include <gtest/gtest.h>

namespace {

TEST_F(AppTest, TheDebugBuildOpensEveryLevelWithNinetyThousandCoins) {
    ASSERT_TRUE(g_DebugAll);
    struct Case {
        bool storeEmpty;
        int storedCoins, storedLevel;
    };
    const Case cases[] = {{true, 0, 0}, {false, 55, 7}, {false, 200000, 432}, {false, -3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storeEmpty ? "empty store" : std::to_string(c.storedCoins) + " coins");
        store().clear();
        resetProgressGlobals();
        if (c.storeEmpty)
            storeValues({});
        else
            storeValues(
                {{"coin", c.storedCoins}, {"AvailableLevelIndex", c.storedLevel}, {"LevelStarsOf_9", 3}});
        auto app = launch();
        EXPECT_EQ(g_nAvailableLevelIndex, 432);
        EXPECT_EQ(g_nCoin, 90000);
        EXPECT_EQ(g_nLevelStars[9], !c.storeEmpty && c.storedLevel >= 10 ? 3 : 0)
            << "stars are read for the levels the store had open";

        // Only in memory until the next save.
        reopenStore();
        EXPECT_EQ(store().hasKey("coin"), !c.storeEmpty);
        if (!c.storeEmpty) {
            EXPECT_EQ(store().getIntegerForKey("coin"), c.storedCoins);
        }
        app->saveSetting();
        reopenStore();
        EXPECT_EQ(store().getIntegerForKey("coin"), 90000);
        EXPECT_EQ(store().getIntegerForKey("AvailableLevelIndex"), 432);
        app.reset();
    }
}

} // namespace
