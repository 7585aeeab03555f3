// The board model: kind table, cell numbering, directions and the lookups with duplicates, bounds and the
// virtual row.
#include "board_env.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// One expected row of the kind table. The two flags are independent: a stone is immovable yet can
// be matched, while a moving stone can be moved yet is never matched.
struct KindCase {
    int32_t kind;
    // Kinds that share a colour belong to one group: JEWEL_COLOR_0, JEWEL_ROW_0 and JEWEL_EGG_0
    // are all 0. Kinds outside the six colours have larger numbers, such as 26 for
    // JEWEL_STONE_OIL.
    int32_t colour;
    bool immovable;
    bool neverMatched;
    int32_t score;
    const char* picture;
};

TEST(JewelKinds, TableGivesColourImmovableNeverMatchedScoreAndPicture) {
    const KindCase cases[] = {
        {JEWEL_COLOR_0, 0, false, false, 20, "f0.png"},
        {JEWEL_COLOR_5, 5, false, false, 20, "f5.png"},
        {JEWEL_ROW_0, 0, false, false, 500, "row0.png"},
        {JEWEL_COL_2, 2, false, false, 500, "col2.png"},
        {JEWEL_BOMB_5, 5, false, false, 1000, "bomb5.png"},
        {JEWEL_FRUIT_12, 24, false, true, 0, "f12.png"},
        {JEWEL_FRUIT_13, 25, false, true, 0, "f13.png"},
        {JEWEL_STONE_OIL, 26, true, false, 100, "stone_oil.png"},
        {JEWEL_MOVE_STONE_1, 27, false, true, 100, "move_stone1.png"},
        {JEWEL_MOVE_STONE_2, 28, false, true, 100, "move_stone2.png"},
        {JEWEL_CHOCOLATE_2, 30, true, false, 200, "chocolate2.png"},
        {JEWEL_STONE_5, 35, true, false, 100, "stone5.png"},
        {JEWEL_EGG_0, 0, false, false, 0, "egg0.png"},
        {JEWEL_EGG_4, 4, false, false, 0, "egg4.png"},
        {JEWEL_SAME, 42, false, true, 1500, "same.png"},
        {JEWEL_WHEEL, 43, false, false, 0, "wheel.png"},
        {JEWEL_PIE_FRAME, 44, false, false, 400, "pie_frame.png"},
        {JEWEL_CAKE_LEFT_BOTTOM_3, 46, true, false, 0, "cake_left_bottom3.png"},
        {JEWEL_CAKE_LEFT_TOP_1, 51, true, false, 0, "cake_left_top1.png"},
        {JEWEL_CAKE_RIGHT_TOP_1, 57, true, false, 0, "cake_right_top1.png"},
        {JEWEL_MONSTER, 58, false, true, 1000, "jewel_monster.png"},
        {JEWEL_JELLY_1, 59, false, false, 1000, "jelly1.png"},
        {JEWEL_JELLY_2, 60, false, false, 100, "jelly2.png"},
        {JEWEL_LOCK_1, 63, false, false, 100, "lock1.png"},
        {JEWEL_LOCK_2, 64, false, false, 0, "lock2.png"},
        {JEWEL_TARGET_LINE, 65, false, false, 0, "target_line.png"},
        {JEWEL_TARGET_STONE_20, 75, false, false, 0, "target_stone_20.png"},
        {JEWEL_EMPTY, 76, false, false, 0, "empty.png"},
    };
    for (const KindCase& c : cases) {
        // The loop uses EXPECT, so one wrong row does not hide the rest; the trace adds the kind's
        // number to each failure.
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(jewelColour(c.kind), c.colour);
        EXPECT_EQ(jewelImmovable(c.kind), c.immovable);
        EXPECT_EQ(jewelNeverMatched(c.kind), c.neverMatched);
        EXPECT_EQ(jewelScore(c.kind), c.score);
        EXPECT_STREQ(jewelPicture(c.kind), c.picture);
    }
    // Kinds outside the table are rejected, and asking for the colour of -1 yields -1, which
    // cannot be taken for a real colour.
    EXPECT_FALSE(isJewelKind(77));
    EXPECT_EQ(jewelColour(-1), -1);
}

