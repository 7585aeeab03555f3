// Building the board from a level file: symbol codes, tools, timers, locks, jelly, ready lines, colour draw.
#include "board_env.h"

#include "platform/core/Log.h"
#include "platform/core/Rand48.h"

#include <gtest/gtest.h>

namespace {

TEST(Construction, SymbolCodesPlaceTheirKinds) {
    BoardEnv env("symbols_table.xml", 7, false);
    GameBoard& b = env.board();
    struct CellCase {
        int col, row;
        int32_t kind; // -1: no piece
    };
    const CellCase cases[] = {
        {0, 2, JEWEL_STONE_5},
        {1, 2, -1},
        {2, 2, JEWEL_STONE_4},
        {3, 2, JEWEL_STONE_1},
        {4, 2, -1},
        {0, 1, -1},
        {1, 1, JEWEL_STONE_OIL},
        {2, 1, JEWEL_CHOCOLATE_1},
        {3, 1, JEWEL_MOVE_STONE_1},
        {4, 1, JEWEL_FRUIT_12},
        {0, 0, JEWEL_MONSTER},
        {1, 0, JEWEL_MOVE_STONE_2},
        {2, 0, JEWEL_FRUIT_13},
        {3, 0, -1},
        {4, 0, JEWEL_COLOR_1},
    };
    for (const CellCase& c : cases) {
        CandyBlock* p = b.getCandy(c.col, c.row);
        EXPECT_EQ(p ? p->m_nType : -1, c.kind) << c.col << "," << c.row;
    }
    EXPECT_TRUE(b.state().m_bHasChocolate);
    EXPECT_TRUE(b.state().m_bHasMonster);
    // A tool code on a cell with a timer is ignored; the timer makes a time bomb.
    CandyBlock* timed = b.getCandy(4, 0);
    EXPECT_EQ(timed->m_nSpecial, 0);
    EXPECT_TRUE(timed->m_bTimeBomb);
    EXPECT_EQ(timed->m_nTimeCount, 3);
    EXPECT_TRUE(b.state().m_bHasTimeBomb);
    // Locks go where the symbol is not a letter, also on an empty cell; never on a hole.
    EXPECT_NE(b.getMaskLock(0, 1), nullptr);
    EXPECT_NE(b.getMaskLock(4, 0), nullptr);
    EXPECT_EQ(env.board().masksLock().size(), 2u);
}

// A number names a piece only when it is a kind that stands on a cell by itself; frame parts and
// numbers past the kinds (also past int) leave the cell empty, with a warning each.
TEST(Construction, SymbolNumbersOutsideThePieceKindsPlaceNothing) {
    BoardEnv env("blank_3x3.xml", 7, false);
    std::vector<std::string> logged;
    zb::setLogSink([&logged](zb::LogLevel, const std::string& text) { logged.push_back(text); });
    env.board().loadLevel(readBoardFixture("symbols_numbers.xml"));
    zb::setLogSink(nullptr);
    const int32_t want[] = {JEWEL_WHEEL, -1, -1, -1, -1, JEWEL_EGG_0};
    for (int col = 0; col < 6; ++col) {
        CandyBlock* p = env.board().getCandy(col, 0);
        EXPECT_EQ(p ? p->m_nType : -1, want[col]) << "column " << col;
    }
    EXPECT_EQ(env.board().candys().size(), 2u);
    ASSERT_EQ(logged.size(), 4u);
    EXPECT_NE(logged[3].find("\"49999999999\""), std::string::npos) << logged[3];
}

TEST(Construction, JellyIsNotLaidOnConveyorCells) {
    BoardEnv env("road_jelly.xml", 7, false);
    GameBoard& b = env.board();
    EXPECT_EQ(b.getCover(0, 1), nullptr);
    EXPECT_EQ(b.getCover(1, 1), nullptr);
    ASSERT_NE(b.getCover(2, 1), nullptr);
    EXPECT_EQ(b.getCover(2, 1)->m_nType, JEWEL_JELLY_1);
    EXPECT_EQ(b.jellyCount(), 4);
    EXPECT_EQ(b.levelInfo().jelly_count, 4);
    EXPECT_TRUE(b.state().m_bHasBelts);
}

TEST(Construction, ReadyLineIsRecolouredAndItsSpecialsSurvive) {
    for (long seed : {1L, 2L, 3L, 4L, 5L}) {
        BoardEnv env("ready_lines.xml", seed, false);
        GameBoard& b = env.board();
        for (int32_t cell = 0; cell < env.board().colCount() * env.board().rowCount(); ++cell) {
            EXPECT_EQ(b.getCanBeBrokenCandys(b.getCandy(cell)), 0) << "seed " << seed << " cell " << cell;
        }
        for (int col = 0; col < 3; ++col) {
            CandyBlock* p = b.getCandy(col, 0);
            EXPECT_EQ(p->m_nSpecial, SPECIAL_ROW) << "seed " << seed;
            EXPECT_TRUE(isLineKind(p->m_nType));
            EXPECT_EQ(p->m_nType, 6 + 3 * jewelColour(p->m_nType));
        }
        // The rows above were not lines and are left alone.
        EXPECT_EQ(env.picture().substr(0, 10), "3232\n2323\n");
    }
}

TEST(Construction, RandomBoardEndsWithoutReadyLines) {
    for (long seed = 1; seed <= 20; ++seed) {
        BoardEnv env("three_colours.xml", seed, false);
        GameBoard& b = env.board();
        for (int32_t cell = 0; cell < 9; ++cell) {
            ASSERT_NE(b.getCandy(cell), nullptr);
            EXPECT_EQ(b.getCanBeBrokenCandys(b.getCandy(cell)), 0) << "seed " << seed;
        }
    }
}

TEST(Construction, OneColourBoardEndsWithAWarningInsteadOfLoopingForever) {
    BoardEnv env("blank_3x3.xml", 7, false);
    std::vector<std::string> logged;
    zb::setLogSink([&logged](zb::LogLevel, const std::string& text) { logged.push_back(text); });
    env.board().loadLevel(readBoardFixture("one_colour.xml"));
    zb::setLogSink(nullptr);
    EXPECT_EQ(env.picture(), "000\n000\n000\n");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("ready line"), std::string::npos);
}

