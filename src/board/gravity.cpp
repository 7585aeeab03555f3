// Gravity: fall routes with diagonals and pass channels, the fill sweep, new pieces at the spawn points.
#include "board/GameBoard.h"

#include "board/FallAction.h"
#include "board/GameFlags.h"
#include "platform/core/Rand48.h"

#include <algorithm>

int32_t GameBoard::scanPassChannelUp(int32_t nCol, int32_t nRow) const {
    // A channel's first point is its lower (receiving) end, the second its upper (sending) end.
    for (const MovePoint& m : m_levelInfo.screen.from_pairs) {
        if (static_cast<int32_t>(m.first.x) == nCol && static_cast<int32_t>(m.first.y) == nRow) {
            return cellIndex(static_cast<int32_t>(m.second.x), static_cast<int32_t>(m.second.y));
        }
    }
    return -1;
}

int32_t GameBoard::scanPassChannelDown(int32_t nCol, int32_t nRow) const {
    for (const MovePoint& m : m_levelInfo.screen.from_pairs) {
        if (static_cast<int32_t>(m.second.x) == nCol && static_cast<int32_t>(m.second.y) == nRow) {
            return cellIndex(static_cast<int32_t>(m.first.x), static_cast<int32_t>(m.first.y));
        }
    }
    return -1;
}

bool GameBoard::scanFallPoint(int32_t nCol, int32_t nRow) const {
    for (const LevelPoint& p : m_levelInfo.screen.new_points) {
        if (p.x == static_cast<float>(nCol) && p.y == static_cast<float>(nRow)) {
            return true;
        }
    }
    return false;
}

int32_t GameBoard::findPassChannelUp(int32_t nCol, int32_t nRow) const {
    return inCellTables(nCol, nRow) ? m_nChannelUpCell[cellIndex(nCol, nRow)] : scanPassChannelUp(nCol, nRow);
}

int32_t GameBoard::findPassChannelDown(int32_t nCol, int32_t nRow) const {
    return inCellTables(nCol, nRow) ? m_nChannelDownCell[cellIndex(nCol, nRow)]
                                    : scanPassChannelDown(nCol, nRow);
}

bool GameBoard::isFallPoint(int32_t nCol, int32_t nRow) const {
    return inCellTables(nCol, nRow) ? m_bFallPointCell[cellIndex(nCol, nRow)] : scanFallPoint(nCol, nRow);
}

inline bool GameBoard::isFallPointCell(int32_t nCell) const {
    return nCell >= 0 && nCell < CandyArray::kIndexedCells && real_col_cnt > 0
               ? m_bFallPointCell[nCell]
               : isFallPoint(cellCol(nCell), cellRow(nCell));
}

// nearCell of a cell outside the tables (or a board not loaded yet), worked out from its column and
// row.
int32_t GameBoard::nearCellFar(int32_t nCell, int32_t nDir) const {
    if (nDir < 0 || nDir > 7) {
        return -1;
    }
    int32_t col = cellCol(nCell);
    int32_t row = cellRow(nCell);
    if ((nDir == DIR_UP || nDir == DIR_DOWN) && isPlayable(nCell) && !getCandyFall(nCell)) {
        int32_t c = nDir == DIR_UP ? findPassChannelUp(col, row) : findPassChannelDown(col, row);
        if (c >= 0 && c != nCell) {
            return c;
        }
    }
    int32_t nc = col + kBoardDirections[nDir].m_nDCol;
    int32_t nr = row + kBoardDirections[nDir].m_nDRow;
    return onBoard(nc, nr) ? cellIndex(nc, nr) : -1;
}

inline int32_t GameBoard::nearCell(int32_t nCell, int32_t nDir) const {
    if (nCell < 0 || nCell >= CandyArray::kIndexedCells || real_col_cnt <= 0 || nDir < 0 || nDir > 7) {
        return nearCellFar(nCell, nDir);
    }
    // Up and down, from a playable cell with nothing on it, lead through a channel where one starts
    // (most cells have none: that is asked first).
    if (nDir == DIR_UP || nDir == DIR_DOWN) {
        const int32_t c = nDir == DIR_UP ? m_nChannelUpCell[nCell] : m_nChannelDownCell[nCell];
        if (c >= 0 && c != nCell && isPlayable(nCell) && !getCandyFall(nCell)) {
            return c;
        }
    }
    return m_nNearCell[nCell][nDir];
}

