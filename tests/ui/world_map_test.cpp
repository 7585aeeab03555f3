// The world map on the simulated clock: the screen shown, scroll, buttons and stars, passes, shop, sign-in,
// leaving.
#include "ui_test_env.h"

#include "app/Progress.h"
#include "platform/core/Director.h"
#include "platform/core/KeyValueStore.h"
#include "ui/LevelLayer.h"
#include "ui/ShopLayer.h"
#include "ui/SignLayer.h"
#include "ui/UiCommon.h"

#include "platform/core/DrawList.h"
#include "platform/core/FileUtils.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

class WorldMapTest : public UiTest {
protected:
    // The map's pictures need sizes before the map is built, since star positions and the area a
    // tap can hit follow from them: the level buttons become 70 x 70.
    void SetUp() override {
        UiTest::SetUp();
        for (const char* name : {"map/level_01.png", "map/level_02.png", "map/level_03.png"})
            addFrame(name, 70.0f, 70.0f);
        addFrame("map/main_pass.png", 80.0f, 80.0f);
        addFrame("map/main_top.png", 512.0f, 120.0f);
        addFrame("map/main_add.png", 50.0f, 50.0f);
        addFrame("map/main_day.png", 60.0f, 60.0f);
    }
    // The director takes its first scene through runWithScene and later ones through replaceScene,
    // and the change is complete after a step. The pointer returned belongs to the running scene,
    // so it must not be used once another scene has taken over.
    LevelLayer* enterMap() {
        zb::Director& director = zb::Director::getInstance();
        if (director.getRunningScene())
            director.replaceScene(LevelLayer::scene());
        else
            director.runWithScene(LevelLayer::scene());
        env.step();
        return LevelLayer::g_levellayer;
    }
    // Also answers for a null node, as the cast then gives null, so a failed lookup shows up as a
    // readable mismatch.
    static std::string pictureOf(zb::Node* node) {
        auto* picture = dynamic_cast<zb::ImageView*>(node);
        return picture ? picture->getPictureName() : "(not a picture)";
    }
    std::string runningScene() { return zb::Director::getInstance().getRunningScene()->getName(); }
    // Zero shows the bottom of the map; scrolling up towards later levels makes the offset
    // negative, down to -1366 at the top end.
    float offset(LevelLayer* map) { return map->scrollView()->getContentOffset().y; }
    // Looks at direct children and returns the first of that type, or null. Dialogs opened from
    // the map hang directly on it.
    template <class T> T* childOf(zb::Node* node) {
        for (const auto& child : node->getChildren())
            if (auto* found = dynamic_cast<T*>(child.get())) return found;
        return nullptr;
    }
    // Fixture screens: the k-th level stands at y = 60 + 80 k, plus the node offset of 37.
    static float nodeY(int k) { return 60.0f + 80.0f * static_cast<float>(k) + 37.0f; }
};

// With fresh progress level 1 is open and newest, and the other 22 of the screen are closed. A
// closed level still has a button, but a disabled one, with its number hidden and no stars.
TEST_F(WorldMapTest, FirstStart) {
    LevelLayer* map = enterMap();
    ASSERT_TRUE(map);
    EXPECT_EQ(load_map_index, 1);
    EXPECT_EQ(map->levelCount(), 23);
    EXPECT_FLOAT_EQ(offset(map), 0.0f) << "level 1 stands low on the screen";
    zb::Button* first = map->levelButton(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getNormalPicture(), "map/level_03.png");
    EXPECT_TRUE(first->isEnabled());
    // An open level has three star pictures from the start; without a result all three are the
    // empty one.
    ASSERT_EQ(map->levelStars(1).size(), 3u);
    for (zb::Node* star : map->levelStars(1))
        EXPECT_EQ(pictureOf(star), "map/level_star_2.png");
    EXPECT_TRUE(map->levelNumber(1)->isVisible());
    EXPECT_EQ(labelText(map->levelNumber(1)), "1");
    for (int L = 2; L <= 23; ++L) {
        zb::Button* button = map->levelButton(L);
        ASSERT_TRUE(button) << L;
        EXPECT_FALSE(button->isEnabled()) << L;
        EXPECT_EQ(button->getNormalPicture(), "map/level_02.png");
        EXPECT_FALSE(map->levelNumber(L)->isVisible()) << L;
        EXPECT_TRUE(map->levelStars(L).empty()) << L;
    }
    EXPECT_TRUE(map->marker()->isVisible());
    // The marker floats 100 above the newest level's node, here at 277.
    EXPECT_FLOAT_EQ(map->marker()->getPositionY(), nodeY(1) + 100.0f);
    EXPECT_FALSE(map->passButton(0)) << "screen 1 has no way down";
    EXPECT_TRUE(map->content()->getChildByName("map/map_welcome.png"));
    EXPECT_EQ(labelText(map->coinLabel()), "0");
    // The first map of the process clears this flag, which keeps later maps from offering the
    // sign-in again.
    EXPECT_FALSE(init_flag);
    // Not there yet after a single step: the offer waits for its delay.
    EXPECT_EQ(childOf<SignLayer>(map), nullptr);
    env.run(0.5);
    EXPECT_NE(childOf<SignLayer>(map), nullptr) << "today's reward offered after 0.5 s";
    EXPECT_EQ(m_pApp->getCurrentBGM(), BGM_MAIN);
}

