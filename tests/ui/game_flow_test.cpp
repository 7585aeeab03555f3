// The whole game on the test clock with the built assets: loading, map, a level won, a level lost, saving.
#include "app/DirectorPlatform.h"
#include "app/GameApp.h"
#include "app/LoadScene.h"
#include "app/Progress.h"
#include "board/BoardModel.h"
#include "board/CandyArray.h"
#include "board/CandyBlock.h"
#include "board/GameFlags.h"
#include "platform/core/Director.h"
#include "platform/core/FileUtils.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/LayoutFile.h"
#include "platform/core/Widget.h"
#include "play/GoalDialog.h"
#include "play/HelpLayer.h"
#include "services/DesktopHost.h"
#include "services/RecordingHost.h"
#include "services/SDKUtil.h"
#include "services/ServiceBridge.h"
#include "support/TestEnv.h"
#include "ui/BuyBooster.h"
#include "ui/CompleteLayer.h"
#include "ui/FailureLayer.h"
#include "ui/GameFlow.h"
#include "ui/LevelLayer.h"
#include "ui/Loading.h"
#include "ui/LoseLayer.h"
#include "ui/MapRules.h"
#include "ui/UiCommon.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

// Searches depth first, the root itself included, and returns the first node of the type or of one
// derived from it. A null root gives null, so the result of running() can be passed in before any
// scene runs.
template <class T> T* findIn(zb::Node* root) {
    if (!root) return nullptr;
    if (auto* hit = dynamic_cast<T*>(root)) return hit;
    for (const auto& child : root->getChildren())
        if (T* hit = findIn<T>(child.get())) return hit;
    return nullptr;
}

zb::Scene* running() {
    return zb::Director::getInstance().getRunningScene();
}

// The middle is computed in the node's own space and then converted, so the positions and scales
// of its parents are included and the result can be tapped directly.
zb::Vec2 centreOf(const zb::Node* node) {
    const zb::Size& size = node->getContentSize();
    return node->convertToWorldSpace(zb::Vec2(size.width / 2.0f, size.height / 2.0f));
}

// One cell over in a drag direction (1 up, 2 down, 3 left, 4 right).
constexpr int kDirCol[5] = {0, 0, 0, -1, 1};
// Directions start at 1, so entry 0 is only a filler. Up is row + 1: rows count from the bottom.
constexpr int kDirRow[5] = {0, 1, -1, 0, 0};

