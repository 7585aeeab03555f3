// The help overlay: which cells stay light, the picture, the hand's way, when it shows and when it goes.
#include "play/HelpLayer.h"

#include "app/Progress.h"
#include "board/BoardModel.h"
#include "board/GameFlags.h"
#include "platform/core/Director.h"
#include "platform/core/SpriteFrameCache.h"
#include "play/GameLayer.h"
#include "play/PlayDialogs.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Opens the overlay the way the game does: the goal dialog leaves at once, the overlay is made on
// the level screen at its depth when the level screen asks for it.
class OverlayDialogs final : public PlayDialogs {
public:
    // Holds the overlay made last, also after the level is gone. Tests that open several levels
    // empty it between rounds, so that an old overlay is not taken for a new one.
    zb::Ptr<HelpLayer> m_pHelp;
    int m_nAsked = 0;

    // Reports straight away that the goal dialog has left, with -1 for no gift, so the level
    // screen goes on to start play without any dialog on screen.
    void showGoalDialog(GameLayer& layer) override { layer.afterTagertMoveBack(-1); }
    // The overlay joins the level screen before configure_layers() is called. Returning true tells
    // the level screen that an overlay was opened.
    bool showHelpOverlay(GameLayer& layer) override {
        ++m_nAsked;
        m_pHelp = HelpLayer::create(layer);
        layer.addChild(m_pHelp, kHelpDepth);
        m_pHelp->configure_layers();
        return true;
    }
    void showContinueOffer(GameLayer&, int32_t) override {}
    void showLevelLost(GameLayer&) override {}
    void showLevelComplete(GameLayer&, int32_t) override {}
    void showPause(GameLayer&) override {}
    void levelBegin(int32_t) override {}
    void levelSucceeded(int32_t) override {}
};

// Row 2 (the middle line either way up) teaches swapping the first two pieces: 1,0 -> 0,1 makes 1,1,1.
// Help points are written row first: "2,0" is column 0 of row 2.
std::string levelText(const std::string& strStart, bool bHelp = true) {
    // No three equal pieces stand together at the start. Swapping the first two pieces of the
    // middle row turns 1,0,1,1,2 into 0,1,1,1,2. The rows above and below mirror each other, so
    // the board is the same whichever end the rows are read from.
    std::string text =
        "<level><config><row_count>5</row_count><column_count>5</column_count><color_count>4</color_count>"
        "<moves_total>20</moves_total></config><target><target_s0>30</target_s0>"
        "<target_score_star1>100</target_score_star1><target_score_star2>200</target_score_star2>"
        "<target_score_star3>300</target_score_star3></target>"
        "<screen><map>\n11111\n11111\n11111\n11111\n11111\n</map>"
        "<symbol>\n2,3,2,3,0\n3,2,3,2,3\n1,0,1,1,2\n3,2,3,2,3\n2,3,2,3,0\n</symbol></screen>";
    // The help screen marks columns 0 and 1 of row 2, and the points run from strStart to column 1
    // of that row. Without bHelp the whole section is left out.
    if (bHelp)
        text += "<help><help_png_begin>help_lines.png</"
                "help_png_begin><help_screen>\n00000\n00000\n11000\n00000\n00000\n"
                "</help_screen><help_points>\n" +
                strStart + "\n2,1\n</help_points></help>";
    return text + "</level>";
}

void addFrame(const std::string& name, float w, float h) {
    zb::SpriteFrameCache::getInstance().addSpriteFrame(zb::make<zb::SpriteFrame>(
        name, "fixture.png", zb::Rect(0.0f, 0.0f, w, h), false, zb::Vec2(), zb::Size(w, h), 1.0f));
}

// Each test calls open() with a level text and finds the overlay, if the level screen asked for
// one, in m_dialogs.m_pHelp.
class HelpLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        zb::SpriteFrameCache::getInstance().addSpriteFramesWithFile("frames/jewels.plist");
        // This frame's size decides where the picture sits: half of 360 by 110 is the (180, 55)
        // checked in the first test.
        addFrame("help_image.png", 360.0f, 110.0f);
        addFrame("help_hand.png", 60.0f, 66.0f);
        // The name must be the one levelText() writes as the help picture.
        addFrame("help_lines.png", 300.0f, 90.0f);
        resetProgressGlobals();
    }
    void TearDown() override {
        // The director gives up the scene first, as it also holds the level screen that is dropped
        // next.
        zb::Director::getInstance().reset();
        m_pLevel.reset();
    }

    // Plays level nLevel with nOpen the newest open level, until play has started.
    GameLayer& open(const std::string& text, int32_t nLevel = 1, int32_t nOpen = 1) {
        // Both globals are set before the level is built, because whether the overlay is shown
        // depends on how the two compare.
        g_nLevelIndex = nLevel;
        g_nAvailableLevelIndex = nOpen;
        m_pLevel = GameLayer::create(&m_dialogs, [this](const std::string& s) { m_vSounds.push_back(s); });
        zb::Director::getInstance().runWithScene(GameLayer::createScene(m_pLevel));
        EXPECT_TRUE(m_pLevel->createFromText(text, "fixture")) << m_pLevel->levelReport().fullText();
        // Play starts (and the overlay opens) when the goal dialog has gone.
        env.runUntil([] { return !g_GamePause; }, 3.0);
        // One more frame after the pause ends lets the level screen finish what it does as play
        // starts.
        env.step(1);
        return *m_pLevel;
    }
    // Calls the board's touch methods directly in board coordinates, so the overlay above has no
    // part in how the touch is delivered. The end is sent just when the board accepted the
    // beginning.
    void swap(int col, int row, float dx) {
        GameBoard* board = m_pLevel->board();
        // For cell (0, 2) the touch begins at (44, 220); with dx = 40 it ends at (84, 220), still
        // inside the same 88-unit cell, and the board takes that as a swap to the right.
        const float x = (static_cast<float>(col) + 0.5f) * kCellSize,
                    y = (static_cast<float>(row) + 0.5f) * kCellSize;
        if (board->onTouchBegan({x, y})) board->onTouchEnded({x + dx, y});
    }

    zbtest::TestEnv env;
    OverlayDialogs m_dialogs;
    zb::Ptr<GameLayer> m_pLevel;
    std::vector<std::string> m_vSounds;
};