// The cells of the board in cell order: row by row from the bottom, each row from the left.
int32_t GameBoard::boardCells() const {
    return real_row_cnt > 0 && real_col_cnt > 0 ? real_row_cnt * real_col_cnt : 0;
}

namespace {

// The number of the lowest set bit of a word that has one.
inline int32_t lowestBit(uint64_t bits) {
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_ctzll(bits);
#else
    int32_t n = 0;
    for (; !(bits & 1); bits >>= 1) {
        ++n;
    }
    return n;
#endif
}

} // namespace

inline int32_t GameBoard::nextOpenCell(int32_t nCell, int32_t nCells) const {
    const CandyArray& pieces = *g_pCandys;
    const bool frames = !m_vSpecialG.empty();
    // Indexed cells: playable and without a piece are a word's bits (a negative cell is neither),
    // so a board full of pieces is passed over a word at a time.
    const int32_t indexedEnd = std::min(nCells, static_cast<int32_t>(CandyArray::kIndexedCells));
    nCell = std::max(nCell, 0);
    while (nCell < indexedEnd) {
        const int word = nCell / 64;
        const uint64_t open =
            m_nPlayableCells[word] & ~pieces.occupiedCells(word) & (~uint64_t{0} << (nCell % 64));
        if (!open) {
            nCell = (word + 1) * 64;
            continue;
        }
        const int32_t cell = word * 64 + lowestBit(open);
        if (cell >= indexedEnd) {
            break;
        }
        if (frames && frameFallingOn(cell)) {
            nCell = cell + 1;
            continue;
        }
        return cell;
    }
    return nCells <= indexedEnd ? nCells : nextOpenCellFar(std::max(nCell, indexedEnd), nCells);
}

// nextOpenCell past the indexed cells, asking each cell (no board of nine rows has any).
int32_t GameBoard::nextOpenCellFar(int32_t nCell, int32_t nCells) const {
    const CandyArray& pieces = *g_pCandys;
    const bool frames = !m_vSpecialG.empty();
    for (; nCell < nCells; ++nCell) {
        if (pieces.first(nCell) || !isPlayable(nCell) || (frames && frameFallingOn(nCell))) {
            continue;
        }
        return nCell;
    }
    return nCells;
}

int32_t GameBoard::getNearTID(int32_t nCell, int32_t nDir) const {
    return nearCell(nCell, nDir);
}

bool GameBoard::JudgeLeftOrRight(int32_t nCell, int32_t /*nTarget*/) const {
    int32_t col = cellCol(nCell);
    int32_t row = cellRow(nCell);
    // Bounded by the cells of the board: a channel loop cannot keep the scan going.
    for (int guard = 0; guard <= real_row_cnt * real_col_cnt + 1; ++guard) {
        int32_t c = findPassChannelDown(col, row);
        if (c >= 0 && c != cellIndex(col, row)) {
            col = cellCol(c);
            row = cellRow(c);
        } else if (row == 0) {
            return false;
        } else {
            --row;
        }
        if (!isPlayable(col, row)) {
            return false;
        }
        CandyBlock* below = getCandyFall(col, row);
        if (!below) {
            return true;
        }
        if (isCanNotMoveCandy(below)) {
            return false;
        }
    }
    return false;
}

// findDownMoving with the cell's three neighbours below (straight down first) found.
inline bool GameBoard::findDownMovingNear(const int32_t (&nBelow)[3]) const {
    for (int i = 0; i < 3; ++i) {
        const int32_t n = nBelow[i];
        if (n < 0) {
            continue;
        }
        bool emptyPlayable = isPlayable(n) && !getCandyFall(n);
        if (i == 0) { // straight down
            if (emptyPlayable) {
                return true;
            }
            continue;
        }
        if (emptyPlayable) {
            int32_t side = n + real_col_cnt; // the cell directly above n, beside this one
            CandyBlock* sidePiece = getCandyFall(side);
            if (!isPlayable(side) || (sidePiece && isCanNotMoveCandy(sidePiece))) {
                return true;
            }
        }
    }
    return false;
}