// Nodes in the order they are drawn: children below zero, the node itself, then the rest.
void inDrawingOrder(zb::Node* node, std::vector<zb::Node*>& out) {
    // A hidden node hides its whole subtree, so nothing below it is listed.
    if (!node->isVisible()) return;
    const auto& children = node->getChildren();
    size_t i = 0;
    // The list is split at the first child that is not below zero, so this relies on the children
    // being kept sorted by z order.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        inDrawingOrder(children[i].get(), out);
    out.push_back(node);
    for (; i < children.size(); ++i)
        inDrawingOrder(children[i].get(), out);
}

// Lists the visible nodes in drawing order and looks at those that come after the coin number:
// none of their boxes may contain its middle. It goes by boxes alone, so an empty layer over the
// number would count as well.
TEST_F(WorldMapTest, NothingIsDrawnOverTheCoinNumber) {
    // The top picture is much taller than the bar it shows, as the game's own is.
    addFrame("map/main_top.png", 512.0f, 724.0f);
    addFrame("map/main_coin_bg.png", 164.0f, 50.0f);
    LevelLayer* map = enterMap();
    ASSERT_TRUE(map);
    zb::Node* coins = map->coinLabel();
    ASSERT_TRUE(coins);
    // A node's position is given in its parent's space, so the parent does the conversion.
    const zb::Vec2 middle = coins->getParent()->convertToWorldSpace(coins->getPosition());
    std::vector<zb::Node*> order;
    inDrawingOrder(zb::Director::getInstance().getRunningScene(), order);
    auto at = std::find(order.begin(), order.end(), coins);
    ASSERT_NE(at, order.end());
    bool sawCoinBox = false;
    for (auto it = order.begin(); it != order.end(); ++it) {
        const zb::Size& size = (*it)->getContentSize();
        // The box runs from the node's own corner at (0, 0) and is brought into world space, where
        // it can be compared with the middle of the label.
        const zb::Rect box = (*it)->getNodeToWorldTransform().apply(zb::Rect(0, 0, size.width, size.height));
        if (pictureOf(*it) == "map/main_coin_bg.png") {
            sawCoinBox = true;
            EXPECT_TRUE(box.containsPoint(middle)) << "the number stands in its box";
        }
        // Nodes before the label lie beneath it and may overlap it freely; the label itself is
        // left out by the strict comparison.
        if (it > at && box.containsPoint(middle))
            ADD_FAILURE() << "a node drawn after the coin number covers it: " << pictureOf(*it);
    }
    // Without this the check on the box would pass silently if the picture were never drawn.
    EXPECT_TRUE(sawCoinBox);
}

