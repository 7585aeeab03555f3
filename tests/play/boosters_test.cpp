// Boosters in play: picking from stock, hammer, bomb and colour on a cell, the refusals, the level-start
// gift.
#include "play_env.h"

#include "app/Progress.h"
#include "board/GameFlags.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The board below starts as (col + 2 * row) mod 5 with one possible move at (7, 0) and (7, 1), a drop
// item on (3, 4), a row special of colour 4 on (2, 1), a hole on (0, 8); nothing new falls in.
constexpr const char* kBoard = "specials/boosters_9x9.xml";

// Gives the centre of a cell in the coordinates the touch handlers take. The half cell is added
// before scaling, so column 5 lies 5.5 scaled cells from the board's x position. Without it the
// point would fall on the border between two cells.
zb::Vec2 cellPoint(PlayEnv& env, int col, int row) {
    GameBoard& b = env.board();
    return {b.getPositionX() + (static_cast<float>(col) + 0.5f) * kCellSize * b.getScaleX(),
            b.getPositionY() + (static_cast<float>(row) + 0.5f) * kCellSize * b.getScaleY()};
}

// Calls the layer's handler directly with the booster's own button. Pressing a booster that is
// already picked puts it back, so two presses in a row cancel out.
void press(PlayEnv& env, int32_t booster) {
    env.layer().OnToolSelect(env.layer().boosterButton(booster), booster);
}

// The end of a touch is sent only when its beginning was accepted; a refused tap therefore never
// reaches onBoosterTouchEnded.
void tap(PlayEnv& env, zb::Vec2 down, zb::Vec2 up) {
    if (env.layer().onBoosterTouchBegan(down)) {
        env.layer().onBoosterTouchEnded(up);
    }
}

void tapCell(PlayEnv& env, int col, int row) {
    zb::Vec2 p = cellPoint(env, col, row);
    tap(env, p, p);
}

// Compares through jewelColour because a special has its own type value: JEWEL_ROW_4 would not
// match a plain comparison of m_nType with 4.
int countColour(const GameBoard& board, int32_t colour) {
    int n = 0;
    for (CandyBlock* p : board.candys()) {
        n += jewelColour(p->m_nType) == colour ? 1 : 0;
    }
    return n;
}

TEST(Boosters, HammerRemovesOnePieceASecondAfterTheTapAndSpendsItsStock) {
    PlayEnv env(kBoard);
    ASSERT_TRUE(env.settle());
    int32_t moves = env.layer().m_nMovesLeft;
    // Held through a CandyPtr because m_bGone is read after the hit, when the board no longer has
    // the piece in its cell.
    CandyPtr piece(env.board().getCandy(5, 5));
    ASSERT_NE(piece, nullptr);
    press(env, 0);
    EXPECT_EQ(env.layer().m_nSelectedBooster, 0);
    EXPECT_TRUE(env.layer().isBoosterPicked(0));
    EXPECT_TRUE(env.layer().isBoosterShadeShown());
    tapCell(env, 5, 5);
    EXPECT_TRUE(env.layer().m_bBoosterInUse);
    EXPECT_FALSE(env.layer().isBoosterPicked(0));
    // The stock goes from 1 to 0 at the tap, a second before the piece is hit.
    EXPECT_EQ(g_nBoosterCount[0], 0);
    EXPECT_EQ(env.layer().boosterBadge(0), 0);
    // The recorded use counts boosters from 1, so booster 0 is reported as 1. The purchase request
    // counts from 0.
    EXPECT_TRUE(env.dialogs().asked("use_booster 1"));
    EXPECT_TRUE(env.played("EFFECT_HAMMER_BEGIN"));
    // The two runs bracket the hit: at 0.9 seconds the piece is still in its cell, at 1.1 it is
    // gone.
    env.run(0.9f);
    EXPECT_EQ(env.board().getCandy(5, 5), piece.get());
    env.run(0.2f);
    EXPECT_TRUE(piece->m_bGone);
    EXPECT_TRUE(env.played("EFFECT_HAMMER_HIT"));
    // The hammer is done a second after its hit.
    env.run(0.8f);
    // By now 1.9 seconds have passed since the tap, and the booster still counts as in use; at 2.2
    // it must have finished and cleared the selection.
    EXPECT_TRUE(env.layer().m_bBoosterInUse);
    env.run(0.3f);
    EXPECT_FALSE(env.layer().m_bBoosterInUse);
    EXPECT_EQ(env.layer().m_nSelectedBooster, -1);
    // A booster spends no move.
    EXPECT_EQ(env.layer().m_nMovesLeft, moves);
}