bool GameBoard::findDownMoving(int32_t nCell) const {
    if (nCell >= 0 && nCell < CandyArray::kIndexedCells && real_col_cnt > 0) {
        const int32_t below[3] = {nearCell(nCell, DIR_DOWN), m_nNearCell[nCell][DIR_DOWN_LEFT],
                                  m_nNearCell[nCell][DIR_DOWN_RIGHT]};
        return findDownMovingNear(below);
    }
    const int32_t below[3] = {nearCell(nCell, DIR_DOWN), nearCell(nCell, DIR_DOWN_LEFT),
                              nearCell(nCell, DIR_DOWN_RIGHT)};
    return findDownMovingNear(below);
}

void GameBoard::detectFallRoute(int32_t nTarget, std::vector<FallDownDetectStep>& route) const {
    route.clear();
    FallDownDetectStep cur{nTarget, false, 0};
    if (!getCandyFall(nTarget) && isFallPointCell(nTarget)) {
        cur.fromSpawn = true;
        route.push_back(cur);
        return;
    }
    // Most often a piece that can move stands straight above: the search's first step finds it.
    const int32_t above = nearCell(nTarget, DIR_UP);
    if (above >= 0) {
        CandyBlock* piece = getCandy(above);
        if (piece && !isCanNotMoveCandy(piece)) {
            route.push_back({nTarget, false, 1});
            route.push_back({above, false, 0});
            return;
        }
    }
    constexpr int32_t kUpDirs[3] = {DIR_UP, DIR_UP_LEFT, DIR_UP_RIGHT};
    // Each cell is expanded at most three times per visit; the bound keeps a channel cycle finite.
    int guard = (rowCount() * colCount() + 2) * 8;
    while (guard-- > 0) {
        if (cur.nextDir > 2) {
            if (route.empty()) {
                return;
            }
            cur = route.back();
            route.pop_back();
            continue;
        }
        int32_t d = kUpDirs[cur.nextDir];
        ++cur.nextDir;
        int32_t n = nearCell(cur.cell, d);
        if (n < 0) {
            continue;
        }
        CandyBlock* occupant = getCandyFall(n);
        bool pass = false;
        if (occupant && !isCanNotMoveCandy(occupant)) {
            pass = d == DIR_UP || !JudgeLeftOrRight(n, nTarget);
        } else if (!occupant && isPlayable(n)) {
            pass = d == DIR_UP || !JudgeLeftOrRight(n, nTarget);
        } else {
            if (!occupant && isFallPointCell(n)) {
                cur.fromSpawn = true;
                route.push_back(cur);
                return;
            }
            continue;
        }
        if (!pass) {
            continue;
        }
        route.push_back(cur);
        if (getCandy(n)) {
            route.push_back({n, false, 0});
            return;
        }
        cur = {n, false, 0};
        if (isFallPointCell(n)) {
            cur.fromSpawn = true;
            route.push_back(cur);
            return;
        }
    }
    route.clear();
}

std::vector<FallDownDetectStep> GameBoard::fallDownRouteDetect(int32_t nTarget) const {
    std::vector<FallDownDetectStep> route;
    detectFallRoute(nTarget, route);
    return route;
}

