// What stands on a cell: the lookups every board rule uses, and the cell tests of the level layout.
#include "board/GameBoard.h"

CandyBlock* GameBoard::frameFallingOn(int32_t nCell) const {
    for (const SpelGInfo& g : m_vSpecialG) {
        if (g.has(nCell)) {
            return getSpecailIFrame(nCell);
        }
    }
    return nullptr;
}

// The (col, row) forms see only the board itself, never the virtual rows above it.
CandyBlock* GameBoard::getCandy(int32_t nCol, int32_t nRow) const {
    return onBoard(nCol, nRow) ? getCandy(cellIndex(nCol, nRow)) : nullptr;
}
CandyBlock* GameBoard::getCover(int32_t nCol, int32_t nRow) const {
    return onBoard(nCol, nRow) ? getCover(cellIndex(nCol, nRow)) : nullptr;
}
CandyBlock* GameBoard::getMaskLock(int32_t nCol, int32_t nRow) const {
    return onBoard(nCol, nRow) ? getMaskLock(cellIndex(nCol, nRow)) : nullptr;
}
CandyBlock* GameBoard::getMaskIce(int32_t nCol, int32_t nRow) const {
    return onBoard(nCol, nRow) ? getMaskIce(cellIndex(nCol, nRow)) : nullptr;
}
CandyBlock* GameBoard::getSpecailIFrame(int32_t nCol, int32_t nRow) const {
    return onBoard(nCol, nRow) ? getSpecailIFrame(cellIndex(nCol, nRow)) : nullptr;
}
CandyBlock* GameBoard::getMask(int32_t nCol, int32_t nRow) const {
    return onBoard(nCol, nRow) ? getMask(cellIndex(nCol, nRow)) : nullptr;
}
CandyBlock* GameBoard::getCandyFall(int32_t nCol, int32_t nRow) const {
    return onBoard(nCol, nRow) ? getCandyFall(cellIndex(nCol, nRow)) : nullptr;
}

void GameBoard::addCandyBack(CandyBlock* pCandy) {
    if (pCandy && g_pCandys && !g_pCandys->contains(pCandy)) {
        g_pCandys->pushBack(pCandy);
    }
}

bool GameBoard::isHaveSysmbol(int32_t nCol, int32_t nRow) const {
    if (nCol < 0 || nCol >= kLevelGridSize || nRow < 0 || nRow >= kLevelGridSize) {
        return true;
    }
    const std::string& s = m_levelInfo.screen.symbol[nCol][nRow];
    return s < "A" || s > "Z";
}

int32_t GameBoard::getPos(int32_t nCell, int32_t nDir) const {
    switch (nDir) {
    case 1: {
        int32_t n = nCell + real_col_cnt;
        return n >= real_col_cnt * real_row_cnt ? -1 : n;
    }
    case 2: {
        int32_t n = nCell - real_col_cnt;
        return n < 0 ? -1 : n;
    }
    case 3:
        return cellCol(nCell) == 0 ? -1 : nCell - 1;
    case 4:
        return cellCol(nCell + 1) == 0 ? -1 : nCell + 1;
    default:
        return 0;
    }
}

int32_t GameBoard::mapValue(int32_t nCol, int32_t nRow) const {
    if (nCol < 0 || nCol >= kLevelGridSize || nRow < 0 || nRow >= kLevelGridSize) {
        return 0;
    }
    return m_levelInfo.screen.map[nCol][nRow];
}

bool GameBoard::isPlayable(int32_t nCol, int32_t nRow) const {
    return onBoard(nCol, nRow) && mapValue(nCol, nRow) > 0;
}

bool GameBoard::isPlayableFar(int32_t nCell) const {
    return nCell >= 0 && isPlayable(cellCol(nCell), cellRow(nCell));
}

void GameBoard::markPlayableCells() {
    for (uint64_t& bits : m_nPlayableCells) {
        bits = 0;
    }
    for (int32_t cell = 0; cell < CandyArray::kIndexedCells; ++cell) {
        m_bPlayableCell[cell] = real_col_cnt > 0 && isPlayable(cellCol(cell), cellRow(cell));
        if (m_bPlayableCell[cell]) {
            m_nPlayableCells[cell / 64] |= uint64_t{1} << (cell % 64);
        }
        const bool indexed = real_col_cnt > 0 && inCellTables(cellCol(cell), cellRow(cell));
        m_bFallPointCell[cell] = indexed && scanFallPoint(cellCol(cell), cellRow(cell));
        m_nChannelUpCell[cell] = indexed ? scanPassChannelUp(cellCol(cell), cellRow(cell)) : -1;
        m_nChannelDownCell[cell] = indexed ? scanPassChannelDown(cellCol(cell), cellRow(cell)) : -1;
        for (int32_t d = 0; d < 8; ++d) {
            const int32_t col = cellCol(cell) + kBoardDirections[d].m_nDCol;
            const int32_t row = cellRow(cell) + kBoardDirections[d].m_nDRow;
            m_nNearCell[cell][d] = static_cast<int16_t>(onBoard(col, row) ? cellIndex(col, row) : -1);
        }
    }
}