TEST(Boosters, BombHitsTheWholeRowThenTheRestOfTheColumn) {
    PlayEnv env(kBoard);
    ASSERT_TRUE(env.settle());
    // Nothing new falls in on this board, so a drop in the number of pieces is exactly the number
    // removed.
    size_t before = env.board().candys().size();
    int32_t score = g_nScore;
    press(env, 1);
    tapCell(env, 5, 5);
    EXPECT_EQ(g_nBoosterCount[1], 0);
    EXPECT_TRUE(env.dialogs().asked("use_booster 2"));
    EXPECT_TRUE(env.played("EFFECT_CROSS_BEGIN"));
    // The bomb takes longer than the hammer: no piece is gone at 1.4 seconds, and the whole cross
    // is gone at 1.6.
    env.run(1.4f);
    EXPECT_EQ(env.board().candys().size(), before);
    env.run(0.2f);
    // Nine of row 5 and eight more of column 5, each a plain piece of the first pass.
    EXPECT_EQ(env.board().candys().size(), before - 17);
    // 17 pieces at 20 points make 340. This is read before the board settles, so points from any
    // later matches can't mix in.
    EXPECT_EQ(g_nScore - score, 17 * 20);
    EXPECT_TRUE(env.played("EFFECT_CROSS_HIT"));
    ASSERT_TRUE(env.settle());
}

TEST(Boosters, ColourBoosterOnARowSpecialRemovesEveryPieceOfItsColour) {
    PlayEnv env(kBoard);
    ASSERT_TRUE(env.settle());
    ASSERT_EQ(env.board().getCandy(2, 1)->m_nType, JEWEL_ROW_4);
    // Makes sure there is plenty to remove, so that the zero further down proves the booster
    // worked.
    ASSERT_GT(countColour(env.board(), 4), 10);
    press(env, 2);
    tapCell(env, 2, 1);
    EXPECT_EQ(g_nBoosterCount[2], 0);
    EXPECT_TRUE(env.dialogs().asked("use_booster 3"));
    env.run(1.1f);
    EXPECT_EQ(countColour(env.board(), 4), 0);
    EXPECT_TRUE(env.played("EFFECT_RAINBOW_BEGIN"));
    ASSERT_TRUE(env.settle());
    EXPECT_FALSE(env.layer().m_bBoosterInUse);
}

TEST(Boosters, WithoutStockTheButtonOpensThePurchaseAndPausesTheLevel) {
    PlayEnv env(kBoard);
    ASSERT_TRUE(env.settle());
    // Each booster starts with a stock of one, so it has to be emptied by hand to reach the
    // purchase.
    g_nBoosterCount[0] = 0;
    press(env, 0);
    EXPECT_TRUE(env.dialogs().asked("buy_booster 0"));
    EXPECT_TRUE(g_GamePause);
    EXPECT_EQ(env.layer().m_nSelectedBooster, -1);
    EXPECT_FALSE(env.layer().isBoosterPicked(0));
    // Bought nothing: closing the dialog lets the level go on, the hammer still without stock.
    env.layer().onBuyBoosterClosed();
    EXPECT_FALSE(g_GamePause);
    EXPECT_EQ(env.layer().boosterBadge(0), 0);
}