CandyBlock* GameBoard::createNewCandy(int32_t nCol, int32_t nRow) {
    if (!isFallPoint(nCol, nRow)) {
        return nullptr;
    }
    if (nCol >= 0 && nCol < 9) {
        ++m_nSpawnCount[nCol];
    }
    int32_t cell = cellIndex(nCol, nRow + 1);
    if (g_GameOver) {
        return createCandy(getCandyRandom(), cell, true);
    }
    int32_t c = static_cast<int32_t>(zb::zlrand48() % 100);
    int32_t n12 = 0, n13 = 0, nMoves = 0, nSeconds = 0;
    // Only fruit still to come and a draw that may give the piece a tool (above 97) read the counts.
    if (m_nFruit12Left > 0 || m_nFruit13Left > 0 || c > 97) {
        for (CandyBlock* p : *g_pCandys) {
            if (p->m_nType == JEWEL_FRUIT_12) {
                ++n12;
            } else if (p->m_nType == JEWEL_FRUIT_13) {
                ++n13;
            } else if (p->m_bAddMoves) {
                ++nMoves;
            } else if (p->m_bAddSeconds) {
                ++nSeconds;
            }
        }
    }
    if (m_nFruit12Left > 0 || m_nFruit13Left > 0) {
        if (m_nFruit12Left == n12) {
            m_nFruit12Left = 0;
        }
        if (m_nFruit13Left == n13) {
            m_nFruit13Left = 0;
        }
    }
    if (!m_bFruitSpawned) {
        if (m_nFruit12Left > 0 && m_nMaxFruitsOnBoard > 0 && n12 < m_nMaxFruitsOnBoard) {
            m_bFruitSpawned = true;
            return createCandy(JEWEL_FRUIT_12, cell, true);
        }
        if (m_nFruit13Left > 0 && m_nMaxFruitsOnBoard > 0 && n13 < m_nMaxFruitsOnBoard) {
            m_bFruitSpawned = true;
            return createCandy(JEWEL_FRUIT_13, cell, true);
        }
    }
    const LevelInfo& li = m_levelInfo;
    if (c > 90 && (li.radio_move_stone_1 > 0 || li.radio_move_stone_2 > 0)) {
        return createCandy(li.radio_move_stone_1 > 0 ? JEWEL_MOVE_STONE_1 : JEWEL_MOVE_STONE_2, cell, true);
    }
    CandyBlock* piece = createCandy(getCandyRandom(), cell, true);
    if (c <= 95) {
        return piece;
    }
    if (li.radio_bomb_timer > 0) {
        piece->setTimeCount(li.bomb_timer_moves);
        piece->m_bSkipTimeCount = true;
        m_bHasTimeBomb = true;
        return piece;
    }
    if (c <= 97) {
        return piece;
    }
    for (int e = 0; e < kLevelToolKinds; ++e) {
        if (li.radio_tool[e] <= 0) {
            continue;
        }
        switch (e) {
        case 0:
            piece->runCandyAction(SPECIAL_ROW);
            break;
        case 1:
            piece->runCandyAction(SPECIAL_COL);
            break;
        case 2:
            piece->runCandyAction(SPECIAL_BOMB);
            break;
        case 6:
            piece->runCandyAction(SPECIAL_WHEEL);
            break;
        case 7:
            if (nSeconds <= 1) {
                piece->addFiveSecond();
            }
            break;
        case 8:
            if (nMoves <= 1) {
                piece->addFiveMove();
            }
            break;
        default:
            break;
        }
        break;
    }
    return piece;
}

int32_t GameBoard::nextFallCell(int32_t nCell, int32_t nCells,
                                std::vector<FallDownDetectStep>& vRoute) const {
    for (int32_t cell = nextOpenCell(nCell, nCells); cell < nCells; cell = nextOpenCell(cell + 1, nCells)) {
        if (findDownMoving(cell)) {
            continue;
        }
        detectFallRoute(cell, vRoute);
        if (!vRoute.empty()) {
            return cell;
        }
    }
    return nCells;
}

// What the first pass of fillBoardStep would find, changing nothing: a piece to fall or a new one.
bool GameBoard::isFillDue() const {
    if (m_bDelaying) {
        return false;
    }
    std::vector<FallDownDetectStep> route;
    const int32_t cells = boardCells();
    for (int32_t cell = nextFallCell(0, cells, route); cell < cells;
         cell = nextFallCell(cell + 1, cells, route)) {
        const FallDownDetectStep& s = route.back();
        if (s.fromSpawn) {
            return true;
        }
        const CandyBlock* piece = getCandy(s.cell);
        if (piece && !piece->m_bMoving) {
            return true;
        }
    }
    return false;
}