TEST_F(HelpLayerTest, OnlyTheMarkedCellsStayLightAndThePictureFadesIn) {
    GameLayer& level = open(levelText("2,0"));
    ASSERT_NE(m_dialogs.m_pHelp, nullptr);
    HelpLayer& help = *m_dialogs.m_pHelp;
    EXPECT_TRUE(help.isVisible());
    EXPECT_TRUE(level.isHelpVisible());
    EXPECT_EQ(help.getLocalZOrder(), 1000);

    const GameBoard* board = level.board();
    // Covers lie on the level screen and not on the board, so the board's position and scale have
    // to be applied to each expected place.
    const float bx = board->getPositionX(), by = board->getPositionY();
    const float sx = board->getScaleX(), sy = board->getScaleY();
    int light = 0;
    for (int c = 0; c < 5; ++c) {
        for (int r = 0; r < 5; ++r) {
            const zb::LayerColor* cover = help.cellCover(c, r);
            ASSERT_NE(cover, nullptr);
            // The grid is indexed by column and then row, the same order as cellCover().
            const bool marked = level.levelInfo().help_screen[c][r] > 0;
            light += marked ? 1 : 0;
            EXPECT_EQ(cover->isVisible(), !marked) << "cell " << c << "," << r;
            EXPECT_NEAR(cover->getPositionX(), bx + 88.0f * static_cast<float>(c) * sx, 0.01f);
            // A cover's position is its cell's lower-left corner: the one for cell (1, 2) stands
            // 88 * sx right of the board's origin and 176 * sy above it.
            EXPECT_NEAR(cover->getPositionY(), by + 88.0f * static_cast<float>(r) * sy, 0.01f);
            EXPECT_NEAR(cover->getContentSize().width, 88.0f * sx, 0.01f);
            // Out of 255, so the darkened pieces still show through.
            EXPECT_EQ(cover->getOpacity(), 100);
        }
    }
    // Makes sure the loop met both kinds of cell; with no marked cell the visibility checks would
    // prove little.
    EXPECT_EQ(light, 2);
    EXPECT_EQ(help.cellCover(5, 0), nullptr) << "no cover past the board";
    EXPECT_GT(level.levelInfo().help_screen[0][2] + level.levelInfo().help_screen[1][2], 0);

    // The board's size on screen, five cells of 88 units, or 440, times its scale.
    const float w = 5 * 88.0f * sx, h = 5 * 88.0f * sy;
    const zb::Vec2 borders[4] = {{bx, by + h}, {bx, by - h}, {bx - w, by - h}, {bx + w, by - h}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(help.borderCover(i)->isVisible());
        EXPECT_NEAR(help.borderCover(i)->getPositionX(), borders[i].x, 0.01f) << i;
        EXPECT_NEAR(help.borderCover(i)->getPositionY(), borders[i].y, 0.01f) << i;
        EXPECT_NEAR(help.borderCover(i)->getContentSize().height, h, 0.01f);
    }

    zb::Sprite* holder = help.pictureHolder();
    EXPECT_FLOAT_EQ(holder->getPositionY(), kHelpImageY);
    // The holder carries exactly one child, the picture named in the level's text, centred on the
    // holder's own frame.
    ASSERT_EQ(holder->getChildren().size(), 1u);
    auto* picture = dynamic_cast<zb::Sprite*>(holder->getChildren()[0].get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getSpriteFrameName(), "help_lines.png");
    EXPECT_FLOAT_EQ(picture->getPositionX(), 180.0f);
    EXPECT_FLOAT_EQ(picture->getPositionY(), 55.0f);
    // Checked a frame or so after opening, while the fade is still under way; a quarter of a
    // second later it must be complete.
    EXPECT_LT(holder->getOpacity(), 255);
    env.run(0.25);
    EXPECT_EQ(holder->getOpacity(), 255);
    int tips = 0;
    for (const auto& s : m_vSounds)
        tips += s == "EFFECT_TIPS_NEW" ? 1 : 0;
    EXPECT_EQ(tips, 1);
}