TEST(Boosters, APickedBoosterRefusesTheOthersAndItsButtonTakesItBack) {
    PlayEnv env(kBoard);
    ASSERT_TRUE(env.settle());
    press(env, 0);
    EXPECT_FALSE(env.layer().isBoosterEnabled(1));
    EXPECT_FALSE(env.layer().isBoosterEnabled(2));
    // The press goes straight to the handler, so the refusal is tested there as well, not just in
    // the disabled state of the button.
    press(env, 1);
    EXPECT_EQ(env.layer().m_nSelectedBooster, 0);
    EXPECT_FALSE(env.layer().isBoosterPicked(1));
    // While picked the board takes no swap.
    CandyPtr a(env.board().getCandy(4, 4));
    env.swap(4, 4, "right");
    EXPECT_EQ(env.board().getCandy(4, 4), a.get());
    press(env, 0);
    EXPECT_EQ(env.layer().m_nSelectedBooster, -1);
    EXPECT_FALSE(env.layer().isBoosterShadeShown());
    EXPECT_TRUE(env.layer().isBoosterEnabled(1));
    EXPECT_TRUE(env.played("EFFECT_BUTTON_CLOSE"));
    // Picking alone costs nothing; the stock is charged when a tap is accepted, so taking the
    // booster back leaves it at 1.
    EXPECT_EQ(g_nBoosterCount[0], 1);
}

// One tap that must be turned down. The booster number is 0 for the hammer, 1 for the bomb and 2
// for colour, and also indexes g_nBoosterCount.
struct RefusedTap {
    const char* name;
    int32_t booster;
    int col, row;
};

class RefusedTapTable : public ::testing::TestWithParam<RefusedTap> {};

// A refusal must leave the booster picked and its stock unspent, so the player can still tap
// another cell.
TEST_P(RefusedTapTable, TapDoesNothingAndTheBoosterStaysPicked) {
    const RefusedTap& c = GetParam();
    PlayEnv env(kBoard);
    ASSERT_TRUE(env.settle());
    size_t before = env.board().candys().size();
    press(env, c.booster);
    tapCell(env, c.col, c.row);
    EXPECT_FALSE(env.layer().m_bBoosterInUse);
    EXPECT_EQ(env.layer().m_nSelectedBooster, c.booster);
    EXPECT_TRUE(env.layer().isBoosterPicked(c.booster));
    EXPECT_EQ(g_nBoosterCount[c.booster], 1);
    // Two seconds is longer than the delay before any booster's hit, so an effect started by
    // mistake would show up in the count.
    env.run(2.0f);
    EXPECT_EQ(env.board().candys().size(), before);
}