// Runs the real app on a test clock, with a recording host in place of the platform's services.
// The helpers follow the player's way: startToMap launches, chooseLevel taps a level and ends in
// waitForPlay, playUntilDecided repeats bestMove and swap whenever the board is ready, and
// waitForDialog picks up what opens afterwards. They must be called in that order, since each
// relies on the scene that the one before it left running.
class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string root = ZEMBRILO_ASSET_ROOT;
        if (!std::ifstream(root + "/screen/level_001_001") ||
            !std::ifstream(root + "/csb_ui/targetLayer.csb"))
            GTEST_SKIP() << "the assets have not been built in " << root;
        zb::FileUtils::getInstance().setAssetRoot(root);
        // Layouts are cached, so those read by an earlier test must go before this asset root is
        // used.
        zb::clearLayoutCache();
        // The daily sign-in was claimed today: the map opens without it.
        zb::KeyValueStore& store = zb::KeyValueStore::getInstance();
        store.setBoolForKey("sign_flag", true);
        // Belongs with the flag above: the flag says that the reward was claimed, the recorded day
        // of the month says when.
        store.setIntegerForKey("day_recode", zbtest::kTestDayOfMonth);
        // No interstitial is on hand by default; the gift box case switches it on for itself.
        m_host.m_bInterstitialReady = false;
        ServiceBridge::setTransport(&m_host);
        SDKUtil::getInstance()->clearRegistrations();
        // The platform comes first because the app is built on a reference to it. It is handed the
        // function that creates the first scene.
        m_pPlatform = std::make_unique<DirectorPlatform>(LoadScene::createScene);
        m_pApp = std::make_unique<GameApp>(*m_pPlatform);
        installGameFlow(*m_pApp);
        m_bStarted = true;
    }
    void TearDown() override {
        // After a skipped SetUp the flag is still false, and there is nothing to take down.
        if (!m_bStarted) return;
        // The scenes go first, while the app, the flow and the host that their nodes may still
        // call are all in place.
        zb::Director::getInstance().reset();
        removeGameFlow();
        SDKUtil::getInstance()->clearRegistrations();
        m_pApp.reset();
        // The transport is a plain pointer to a member of this fixture, so it must be cleared
        // before the fixture is destroyed.
        ServiceBridge::setTransport(nullptr);
        zb::clearLayoutCache();
    }

    // Launches and waits for the world map.
    LevelLayer& startToMap() {
        EXPECT_TRUE(m_pApp->applicationDidFinishLaunching());
        EXPECT_NE(findIn<LoadScene>(running()), nullptr) << "the loading screen comes first";
        // 190 frames fall short of the full bar, so the loading scene must still be running; the
        // wait below then covers the change to the map.
        env.step(190);
        EXPECT_NE(findIn<LoadScene>(running()), nullptr) << "the bar is not full yet";
        // Both conditions are needed: the global pointer alone does not show that the map is in
        // the running scene.
        EXPECT_TRUE(
            env.runUntil([] { return LevelLayer::g_levellayer && findIn<LevelLayer>(running()); }, 5.0));
        env.run(0.5);
        int natives = 0;
        for (const std::string& r : m_host.m_vRequests)
            natives += r.find("\"Init_Native\"") != std::string::npos ? 1 : 0;
        EXPECT_EQ(natives, 5) << "the loading screen prepares the five native advert placements";
        return *LevelLayer::g_levellayer;
    }
    // Taps a level on the map and waits for its level screen to start play.
    GameLayer& chooseLevel(int32_t L) {
        LevelLayer* map = LevelLayer::g_levellayer;
        EXPECT_NE(map, nullptr);
        // A function that returns a value cannot use the ASSERT macros, so a missing map or button
        // is reported and then guarded against by hand.
        zb::Button* button = map ? map->levelButton(L) : nullptr;
        EXPECT_NE(button, nullptr);
        if (button) env.tap(centreOf(button));
        EXPECT_TRUE(env.runUntil([] { return dynamic_cast<GameScene*>(running()) != nullptr; }, 2.0))
            << "level " << L << " was not opened";
        return waitForPlay();
    }
    // Valid only while a level screen is running; the cast is not checked here, so callers wait
    // for that scene first.
    GameScene& scene() { return *dynamic_cast<GameScene*>(running()); }
    GameLayer& waitForPlay() {
        GameLayer* level = dynamic_cast<GameScene*>(running()) ? scene().layer() : nullptr;
        EXPECT_NE(level, nullptr);
        EXPECT_NE(findIn<GameTagert>(level), nullptr) << "the goal dialog opens with the level";
        // Play starts when the goal dialog has gone and the pause is lifted as well; a move made
        // before that would not count as play.
        EXPECT_TRUE(env.runUntil([level] { return !findIn<GameTagert>(level) && !g_GamePause; }, 6.0));
        env.step(1);
        return *level;
    }
    bool ready(GameLayer& level) {
        // The board alone is not enough. Pieces still flying to their goals or a pending end of
        // the level can change the outcome after the cells have settled.
        return level.board()->isReadyForMove() && !no_moves_flag && !no_times_flag && !g_GameOver &&
               !g_GamePause && !g_GameWin && !level.hasFlyingGoals();
    }
    void swap(GameLayer& level, int col, int row, int dir) {
        // The touch starts in the middle of the cell: column 2 gives 2.5 * kCellSize.
        const float x = (static_cast<float>(col) + 0.5f) * kCellSize,
                    y = (static_cast<float>(row) + 0.5f) * kCellSize;
        // If the board refuses the touch, nothing is sent and no error is raised; playUntilDecided
        // simply tries again in its next round.
        if (level.board()->onTouchBegan({x, y}))
            level.board()->onTouchEnded(
                {x + 40.0f * static_cast<float>(kDirCol[dir]), y + 40.0f * static_cast<float>(kDirRow[dir])});
    }
    // The best move for the goals: combinations first, then lines with a piece of a goal colour.
    bool bestMove(GameLayer& level, int& col, int& row, int& dir) {
        GameBoard& board = *level.board();
        int best = 0;
        for (int c = 0; c < board.colCount(); ++c) {
            for (int r = 0; r < board.rowCount(); ++r) {
                for (int d = 1; d <= 4; ++d) {
                    const int c2 = c + kDirCol[d], r2 = r + kDirRow[d];
                    // Skips neighbours beyond the edge and cells without a piece, so the calls
                    // below get two real pieces.
                    if (c2 < 0 || c2 >= board.colCount() || r2 < 0 || r2 >= board.rowCount() ||
                        !board.getCandy(c, r) || !board.getCandy(c2, r2))
                        continue;
                    // A code of 0 or less means that the swap does nothing; codes from 100 up are
                    // the combinations of special pieces.
                    const int code = board.canSwapCandy(board.cellIndex(c, r), d);
                    if (code <= 0) continue;
                    // Lines score ten times their code, and a piece of an open goal adds 5. Code 3
                    // with a goal piece gives 35, ahead of a plain 3 (30) but behind a plain 4
                    // (40).
                    int score = code >= 100 ? 100 : code * 10;
                    if (level.isTargetNotComplete(board.getCandy(c, r)->m_nType) >= 0 ||
                        level.isTargetNotComplete(board.getCandy(c2, r2)->m_nType) >= 0)
                        score += 5;
                    // The strict comparison keeps the first of equal moves, so the same board
                    // leads to the same choice.
                    if (score > best) {
                        best = score;
                        col = c, row = r, dir = d;
                    }
                }
            }
        }
        // When this is false, col, row and dir still hold what the caller passed in.
        return best > 0;
    }
    // Plays moves until the level is decided; the help move first when the overlay shows.
    void playUntilDecided(GameLayer& level) {
        // The limit of 80 moves keeps a level that does not end from running on for good.
        for (int moves = 0; moves < 80 && !level.m_bLevelDecided; ++moves) {
            ASSERT_TRUE(env.runUntil([&] { return ready(level) || level.m_bLevelDecided; }, 120.0));
            // The last move may decide the level while the board is still settling, and then no
            // further swap may be made.
            if (level.m_bLevelDecided) break;
            int col = 0, row = 0, dir = 0;
            if (level.isHelpVisible()) {
                const LevelPoint* hp = level.levelInfo().help_points;
                col = static_cast<int>(hp[0].x), row = static_cast<int>(hp[0].y);
                // The taught move runs from the first help point to the second. From (3, 4) to (3,
                // 5) the columns are equal and the row grows, so the direction is 1, up.
                dir = hp[1].x > hp[0].x ? 4 : hp[1].x < hp[0].x ? 3 : hp[1].y > hp[0].y ? 1 : 2;
            } else {
                ASSERT_TRUE(bestMove(level, col, row, dir)) << "no move on a quiet board";
            }
            swap(level, col, row, dir);
            // Two frames for the board to take up the move before ready() is asked again.
            env.step(2);
        }
        // Needed when the loop ends at its limit: the last move may still be resolving.
        ASSERT_TRUE(env.runUntil([&] { return level.m_bLevelDecided; }, 120.0));
    }
    template <class T> T* waitForDialog(GameLayer& level, double seconds = 10.0) {
        env.runUntil([&] { return findIn<T>(&level) != nullptr; }, seconds);
        // The search after the wait gives the result, so a dialog that did not open comes back as
        // null and the caller has to check it.
        T* dialog = findIn<T>(&level);
        env.run(1.5); // its opening plays before the player taps
        return dialog;
    }

    // Members are destroyed in reverse order, so the app goes before the platform it refers to,
    // and the clock and the host outlast both.
    zbtest::TestEnv env;
    RecordingHost m_host;
    std::unique_ptr<DirectorPlatform> m_pPlatform;
    std::unique_ptr<GameApp> m_pApp;
    bool m_bStarted = false;
};

