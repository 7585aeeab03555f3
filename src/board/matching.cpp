// Lines of one colour: which pieces match, how a line is measured, the match pass and the specials it makes.
#include "board/GameBoard.h"

#include "platform/core/Actions.h"
#include "platform/core/Layout.h"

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

int32_t GameBoard::lineScore(const CandyBlock* pCandy) const {
    if (!pCandy || pCandy->m_bWaitSecondBomb || !pCandy->m_bCanSecondBomb ||
        !isPlayable(pCandy->getIndex())) {
        return 0;
    }
    int32_t col = cellCol(pCandy->getIndex());
    int32_t row = cellRow(pCandy->getIndex());
    // A line needs a neighbour of the piece's colour: without one no walk goes a step.
    const int32_t colour = jewelColour(pCandy->m_nType);
    const CandyBlock* sides[4] = {getCandy(col - 1, row), getCandy(col + 1, row), getCandy(col, row - 1),
                                  getCandy(col, row + 1)};
    bool neighbour = false;
    for (const CandyBlock* p : sides) {
        neighbour = neighbour || (p && jewelColour(p->m_nType) == colour);
    }
    if (!neighbour) {
        return 0;
    }
    LineCentre centre = lineCentre(pCandy);
    if (!centre.m_bCanMatch) {
        return 0;
    }
    int n[4] = {0, 0, 0, 0};
    constexpr int kWalks[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (int w = 0; w < 4; ++w) {
        int32_t c = col + kWalks[w][0];
        int32_t r = row + kWalks[w][1];
        for (CandyBlock* p = getCandy(c, r); p && matchesCentre(centre, p); p = getCandy(c, r)) {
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
    constexpr int kWalks[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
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

// The parts of a cell's line input (lineInputs).
constexpr uint64_t kLinePiece = 1, kLineWaiting = 2, kLineCanBlast = 4, kLineFrame = 8, kLineLock = 16,
                   kLineIce = 32;

int32_t lineKind(uint64_t key) {
    return static_cast<int32_t>(static_cast<uint32_t>(key >> 32));
}
bool lineMasked(uint64_t key) {
    return (key & (kLineLock | kLineIce)) != 0;
}
bool lineMovable(uint64_t key) {
    return (key & (kLineFrame | kLineLock | kLineIce)) == 0 && !jewelImmovable(lineKind(key));
}

} // namespace

void GameBoard::lineInputs(std::vector<uint64_t>& vOut) const {
    const int32_t cells = real_row_cnt * real_col_cnt;
    vOut.resize(static_cast<size_t>(cells));
    // The lookups of getCandy, getSpecailIFrame, getMaskLock and getMaskIce, read straight.
    const CandyArray* pieces = g_pCandys;
    // An empty array stands in no cell: its lookups are left out.
    const CandyArray* frames =
        g_pSpecialCandyGAndM && !g_pSpecialCandyGAndM->empty() ? g_pSpecialCandyGAndM : nullptr;
    const CandyArray* locks = g_pMasks_Lock && !g_pMasks_Lock->empty() ? g_pMasks_Lock : nullptr;
    const CandyArray* ice = g_pMasks_Ice && !g_pMasks_Ice->empty() ? g_pMasks_Ice : nullptr;
    for (int32_t i = 0; i < cells; ++i) {
        const CandyBlock* p = pieces ? pieces->first(i) : nullptr;
        uint64_t key = 0;
        if (p) {
            key = kLinePiece | (p->m_bWaitSecondBomb ? kLineWaiting : 0) |
                  (p->m_bCanSecondBomb ? kLineCanBlast : 0) | (frames && frames->first(i) ? kLineFrame : 0) |
                  (locks && locks->first(i) ? kLineLock : 0) | (ice && ice->first(i) ? kLineIce : 0) |
                  static_cast<uint64_t>(static_cast<uint32_t>(p->m_nType)) << 32;
        }
        vOut[static_cast<size_t>(i)] = key;
    }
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
    constexpr int kWalks[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    nScore = 0;
    for (int32_t i = 0; i < cells; ++i) {
        const uint64_t centre = vCells[static_cast<size_t>(i)];
        if (!(centre & kLinePiece) || (centre & kLineWaiting) || !(centre & kLineCanBlast) ||
            !isPlayable(i) || jewelNeverMatched(lineKind(centre))) {
            continue;
        }
        const int32_t colour = jewelColour(lineKind(centre));
        const bool movable = lineMovable(centre), masked = lineMasked(centre);
        int n[4] = {0, 0, 0, 0};
        for (int w = 0; w < 4; ++w) {
            int32_t c = cellCol(i) + kWalks[w][0];
            int32_t r = cellRow(i) + kWalks[w][1];
            for (; onBoard(c, r); c += kWalks[w][0], r += kWalks[w][1]) {
                const int32_t j = cellIndex(c, r);
                const uint64_t other = vCells[static_cast<size_t>(j)];
                if (!(other & kLinePiece) || jewelColour(lineKind(other)) != colour || !isPlayable(j) ||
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
// colour through it, and one pass over the rows and one over the columns measure every cell.
// False (nothing measured) when some piece is neither, or the board is larger than the buffers.
bool GameBoard::runLineScores(const std::vector<uint64_t>& vCells, bool bAny, int32_t& nScore,
                              int32_t& nBest) const {
    constexpr int32_t kMaxCells = 128;
    constexpr int32_t kNone = INT32_MIN; // no piece, or a cell that is not played: joins no run
    const int32_t cols = real_col_cnt, rows = real_row_cnt, cells = rows * cols;
    if (cells <= 0 || cells > kMaxCells) {
        return false;
    }
    int32_t key[kMaxCells];
    for (int32_t i = 0; i < cells; ++i) {
        const uint64_t k = vCells[static_cast<size_t>(i)];
        if (!(k & kLinePiece) || !isPlayable(i)) {
            key[i] = kNone;
            continue;
        }
        if (!lineMovable(k) && !lineMasked(k)) {
            return false;
        }
        key[i] = jewelColour(lineKind(k));
    }
    // The length of the run through each cell, less the cell itself, along its row and its column,
    // kept only where it makes a line (a run of three or more; 0 elsewhere).
    int8_t across[kMaxCells] = {}, down[kMaxCells] = {};
    bool lined = false;
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t* row = key + r * cols;
        int32_t start = 0;
        for (int32_t c = 1; c <= cols; ++c) {
            if (c < cols && row[c] == row[start]) {
                continue;
            }
            if (c - start >= 3 && row[start] != kNone) {
                for (int32_t k = start; k < c; ++k) {
                    across[r * cols + k] = static_cast<int8_t>(c - start - 1);
                }
                lined = true;
            }
            start = c;
        }
    }
    for (int32_t c = 0; c < cols; ++c) {
        int32_t start = 0;
        for (int32_t r = 1; r <= rows; ++r) {
            if (r < rows && key[r * cols + c] == key[start * cols + c]) {
                continue;
            }
            if (r - start >= 3 && key[start * cols + c] != kNone) {
                for (int32_t k = start; k < r; ++k) {
                    down[k * cols + c] = static_cast<int8_t>(r - start - 1);
                }
                lined = true;
            }
            start = r;
        }
    }
    nScore = 0;
    nBest = -1;
    if (!lined) {
        return true;
    }
    for (int32_t i = 0; i < cells; ++i) {
        const uint64_t centre = vCells[static_cast<size_t>(i)];
        if (key[i] == kNone || (centre & kLineWaiting) || !(centre & kLineCanBlast) ||
            jewelNeverMatched(lineKind(centre))) {
            continue;
        }
        const int32_t score = across[i] + down[i];
        if (score > nScore) {
            nScore = score;
            nBest = i;
            if (bAny) {
                break;
            }
        }
    }
    return true;
}

// The scan is a function of what lineInputs reads (the playable cells are fixed at load), so an
// unchanged board keeps the answer of the last scan.
int32_t GameBoard::scanLines(int32_t& nScore) const {
    lineInputs(m_vLineCells);
    if (m_vNoLineCells.empty() || m_vLineCells != m_vNoLineCells) {
        m_nScanBest = bestLineCell(m_vLineCells, false, m_nScanScore);
        m_vNoLineCells.swap(m_vLineCells);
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
    for (CandyBlock* p : *g_pCandys) {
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