INSTANTIATE_TEST_SUITE_P(Boosters, RefusedTapTable,
                         ::testing::Values(RefusedTap{"HammerOnADropItem", 0, 3, 4},
                                           RefusedTap{"ColourOnADropItem", 2, 3, 4},
                                           RefusedTap{"BombOnAHole", 1, 0, 8}),
                         [](const ::testing::TestParamInfo<RefusedTap>& info) {
                             // Becomes part of the test's name, so each entry needs a distinct
                             // name of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

TEST(Boosters, ALongDragAppliesTheBoosterWhereTheFingerWentDown) {
    PlayEnv env(kBoard);
    ASSERT_TRUE(env.settle());
    CandyPtr down(env.board().getCandy(5, 5));
    CandyPtr up(env.board().getCandy(6, 5));
    press(env, 0);
    // The finger goes down on (5, 5) and lifts one cell to the right; only the first point may
    // choose the target.
    tap(env, cellPoint(env, 5, 5), cellPoint(env, 6, 5));
    env.run(1.1f);
    EXPECT_TRUE(down->m_bGone);
    EXPECT_FALSE(up->m_bGone);
}

TEST(Boosters, StockShownNeverBelowZero) {
    PlayEnv env(kBoard);
    // updateBooster must correct the stored stock itself, not just the number on the badge: -3
    // becomes 0 in both. Booster 0 keeps its 1.
    g_nBoosterCount[1] = -3;
    env.layer().updateBooster();
    EXPECT_EQ(g_nBoosterCount[1], 0);
    EXPECT_EQ(env.layer().boosterBadge(1), 0);
    EXPECT_EQ(env.layer().boosterBadge(0), 1);
}

// Pairs a gift number with the m_nSpecial value that the changed piece must end up with.
struct GiftCase {
    int32_t gift;
    int32_t form;
};

class GiftTable : public ::testing::TestWithParam<GiftCase> {};

// One more piece of the wanted form with the same total shows that a piece was changed in place,
// not added. No time is run in between, so the change has to happen within the call.
TEST_P(GiftTable, GiftTurnsOnePlainPieceIntoItsSpecial) {
    PlayEnv env(kBoard);
    ASSERT_TRUE(env.settle());
    auto count = [&env](int32_t form) {
        int n = 0;
        for (CandyBlock* p : env.board().candys()) {
            n += p->m_nSpecial == form ? 1 : 0;
        }
        return n;
    };
    // Compared as a difference because the board may already hold a piece of that form, such as
    // its row special.
    int before = count(GetParam().form);
    size_t pieces = env.board().candys().size();
    env.layer().changeCandyBfTool(GetParam().gift);
    EXPECT_EQ(count(GetParam().form), before + 1);
    EXPECT_EQ(env.board().candys().size(), pieces);
    EXPECT_TRUE(env.played("EFFECT_BUFF_VIC"));
}

INSTANTIATE_TEST_SUITE_P(Boosters, GiftTable,
                         ::testing::Values(GiftCase{0, SPECIAL_ROW}, GiftCase{1, SPECIAL_COL},
                                           GiftCase{2, SPECIAL_BOMB}, GiftCase{3, SPECIAL_SAME},
                                           GiftCase{4, SPECIAL_WHEEL}),
                         [](const ::testing::TestParamInfo<GiftCase>& info) {
                             return "gift" + std::to_string(info.param.gift) + "_form" +
                                    std::to_string(info.param.form);
                         });

TEST(Boosters, GiftFindsNoPlainPieceOnABoardOfSpecials) {
    PlayEnv env(kBoard);
    ASSERT_TRUE(env.settle());
    for (CandyBlock* p : env.board().candys()) {
        // Types up to JEWEL_COLOR_5 are the plain pieces a gift can use; turning each into a bomb
        // leaves it no candidate.
        if (p->m_nType <= JEWEL_COLOR_5) {
            p->runCandyAction(SPECIAL_BOMB);
        }
    }
    env.layer().changeCandyBfTool(0);
    // The sound goes with a successful gift, so its absence shows that none was given.
    EXPECT_FALSE(env.played("EFFECT_BUFF_VIC"));
}

} // namespace

namespace {

// A fixture and the seconds its bonus piece must add to m_nTimeLeft.
struct SecondsCase {
    const char* fixture;
    int32_t secondsGained;
};

class FiveSecondsTable : public ::testing::TestWithParam<SecondsCase> {};

TEST_P(FiveSecondsTable, FiveSecondsBonusGivesTimeOnlyOnTimedLevels) {
    PlayEnv env(std::string("specials/") + GetParam().fixture);
    ASSERT_TRUE(env.settle());
    // Without this check the case expecting 0 seconds would pass even if the fixture had no bonus
    // piece.
    ASSERT_TRUE(env.board().getCandy(0, 0)->m_bAddSeconds);
    int32_t moves = env.layer().m_nMovesLeft;
    int32_t seconds = env.layer().m_nTimeLeft;
    env.layer().m_bTimerRunning = false; // the clock stands still, so only the bonus changes the time
    env.swap(2, 0, "right");
    ASSERT_TRUE(env.settle());
    EXPECT_EQ(env.layer().m_nTimeLeft - seconds, GetParam().secondsGained);
    // In mode 1 the swap must cost one move, which shows it was accepted even when no time is
    // gained.
    if (env.layer().m_nMode == 1) {
        EXPECT_EQ(env.layer().m_nMovesLeft, moves - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Boosters, FiveSecondsTable,
                         ::testing::Values(SecondsCase{"bonus_seconds_time.xml", 5},
                                           SecondsCase{"bonus_seconds_moves.xml", 0}),
                         namedAfter(&SecondsCase::fixture));

} // namespace
