// Conveyor roads: the shift of their pieces after a move, what stops a road, and the road pictures.
#include "board_env.h"

#include "board/GameFlags.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Cell {
    int col, row;
};

// The 2 x 2 loop of the "belt" fixtures, in travel order, and the open road along the top.
const std::vector<Cell> kLoop = {{5, 0}, {6, 0}, {6, 1}, {5, 1}};
const std::vector<Cell> kOpen = {{4, 3}, {5, 3}, {6, 3}};

std::vector<CandyBlock*> piecesOn(GameBoard& b, const std::vector<Cell>& road) {
    std::vector<CandyBlock*> out;
    for (const Cell& c : road) {
        out.push_back(b.getCandy(c.col, c.row));
    }
    return out;
}

// After one step every piece stands one point further along; the last of an open road is back at
// the start.
void expectShifted(GameBoard& b, const std::vector<Cell>& road, const std::vector<CandyBlock*>& before) {
    for (size_t k = 0; k < road.size(); ++k) {
        const Cell& to = road[(k + 1) % road.size()];
        EXPECT_EQ(b.getCandy(to.col, to.row), before[k]) << "point " << k;
    }
}

TEST(Conveyor, LoopAndOpenRoadShiftOnePointPerMove) {
    BoardEnv env("obstacles/belts.xml");
    ASSERT_TRUE(env.settle());
    GameBoard& b = env.board();
    std::vector<CandyBlock*> loop = piecesOn(b, kLoop);
    std::vector<CandyBlock*> open = piecesOn(b, kOpen);
    env.swap(2, 1, "up");
    ASSERT_TRUE(env.settle());
    expectShifted(b, kLoop, loop);
    expectShifted(b, kOpen, open);
    // Two roads moved, one (with its cells emptied by the line) did not.
    int belts = 0;
    for (const std::string& s : env.host().m_vSounds) {
        belts += s == "EFFECT_MOVE_BELT";
    }
    EXPECT_EQ(belts, 2);
    for (CandyBlock* p : loop) {
        EXPECT_FALSE(p->m_bMoving);
        EXPECT_FLOAT_EQ(p->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(p->getPositionX(), env.board().cellCentreX(p->getIndex()));
        EXPECT_FLOAT_EQ(p->getPositionY(), env.board().cellCentreY(p->getIndex()));
    }
    // A second move shifts them again: the loop is two places on.
    std::string before = env.picture();
    env.swap(3, 1, "up");
    ASSERT_TRUE(env.settle());
    for (size_t k = 0; k < kLoop.size(); ++k) {
        const Cell& to = kLoop[(k + 2) % kLoop.size()];
        EXPECT_EQ(b.getCandy(to.col, to.row), loop[k]) << "point " << k << "\n" << before << env.picture();
    }
}

TEST(Conveyor, PiecesKeepTheirCellsUntilTheShiftEnds) {
    BoardEnv env("obstacles/belt_wait.xml");
    ASSERT_TRUE(env.settle());
    GameBoard& b = env.board();
    std::vector<CandyBlock*> loop = piecesOn(b, kLoop);
    env.swap(2, 1, "up");
    int frames = 0;
    while (!loop[0]->m_bMoving && frames++ < 600) {
        env.step();
    }
    ASSERT_TRUE(loop[0]->m_bMoving);
    for (size_t k = 0; k < kLoop.size(); ++k) {
        EXPECT_TRUE(loop[k]->m_bMoving);
        EXPECT_EQ(b.getCandy(kLoop[k].col, kLoop[k].row), loop[k]); // still on its old cell
    }
    env.run(0.3f);
    EXPECT_EQ(b.getCandy(kLoop[0].col, kLoop[0].row), loop[0]);
    env.run(0.12f);
    expectShifted(b, kLoop, loop);
    EXPECT_FALSE(loop[0]->m_bMoving);
}

struct BlockCase {
    const char* what;
    int lockCol, lockRow; // a lock put on a loop cell, -1 for none
    const char* fixture;
};

class BlockedRoad : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BlockedRoad, RoadWithAStoneOrAMaskStaysWhileTheOthersMove) {
    const BlockCase& c = GetParam();
    BoardEnv env(c.fixture);
    ASSERT_TRUE(env.settle());
    GameBoard& b = env.board();
    if (c.lockCol >= 0) {
        b.createMaskLock(1, env.board().cellIndex(c.lockCol, c.lockRow));
    }
    std::vector<CandyBlock*> loop = piecesOn(b, kLoop);
    EXPECT_TRUE(b.isCanNotMoveBelt(0)) << c.what;
    env.swap(2, 1, "up");
    ASSERT_TRUE(env.settle());
    EXPECT_EQ(piecesOn(b, kLoop), loop) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Board, BlockedRoad,
                         ::testing::Values(BlockCase{"stone", -1, -1, "obstacles/belt_blocked.xml"},
                                           BlockCase{"locked piece", 6, 0, "obstacles/belts.xml"}),
                         namedAfter(&BlockCase::what));