// Two separate reasons for no offer: first today's reward is already taken; then it is open again,
// but the first map has already cleared init_flag.
TEST_F(WorldMapTest, NoSignInOfferWhenTodaysRewardIsTakenOrAfterTheFirstVisit) {
    sign_flag = true;
    LevelLayer* map = enterMap();
    env.run(1.0);
    EXPECT_EQ(childOf<SignLayer>(map), nullptr);
    sign_flag = false;
    map = enterMap();
    env.run(1.0);
    EXPECT_EQ(childOf<SignLayer>(map), nullptr) << "only the first map of a process offers it";
}

TEST_F(WorldMapTest, TheNewestLevelsScreenIsCentredOnIt) {
    struct Case {
        int available, screen, node;
    };
    // Screen 1 holds 23 levels, so level 24 is the first node of screen 2, and level 40 is node 40
    // - 23 = 17 there. The last case is the highest level, on the last screen.
    const Case cases[] = {{23, 1, 23}, {24, 2, 1}, {40, 2, 17}, {432, 18, 22}};
    for (const Case& c : cases) {
        // Every case starts without a running scene and with init_flag set, so it counts as a
        // first start, which opens the newest level's screen whatever the case before left behind.
        zb::Director::getInstance().reset();
        init_flag = true;
        g_nAvailableLevelIndex = c.available;
        LevelLayer* map = enterMap();
        EXPECT_EQ(load_map_index, c.screen) << c.available;
        EXPECT_FLOAT_EQ(offset(map), centredOffset(nodeY(c.node))) << c.available;
        // levelNodes() counts from zero and the cases from one. The marker stands 2 to the left of
        // its node.
        EXPECT_FLOAT_EQ(map->marker()->getPositionX(), map->levelNodes()[c.node - 1].x - 2.0f);
        EXPECT_EQ(map->levelButton(c.available)->getNormalPicture(), "map/level_03.png");
    }
}

TEST_F(WorldMapTest, StarsAndOpenLevels) {
    g_nAvailableLevelIndex = 5;
    // The array counts from zero: entry 1 belongs to level 2 and entry 7 to level 8.
    g_nLevelStars[1] = 2;
    g_nLevelStars[7] = 3; // level 8, not open: forgotten
    LevelLayer* map = enterMap();
    std::vector<zb::Node*> stars = map->levelStars(2);
    ASSERT_EQ(stars.size(), 3u);
    EXPECT_EQ(pictureOf(stars[0]), "map/level_star_1.png");
    EXPECT_EQ(pictureOf(stars[1]), "map/level_star_1.png");
    EXPECT_EQ(pictureOf(stars[2]), "map/level_star_2.png");
    // Star j of a 70 x 70 button: x - 3.5 + 20 j - 20, y - 35 (+ 5 for even j).
    const zb::Vec2 button = map->levelButton(2)->getPosition();
    // Worked out for star 0: -3.5 + 0 - 20 = -23.5 across and -35 + 5 = -30 down. Star 1 is odd
    // and so stays at -35.
    EXPECT_FLOAT_EQ(stars[0]->getPositionX(), button.x - 23.5f);
    EXPECT_FLOAT_EQ(stars[0]->getPositionY(), button.y - 30.0f);
    EXPECT_FLOAT_EQ(stars[1]->getPositionY(), button.y - 35.0f);
    // Building the map clears stars saved for a level that is not open yet, in the global array
    // itself.
    EXPECT_EQ(g_nLevelStars[7], 0);
    EXPECT_TRUE(map->levelStars(5).size() == 3u);
    EXPECT_TRUE(map->levelStars(6).empty());
    // Level 4 is open, but it has no stars and is not the newest, so it shows the same picture as
    // a closed level; its button state is what sets it apart.
    EXPECT_EQ(map->levelButton(4)->getNormalPicture(), "map/level_02.png");
    EXPECT_TRUE(map->levelButton(5)->isEnabled());
    EXPECT_FALSE(map->levelButton(6)->isEnabled());
}