TEST(Construction, ColourDrawFavoursTheFirstColour) {
    BoardEnv env("blank_3x3.xml", 7, false);
    // Four colours of weight 10: residues 0..10 give colour 0, 11..20 colour 1, 21..30 colour 2,
    // 31..39 colour 3. Count over many draws.
    int counts[4] = {};
    zb::zsrand48(12345);
    const int draws = 40000;
    for (int i = 0; i < draws; ++i) {
        ++counts[env.board().getCandyRandom()];
    }
    EXPECT_NEAR(counts[0] / static_cast<double>(draws), 11.0 / 40.0, 0.01);
    EXPECT_NEAR(counts[1] / static_cast<double>(draws), 10.0 / 40.0, 0.01);
    EXPECT_NEAR(counts[3] / static_cast<double>(draws), 9.0 / 40.0, 0.01);
}

TEST(Construction, BoardIsIdleUntilResumedAndCentred) {
    BoardEnv env("swap_line.xml", 7, false);
    GameBoard& b = env.board();
    EXPECT_TRUE(b.getRuning());
    EXPECT_FALSE(b.onTouchBegan({44.0f, 44.0f}));
    b.setScale(0.5f);
    b.setCenterPos({256.0f, 428.0f});
    EXPECT_FLOAT_EQ(b.getPositionX(), 256.0f - 4 * 88 * 0.5f / 2);
    EXPECT_FLOAT_EQ(b.getPositionY(), 428.0f - 3 * 88 * 0.5f / 2);
}

} // namespace
