// Lines of one colour: which pieces match, how a line is measured, the match pass and the specials it makes.
#include "board/GameBoard.h"

#include "platform/core/Actions.h"
#include "platform/core/Layout.h"

#include <algorithm>
#include <array>

namespace {

// The combo sound of a pass after the first group of a move.
constexpr _EFFECT_ID kComboSounds[7] = {EFFECT_COMBO_1, EFFECT_COMBO_2, EFFECT_COMBO_3, EFFECT_COMBO_4,
                                        EFFECT_COMBO_5, EFFECT_COMBO_6, EFFECT_COMBO_7};

} // namespace

bool GameBoard::canBeBroken(const CandyBlock* pCentre, const CandyBlock* pOther) const {
    if (!pCentre || !pOther || jewelNeverMatched(pCentre->m_nType)) {
        return false;
    }
    int32_t a = pCentre->getIndex();
    int32_t b = pOther->getIndex();
    if (!isPlayable(a) || !isPlayable(b)) {
        return false;
    }
    if (jewelColour(pCentre->m_nType) != jewelColour(pOther->m_nType)) {
        return false;
    }
    bool bothMovable = !isCanNotMoveCandy(pCentre) && !isCanNotMoveCandy(pOther);
    return bothMovable || getMask(a) || getMask(b);
}

// What canBeBroken needs of the centre piece, worked out once for all its partners.
struct GameBoard::LineCentre {
    int32_t m_nColour = 0;
    bool m_bMovable = false;
    bool m_bMasked = false;
    bool m_bCanMatch = false;
};

GameBoard::LineCentre GameBoard::lineCentre(const CandyBlock* pCentre) const {
    LineCentre c;
    int32_t cell = pCentre->getIndex();
    c.m_nColour = jewelColour(pCentre->m_nType);
    c.m_bMovable = !isCanNotMoveCandy(pCentre);
    c.m_bMasked = getMask(cell) != nullptr;
    c.m_bCanMatch = !jewelNeverMatched(pCentre->m_nType) && isPlayable(cell);
    return c;
}

// canBeBroken(centre, other) with the centre's part done beforehand.
bool GameBoard::matchesCentre(const LineCentre& c, const CandyBlock* pOther) const {
    if (!c.m_bCanMatch || jewelColour(pOther->m_nType) != c.m_nColour || !isPlayable(pOther->getIndex())) {
        return false;
    }
    return (c.m_bMovable && !isCanNotMoveCandy(pOther)) || c.m_bMasked || getMask(pOther->getIndex());
}