// Level 30 is node 7 of screen 2. The handler is called directly with 1 for the way up and 0 for
// the way down, so no pass has to be scrolled into view and tapped.
TEST_F(WorldMapTest, PassingUpFromTheNewestScreenShowsTheCoveredNextScreen) {
    g_nAvailableLevelIndex = 30;
    LevelLayer* map = enterMap();
    ASSERT_EQ(load_map_index, 2);
    ASSERT_TRUE(map->passButton(1));
    EXPECT_TRUE(map->passButton(1)->isVisible());
    map->OnLoadMap(map->passButton(1), 1);
    EXPECT_EQ(load_map_index, 3);
    EXPECT_FLOAT_EQ(offset(map), 0.0f) << "the bottom of a screen beyond the newest level";
    EXPECT_TRUE(map->content()->getChildByName("map/main_cloud.png"));
    ASSERT_TRUE(map->passButton(1));
    // On a covered screen the pass up exists but is hidden, which stops the player one screen
    // beyond the newest. On the last screen there is none at all.
    EXPECT_FALSE(map->passButton(1)->isVisible());
    EXPECT_FALSE(map->levelButton(51)->isEnabled());
    // Down twice, from screen 3 to 1. The pass is asked for anew each time, because the map shows
    // another screen after the first call.
    map->OnLoadMap(map->passButton(0), 0);
    map->OnLoadMap(map->passButton(0), 0);
    EXPECT_EQ(load_map_index, 1);
    // Coming down from the screen above, the player arrives at the end that joins it.
    EXPECT_FLOAT_EQ(offset(map), -1366.0f) << "a screen below the newest opens at its top end";
}

// Here passButton gives null instead of a hidden button, and the last screen has a picture of its
// own where the first one has the welcome picture.
TEST_F(WorldMapTest, TheLastScreenHasNoWayUp) {
    g_nAvailableLevelIndex = 432;
    LevelLayer* map = enterMap();
    EXPECT_EQ(load_map_index, 18);
    EXPECT_FALSE(map->passButton(1));
    EXPECT_TRUE(map->passButton(0));
    EXPECT_TRUE(map->content()->getChildByName("map/level_list_map_6.png"));
    EXPECT_FALSE(map->content()->getChildByName("map/map_welcome.png"));
}

// Starts on screen 2, where level 40 is, goes down to screen 1 and scrolls there, so both the
// screen and the scroll differ from what the newest level would give.
TEST_F(WorldMapTest, ChoosingALevelStartsItAndLeavingRemembersTheScroll) {
    g_nAvailableLevelIndex = 40;
    g_nLevelIndex = 40;
    init_flag = false;
    LevelLayer* map = enterMap();
    map->OnLoadMap(map->passButton(0), 0);
    ASSERT_EQ(load_map_index, 1);
    // Brings level 5, whose node stands at 497, down to 297, within reach of a tap.
    map->scrollView()->setContentOffset(zb::Vec2(0.0f, -200.0f));
    env.step();
    takeSounds();
    tapOn(map->levelButton(5));
    EXPECT_EQ(g_nLevelIndex, 5);
    EXPECT_TRUE(map->isBusy());
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"sound/button_click.mp3"});
    // The handlers are called directly while the map is already leaving: each must do nothing,
    // neither choose level 6 nor open a dialog over the change of scene.
    map->OnLoadLevel(map->levelButton(6));
    map->onAddCoin(nullptr);
    map->onSign(nullptr);
    EXPECT_EQ(g_nLevelIndex, 5) << "a second tap does nothing";
    EXPECT_TRUE(takeSounds().empty());
    // The new scene takes over in this step and the old map goes with it, so map is not used again
    // until enterMap() sets it anew.
    env.step();
    EXPECT_EQ(runningScene(), "GameScene");
    EXPECT_EQ(LevelLayer::g_levellayer, nullptr);
    // The offset is kept with its sign turned: -200 is remembered as 200.
    EXPECT_EQ(g_nLevelLayerPos, 200);

    // Back from level 5 while 40 is open: screen 1 at the same place.
    map = enterMap();
    EXPECT_EQ(load_map_index, 1);
    EXPECT_FLOAT_EQ(offset(map), -200.0f);
}

