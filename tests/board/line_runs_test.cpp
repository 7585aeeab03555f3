// The match pass measures lines by runs of one colour where every piece is movable or masked: on
// random boards (holes, locks, ice, specials, pieces waiting or unable to blast) it finds the same
// first best cell and score as walking out from every centre.
#include "BoardTestSeam.h"
#include "board_env.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct RunsCase {
    const char* fixture;
    const char* what;
};

constexpr RunsCase kBoards[] = {
    {"busy_9x9.xml", "a full nine by nine"},
    {"channel.xml", "holes"},
    {"symbols_table.xml", "holes and symbols"},
    {"obstacles/m_lock.xml", "locks"},
    {"oil2_line.xml", "ice"},
};

TEST(LineRuns, FindTheSameBestCellAsWalkingFromEveryCentre) {
    std::mt19937 random(20261226);
    for (const RunsCase& c : kBoards) {
        SCOPED_TRACE(std::string(c.fixture) + ": " + c.what);
        BoardEnv env(c.fixture);
        ASSERT_TRUE(env.settle());
        GameBoard& board = env.board();
        CandyArray& pieces = BoardTestSeam::candys(board);
        ASSERT_FALSE(pieces.empty());
        int byRuns = 0, withLines = 0;
        for (int trial = 0; trial < 300; ++trial) {
            const int colours = 3 + trial % 4; // few colours make long runs and crossings
            for (CandyBlock* p : pieces) {
                const unsigned roll = random() % 100;
                if (roll < 8) {
                    p->m_nType = 6 + static_cast<int32_t>(random() % 18); // a line or a bomb of a colour
                } else if (roll < 10) {
                    p->m_nType = JEWEL_SAME;
                } else {
                    p->m_nType = static_cast<int32_t>(random() % static_cast<unsigned>(colours));
                }
                p->m_bWaitSecondBomb = random() % 25 == 0;
                p->m_bCanSecondBomb = random() % 10 != 0;
            }
            for (bool bAny : {false, true}) {
                int32_t runScore = -1, runBest = -2, walkScore = -1;
                const bool ran = BoardTestSeam::lineByRuns(board, bAny, runScore, runBest);
                const int32_t walkBest = BoardTestSeam::lineByWalks(board, bAny, walkScore);
                if (!ran) {
                    continue;
                }
                ++byRuns;
                withLines += walkScore > 0 ? 1 : 0;
                ASSERT_EQ(runBest, walkBest) << "trial " << trial << (bAny ? ", any line" : ", best line");
                ASSERT_EQ(runScore, walkScore) << "trial " << trial << (bAny ? ", any line" : ", best line");
            }
        }
        // The runs measured most boards, and many of those had lines to find (fewer on small ones).
        EXPECT_GT(byRuns, 300);
        EXPECT_GT(withLines, byRuns / 20);
    }
}

// The match pass keeps the answer of its last scan while the board reads the same: after every kind
// of change (a piece's kind, its bomb flags, a piece taken off, a lock put on) and after none, the
// kept answer is the one a fresh walk finds, whether the scan before found a line or not.
TEST(LineRuns, KeptAnswerFollowsEveryChangeOfTheBoard) {
    std::mt19937 random(26122026);
    BoardEnv env("busy_9x9.xml");
    ASSERT_TRUE(env.settle());
    GameBoard& board = env.board();
    CandyArray& pieces = BoardTestSeam::candys(board);
    int lines = 0, none = 0;
    for (int trial = 0; trial < 400; ++trial) {
        std::vector<CandyBlock*> all = pieces.snapshot();
        ASSERT_FALSE(all.empty());
        CandyBlock* p = all[random() % all.size()];
        switch (trial % 6) {
        case 0:
            break; // unchanged
        case 1:
        case 2:
            p->m_nType = static_cast<int32_t>(random() % 3);
            break;
        case 3:
            p->m_bWaitSecondBomb = !p->m_bWaitSecondBomb;
            break;
        case 4:
            p->m_bCanSecondBomb = !p->m_bCanSecondBomb;
            break;
        default:
            if (random() % 2 == 0 && all.size() > 40) {
                pieces.erase(p);
            } else if (!board.getMask(p->getIndex())) {
                board.createMaskLock(1, p->getIndex());
            }
            break;
        }
        int32_t walkScore = -1, keptScore = -1;
        const int32_t walkBest = BoardTestSeam::lineByWalks(board, false, walkScore);
        const int32_t keptBest = board.scanLines(keptScore);
        ASSERT_EQ(keptBest, walkBest) << "trial " << trial;
        ASSERT_EQ(keptScore, walkScore) << "trial " << trial;
        ASSERT_EQ(board.hasLine(), walkScore > 0) << "trial " << trial;
        (walkScore > 0 ? lines : none) += 1;
    }
    // Both answers were kept and changed many times.
    EXPECT_GT(lines, 40);
    EXPECT_GT(none, 40);
}

// What the scan reads of a cell stands for everything its kind decides (colour group, fixed in place,
// never matched), also for kinds outside the table: on boards of every kind the kept scan finds the
// first cell of the highest lineScore, the measure read from the pieces themselves.
TEST(LineRuns, ScanAgreesWithEveryPiecesOwnMeasureForEveryKind) {
    std::mt19937 random(122026);
    for (const RunsCase& c : kBoards) {
        SCOPED_TRACE(std::string(c.fixture) + ": " + c.what);
        BoardEnv env(c.fixture);
        ASSERT_TRUE(env.settle());
        GameBoard& board = env.board();
        CandyArray& pieces = BoardTestSeam::candys(board);
        const int32_t cells = board.rowCount() * board.colCount();
        int lines = 0;
        for (int trial = 0; trial < 2 * (kJewelKinds + 3); ++trial) {
            // One kind of the table (or just past it) in every trial, often enough to stand in lines of
            // its own: pieces of two colours, of that kind, or of any kind.
            const int32_t kind = trial % (kJewelKinds + 3);
            for (CandyBlock* p : pieces) {
                const unsigned roll = random() % 100;
                p->m_nType = roll < 50   ? static_cast<int32_t>(random() % 2)
                             : roll < 90 ? kind
                                         : static_cast<int32_t>(random() % (kJewelKinds + 3));
                p->m_bWaitSecondBomb = random() % 30 == 0;
                p->m_bCanSecondBomb = random() % 12 != 0;
            }
            int32_t best = -1, bestScore = 0;
            for (int32_t cell = 0; cell < cells; ++cell) {
                const int32_t score = board.lineScore(board.getCandy(cell));
                if (score > bestScore) {
                    bestScore = score;
                    best = cell;
                }
            }
            int32_t keptScore = -1;
            const int32_t keptBest = board.scanLines(keptScore);
            ASSERT_EQ(keptBest, best) << "trial " << trial;
            ASSERT_EQ(keptScore, bestScore) << "trial " << trial;
            lines += bestScore > 0 ? 1 : 0;
        }
        EXPECT_GT(lines, 10); // many boards had a line to find
    }
}

} // namespace