TEST_F(HelpLayerTest, TheHandWalksFromCornerToCornerAgainAndAgain) {
    struct Case {
        const char* start;
        bool bHand;
    };
    // The second case moves the start point to 0,0 and leaves the end at 2,1. The hand is then
    // hidden, but the covers and the picture stay.
    for (const Case& c : {Case{"2,0", true}, Case{"0,0", false}}) {
        GameLayer& level = open(levelText(c.start));
        ASSERT_NE(m_dialogs.m_pHelp, nullptr);
        HelpLayer& help = *m_dialogs.m_pHelp;
        EXPECT_EQ(help.hand()->isVisible(), c.bHand) << c.start;
        EXPECT_TRUE(help.isVisible()) << "the board darkens with or without a hand";
        EXPECT_TRUE(help.pictureHolder()->getChildren().size() == 1u);
        if (c.bHand) {
            const GameBoard* board = level.board();
            const float sx = board->getScaleX(), sy = board->getScaleY();
            // The lower-right corners of cells (0, 2) and (1, 2).
            const zb::Vec2 start(board->getPositionX() + 88.0f * sx, board->getPositionY() + 176.0f * sy);
            // Both corners lie at the same height, 176 units up the board, so the hand's way is
            // level and one cell long, from 88 to 176 units across.
            const zb::Vec2 end(board->getPositionX() + 176.0f * sx, board->getPositionY() + 176.0f * sy);
            EXPECT_NEAR(help.handStart().x, start.x, 0.01f);
            EXPECT_NEAR(help.handEnd().x, end.x, 0.01f);
            EXPECT_NEAR(help.handEnd().y, end.y, 0.01f);
            // The overlay opened some frames ago; the first round ends 1.6 s after it opened.
            env.runUntil([&] { return help.hand()->getPositionX() > start.x + 1.0f; }, 2.0);
            // The hand has just left the start corner here; after 1.2 s more it has arrived and is
            // resting, not yet sent back.
            env.run(1.2);
            EXPECT_NEAR(help.hand()->getPositionX(), end.x, 0.01f);
            EXPECT_NEAR(help.hand()->getPositionY(), end.y, 0.01f);
            // Being back within 0.01 of the start corner means that a new round has begun, since
            // the hand was at the end corner a moment ago.
            EXPECT_TRUE(env.runUntil([&] { return help.hand()->getPositionX() < start.x + 0.01f; }, 1.0))
                << "the next round starts at the start corner";
        }
        zb::Director::getInstance().reset();
        // Without this the next round's null check would pass on the overlay from this round.
        m_dialogs.m_pHelp.reset();
    }
}

TEST_F(HelpLayerTest, OnlyTheNewestOpenLevelWithAHelpSectionShowsIt) {
    struct Case {
        int32_t nLevel;
        int32_t nOpen;
        bool bHelp;
        bool bShown;
    };
    // In order: the newest level with help, an older level played again, one far behind the
    // newest, and the newest level without a help section. The first alone shows the overlay.
    const Case cases[] = {{1, 1, true, true}, {1, 2, true, false}, {4, 9, true, false}, {3, 3, false, false}};
    for (const Case& c : cases) {
        // m_dialogs serves all the rounds, so the count starts again for each one.
        m_dialogs.m_nAsked = 0;
        GameLayer& level = open(levelText("2,0", c.bHelp), c.nLevel, c.nOpen);
        // In the other cases the level screen does not even ask for the overlay, so the decision
        // is made before showHelpOverlay() is reached.
        EXPECT_EQ(m_dialogs.m_nAsked, c.bShown ? 1 : 0) << "level " << c.nLevel << " of " << c.nOpen;
        EXPECT_EQ(level.isHelpVisible(), c.bShown);
        EXPECT_FALSE(g_GamePause) << "play starts either way";
        zb::Director::getInstance().reset();
        m_dialogs.m_pHelp.reset();
    }
}

TEST_F(HelpLayerTest, OnlyTheTaughtMoveIsTakenAndItHidesTheOverlay) {
    GameLayer& level = open(levelText("2,0"));
    ASSERT_NE(m_dialogs.m_pHelp, nullptr);
    HelpLayer& help = *m_dialogs.m_pHelp;
    const int32_t moves = level.m_nMovesLeft;

    swap(3, 0, 40.0f); // another move
    // Half a second gives a swap time to play out, so an unchanged move count means that this one
    // was not taken.
    env.run(0.5);
    EXPECT_EQ(level.m_nMovesLeft, moves);
    EXPECT_TRUE(help.isVisible());

    // This swap joins the three 1s in the middle row, from column 1 to column 3.
    swap(0, 2, 40.0f); // the move shown
    env.step(2);
    EXPECT_FALSE(level.isHelpVisible());
    EXPECT_FALSE(help.isVisible()) << "hidden";
    // The overlay stays a child of the level screen after it is hidden, so its pointer and its
    // parent remain valid.
    EXPECT_EQ(help.getParent(), &level) << "not removed";
    EXPECT_EQ(level.m_nMovesLeft, moves - 1);
}

} // namespace