TEST_F(GameFlowTest, AWonLevelGivesItsStarsAndOpensTheNextThenALostOneLeadsHome) {
    LevelLayer& map = startToMap();
    EXPECT_EQ(g_nAvailableLevelIndex, 1);
    ASSERT_NE(map.levelButton(1), nullptr);
    EXPECT_TRUE(map.levelButton(1)->isEnabled());
    EXPECT_FALSE(map.levelButton(2)->isEnabled());

    // Level 1 is the newest open level and teaches its first move.
    GameLayer& first = chooseLevel(1);
    EXPECT_EQ(g_nLevelIndex, 1);
    ASSERT_NE(scene().dialogs().helpLayer(), nullptr);
    EXPECT_TRUE(scene().dialogs().helpLayer()->isVisible());
    EXPECT_TRUE(first.isHelpVisible());
    playUntilDecided(first);
    // A failed assertion inside playUntilDecided leaves only that function, so the case has to
    // stop here itself.
    if (HasFatalFailure()) return;
    EXPECT_FALSE(scene().dialogs().helpLayer()->isVisible()) << "the taught move hid the overlay";

    // A long wait, because the level plays out its ending before the dialog opens.
    CompleteLayer* complete = waitForDialog<CompleteLayer>(first, 60.0);
    ASSERT_NE(complete, nullptr) << "level 1 is won";
    EXPECT_EQ(complete->getLocalZOrder(), 1001);
    const int32_t stars = g_nLevelStars[0];
    EXPECT_GE(stars, 1);
    EXPECT_EQ(g_nAvailableLevelIndex, 2);
    // The stored stars are numbered from 0, so level 1 is LevelStarsOf_0, while the newest level
    // is stored as it is counted on the map.
    EXPECT_EQ(zb::KeyValueStore::getInstance().getIntegerForKey("LevelStarsOf_0", 0), stars);
    EXPECT_EQ(zb::KeyValueStore::getInstance().getIntegerForKey("AvailableLevelIndex", 0), 2);

    // Next level, through the loading interlude, once the buttons take taps.
    EXPECT_TRUE(env.runUntil([&] { return complete->nextButton()->isTouchEnabled(); }, 10.0));
    env.tap(centreOf(complete->nextButton()));
    // The interlude has to be seen before the next level: waiting for a GameScene straight away
    // could be met by the old one.
    EXPECT_TRUE(env.runUntil([] { return findIn<Loading>(running()) != nullptr; }, 2.0));
    EXPECT_TRUE(env.runUntil([] { return dynamic_cast<GameScene*>(running()) != nullptr; }, 10.0));
    EXPECT_EQ(g_nLevelIndex, 2);
    GameLayer& second = waitForPlay();
    EXPECT_EQ(scene().dialogs().helpLayer() != nullptr, second.levelInfo().has_help_screen);

    // Out of moves: the continue offer is declined, the level is lost, the player goes home.
    ASSERT_TRUE(env.runUntil([&] { return ready(second); }, 10.0));
    // The overlay teaches one particular move; it is put away so that bestMove may choose freely.
    if (second.isHelpVisible()) second.hideHelp();
    // With one move left, the next swap uses up the level, and the losing end is reached without
    // playing it through.
    second.m_nMovesLeft = 1;
    int col = 0, row = 0, dir = 0;
    ASSERT_TRUE(bestMove(second, col, row, dir));
    swap(second, col, row, dir);
    FailureLayer* offer = waitForDialog<FailureLayer>(second, 30.0);
    ASSERT_NE(offer, nullptr) << "the continue offer opens when the moves run out";
    EXPECT_EQ(findIn<CompleteLayer>(&second), nullptr);
    // Remembered before the offer is declined, to show on the map that declining and losing cost
    // no coins.
    const int32_t coins = g_nCoin;
    env.tap(centreOf(offer->findByName("Button_close")));
    LoseLayer* lost = waitForDialog<LoseLayer>(second, 5.0);
    ASSERT_NE(lost, nullptr) << "declining the offer loses the level";
    env.tap(centreOf(lost->homeButton()));
    ASSERT_TRUE(env.runUntil([] { return LevelLayer::g_levellayer && findIn<LevelLayer>(running()); }, 3.0));
    env.run(0.5);

    // The map shows level 1's stars and level 2 as the newest open level.
    LevelLayer& back = *LevelLayer::g_levellayer;
    EXPECT_EQ(g_nCoin, coins);
    EXPECT_EQ(g_nLevelStars[1], 0);
    EXPECT_TRUE(back.levelButton(2)->isEnabled());
    EXPECT_FALSE(back.levelButton(3)->isEnabled());
    std::vector<zb::Node*> shown = back.levelStars(1);
    ASSERT_EQ(shown.size(), 3u);
    for (int j = 0; j < 3; ++j) {
        auto* star = dynamic_cast<zb::ImageView*>(shown[static_cast<size_t>(j)]);
        ASSERT_NE(star, nullptr);
        EXPECT_EQ(star->getPictureName(), levelStarPicture(j, stars)) << "star " << j;
    }
    EXPECT_TRUE(back.levelStars(3).empty()) << "a closed level shows no stars";
    // The message is built only if the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(env.errors().empty()) << "the whole way logs no error, first: " << env.errors().front();
}