TEST(Conveyor, LockedLoopStaysAndTheOpenRoadStillMoves) {
    BoardEnv env("obstacles/belts.xml");
    ASSERT_TRUE(env.settle());
    GameBoard& b = env.board();
    b.createMaskIce(1, env.board().cellIndex(5, 1));
    std::vector<CandyBlock*> loop = piecesOn(b, kLoop);
    std::vector<CandyBlock*> open = piecesOn(b, kOpen);
    env.swap(2, 1, "up");
    ASSERT_TRUE(env.settle());
    EXPECT_EQ(piecesOn(b, kLoop), loop);
    expectShifted(b, kOpen, open);
}

TEST(Conveyor, RoadWithAnEmptyCellCannotMove) {
    BoardEnv env("obstacles/belts.xml");
    ASSERT_TRUE(env.settle());
    GameBoard& b = env.board();
    EXPECT_FALSE(b.isCanNotMoveBelt(2)); // full at the start
    env.swap(2, 1, "up");
    ASSERT_TRUE(env.settle());
    EXPECT_EQ(b.getCandy(1, 3), nullptr);
    EXPECT_TRUE(b.isCanNotMoveBelt(2));
    EXPECT_FALSE(b.isCanNotMoveBelt(0));
}

TEST(Conveyor, RoadsStopOnceTheLevelIsWon) {
    BoardEnv env("obstacles/belts.xml");
    ASSERT_TRUE(env.settle());
    GameBoard& b = env.board();
    std::vector<CandyBlock*> loop = piecesOn(b, kLoop);
    g_GameWin = true;
    b.makeBeltMove();
    env.run(1.0f);
    EXPECT_EQ(piecesOn(b, kLoop), loop);
    EXPECT_FALSE(env.host().played("EFFECT_MOVE_BELT"));
}

TEST(Conveyor, RoadPointsAndCellsOfALevel) {
    BoardEnv env("obstacles/belts.xml");
    GameBoard& b = env.board();
    EXPECT_TRUE(b.state().m_bHasBelts);
    EXPECT_TRUE(b.isRoadPoint(6, 1));
    EXPECT_TRUE(b.isRoadPoint(2, 3));
    EXPECT_FALSE(b.isRoadPoint(0, 0));
    EXPECT_FALSE(b.isOpenRoad(0));
    EXPECT_TRUE(b.isOpenRoad(1));
    EXPECT_FALSE(b.isOpenRoad(2)); // two neighbouring points close on themselves

    BoardEnv plain("obstacles/plain.xml");
    EXPECT_FALSE(plain.board().state().m_bHasBelts);
    EXPECT_FALSE(plain.board().isRoadPoint(0, 0));
    EXPECT_FALSE(plain.board().isCanNotMoveBelt(0));
}

struct PictureCase {
    int road, point;
    const char* text;
};

class BeltPictureTable : public ::testing::TestWithParam<PictureCase> {};

TEST_P(BeltPictureTable, EveryRoadPointGetsItsKindAngleAndMirror) {
    const PictureCase& c = GetParam();
    BoardEnv env("obstacles/belt_shapes.xml", 7, false);
    GameBoard& b = env.board();
    EXPECT_EQ(b.createBeltSpriteForPos(c.road, c.point, b.isOpenRoad(c.road)), c.text)
        << "road " << c.road << " point " << c.point;
}