// A remembered 0 does not mean an offset of 0, which would be the bottom: the screen opens at its
// top end. The played level 5 picks screen 1, while the newest level 40 is on screen 2, so the
// marker is hidden.
TEST_F(WorldMapTest, ARememberedPositionOfZeroShowsTheTopEnd) {
    g_nAvailableLevelIndex = 40;
    init_flag = false;
    load_map_index = 1;
    g_nLevelIndex = 5;
    g_nLevelLayerPos = 0;
    LevelLayer* map = enterMap();
    EXPECT_EQ(load_map_index, 1);
    EXPECT_FLOAT_EQ(offset(map), -1366.0f);
    EXPECT_FALSE(map->marker()->isVisible()) << "the marker stands on the newest level's screen only";
}

// The played level 30 lies on screen 2, below the last shown screen 3. In that case the map goes
// neither to 2 nor to 3 but to screen 4, where the newest level 80 is.
TEST_F(WorldMapTest, AfterThePlayedLevelsScreenTheNewestScreenWhenItLiesBelowTheLastShown) {
    g_nAvailableLevelIndex = 80;
    init_flag = false;
    load_map_index = 3;
    g_nLevelIndex = 30; // on screen 2, below screen 3
    LevelLayer* map = enterMap();
    EXPECT_EQ(load_map_index, 4);
    (void)map;
}

// Follows the balance through both dialogs: 120 + 400 from pack 1001 = 520, then 300 for the first
// day's claim = 820. The init flag is cleared first so that the sign-in does not open by itself
// over the shop.
TEST_F(WorldMapTest, ShopAndSignInFromTheTopBar) {
    init_flag = false;
    setCoins(120);
    LevelLayer* map = enterMap();
    EXPECT_EQ(labelText(map->coinLabel()), "120");
    tapOn(map->shopButton());
    ShopLayer* shop = childOf<ShopLayer>(map);
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->getLocalZOrder(), 1000);
    env.run(1.0);
    tapOn(shop->packButton(1));
    answer("BuyCallBack", 1, "1001");
    // The label changes with the host's answer, while the shop is still on the screen.
    EXPECT_EQ(labelText(map->coinLabel()), "520");
    zb::KeyValueStore::getInstance().open(zb::KeyValueStore::getInstance().path());
    EXPECT_EQ(zb::KeyValueStore::getInstance().getIntegerForKey("coin", -1), 520)
        << "written to disk at once";
    // Lets the shop finish closing, as it would otherwise lie over the sign-in button.
    env.run(1.0);
    tapOn(map->signButton());
    SignLayer* sign = childOf<SignLayer>(map);
    ASSERT_TRUE(sign);
    env.run(1.0);
    tapOn(sign->signButton());
    // Long enough for the tick to grow and the dialog to close, which takes up to 1.1 s; the label
    // is refreshed at the end of that.
    env.run(1.2);
    EXPECT_EQ(g_nCoin, 820);
    EXPECT_EQ(labelText(map->coinLabel()), "820") << "the sign-in refreshes the balance when it closes";
    // Regression (issue 17): the claim was not written while its coins were, so after a kill the
    // day could be claimed again.
    zb::KeyValueStore::getInstance().open(zb::KeyValueStore::getInstance().path());
    // The coins and both sign-in values are read from the reopened file. The defaults of -1 and
    // false differ from what is expected, so a key that was not written fails the test.
    EXPECT_EQ(zb::KeyValueStore::getInstance().getIntegerForKey("coin", -1), 820);
    EXPECT_TRUE(zb::KeyValueStore::getInstance().getBoolForKey("sign_flag", false));
    EXPECT_EQ(zb::KeyValueStore::getInstance().getIntegerForKey("sign_index", -1), 1);
}

// The runs add up to 0.2, 0.7, 10.7 and 15.7 s after the map appears. The last is past the longest
// gap: the fifth cloud is there by 0.7 s, and 14 s more end at 14.7 s. The sign-in is kept away by
// the cleared init flag.
TEST_F(WorldMapTest, CloudsDriftAcrossAndLeave) {
    init_flag = false;
    LevelLayer* map = enterMap();
    EXPECT_EQ(map->cloudCount(), 1) << "the first cloud comes at once";
    env.run(0.2);
    EXPECT_EQ(map->cloudCount(), 4) << "four clouds 0.05 s apart";
    env.run(0.5);
    EXPECT_EQ(map->cloudCount(), 5) << "then one after half a second";
    env.run(10.0);
    EXPECT_EQ(map->cloudCount(), 5) << "and the next after 10 to 14 s more";
    env.run(5.0);
    EXPECT_EQ(map->cloudCount(), 6);
}