namespace {

// The first piece of a board cell (col, row); null off the board.
const CandyBlock* pieceOn(const GameBoard& board, int32_t nCol, int32_t nRow) {
    return board.onBoard(nCol, nRow) ? board.getCandy(board.cellIndex(nCol, nRow)) : nullptr;
}

constexpr int kWalks[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

} // namespace

int32_t GameBoard::lineScore(const CandyBlock* pCandy) const {
    if (!pCandy || pCandy->m_bWaitSecondBomb || !pCandy->m_bCanSecondBomb ||
        !isPlayable(pCandy->getIndex())) {
        return 0;
    }
    const int32_t cell = pCandy->getIndex();
    const int32_t col = cellCol(cell);
    const int32_t row = cellRow(cell);
    // A partner is always of the piece's colour, so a line needs two pieces of that colour along one
    // axis next to it: counted first (two each way are enough), before anything else is asked.
    const int32_t colour = jewelColour(pCandy->m_nType);
    auto sameColour = [this, colour](int32_t nCell) {
        const CandyBlock* p = getCandy(nCell);
        return p && jewelColour(p->m_nType) == colour;
    };
    // Of the cells nStep and 2 nStep away, those on the board (nRoom of them before its edge) that
    // hold that colour, up to the first that does not.
    auto sameRun = [cell, &sameColour](int32_t nStep, int32_t nRoom) {
        if (nRoom < 1 || !sameColour(cell + nStep)) {
            return 0;
        }
        return nRoom < 2 || !sameColour(cell + 2 * nStep) ? 1 : 2;
    };
    const int32_t cols = real_col_cnt;
    if (sameRun(-1, col) + sameRun(1, cols - 1 - col) < 2 &&
        sameRun(-cols, row) + sameRun(cols, real_row_cnt - 1 - row) < 2) {
        return 0;
    }
    LineCentre centre = lineCentre(pCandy);
    if (!centre.m_bCanMatch) {
        return 0;
    }
    int n[4] = {0, 0, 0, 0};
    for (int w = 0; w < 4; ++w) {
        int32_t c = col + kWalks[w][0];
        int32_t r = row + kWalks[w][1];
        for (const CandyBlock* p = pieceOn(*this, c, r); p && matchesCentre(centre, p);
             p = pieceOn(*this, c, r)) {
            ++n[w];
            c += kWalks[w][0];
            r += kWalks[w][1];
        }
    }
    int32_t h = n[0] + n[1] >= 2 ? n[0] + n[1] : 0;
    int32_t v = n[2] + n[3] >= 2 ? n[2] + n[3] : 0;
    return h + v;
}

int32_t GameBoard::getCanBeBrokenCandys(CandyBlock* pCandy) {
    g_pDeletedCandys->clear();
    if (!pCandy || pCandy->m_bWaitSecondBomb || !pCandy->m_bCanSecondBomb ||
        !isPlayable(pCandy->getIndex())) {
        return 0;
    }
    int32_t col = cellCol(pCandy->getIndex());
    int32_t row = cellRow(pCandy->getIndex());
    CandyBlock* horizontal[9];
    CandyBlock* vertical[9];
    int nh = 0, nv = 0;
    const LineCentre centre = lineCentre(pCandy); // canBeBroken(pCandy, p), its centre's part once
    for (int w = 0; w < 4; ++w) {
        int32_t c = col + kWalks[w][0];
        int32_t r = row + kWalks[w][1];
        while (true) {
            CandyBlock* p = getCandy(c, r);
            if (!p || !matchesCentre(centre, p)) {
                break;
            }
            if (w < 2) {
                horizontal[nh++] = p;
            } else {
                vertical[nv++] = p;
            }
            c += kWalks[w][0];
            r += kWalks[w][1];
        }
    }
    if (nh < 2 && nv < 2) {
        return 0;
    }
    g_pDeletedCandys->pushBack(pCandy);
    int32_t h = 0, v = 0;
    if (nh >= 2) {
        for (int i = 0; i < nh; ++i) {
            g_pDeletedCandys->pushBack(horizontal[i]);
        }
        h = nh;
    }
    if (nv >= 2) {
        for (int i = 0; i < nv; ++i) {
            g_pDeletedCandys->pushBack(vertical[i]);
        }
        v = nv;
    }
    return v * 65536 + h;
}

bool GameBoard::isBreakable(CandyBlock* pCandy, CandyBlock* pSource) {
    if (!pCandy || !pSource || g_pDeletedCandys->contains(pCandy)) {
        return false;
    }
    int32_t cell = pCandy->getIndex();
    if (getMaskIce(cell)) {
        pCandy->m_bMatchHit = true;
        return true;
    }
    if (pCandy->m_nType >= JEWEL_STONE_OIL && pCandy->m_nType <= JEWEL_STONE_5) {
        pCandy->m_bMatchHit = true;
        return true;
    }
    return getSpecailIFrame(cell) != nullptr;
}

void GameBoard::addCombineANi(CandyBlock* pCandy) {
    if (!pCandy || (m_pHost && !m_pHost->areEffectsShown())) {
        return; // only seen
    }
    static constexpr const char* kMerge = "effect_combine.csb";
    zb::Ptr<zb::LayoutNode> effect = zb::LayoutNode::create(kMerge);
    if (!effect->isLoaded()) {
        return; // the loader has said why
    }
    effect->setName(kMerge);
    effect->setPosition(44.0f, 44.0f);
    effect->setScale(0.6f);
    pCandy->addChild(effect, 1);
    effect->playTimeline(0.5f);
    effect->runAction(zb::Sequence::create(zb::DelayTime::create(0.8f), zb::RemoveSelf::create()));
}

namespace {

// What the line scan reads of a cell (lineInputs), as bits: its first piece, that piece's bomb
// flags, what holds the piece in place; its kind above. What the scan makes of it (lineMeaning)
// has the kind's colour group above instead, and two more bits: what the kind allows.
constexpr uint64_t kLinePiece = 1, kLineWaiting = 2, kLineCanBlast = 4, kLineFrame = 8, kLineLock = 16,
                   kLineIce = 32, kLineFixedKind = 64, kLineNeverMatched = 128;

// The kind's part of what the scan makes of a cell, by kind.
constexpr std::array<uint64_t, kJewelKinds> makeKindLineKeys() {
    std::array<uint64_t, kJewelKinds> keys{};
    for (int32_t kind = 0; kind < kJewelKinds; ++kind) {
        keys[static_cast<size_t>(kind)] =
            static_cast<uint64_t>(static_cast<uint32_t>(jewelColour(kind))) << 32 |
            (jewelImmovable(kind) ? kLineFixedKind : 0) | (jewelNeverMatched(kind) ? kLineNeverMatched : 0);
    }
    return keys;
}
constexpr std::array<uint64_t, kJewelKinds> kKindLineKeys = makeKindLineKeys();

uint64_t kindLineKey(int32_t nKind) {
    return isJewelKind(nKind) ? kKindLineKeys[static_cast<size_t>(nKind)]
                              : static_cast<uint64_t>(static_cast<uint32_t>(nKind)) << 32;
}

// What the scan makes of a cell's input: the kind's colour group and marks for the kind.
uint64_t lineMeaning(uint64_t input) {
    return (input & 0xFFFFFFFFu) | kindLineKey(static_cast<int32_t>(static_cast<uint32_t>(input >> 32)));
}

// Of what the scan makes of a cell:
int32_t lineColour(uint64_t key) {
    return static_cast<int32_t>(static_cast<uint32_t>(key >> 32));
}
bool lineMasked(uint64_t key) {
    return (key & (kLineLock | kLineIce)) != 0;
}
bool lineMovable(uint64_t key) {
    return (key & (kLineFrame | kLineLock | kLineIce | kLineFixedKind)) == 0;
}
// A piece that can be a line's centre.
bool lineCentreKey(uint64_t key) {
    return (key & (kLinePiece | kLineWaiting | kLineCanBlast | kLineNeverMatched)) ==
           (kLinePiece | kLineCanBlast);
}

// The line input of a cell whose first piece is p, before what holds it.
uint64_t pieceLineKey(const CandyBlock* p) {
    return kLinePiece | static_cast<uint64_t>(p->m_bWaitSecondBomb) << 1 |
           static_cast<uint64_t>(p->m_bCanSecondBomb) << 2 |
           static_cast<uint64_t>(static_cast<uint32_t>(p->m_nType)) << 32;
}

// What lineInputs reads: the pieces, and the three arrays that hold a piece in place (frame parts,
// locks, ice), each left out when empty, as it then stands in no cell.
struct LineArrays {
    const CandyArray& pieces;
    const CandyArray* frames;
    const CandyArray* locks;
    const CandyArray* ice;