INSTANTIATE_TEST_SUITE_P(
    Board, BeltPictureTable,
    ::testing::Values(
        // Road 0: a ring round a 3 x 3 square, anticlockwise from its lower left corner.
        PictureCase{0, 0, "1,90"}, PictureCase{0, 1, "0,180"}, PictureCase{0, 2, "1,-90, true"},
        PictureCase{0, 3, "0,-90"}, PictureCase{0, 4, "1,-90"}, PictureCase{0, 5, "0,0"},
        PictureCase{0, 6, "1,90, true"}, PictureCase{0, 7, "0,90"},
        // Road 1: an anticlockwise 2 x 2 loop; road 2: a clockwise one.
        PictureCase{1, 0, "1,90"}, PictureCase{1, 1, "1,-90, true"}, PictureCase{1, 2, "1,-90"},
        PictureCase{1, 3, "1,90, true"}, PictureCase{2, 0, "1,0, true"}, PictureCase{2, 1, "1,180"},
        PictureCase{2, 2, "1,180, true"}, PictureCase{2, 3, "1,0"},
        // Open roads are straight all along, turned by their first step: right, left, up, down.
        PictureCase{3, 0, "0,180"}, PictureCase{3, 2, "0,180"}, PictureCase{4, 1, "0,0"},
        PictureCase{5, 0, "0,-90"}, PictureCase{6, 2, "0,90"},
        // A road of one point has no first step.
        PictureCase{7, 0, "0,90"}),
    [](const ::testing::TestParamInfo<PictureCase>& info) {
        return "road" + std::to_string(info.param.road) + "_point" + std::to_string(info.param.point);
    });

TEST(Conveyor, RoadPicturesReadTheirTextBack) {
    BoardEnv env("obstacles/belt_shapes.xml", 7, false);
    const auto& pics = env.board().beltPictures();
    ASSERT_EQ(pics.size(), 8u + 4u + 4u + 3u * 4u + 1u);
    struct Want {
        size_t index;
        int col, row;
        const char* picture;
        int angle;
        bool mirrored;
    };
    const Want wants[] = {
        {0, 1, 1, "map_road_angle.png", 90, false}, {1, 2, 1, "map_road_bar.png", 180, false},
        {2, 3, 1, "map_road_angle.png", -90, true}, {12, 0, 4, "map_road_angle.png", 0, true},
        {16, 0, 0, "map_road_bar.png", 180, false},
    };
    // Each point is drawn in the roads layer, turned and mirrored as its text says (under the
    // arrow of its direction of travel, tested with what is drawn).
    std::vector<const zb::Node*> roadPictures;
    for (const auto& child : env.board().layer(LAYER_ROADS)->getChildren()) {
        if (child->getName() != "map_road_arrow.png") {
            roadPictures.push_back(child.get());
        }
    }
    ASSERT_EQ(roadPictures.size(), pics.size());
    for (const Want& w : wants) {
        const zb::Node* sprite = roadPictures[w.index];
        EXPECT_FLOAT_EQ(sprite->getRotation(), static_cast<float>(w.angle)) << w.index;
        EXPECT_FLOAT_EQ(sprite->getScaleX(), w.mirrored ? -1.0f : 1.0f) << w.index;
        EXPECT_FLOAT_EQ(sprite->getPositionX(), env.board().cellCentreX(env.board().cellIndex(w.col, w.row)))
            << w.index;
    }
    for (const Want& w : wants) {
        const GameBoard::BeltPicture& p = pics[w.index];
        EXPECT_EQ(p.m_nCell, env.board().cellIndex(w.col, w.row)) << w.index;
        EXPECT_STREQ(p.m_strPicture, w.picture) << w.index;
        EXPECT_EQ(p.m_nAngle, w.angle) << w.index;
        EXPECT_EQ(p.m_bMirrored, w.mirrored) << w.index;
    }
}

} // namespace