TEST(BoardModel, EachBoardOwnsItsElementsAndItsSize) {
    BoardEnv env("symbols_3x3.xml");
    GameBoard& b = env.board();
    // Count and corner piece are taken before the second board exists, so the later checks compare
    // against an undisturbed state.
    const size_t pieces = b.candys().size();
    CandyBlock* corner = b.getCandy(0, 0);
    ASSERT_GT(pieces, 0u);
    ASSERT_NE(corner, nullptr);
    {
        // Declared before the board that receives its address: locals are destroyed in reverse
        // order, so the host outlives the board's pointer at the end of this block.
        RecordingBoardHost host;
        zb::Ptr<GameBoard> other = GameBoard::create(&host);
        other->loadLevel(readBoardFixture("bar_pair.xml"));
        ASSERT_GT(other->candys().size(), 0u);
        EXPECT_EQ(b.candys().size(), pieces);
        EXPECT_EQ(b.rowCount(), 3);
        EXPECT_EQ(b.colCount(), 3);
    }
    // Another board's end leaves this one's pieces where they were.
    EXPECT_EQ(b.candys().size(), pieces);
    // Compares the pointer, not just the kind: the same object must still be found, and contains()
    // must still list it.
    EXPECT_EQ(b.getCandy(0, 0), corner);
    EXPECT_TRUE(b.candys().contains(corner));
}

TEST(BoardModel, CellNumberingAndDirections) {
    BoardEnv env("symbols_3x3.xml");
    GameBoard& b = env.board();
    EXPECT_EQ(b.rowCount(), 3);
    EXPECT_EQ(b.colCount(), 3);
    // Column comes first in the arguments, but cells are numbered row by row from the bottom: row
    // 1 * 3 columns + column 2 = 5.
    EXPECT_EQ(b.cellIndex(2, 1), 5);
    EXPECT_EQ(b.cellCol(5), 2);
    EXPECT_EQ(b.cellRow(5), 1);
    // Cells are 88 wide and a centre lies 44 in: 2 * 88 + 44 = 220 across, and 1 * 88 + 44 = 132
    // up.
    EXPECT_FLOAT_EQ(b.cellCentreX(5), 220.0f);
    EXPECT_FLOAT_EQ(b.cellCentreY(5), 132.0f);
    struct PosCase {
        int32_t cell, dir, expected;
    };
    // Directions 1 to 4 are up, down, left and right; up adds a row, so 4 becomes 7. A step off
    // the board gives -1, also at a side edge, where 5 + 1 would otherwise land on cell 6 in the
    // next row. A direction outside 1 to 4 gives 0 instead of -1.
    const PosCase cases[] = {
        {4, 1, 7}, {7, 1, -1}, {4, 2, 1},  {1, 2, -1}, {4, 3, 3}, {3, 3, -1},
        {4, 4, 5}, {5, 4, -1}, {8, 4, -1}, {0, 4, 1},  {4, 0, 0}, {4, 5, 0},
    };
    for (const PosCase& c : cases) {
        EXPECT_EQ(b.getPos(c.cell, c.dir), c.expected) << "cell " << c.cell << " dir " << c.dir;
    }
    // Gravity neighbours stay on the board.
    EXPECT_EQ(b.getNearTID(4, DIR_UP_LEFT), 6);
    EXPECT_EQ(b.getNearTID(4, DIR_DOWN_RIGHT), 2);
    EXPECT_EQ(b.getNearTID(0, DIR_DOWN_LEFT), -1);
    // Plain arithmetic would give 2 + 1 = 3, the first cell of the row above, so the column has to
    // be checked as well as the index.
    EXPECT_EQ(b.getNearTID(2, DIR_RIGHT), -1);
}

TEST(BoardModel, SymbolsThatAreNotLettersAllowMasks) {
    BoardEnv env("symbols_3x3.xml");
    GameBoard& b = env.board();
    // The cases split by letter case: lower case a, c and x and the digits answer true, while B, A
    // and E1 answer false.
    struct SymCase {
        int col, row;
        bool have;
    };
    // Row 2: a, B, c; row 1: 1, x, 2; row 0: 3, A, E1.
    const SymCase cases[] = {{0, 2, true}, {1, 2, false}, {2, 2, true},  {0, 1, true},
                             {1, 1, true}, {0, 0, true},  {1, 0, false}, {2, 0, false}};
    for (const SymCase& c : cases) {
        EXPECT_EQ(b.isHaveSysmbol(c.col, c.row), c.have) << c.col << "," << c.row;
    }
}