TEST_F(WorldMapTest, ANewestLevelOutsideTheMapShowsTheFirstScreen) {
    // The values just outside the range of levels, 1 to 432. The map must still open, on screen 1,
    // and report an error; the list is cleared in each round so that the report belongs to that
    // value.
    for (int32_t broken : {0, 433}) {
        zb::Director::getInstance().reset();
        env.clearErrors();
        g_nAvailableLevelIndex = broken;
        LevelLayer* map = enterMap();
        ASSERT_TRUE(map);
        EXPECT_EQ(load_map_index, 1) << broken;
        EXPECT_FALSE(env.errors().empty()) << broken;
    }
}

// Regression (issue 17): a missing or damaged map file showed a map without a single level.
TEST_F(WorldMapTest, AMissingOrDamagedMapFileTellsThePlayer) {
    namespace fs = std::filesystem;
    // Works on a copy of the fixtures in the temporary folder, so deleting and damaging the map
    // file leaves the originals alone.
    const fs::path root = fs::path(env.tempDir()) / "assets";
    fs::copy(ZEMBRILO_FIXTURES, root, fs::copy_options::recursive);
    zb::FileUtils::getInstance().setAssetRoot(root.string());
    // Added once more for the new asset root, so that layouts are found in the copy as well.
    zb::FileUtils::getInstance().addSearchPath("layouts");
    const fs::path file = root / "layouts" / "map" / "map1.tmx";
    // The text is kept in memory because a later case deletes or overwrites the file it came from.
    const std::string intact = [&] {
        std::string text;
        zb::FileUtils::readWholeFile(file.string(), text);
        return text;
    }();
    // prepare spoils the file that was just restored; told says whether the player must see the
    // message. The intact case is the control: levels present and no message.
    struct Case {
        const char* what;
        std::function<void()> prepare;
        bool told;
    };
    const Case cases[] = {
        {"intact", [] {}, false},
        {"missing", [&] { fs::remove(file); }, true},
        {"damaged", [&] { std::ofstream(file, std::ios::binary) << "<map><objectgroup name=\"level\"><obj"; },
         true},
        {"without levels", [&] { std::ofstream(file, std::ios::binary) << "<map version=\"1.0\"></map>"; },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        { std::ofstream(file, std::ios::binary) << intact; }
        // The stream above is closed by its own braces, so the intact text is on disk before a
        // case touches the file, and no case inherits the damage of the one before.
        c.prepare();
        init_flag = false;
        env.clearErrors();
        LevelLayer* map = enterMap();
        ASSERT_TRUE(map);
        // The message and an empty map must go together: told means no levels and a message,
        // otherwise levels and no message.
        EXPECT_EQ(map->mapMessage() != nullptr, c.told);
        EXPECT_EQ(map->levelCount() == 0, c.told);
        // Collects what is really drawn, not just what was created. Labels without a space are
        // left out, which drops level numbers and the coin count and keeps sentences.
        std::vector<std::string> texts;
        for (const zb::DrawRecord& draw : zb::collectDrawList(zb::Director::getInstance()))
            if (draw.kind == "label" && !draw.text.empty() && draw.text.find(' ') != std::string::npos)
                texts.push_back(draw.text);
        if (c.told) {
            // The lines are compared in drawing order, so the order of the three labels is checked
            // along with their words.
            EXPECT_EQ(texts, (std::vector<std::string>{"This part of the map cannot be read.",
                                                       "The game's files are damaged or incomplete:",
                                                       "please reinstall the game."}));
            EXPECT_FALSE(env.errors().empty());
        } else {
            EXPECT_TRUE(texts.empty());
        }
    }
}

TEST_F(WorldMapTest, TheBackKeyAsksTheHostToExit) {
    enterMap();
    // Drops the requests of the launch and of entering the map, so that what remains comes from
    // the back key.
    takeRequests();
    env.pressBack();
    EXPECT_EQ(takeRequests(), std::vector<std::string>{"ADmeng EXIT"});
}

} // namespace