    bool anyHold() const { return frames || locks || ice; }
    // The line input of cell i (what getCandy, getSpecailIFrame, getMaskLock and getMaskIce give
    // there): with bHold the holding arrays are asked, without it they are known to be empty.
    template <bool bHold> uint64_t cell(int32_t i) const {
        const CandyBlock* p = pieces.first(i);
        if (!p) {
            return 0;
        }
        if (!bHold) {
            return pieceLineKey(p);
        }
        return pieceLineKey(p) | (frames && frames->first(i) ? kLineFrame : 0) |
               (locks && locks->first(i) ? kLineLock : 0) | (ice && ice->first(i) ? kLineIce : 0);
    }
};

const CandyArray* heldArray(const CandyArray* pArray) {
    return !pArray->empty() ? pArray : nullptr;
}

// Writes the line inputs of cells [nFrom, nCells) to pOut.
template <bool bHold>
void readLineCells(const LineArrays& arrays, uint64_t* pOut, int32_t nFrom, int32_t nCells) {
    for (int32_t i = nFrom; i < nCells; ++i) {
        pOut[i] = arrays.cell<bHold>(i);
    }
}

// The first of cells [0, nCells) whose line input is not the one in pKept (nCells: none); from there
// on pKept is brought up to date. Only for the cells of the arrays' index.
template <bool bHold> int32_t updateLineCells(const LineArrays& arrays, uint64_t* pKept, int32_t nCells) {
    const int32_t cells = std::min(nCells, CandyArray::kIndexedCells); // their lookups need no scan
    for (int32_t i = 0; i < cells; ++i) {
        const uint64_t key = arrays.cell<bHold>(i);
        if (key != pKept[i]) {
            pKept[i] = key;
            readLineCells<bHold>(arrays, pKept, i + 1, cells);
            return i;
        }
    }
    return cells;
}

} // namespace

void GameBoard::lineInputs(std::vector<uint64_t>& vOut) const {
    const int32_t cells = real_row_cnt * real_col_cnt;
    vOut.resize(static_cast<size_t>(std::max(cells, 0)));
    const LineArrays arrays{*g_pCandys, heldArray(g_pSpecialCandyGAndM), heldArray(g_pMasks_Lock),
                            heldArray(g_pMasks_Ice)};
    if (arrays.anyHold()) {
        readLineCells<true>(arrays, vOut.data(), 0, cells);
    } else {
        readLineCells<false>(arrays, vOut.data(), 0, cells);
    }
}

bool GameBoard::updateLineInputs(std::vector<uint64_t>& vKept) const {
    const int32_t cells = real_row_cnt * real_col_cnt;
    if (cells <= 0 || cells > CandyArray::kIndexedCells || vKept.size() != static_cast<size_t>(cells)) {
        std::vector<uint64_t> now;
        lineInputs(now);
        const bool changed = now != vKept;
        vKept.swap(now);
        return changed;
    }
    const LineArrays arrays{*g_pCandys, heldArray(g_pSpecialCandyGAndM), heldArray(g_pMasks_Lock),
                            heldArray(g_pMasks_Ice)};
    const int32_t changed = arrays.anyHold() ? updateLineCells<true>(arrays, vKept.data(), cells)
                                             : updateLineCells<false>(arrays, vKept.data(), cells);
    return changed < cells;
}

// lineScore of every cell, on what lineInputs read: the first cell of the highest score (-1 and a
// score of 0 when no line stands); with bAny, the first cell with a line.
int32_t GameBoard::bestLineCell(const std::vector<uint64_t>& vCells, bool bAny, int32_t& nScore) const {
    int32_t best = -1;
    if (runLineScores(vCells, bAny, nScore, best)) {
        return best;
    }
    return walkLineScores(vCells, bAny, nScore);
}

// bestLineCell walking out from every centre: right for every board.
int32_t GameBoard::walkLineScores(const std::vector<uint64_t>& vCells, bool bAny, int32_t& nScore) const {
    const int32_t cells = real_row_cnt * real_col_cnt;
    int32_t best = -1;
    nScore = 0;
    for (int32_t i = 0; i < cells; ++i) {
        const uint64_t centre = lineMeaning(vCells[static_cast<size_t>(i)]);
        if (!lineCentreKey(centre) || !isPlayable(i)) {
            continue;
        }
        const int32_t colour = lineColour(centre);
        const bool movable = lineMovable(centre), masked = lineMasked(centre);
        int n[4] = {0, 0, 0, 0};
        for (int w = 0; w < 4; ++w) {
            int32_t c = cellCol(i) + kWalks[w][0];
            int32_t r = cellRow(i) + kWalks[w][1];
            for (; onBoard(c, r); c += kWalks[w][0], r += kWalks[w][1]) {
                const int32_t j = cellIndex(c, r);
                const uint64_t other = lineMeaning(vCells[static_cast<size_t>(j)]);
                if (!(other & kLinePiece) || lineColour(other) != colour || !isPlayable(j) ||
                    !((movable && lineMovable(other)) || masked || lineMasked(other))) {
                    break;
                }
                ++n[w];
            }
        }
        const int32_t score = (n[0] + n[1] >= 2 ? n[0] + n[1] : 0) + (n[2] + n[3] >= 2 ? n[2] + n[3] : 0);
        if (score > nScore) {
            nScore = score;
            best = i;
            if (bAny) {
                break;
            }
        }
    }
    return best;
}

// bestLineCell by runs, for the usual board where every piece is movable or masked: then a piece
// joins any centre of its colour, so a centre's walks reach exactly the ends of the run of one
// colour through it, and the runs of the rows and of the columns measure every cell. Each row
// notes which neighbours are alike, to the right and below, as bits: most boards have no run of
// three and are answered from those bits alone.
// False (nothing measured) when some piece is neither, or the board is larger than the buffers.
bool GameBoard::runLineScores(const std::vector<uint64_t>& vCells, bool bAny, int32_t& nScore,
                              int32_t& nBest) const {
    constexpr int32_t kMaxCells = CandyArray::kIndexedCells; // the playable table's cells
    constexpr int32_t kMaxCols = 32;                         // a row's bits fit one word
    const int32_t cols = real_col_cnt, rows = real_row_cnt, cells = rows * cols;
    if (cells <= 0 || cells > kMaxCells || cols > kMaxCols) {
        return false;
    }
    // In one pass over the cells: each cell's run key, its colour group (below 2^32), or for a cell
    // without a piece or not played a value of its own above them, so that it joins no run; and as
    // bits, which neighbours are alike. Bit c of right[r]: cells c and c + 1 of row r are alike; of
    // under[r]: cell c of rows r and r - 1 (none for row 0: a row of keys that match nothing stands
    // below the board).
    constexpr uint64_t kNone = uint64_t{1} << 32;
    constexpr uint64_t kOff = uint64_t{1} << 34;     // the row below the board: kOff + column
    constexpr uint64_t kLeftOff = uint64_t{1} << 35; // left of a row
    uint64_t keys[kMaxCols + kMaxCells];
    for (int32_t c = 0; c < cols; ++c) {
        keys[c] = kOff + static_cast<uint64_t>(c);
    }
    uint32_t right[kMaxCells], under[kMaxCells];
    uint64_t held = 0; // not 0: some piece neither movable nor masked
    for (int32_t r = 0; r < rows; ++r) {
        uint32_t alikeLeft = 0, alikeUnder = 0; // bit c: cell c is alike its left neighbour; the one under it
        uint64_t left = kLeftOff;
        uint32_t column = 1; // bit c
        for (int32_t c = 0; c < cols; ++c, column <<= 1) {
            const int32_t i = r * cols + c;
            const uint64_t k = lineMeaning(vCells[static_cast<size_t>(i)]);
            const bool piece = (k & kLinePiece) && m_bPlayableCell[i];
            // neither movable nor masked: held by a frame or by its kind, and not masked
            held |= piece && !lineMasked(k) ? k & (kLineFrame | kLineFixedKind) : 0;
            const uint64_t here = piece ? k >> 32 : kNone | static_cast<uint64_t>(i);
            keys[cols + i] = here; // the key under it is at keys[i]
            alikeLeft |= here == left ? column : 0;
            alikeUnder |= here == keys[i] ? column : 0;
            left = here;
        }
        right[r] = alikeLeft >> 1;
        under[r] = alikeUnder;
    }
    if (held != 0) {
        return false;
    }
    // Whether some row holds a run of three across, and the columns holding one down.
    bool lined = false;
    uint32_t linedCols = 0;
    for (int32_t r = 0; r < rows; ++r) {
        lined = lined || (right[r] & (right[r] >> 1)) != 0;
        if (r + 2 < rows) {
            linedCols |= under[r + 1] & under[r + 2];
        }
    }
    nScore = 0;
    nBest = -1;
    if (!lined && linedCols == 0) {
        return true;
    }
    // The length of the run through each cell, less the cell itself, along its row and its column,
    // kept only where it makes a line (a run of three or more; 0 elsewhere); inLine[r]: the cells
    // of row r that are in one.
    int8_t across[kMaxCells] = {}, down[kMaxCells] = {};
    uint32_t inLine[kMaxCells] = {};
    for (int32_t r = 0; r < rows && lined; ++r) {
        const uint32_t alike = right[r];
        if ((alike & (alike >> 1)) == 0) {
            continue;
        }
        for (int32_t start = 0; start < cols;) {
            int32_t end = start; // the run start..end: each cell alike the next up to end
            while (end + 1 < cols && ((alike >> end) & 1u)) {
                ++end;
            }
            if (end - start >= 2) {
                for (int32_t k = start; k <= end; ++k) {
                    across[r * cols + k] = static_cast<int8_t>(end - start);
                    inLine[r] |= 1u << k;
                }
            }
            start = end + 1;
        }
    }
    for (int32_t c = 0; c < cols; ++c) {
        if (((linedCols >> c) & 1u) == 0) {
            continue;
        }
        for (int32_t start = 0; start < rows;) {
            int32_t end = start;
            while (end + 1 < rows && ((under[end + 1] >> c) & 1u)) {
                ++end;
            }
            if (end - start >= 2) {
                for (int32_t k = start; k <= end; ++k) {
                    down[k * cols + c] = static_cast<int8_t>(end - start);
                    inLine[k] |= 1u << c;
                }
            }
            start = end + 1;
        }
    }
    // Only cells in a line score: they are visited in cell order.
    for (int32_t r = 0; r < rows; ++r) {
        for (uint32_t bits = inLine[r]; bits != 0; bits &= bits - 1) {
            const int32_t i = r * cols + __builtin_ctz(bits);
            const int32_t score = across[i] + down[i];
            if (score > nScore && lineCentreKey(lineMeaning(vCells[static_cast<size_t>(i)]))) {
                nScore = score;
                nBest = i;
                if (bAny) {
                    return true;
                }
            }
        }
    }
    return true;
}

// The scan is a function of what lineInputs reads (the playable cells are fixed at load), so an
// unchanged board keeps the answer of the last scan.
int32_t GameBoard::scanLines(int32_t& nScore) const {
    const bool known = !m_vNoLineCells.empty();
    if (updateLineInputs(m_vNoLineCells) || !known) {
        m_nScanBest = bestLineCell(m_vNoLineCells, false, m_nScanScore);
    }
    nScore = m_nScanScore;
    return m_nScanBest;
}

bool GameBoard::hasLine() const {
    int32_t score = 0;
    scanLines(score);
    return score >= 1;
}

float GameBoard::deleteEquals() {
    for (size_t i = g_pCandys->size(); i-- > 0;) { // newest first, as in isPieceMoving
        const CandyBlock* p = g_pCandys->at(i);
        if (p->m_bMoving || p->m_bWaitSecondBomb) {
            return 0.0f;
        }
    }
    if (!hasLine()) {
        return 0.0f;
    }
    float delay = 0.0f;
    bool comboSoundDue = true;
    bool bonus = m_pHost && m_pHost->isBonusPhase();
    // hasLine has just scanned the board; later rounds scan it again.
    bool scanned = true;
    while (true) {
        // The same measure as getCanBeBrokenCandys (lineScore), without filling the group list.
        int32_t bestScore = m_nScanScore;
        const int32_t bestCell = scanned ? m_nScanBest : scanLines(bestScore);
        scanned = false;
        if (bestScore < 1) {
            break;
        }
        CandyBlock* best = getCandy(bestCell);
        int32_t packed = getCanBeBrokenCandys(best);
        int32_t h = (packed & 0xFFFF) + 1;
        int32_t v = (packed >> 16) + 1;
        int32_t form = 0;
        if (v >= 5 || h >= 5) {
            form = SPECIAL_SAME;
        } else if (v <= 2) {
            form = h == 4 ? SPECIAL_COL : 0;
        } else if (h >= 3) {
            form = SPECIAL_BOMB;
        } else {
            form = v == 4 ? SPECIAL_ROW : 0;
        }
        CandyBlock* anchor = best;
        if (form == SPECIAL_ROW || form == SPECIAL_COL || form == SPECIAL_SAME) {
            size_t at = static_cast<size_t>(bestScore / 2);
            if (at < g_pDeletedCandys->size()) {
                anchor = g_pDeletedCandys->at(at);
            }
        }
        if (m_pSelCandy && g_pDeletedCandys->contains(m_pSelCandy)) {
            anchor = m_pSelCandy;
        } else if (m_pSwapCandy && g_pDeletedCandys->contains(m_pSwapCandy)) {
            anchor = m_pSwapCandy;
        }
        m_pSelCandy = nullptr;
        m_pSwapCandy = nullptr;
        int32_t anchorCell = anchor->getIndex();
        int32_t anchorColour = jewelColour(anchor->m_nType);

        if (m_pHost) {
            if (m_nCascadeCount == 0) {
                m_pHost->playEffect(EFFECT_MATCH_THREE);
            }
            if (m_nCascadeCount > 0 && comboSoundDue) {
                m_pHost->playEffect(kComboSounds[std::min(m_nCascadeCount, 7) - 1]);
                comboSoundDue = false;
            }
        }
        ++m_nCascadeCount;

        bool makes = form != 0 && !bonus;
        while (!g_pDeletedCandys->empty()) {
            CandyBlock* p = g_pDeletedCandys->front();
            if (!getMask(p->getIndex())) {
                damageNeighbours(p);
                p->m_bMatchHit = true;
            }
            if (makes) {
                p->m_bMerged = true;
            }
            deleteCandy(p, 0.0f);
            delay = 0.2f;
        }
        if (makes) {
            int32_t kind = form == SPECIAL_SAME ? JEWEL_SAME : 6 + 3 * anchorColour + (form - 1);
            CandyBlock* special = createCandy(kind, anchorCell, false);
            if (special) {
                // The new special takes the anchor's colour group, also when the anchor was an egg.
                special->m_nType = anchorColour;
                special->runCandyAction(form);
                addCombineANi(special);
                special->setLocalZOrder(5);
            }
            if (m_pHost) {
                if (form == SPECIAL_ROW) {
                    m_pHost->playEffect(EFFECT_CREATE_LINE);
                } else if (form == SPECIAL_BOMB) {
                    m_pHost->playEffect(EFFECT_CREATE_BOMB);
                } else if (form == SPECIAL_SAME) {
                    m_pHost->playEffect(EFFECT_CREATE_RAINBOW);
                }
            }
            delay = 0.3f;
        }
    }
    if (delay != 0.0f) {
        ++m_nComboCount;
    }
    return delay;
}

void GameBoard::damageNeighbours(CandyBlock* pCandy) {
    int32_t col = cellCol(pCandy->getIndex());
    int32_t row = cellRow(pCandy->getIndex());
    constexpr int kSides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& s : kSides) {
        CandyBlock* it = getCandyFall(col + s[0], row + s[1]);
        if (isBreakable(it, pCandy)) {
            deleteCandy(it, 0.0f);
        }
    }
}

void CandyBlock::runCandyAction(int32_t nForm) {
    removeAllChildren();
    if (m_bTimeBomb) {
        m_bTimeBomb = false;
        setOpacity(255);
        setCascadeOpacityEnabled(true);
    }
    m_nSpecial = nForm;
    int32_t g = jewelColour(m_nType);
    switch (nForm) {
    case SPECIAL_NONE:
        setSpriteFrame(std::string(jewelPicture(m_nType)));
        break;
    case SPECIAL_ROW:
    case SPECIAL_COL:
    case SPECIAL_BOMB:
        if (g >= 0 && g <= 5) {
            m_nType = 6 + 3 * g + (nForm - 1);
            setSpriteFrame(std::string(jewelPicture(m_nType)));
        }
        addGlow();
        break;
    case SPECIAL_SAME:
        initWithIndex(JEWEL_SAME, m_nIndex);
        addGlow();
        break;
    case SPECIAL_WHEEL:
        initWithIndex(JEWEL_WHEEL, m_nIndex);
        addGlow();
        break;
    default:
        break;
    }
}