TEST(BoardModel, LookupReturnsFirstInsertedOfDuplicatesAndFollowsMoves) {
    BoardEnv env("blank_3x3.xml", 7, false);
    GameBoard& b = env.board();
    // Both pieces are put on cell 6, which is column 0, row 2 (2 * 3 + 0), so the two forms of the
    // lookup must agree on the earlier one.
    CandyBlock* first = b.createCandy(JEWEL_COLOR_2, 6, true);
    CandyBlock* second = b.createCandy(JEWEL_COLOR_3, 6, true);
    EXPECT_EQ(b.getCandy(6), first);
    EXPECT_EQ(b.getCandy(0, 2), first);
    // The first moves away: the second is found; back again, the first wins by insertion order.
    first->setIndex(8);
    // Only the piece was told to move; the board's lookup follows setIndex by itself. Moving does
    // not change a piece's place in the insertion order, which is why the first wins again after
    // its return.
    EXPECT_EQ(b.getCandy(6), second);
    EXPECT_EQ(b.getCandy(8), first);
    first->setIndex(6);
    EXPECT_EQ(b.getCandy(6), first);
    BoardTestSeam::candys(b).erase(first);
    EXPECT_EQ(b.getCandy(6), second);
    // Put back, it is now the later one.
    b.addCandyBack(first);
    // The repeated call is deliberate: adding a piece that is already there must not list it
    // twice.
    b.addCandyBack(first);
    EXPECT_EQ(b.getCandy(6), second);
    // Counted by walking the list, because getCandy returns a single piece and could not reveal a
    // double entry.
    size_t n = 0;
    for (CandyBlock* p : b.candys()) {
        n += p == first ? 1 : 0;
    }
    EXPECT_EQ(n, 1u);
}

TEST(BoardModel, ColumnRowFormsSeeOnlyTheBoardAndIndexFormsSeeTheVirtualRow) {
    BoardEnv env("blank_3x3.xml", 7, false);
    GameBoard& b = env.board();
    // Index 3 * 3 + 1 = 10, past the board's own cells 0 to 8.
    CandyBlock* top = b.createCandy(JEWEL_COLOR_1, b.cellIndex(1, 3), true); // above the board
    CandyBlock* left = b.createCandy(JEWEL_COLOR_1, b.cellIndex(0, 1), false);
    struct BoundCase {
        int col, row;
    };
    // Each names a cell whose index arithmetic lands on a real piece.
    const BoundCase outside[] = {{3, 0}, {-1, 2}, {1, 3}, {0, -1}};
    // With index arithmetic alone, {3, 0} would become 3 and find left, and {1, 3} would become 10
    // and find top. The column and row forms must therefore check their bounds before computing an
    // index.
    for (const BoundCase& c : outside) {
        EXPECT_EQ(b.getCandy(c.col, c.row), nullptr) << c.col << "," << c.row;
        EXPECT_EQ(b.getCandyFall(c.col, c.row), nullptr);
        EXPECT_EQ(b.getMask(c.col, c.row), nullptr);
    }
    EXPECT_EQ(b.getCandy(b.cellIndex(1, 3)), top);
    EXPECT_EQ(b.getCandy(3), left);
    // A hole takes no piece unless forced.
    EXPECT_EQ(b.createCandy(JEWEL_COLOR_0, 4, false), nullptr);
    EXPECT_EQ(b.getCandy(1, 1), nullptr);
}

TEST(BoardModel, MaskCoverAndFrameLookups) {
    BoardEnv env("blank_3x3.xml", 7, false);
    GameBoard& b = env.board();
    // The first argument is the level, the second the cell: level 2 gives JEWEL_OIL_2.
    // createMaskLock and createCover take theirs in the same order.
    CandyBlock* oil = b.createMaskIce(2, 0);
    EXPECT_EQ(oil->m_nType, JEWEL_OIL_2);
    EXPECT_EQ(b.getMask(0), oil);
    CandyBlock* lock = b.createMaskLock(1, 0);
    EXPECT_EQ(lock->m_nType, JEWEL_LOCK_1);
    // With ice and a lock on one cell, getMask answers with the lock; the ice beneath stays
    // reachable through getMaskIce.
    EXPECT_EQ(b.getMask(0), lock);
    EXPECT_EQ(b.getMaskIce(0), oil);
    CandyBlock* jelly = b.createCover(2, 2);
    EXPECT_EQ(jelly->m_nType, JEWEL_JELLY_2);
    EXPECT_EQ(b.getCover(0, 0), nullptr);
    EXPECT_EQ(b.getCover(2, 0), jelly);
    EXPECT_EQ(b.createCover(1, 4), nullptr); // a hole
    // A cake occupies its cells for gravity, also the one over the hole; a loose frame part does not.
    b.createSpecialG(JEWEL_CAKE_FRAME, b.cellIndex(0, 1));
    CandyPtr loose = CandyBlock::create();
    loose->initWithIndex(JEWEL_CAKE_LEFT_TOP_2, 1);
    BoardTestSeam::specialCandyGAndM(b).pushBack(loose.get());
    // Asserted, since the next line dereferences the result. The cake set at cell 3 reaches one
    // column right and one row up, so its right top part is at column 1, row 2.
    ASSERT_NE(b.getCandyFall(1, 2), nullptr);
    EXPECT_EQ(b.getCandyFall(1, 2)->m_nType, JEWEL_CAKE_RIGHT_TOP_3);
    EXPECT_EQ(b.getCandyFall(0, 1)->m_nType, JEWEL_CAKE_LEFT_BOTTOM_3);
    EXPECT_EQ(b.getSpecailIFrame(1), loose.get());
    // Checked while cell 1 holds no piece; the stone created there further down would otherwise be
    // a candidate for this lookup.
    EXPECT_EQ(b.getCandyFall(1), nullptr);
    // The cake frame is drawn on the shared corner, the others on their cell's centre.
    CandyPtr pie = CandyBlock::create();
    pie->initWithIndex(JEWEL_PIE_FRAME, 0);
    // The centre of cell 0 is 44, 44; the corner it shares with cells 1, 3 and 4 is half a cell
    // further each way, at 88, 88.
    EXPECT_FLOAT_EQ(pie->getPositionX(), 88.0f);
    EXPECT_FLOAT_EQ(pie->getPositionY(), 88.0f);
    EXPECT_FLOAT_EQ(jelly->getPositionX(), 220.0f);
    // Immovable: a locked piece, a piece on a frame part, and immovable kinds.
    CandyBlock* under = b.createCandy(JEWEL_COLOR_0, 0, false);
    // Cell 2 carries the jelly cover, so this piece also shows that a cover, unlike a lock, does
    // not hold a piece in place.
    CandyBlock* free = b.createCandy(JEWEL_COLOR_0, 2, false);
    CandyBlock* stone = b.createCandy(JEWEL_STONE_2, 1, false);
    CandyBlock* onCake = b.createCandy(JEWEL_COLOR_1, b.cellIndex(0, 2), false);
    EXPECT_TRUE(b.isCanNotMoveCandy(onCake));
    EXPECT_TRUE(b.isCanNotMoveCandy(under));
    EXPECT_FALSE(b.isCanNotMoveCandy(free));
    EXPECT_TRUE(b.isCanNotMoveCandy(stone));
    // A null piece is accepted and counts as not immovable, so callers may pass a lookup's result
    // straight in.
    EXPECT_FALSE(b.isCanNotMoveCandy(nullptr));
}