int32_t GameBoard::fillBoardStep() {
    if (m_bDelaying) {
        return 0;
    }
    for (int32_t& n : m_nSpawnCount) {
        n = 0;
    }
    int32_t count = 0;
    // Kept from cell to cell: the fill pass runs every frame the board is filling.
    std::vector<FallDownDetectStep> route;
    std::vector<int32_t> path;
    bool moved = true;
    while (moved) {
        moved = false;
        const int32_t cells = boardCells();
        for (int32_t cell = nextFallCell(0, cells, route); cell < cells;
             cell = nextFallCell(cell + 1, cells, route)) {
            const FallDownDetectStep& s = route.back();
            CandyBlock* piece =
                s.fromSpawn ? createNewCandy(cellCol(s.cell), cellRow(s.cell)) : getCandy(s.cell);
            if (!piece) {
                continue;
            }
            path.clear();
            for (auto it = route.rbegin(); it != route.rend(); ++it) {
                if (it->cell != piece->getIndex()) {
                    path.push_back(it->cell);
                }
            }
            if (!piece->m_bMoving) {
                piece->fall(cell, true, path);
                ++count;
                moved = true;
            }
        }
    }
    return count;
}

namespace {

// The landing call of a piece's fall (the node is the piece); bShown: the bounce is drawn.
void landPiece(zb::Node* pTarget, bool bShown) {
    CandyBlock* piece = static_cast<CandyBlock*>(pTarget);
    piece->m_bMoving = false;
    piece->m_bBuffMoving = false;
    piece->setLocalZOrder(piece->m_nType == JEWEL_WHEEL ? 100 : 0);
    const int32_t cell = piece->getIndex();
    piece->setPosition(CandyBlock::cellCentreX(cell), CandyBlock::cellCentreY(cell));
    if (bShown) {
        piece->runAction(LandingBounce::create());
    }
}

} // namespace

void CandyBlock::fall(int32_t nTarget, bool bAnimated, const std::vector<int32_t>& path) {
    GameBoard* board = GameBoard::g_this;
    // Only when something runs: stopping nothing would give up the list's room for the fall.
    if (getNumberOfRunningActions() != 0) {
        stopAllActions();
    }
    if (!bAnimated || !board) {
        setIndex(nTarget);
        setRealPosition();
        m_bMoving = false;
        return;
    }
    m_bMoving = true;
    int32_t col = cellCol(m_nIndex);
    int32_t row = cellRow(m_nIndex);
    double start = 0.0;
    if (board->isFallPoint(col, row - 1) && board->spawnCount(col) >= 2) {
        start = (board->spawnCount(col) - 1) * 0.1;
    }
    // The landing ends the fall and starts the bounce; the piece already takes part in matching. A
    // run that nothing draws leaves the bounce out (no rule reads a piece's drawn box then: effects
    // are not built, and a touch at a cell's centre finds its piece, bounce or not). The drawing
    // order stays: the frame visits nodes in it, and calls of one frame follow it.
    const bool shown = !board->host() || board->host()->areEffectsShown();
    zb::Ptr<FallAction> fall = FallAction::create(&landPiece, shown);
    if (start > 0.0) {
        fall->wait(zb::secondsToTicks(static_cast<float>(start)));
    }
    int32_t d = m_nIndex;
    int32_t step = 0;
    for (int32_t e : path) {
        int32_t dc = cellCol(d), dr = cellRow(d);
        int32_t ec = cellCol(e), er = cellRow(e);
        if (er == dr - 1 || (ec == dc && er >= dr)) {
            fall->moveTo(zb::Vec2(cellCentreX(e), cellCentreY(e)));
        } else {
            // Through a channel: down into the sending end's mouth, then out of the receiving end.
            fall->moveTo(zb::Vec2(cellCentreX(d), cellCentreY(d) - kCellSize));
            fall->placeAt(zb::Vec2(cellCentreX(e), cellCentreY(e)));
            createChannelPass(e, static_cast<float>(step) * 0.1f + static_cast<float>(start));
        }
        d = e;
        ++step;
    }
    setLocalZOrder(5);
    setIndex(nTarget);
    runAction(fall);
}
