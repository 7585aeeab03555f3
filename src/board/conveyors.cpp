// Conveyor roads: their cells and pictures, and the shift of their pieces one point along after a move.
#include "board/GameBoard.h"

#include "board/GameFlags.h"
#include "platform/core/Actions.h"
#include "platform/core/Sprite.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

constexpr float kBeltMove = 0.4f;

struct RoadCell {
    int32_t col;
    int32_t row;
};

RoadCell roadCell(const LevelPoint& p) {
    return {static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)};
}

// Corner angles by the next point's side of the previous one; the first column is for the corner
// at (next column, previous row) and is mirrored, the second for (previous column, next row).
struct CornerTurn {
    int32_t m_nMirroredAngle;
    int32_t m_nAngle;
};
constexpr CornerTurn kCornerTurns[2][2] = {
    // [right][above]
    {{90, 0}, {0, -90}},     // left and below, left and above
    {{180, 90}, {-90, 180}}, // right and below, right and above
};

// The arrow over a road cell points right when not turned; the turn shows the direction of travel.
constexpr const char* kRoadArrow = "map_road_arrow.png";

// Degrees that turn a right-pointing picture towards the step (dx, dy) (rotation is clockwise).
float travelAngle(int32_t dx, int32_t dy) {
    if (dx == 0 && dy == 0) {
        return 0.0f;
    }
    if (std::abs(dx) >= std::abs(dy)) {
        return dx > 0 ? 0.0f : 180.0f;
    }
    return dy > 0 ? -90.0f : 90.0f;
}

} // namespace

void GameBoard::initBelts() {
    m_vBeltPictures.clear();
    if (!m_levelInfo.has_road) {
        return;
    }
    m_bHasBelts = true;
    const auto& roads = m_levelInfo.screen.roads;
    for (size_t r = 0; r < roads.size(); ++r) {
        bool open = isOpenRoad(static_cast<int32_t>(r));
        for (size_t k = 0; k < roads[r].size(); ++k) {
            RoadCell c = roadCell(roads[r][k]);
            if (!onBoard(c.col, c.row)) {
                continue;
            }
            int32_t cell = cellIndex(c.col, c.row);
            m_nBeltCell[cell] = 1;
            // The picture text is read back item by item: kind, angle, "true" when mirrored.
            std::string text = createBeltSpriteForPos(static_cast<int32_t>(r), static_cast<int32_t>(k), open);
            std::vector<std::string> items;
            std::stringstream in(text);
            for (std::string item; std::getline(in, item, ',');) {
                items.push_back(item);
            }
            BeltPicture pic;
            pic.m_nCell = cell;
            pic.m_strPicture = !items.empty() && std::atoi(items[0].c_str()) == 1 ? "map_road_angle.png"
                                                                                  : "map_road_bar.png";
            pic.m_nAngle = items.size() > 1 ? std::atoi(items[1].c_str()) : 0;
            pic.m_bMirrored = items.size() > 2 && items[2].find("true") != std::string::npos;
            m_vBeltPictures.push_back(pic);
            zb::Ptr<zb::Sprite> sprite = zb::Sprite::createWithSpriteFrameName(pic.m_strPicture);
            sprite->setPosition(cellCentreX(cell), cellCentreY(cell));
            sprite->setRotation(static_cast<float>(pic.m_nAngle));
            if (pic.m_bMirrored) {
                sprite->setScaleX(-1.0f);
            }
            layer(LAYER_ROADS)->addChild(sprite);
            // Where a piece on this point goes next: the next point (the first again at a closed
            // road's end); the end of an open road keeps the direction it came in.
            const size_t n = roads[r].size();
            RoadCell from = c, to = c;
            if (k + 1 < n || !open) {
                to = roadCell(roads[r][(k + 1) % n]);
            } else if (k > 0) {
                from = roadCell(roads[r][k - 1]);
            }
            zb::Ptr<zb::Sprite> arrow = zb::Sprite::createWithSpriteFrameName(kRoadArrow);
            arrow->setName(kRoadArrow);
            arrow->setPosition(cellCentreX(cell), cellCentreY(cell));
            arrow->setRotation(travelAngle(to.col - from.col, to.row - from.row));
            layer(LAYER_ROADS)->addChild(arrow, 1);
        }
    }
}

bool GameBoard::isRoadPoint(int32_t nCol, int32_t nRow) const {
    if (!m_bHasBelts) {
        return false;
    }
    for (const auto& road : m_levelInfo.screen.roads) {
        for (const LevelPoint& p : road) {
            RoadCell c = roadCell(p);
            if (c.col == nCol && c.row == nRow) {
                return true;
            }
        }
    }
    return false;
}

bool GameBoard::isOpenRoad(int32_t nRoad) const {
    const auto& roads = m_levelInfo.screen.roads;
    if (nRoad < 0 || static_cast<size_t>(nRoad) >= roads.size() || roads[nRoad].empty()) {
        return true;
    }
    RoadCell a = roadCell(roads[nRoad].front());
    RoadCell b = roadCell(roads[nRoad].back());
    return std::abs(a.col - b.col) + std::abs(a.row - b.row) != 1;
}