TEST_F(GameFlowTest, ReplayingAnOlderLevelTeachesNothingAndHostAnswersArePumpedEachFrame) {
    startToMap();
    // The host's save request, delivered from another thread, is routed on the next frame.
    g_nAvailableLevelIndex = 3;
    // The two levels below the newest one get stars, so the progress to be saved is consistent.
    for (int i = 0; i < 2; ++i)
        g_nLevelStars[i] = 2;
    // The stored 300 and the 777 in memory differ on purpose: the store shows whether the save has
    // happened yet.
    zb::KeyValueStore::getInstance().setIntegerForKey("coin", 300);
    setCoins(777);
    // This only queues the answer. The check right after it must still find the old value, and the
    // frame then routes the request and writes the progress.
    ServiceBridge::postAnswer(R"({"to_group":"Data_Group","calling_method_name":"saveData",)"
                              R"("calling_method_params":{"saveData":"1"}})");
    EXPECT_EQ(zb::KeyValueStore::getInstance().getIntegerForKey("coin", 0), 300)
        << "answers wait for the frame";
    env.step(1);
    EXPECT_EQ(zb::KeyValueStore::getInstance().getIntegerForKey("coin", 0), 777);
    EXPECT_EQ(zb::KeyValueStore::getInstance().getIntegerForKey("AvailableLevelIndex", 0), 3);

    // A new map is built from the changed progress; the old one was made when level 1 was the
    // newest.
    zb::Director::getInstance().replaceScene(LevelLayer::scene());
    env.run(0.5);
    GameLayer& level = chooseLevel(1);
    EXPECT_TRUE(level.levelInfo().has_help_screen);
    EXPECT_EQ(scene().dialogs().helpLayer(), nullptr) << "level 1 is not the newest open level";
    EXPECT_FALSE(level.isHelpVisible());
    EXPECT_TRUE(level.board()->isTicking());

    // A booster without stock opens its purchase dialog; the level goes on when it has closed.
    ASSERT_TRUE(env.runUntil([&] { return ready(level); }, 10.0));
    g_nBoosterCount[0] = 0;
    // Calls the handler with the first booster's button. As its stock is 0, it must lead to the
    // purchase dialog and not to a selected tool.
    level.OnToolSelect(level.boosterButton(0), 0);
    BuyBooster* buy = waitForDialog<BuyBooster>(level, 1.0);
    ASSERT_NE(buy, nullptr);
    // Higher than the 1001 of the dialog that ends a level.
    EXPECT_EQ(buy->getLocalZOrder(), 1100);
    EXPECT_TRUE(g_GamePause);
    env.tap(centreOf(buy->findByName("Button_close")));
    EXPECT_TRUE(env.runUntil([&] { return !findIn<BuyBooster>(&level); }, 3.0));
    // The pause is lifted in the frames after the dialog has closed, not in the moment it goes.
    env.step(2);
    EXPECT_FALSE(g_GamePause) << "play goes on";
}