// The bits of the cells where an element stands follow the per-cell lookup through every change,
// across the two words, with two elements on one cell and with cells past the index.
TEST(BoardModel, OccupiedCellBitsFollowTheLookup) {
    CandyArray pieces(true);
    // Holds a reference to each piece, so the raw pointers used by the steps stay valid after
    // erase and clear.
    std::vector<CandyPtr> held;
    auto add = [&](int32_t cell) {
        CandyPtr p = CandyBlock::create();
        p->initWithIndex(JEWEL_COLOR_1, cell);
        pieces.pushBack(p.get());
        held.push_back(p);
        return p.get();
    };
    auto expectBitsMatch = [&](const char* step) {
        // Stops at the indexed cells, since pieces past them, such as those at 130 and 140, have
        // no bit.
        for (int32_t cell = 0; cell < CandyArray::kIndexedCells; ++cell) {
            // Cell 63 is the last bit of word 0, and cell 64 the first bit of word 1.
            const bool bit = (pieces.occupiedCells(cell / 64) >> (cell % 64)) & 1;
            EXPECT_EQ(bit, pieces.first(cell) != nullptr) << step << ", cell " << cell;
        }
    };
    expectBitsMatch("empty");
    CandyBlock* low = add(0);
    CandyBlock* edge = add(63);
    CandyBlock* twin = add(63);
    add(64);
    CandyBlock* top = add(127);
    CandyBlock* far = add(130);
    expectBitsMatch("added");
    struct Step {
        const char* what;
        std::function<void()> run;
    };
    // The steps run in order and each starts from the board the previous one left. Cell 63 begins
    // with two pieces: its bit must survive edge leaving and clear only when twin goes too. Later
    // far joins the piece on 64 and is erased, and that bit must stay set.
    const Step steps[] = {
        {"the first of two on a cell leaves it", [&] { edge->setIndex(65); }},
        {"the second leaves too", [&] { twin->setIndex(1); }},
        {"back onto an empty cell", [&] { twin->setIndex(63); }},
        {"from past the index onto it", [&] { far->setIndex(64); }},
        {"from the index to past it", [&] { top->setIndex(140); }},
        {"one of two taken out", [&] { pieces.erase(far); }},
        {"the last of a cell taken out", [&] { pieces.erase(low); }},
        {"all cleared", [&] { pieces.clear(); }},
        {"added after clearing", [&] { add(5); }},
    };
    for (const Step& s : steps) {
        s.run();
        expectBitsMatch(s.what);
    }
    // Only the piece added after the clear may count. The cleared pieces are still alive in held
    // with their old cells, but must leave no bits behind.
    EXPECT_EQ(pieces.occupiedCells(0), uint64_t{1} << 5);
    EXPECT_EQ(pieces.occupiedCells(1), 0u);
}

} // namespace