bool GameBoard::isCanNotMoveBelt(int32_t nRoad) const {
    const auto& roads = m_levelInfo.screen.roads;
    if (!m_bHasBelts || nRoad < 0 || static_cast<size_t>(nRoad) >= roads.size()) {
        return false;
    }
    for (const LevelPoint& p : roads[nRoad]) {
        RoadCell c = roadCell(p);
        CandyBlock* piece = getCandy(c.col, c.row);
        if (!piece || isCanNotMoveCandy(piece)) {
            return true;
        }
    }
    return false;
}

void GameBoard::makeBeltMove() {
    if (g_GameWin) {
        return;
    }
    const auto& roads = m_levelInfo.screen.roads;
    for (size_t r = 0; r < roads.size(); ++r) {
        const auto& road = roads[r];
        if (road.empty() || isCanNotMoveBelt(static_cast<int32_t>(r))) {
            continue;
        }
        if (m_pHost) {
            m_pHost->playEffect(EFFECT_MOVE_BELT);
        }
        bool open = isOpenRoad(static_cast<int32_t>(r));
        size_t n = road.size();
        // Every piece is taken from its point before any of them moves.
        std::vector<CandyBlock*> pieces(n, nullptr);
        for (size_t k = 0; k < n; ++k) {
            RoadCell c = roadCell(road[k]);
            pieces[k] = getCandy(c.col, c.row);
        }
        for (size_t k = 0; k < n; ++k) {
            CandyBlock* piece = pieces[k];
            if (!piece) {
                continue;
            }
            RoadCell to = roadCell(road[(k + 1) % n]);
            int32_t target = cellIndex(to.col, to.row);
            if (open && k == n - 1) {
                setOutHideToBelt(piece, target);
                continue;
            }
            piece->stopAllActions();
            piece->m_bMoving = true;
            if (open) {
                piece->setLocalZOrder(10);
            }
            CandyPtr hold(piece);
            piece->runAction(zb::Sequence::create(
                zb::MoveTo::create(kBeltMove, zb::Vec2(cellCentreX(target), cellCentreY(target))),
                zb::CallFunc::create([this, hold, target]() { goBeltMove(hold.get(), target); })));
            piece->runAction(
                zb::Sequence::create(zb::ScaleTo::create(0.3f, 1.2f), zb::ScaleTo::create(0.1f, 1.0f)));
        }
    }
}

void GameBoard::goBeltMove(CandyBlock* pCandy, int32_t nCell) {
    pCandy->setIndex(nCell);
    pCandy->m_bMoving = false;
    pCandy->setLocalZOrder(1);
}

void GameBoard::setOutHideToBelt(CandyBlock* pCandy, int32_t nCell) {
    pCandy->stopAllActions();
    pCandy->m_bMoving = true;
    // While the piece shrinks away at the end, a copy of its picture grows on the start.
    zb::Ptr<zb::Sprite> copy = zb::Sprite::createWithSpriteFrame(pCandy->getSpriteFrame());
    copy->setPosition(cellCentreX(nCell), cellCentreY(nCell));
    copy->setScale(0.0f);
    layer(LAYER_PIECES)->addChild(copy);
    copy->runAction(zb::Sequence::create(zb::ScaleTo::create(kBeltMove, 1.0f), zb::RemoveSelf::create()));
    CandyPtr hold(pCandy);
    pCandy->runAction(zb::Sequence::create(
        zb::ScaleTo::create(kBeltMove, 0.0f),
        zb::CallFunc::create([this, hold, nCell]() { setMappotToBelt(hold.get(), nCell); })));
}

void GameBoard::setMappotToBelt(CandyBlock* pCandy, int32_t nCell) {
    pCandy->goAndSwap(nCell, 0.0f, false);
    pCandy->setScale(1.0f);
    pCandy->setLocalZOrder(1);
}

std::string GameBoard::createBeltSpriteForPos(int32_t nRoad, int32_t nPoint, bool bOpen) const {
    const auto& roads = m_levelInfo.screen.roads;
    if (nRoad < 0 || static_cast<size_t>(nRoad) >= roads.size() || nPoint < 0 ||
        static_cast<size_t>(nPoint) >= roads[nRoad].size()) {
        return "0,0";
    }
    const auto& road = roads[nRoad];
    size_t n = road.size();
    if (bOpen) {
        // A road of one point has no direction; it is drawn like a road running down.
        RoadCell a = roadCell(road[0]);
        RoadCell b = n > 1 ? roadCell(road[1]) : a;
        if (a.col < b.col) {
            return "0,180";
        }
        if (a.col > b.col) {
            return "0,0";
        }
        if (a.row < b.row) {
            return "0,-90";
        }
        return "0,90";
    }
    size_t k = static_cast<size_t>(nPoint);
    RoadCell prev = roadCell(road[(k + n - 1) % n]);
    RoadCell cur = roadCell(road[k]);
    RoadCell next = roadCell(road[(k + 1) % n]);
    int32_t angle = 0;
    bool corner = false;
    bool mirrored = false;
    if (prev.col == next.col) {
        angle = next.row > prev.row ? -90 : 90;
    } else if (prev.row == next.row) {
        angle = next.col > prev.col ? 180 : 0;
    } else {
        corner = true;
        const CornerTurn& turn = kCornerTurns[next.col > prev.col ? 1 : 0][next.row > prev.row ? 1 : 0];
        mirrored = cur.col == next.col && cur.row == prev.row;
        angle = mirrored ? turn.m_nMirroredAngle : turn.m_nAngle;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%s%d%s", corner ? "1," : "0,", angle, mirrored ? ", true" : "");
    return text;
}