TEST_F(GameFlowTest, FromLevelSevenTheGiftBoxOpensForAnAdvertAndItsGiftIsOnTheBoard) {
    startToMap();
    g_nAvailableLevelIndex = 9;
    zb::KeyValueStore::getInstance().setIntegerForKey("AvailableLevelIndex", 9);
    m_host.m_bInterstitialReady = true;
    // Drops the requests from the launch, so that the search below finds only what the box asked
    // for.
    m_host.m_vRequests.clear();
    // The level is set and its scene opened directly, without a tap on the map.
    g_nLevelIndex = 8;
    zb::Director::getInstance().replaceScene(newLevelScene());
    ASSERT_TRUE(env.runUntil([] { return dynamic_cast<GameScene*>(running()) != nullptr; }, 2.0));
    GameLayer& level = *scene().layer();
    GameTagert* box = findIn<GameTagert>(&level);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isOfferMode());
    env.run(1.0);
    env.tap(centreOf(box->getButton()));
    bool asked = false;
    for (const std::string& r : m_host.m_vRequests)
        asked = asked || r.find("Inters_Lb") != std::string::npos;
    EXPECT_TRUE(asked) << "opening the box costs an interstitial";
    // A gift below 0 means that none has been drawn yet; the play button must also have become
    // active before it is tapped.
    ASSERT_TRUE(env.runUntil([&] { return box->gift() >= 0 && box->playButton()->isEnabled(); }, 2.0));
    // Gifts count from 0 and the special forms of pieces from 1, so gift 2, the bomb, is looked
    // for as form 3.
    const int32_t form = box->gift() + 1; // row, column, bomb, colour clearer, wheel
    int before = 0;
    // Counted beforehand, because the level may already start with pieces of this form.
    for (size_t i = 0; i < level.board()->candys().size(); ++i)
        before += level.board()->candys().at(i)->m_nSpecial == form ? 1 : 0;
    env.tap(centreOf(box->playButton()));
    ASSERT_TRUE(env.runUntil([&] { return !findIn<GameTagert>(&level); }, 2.0));
    EXPECT_TRUE(env.runUntil(
        [&] {
            int now = 0;
            for (size_t i = 0; i < level.board()->candys().size(); ++i)
                now += level.board()->candys().at(i)->m_nSpecial == form ? 1 : 0;
            // Exactly one more: the gift must be placed once, neither lost nor doubled. It may
            // arrive some frames after the dialog has closed, hence the wait.
            return now == before + 1;
        },
        2.0))
        << "gift " << box->gift();
    EXPECT_TRUE(env.errors().empty()) << env.errors().front();
}

TEST_F(GameFlowTest, ALevelThatCannotBePlayedLeadsBackToTheMap) {
    startToMap();
    // Only errors from here on count, so the message found below stems from this attempt.
    env.clearErrors();
    g_nLevelIndex = 500; // there is no such level file
    zb::Director::getInstance().replaceScene(newLevelScene());
    env.step(2);
    EXPECT_EQ(dynamic_cast<GameScene*>(running()), nullptr);
    // The failed level scene must give way to the map by itself within these two frames.
    EXPECT_NE(findIn<LevelLayer>(running()), nullptr);
    bool logged = false;
    for (const std::string& line : env.errors())
        logged = logged || line.find("level 500 cannot be played") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(GameFlowTest, TheDesktopHostIsUpdatedEveryFrame) {
    DesktopHost desktop;
    // SetUp installed the flow without a desktop host, so it is taken out before it is installed
    // again with one.
    removeGameFlow();
    GameFlowOptions options;
    options.pDesktopHost = &desktop;
    installGameFlow(*m_pApp, options);
    ServiceBridge::setTransport(&desktop);
    ASSERT_TRUE(m_pApp->applicationDidFinishLaunching());
    const int32_t coins = g_nCoin;
    SDKUtil::getInstance()->addBuyEvent(1001); // nobody waits: a granted purchase adds 500 coins
    // The purchase is answered into a queue first. That the queue empties and the coins arrive
    // after one frame shows that the flow updates the host.
    EXPECT_EQ(desktop.waitingAnswers(), 1u);
    env.step(1);
    EXPECT_EQ(desktop.waitingAnswers(), 0u);
    EXPECT_EQ(g_nCoin, coins + 500);
    // The desktop host is local to this test, so the transport is turned back to the fixture's
    // host before it goes out of scope.
    ServiceBridge::setTransport(&m_host);
}

TEST_F(GameFlowTest, ASaveRequestBeforeTheStartLeavesTheStoredProgressAlone) {
    zb::KeyValueStore::getInstance().setIntegerForKey("coin", 1234);
    setCoins(5);
    // Provides a running scene without launching the app, so frames pass while the progress has
    // not been loaded.
    env.scene();
    ServiceBridge::postAnswer(R"({"to_group":"Data_Group","calling_method_name":"saveData",)"
                              R"("calling_method_params":{"saveData":"1"}})");
    env.step(2);
    // pumpAnswers returns how many answers it routed. A 0 proves that the request was dealt with
    // and is not merely still waiting, which would make the next check pass for nothing.
    EXPECT_EQ(ServiceBridge::pumpAnswers(), 0u) << "the frame routed the answer";
    // Saving now would have replaced the stored 1234 with the 5 in memory, which did not come from
    // the store.
    EXPECT_EQ(zb::KeyValueStore::getInstance().getIntegerForKey("coin", 0), 1234);
}

} // namespace
