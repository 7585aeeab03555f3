// Building a level's board from its level record: pieces, covers, masks, pies and cakes, no ready lines.
#include "board/GameBoard.h"

#include "level/LevelText.h"
#include "platform/core/Actions.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Label.h"
#include "platform/core/Log.h"
#include "platform/core/Rand48.h"

// Turns the grids of a LevelInfo into live CandyBlock objects. loadLevel drives the work: it
// copies the record, resets the state, makes the layers, then runs the init passes, which walk the
// cells by row and column and call the create methods; these add each block to a shared list and
// to a layer. Later passes build on earlier ones, finding pieces with getCandy and conveyor cells
// in m_nBeltCell. fillBoard(true) ends the load by re-colouring pieces that form ready lines,
// using g_pDeletedCandys as a scratch list. The constructor publishes the board through g_this and
// CandyBlock::s_pCells, and the destructor withdraws both.
GameBoard* GameBoard::g_this = nullptr;

namespace {

// Re-rolls of the load-time line removal before the fallback takes over.
constexpr int kMaxDelineRolls = 200;

} // namespace

// Drawing order of each layer, in the layers' fixed order.
constexpr int kLayerZ[kBoardLayerCount] = {1, 2, 3, 5, 4, 6, 7, 9, 8, 10};

// Both touch callbacks capture this and convert the touch from screen to board space, so the
// handlers get coordinates that already allow for the board's position and scale.
GameBoard::GameBoard(BoardHost* pHost) : m_pHost(pHost) {
    // One finger; the board does not swallow its touches (the level screen's boosters hear them too).
    zb::Ptr<zb::EventListenerTouchOneByOne> touches = zb::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(false);
    touches->onTouchBegan = [this](zb::Touch* t, zb::Event*) {
        zb::Vec2 p = convertToNodeSpace(t->getLocation());
        return onTouchBegan({p.x, p.y});
    };
    touches->onTouchEnded = [this](zb::Touch* t, zb::Event*) {
        zb::Vec2 p = convertToNodeSpace(t->getLocation());
        onTouchEnded({p.x, p.y});
    };
    addEventListener(touches);
    g_this = this;
    // CandyBlock reaches the cells through this static pointer, so the newest board replaces any
    // earlier one as the source.
    CandyBlock::s_pCells = this;
}

GameBoard::~GameBoard() {
    clearBoardArrays();
    m_vWheels.clear();
    // A newer board may have been constructed before this one is destroyed. The statics are
    // withdrawn only if they still belong to this board, or the newer one would lose its
    // registration. s_pCells falls back to s_noCells rather than null, so it still points at an
    // object.
    if (g_this == this) {
        g_this = nullptr;
        CandyBlock::s_pCells = &CandyBlock::s_noCells;
    }
}

// Returns the per-level state to its start values, but leaves the piece lists, the layers and
// m_levelInfo alone. It also wipes the conveyor marks, the colour weights and the jelly count, so
// it has to run before loadLevel assigns the weights and before initBelts and initCover.
void GameBoard::resetState() {
    m_vNoLineCells.clear();
    for (int32_t& b : m_nBeltCell) {
        b = 0;
    }
    m_vColorWeights.clear();
    m_vSpecialG.clear();
    m_vBarPoints.clear();
    m_vWheels.clear();
    m_nJellyCount = 0;
    m_bHasChocolate = m_bHasBelts = m_bHasMonster = m_bHasTimeBomb = m_bChocolateHit = false;
    m_bTimeBombOnBoard = false;
    m_bFruitSpawned = false;
    m_fIdleTime = 0.0f;
    m_bTipsShown = false;
    m_bDropDeleted = false;
    m_fDelayTime = 0.0f;
    // The one flag here that starts true; the others start false.
    m_bDelaying = true;
    m_bOver = false;
    m_fTickTime = 0.0f;
    m_bPlayerMoved = false;
    m_bBuffCombine = m_bBuffCombineWheel = m_bWheelDeleting = m_bBuffWheel = false;
    m_bChainDelay = false;
    m_nChainCount = 0;
    m_bDropped = false;
    m_bFiveBatch = m_bDelayedDelete = false;
    m_nCascadeCount = 0;
    m_nComboCount = 0;
    m_pSelCandy = nullptr;
    m_pSwapCandy = nullptr;
    m_bLastTickFilled = m_bLastTickMatched = m_bLastTickAtRest = false;
}

// Works on its own copy of the record, which initCover later changes. The row and column counts
// are set first because every pass below uses them for its loops and cell indexes.
void GameBoard::loadLevel(const LevelInfo& info) {
    m_pAnimManager = m_pHost ? m_pHost->effectPlayer() : nullptr;
    m_levelInfo = info;
    real_row_cnt = m_levelInfo.row_count;
    real_col_cnt = m_levelInfo.column_count;
    markPlayableCells();
    resetState();
    m_nMaxFruitsOnBoard = 1;
    m_nFruit12Left = m_levelInfo.target_s12;
    m_nFruit13Left = m_levelInfo.target_s13;
    // Equal weights give the colours an equal share in getCandyRandom: a color_count of 5 gives
    // five entries of 10. A negative count is raised to 0 before the cast, which would otherwise
    // turn it into a huge size.
    m_vColorWeights.assign(static_cast<size_t>(std::max(0, m_levelInfo.color_count)), 10);
    for (int i = 0; i < kBoardLayerCount; ++i) {
        // A layer is created only once, so a second load on the same board reuses the nodes and
        // does not add them again.
        if (!m_pLayers[i]) {
            m_pLayers[i] = zb::Node::create();
            if (i != LAYER_PIECES) { // the pieces layer goes inside the clipping node
                addChild(m_pLayers[i], kLayerZ[i]);
            }
        }
    }
    // Runs after the loop because the pieces layer must exist before it can go into the clipping
    // node.
    initClips();

    // The order matters: covers test the conveyor marks; tools, timers, locks and oil act on the
    // pieces the symbols placed.
    initBelts();
    initBars();
    if (m_levelInfo.has_jelly) {
        initCover();
    }
    initSymbol();
    if (m_levelInfo.has_tool) {
        initTool();
    }
    if (m_levelInfo.has_timer) {
        initTimer();
    }
    if (m_levelInfo.has_lock) {
        initLock();
    }
    if (m_levelInfo.has_oil) {
        initIce();
    }
    initDropDown();
    initFromPass();
    // Comes last so that the line check sees the final pieces, with their special forms and
    // countdowns in place.
    fillBoard(true);
}

// The anchor is the lower left corner, so the board is moved back by half its scaled size to bring
// its middle to the point. With 8 columns at scale 0.5 it shifts left by 8 * 0.5 / 2 = 2 cell
// widths. Call it after loadLevel has set the counts and after any change of scale; a later change
// of either needs a new call.
void GameBoard::setCenterPos(BoardPoint point) {
    setAnchorPoint(zb::Vec2(0.0f, 0.0f));
    setContentSize(
        zb::Size(static_cast<float>(real_col_cnt) * kCellSize, static_cast<float>(real_row_cnt) * kCellSize));
    setPosition(point.x - static_cast<float>(real_col_cnt) * kCellSize * getScaleX() / 2.0f,
                point.y - static_cast<float>(real_row_cnt) * kCellSize * getScaleY() / 2.0f);
}

// Only a cell inside the board's rows can be a hole. A row at or past real_row_cnt answers false,
// so createCandy accepts cells above the visible board without bForce.
bool GameBoard::isHole(int32_t nCell) const {
    int32_t row = cellRow(nCell);
    if (row >= real_row_cnt) {
        return false;
    }
    return mapValue(cellCol(nCell), row) == 0;
}

// The comparison is by text, not by number: "12" and "35" pass because they sort between "0" and
// "5", while "50" and "6" do not. Callers that need a valid kind must still check the parsed
// value, as initSymbol does.
bool GameBoard::isNumericSymbol(const std::string& s) const {
    return s >= "0" && s <= "5";
}

// Draws a colour index by weight: r falls in 0 to sum - 1, and the walk stops at the first running
// total that reaches it. With weights 10, 10, 10 and r = 15, the total is 10 at colour 0 and 20 at
// colour 1, so colour 1 is returned.
int32_t GameBoard::getCandyRandom() {
    int32_t sum = 0;
    for (int32_t w : m_vColorWeights) {
        sum += w;
    }
    // Covers an empty or all-zero weight list, where the remainder below would divide by zero.
    if (sum <= 0) {
        return JEWEL_COLOR_0;
    }
    int32_t r = static_cast<int32_t>(zb::zlrand48() % sum);
    int32_t total = 0;
    for (size_t i = 0; i < m_vColorWeights.size(); ++i) {
        // Without this skip, r = 0 would match a total of 0 and return a leading colour whose
        // weight is zero.
        if (m_vColorWeights[i] == 0) {
            continue;
        }
        total += m_vColorWeights[i];
        if (total >= r) {
            return static_cast<int32_t>(i);
        }
    }
    return static_cast<int32_t>(m_vColorWeights.size()) - 1;
}

// Returns null on a hole unless bForce is set. The result is a borrowed pointer, as the local
// holder ends with the call; keep a CandyPtr if the piece must outlive its removal from the board.
CandyBlock* GameBoard::createCandy(int32_t nKind, int32_t nCell, bool bForce) {
    if (!bForce && isHole(nCell)) {
        return nullptr;
    }
    CandyPtr c = CandyBlock::create();
    c->initWithIndex(nKind, nCell);
    g_pCandys->pushBack(c.get());
    c->addToLayer(LAYER_PIECES);
    return c.get();
}

// Level n becomes kind 58 + n, so level 1 is kind 59. Holes and conveyor cells get null, which
// initCover uses to leave them out of its count. The 0 to 80 test keeps the lookup inside the
// conveyor marks.
CandyBlock* GameBoard::createCover(int32_t nLevel, int32_t nCell) {
    if (isHole(nCell) || (nCell >= 0 && nCell < 81 && m_nBeltCell[nCell] > 0)) {
        return nullptr;
    }
    CandyPtr c = CandyBlock::create();
    c->initWithIndex(58 + nLevel, nCell);
    g_pCovers->pushBack(c.get());
    c->addToLayer(LAYER_COVERS);
    return c.get();
}

// Level n becomes kind 62 + n, so level 1 is kind 63, directly after the kind of a level 2 oil
// mask.
CandyBlock* GameBoard::createMaskLock(int32_t nLevel, int32_t nCell) {
    if (isHole(nCell)) {
        return nullptr;
    }
    CandyPtr c = CandyBlock::create();
    c->initWithIndex(62 + nLevel, nCell);
    g_pMasks_Lock->pushBack(c.get());
    c->addToLayer(LAYER_LOCKS);
    return c.get();
}

// Level n becomes kind 60 + n: 61 for level 1 and 62 for level 2. A level of 3 would give 63,
// which createMaskLock uses for its first level.
CandyBlock* GameBoard::createMaskIce(int32_t nLevel, int32_t nCell) {
    if (isHole(nCell)) {
        return nullptr;
    }
    CandyPtr c = CandyBlock::create();
    c->initWithIndex(60 + nLevel, nCell);
    g_pMasks_Ice->pushBack(c.get());
    c->addToLayer(LAYER_OIL);
    return c.get();
}

// nCell is the lower left cell of a two by two square. On a board 9 columns wide, cell 10 gives
// 10, 19, 11 and 20. Only the first part carries nKind; the other three are JEWEL_EMPTY blocks on
// the same layer. Only nCell is tested for a hole.
void GameBoard::createSpecialM(int32_t nKind, int32_t nCell) {
    if (isHole(nCell)) {
        return;
    }
    SpelGInfo g{nCell, nCell + real_col_cnt, nCell + 1, nCell + real_col_cnt + 1};
    for (int i = 0; i < 4; ++i) {
        CandyPtr part = CandyBlock::create();
        part->initWithIndex(i == 0 ? nKind : JEWEL_EMPTY, g.cell(i));
        g_pSpecialCandyGAndM->pushBack(part.get());
        part->addToLayer(LAYER_FRAMES);
    }
    createBlocks(nCell);
    m_vSpecialG.push_back(g);
}

// Uses the same square as createSpecialM, but each cell gets its own quarter kind and no stones
// are put in the pieces layer. The passed kind is ignored.
void GameBoard::createSpecialG(int32_t /*nKind*/, int32_t nCell) {
    if (isHole(nCell)) {
        return;
    }
    SpelGInfo g{nCell, nCell + real_col_cnt, nCell + 1, nCell + real_col_cnt + 1};
    // Listed in the order of the cells in g: lower left, upper left, lower right, upper right.
    // Changing one order without the other would put the quarters on the wrong cells.
    constexpr int32_t kQuarters[4] = {JEWEL_CAKE_LEFT_BOTTOM_3, JEWEL_CAKE_LEFT_TOP_3,
                                      JEWEL_CAKE_RIGHT_BOTTOM_3, JEWEL_CAKE_RIGHT_TOP_3};
    for (int i = 0; i < 4; ++i) {
        CandyPtr part = CandyBlock::create();
        part->initWithIndex(kQuarters[i], g.cell(i));
        g_pSpecialCandyGAndM->pushBack(part.get());
        part->addToLayer(LAYER_FRAMES);
    }
    m_vSpecialG.push_back(g);
}

// Puts a JEWEL_STONE_5 piece on each cell of the square. Each offset is a column step and a row
// step, so {0, 1} is the cell one row up. bForce is on because only nCell has been tested, and the
// square is filled even where another of its cells is a hole.
void GameBoard::createBlocks(int32_t nCell) {
    if (isHole(nCell)) {
        return;
    }
    constexpr int kOffsets[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (const auto& o : kOffsets) {
        createCandy(JEWEL_STONE_5, nCell + o[1] * real_col_cnt + o[0], true);
    }
}

void GameBoard::initCover() {
    for (int32_t row = 0; row < real_row_cnt; ++row) {
        for (int32_t col = 0; col < real_col_cnt; ++col) {
            int32_t v = m_levelInfo.screen.jelly[col][row];
            if (mapValue(col, row) <= 0 || v <= 0) {
                continue;
            }
            // The road points are read directly from the record, so a cover is kept off a road
            // even when has_road is false and initBelts has marked no cells.
            bool onRoad = false;
            for (const auto& road : m_levelInfo.screen.roads) {
                for (const LevelPoint& p : road) {
                    onRoad = onRoad || (static_cast<int32_t>(p.x) == col && static_cast<int32_t>(p.y) == row);
                }
            }
            if (onRoad) {
                continue;
            }
            if (createCover(v, cellIndex(col, row))) {
                ++m_nJellyCount;
            }
        }
    }
    // The record's count is replaced by the number of covers really placed. If the grid asks for
    // 20 and 3 of them lie on a road, both counts end at 17.
    m_levelInfo.jelly_count = m_nJellyCount;
}

namespace {

// What a level's letter symbol places: a piece of the kind, a cake or pie frame, or nothing.
enum class SymbolMake : uint8_t { Nothing, Piece, CakeFrame, PieFrame };
// One row of the letter table. initSymbol switches on make, passes nKind to the matching create
// method, and merges the two flags into the board's own.
struct SymbolLetter {
    SymbolMake make;
    int32_t nKind;
    bool bChocolate; // the level has chocolate to grow
    bool bMonster;   // the level has the monster
};
// The kind of -1 is never used to create anything, because Nothing skips creation, and the false
// flags leave the board's flags as they were.
constexpr SymbolLetter kNoLetter{SymbolMake::Nothing, -1, false, false};
constexpr SymbolLetter piece(int32_t nKind) {
    return {SymbolMake::Piece, nKind, false, false};
}

// Indexed by the letter, "A" to "Z".
constexpr SymbolLetter kSymbolLetters[26] = {
    piece(JEWEL_STONE_1),                                    // A
    piece(JEWEL_STONE_2),                                    // B
    piece(JEWEL_STONE_3),                                    // C
    piece(JEWEL_STONE_4),                                    // D
    piece(JEWEL_STONE_5),                                    // E
    piece(JEWEL_STONE_OIL),                                  // F
    {SymbolMake::CakeFrame, JEWEL_CAKE_FRAME, false, false}, // G
    {SymbolMake::Piece, JEWEL_CHOCOLATE_1, true, false},     // H
    {SymbolMake::Piece, JEWEL_CHOCOLATE_2, true, false},     // I
    piece(JEWEL_MOVE_STONE_1),                               // J
    piece(JEWEL_MOVE_STONE_2),                               // K
    kNoLetter,                                               // L
    {SymbolMake::PieFrame, JEWEL_PIE_FRAME, false, false},   // M
    {SymbolMake::Piece, JEWEL_MONSTER, false, true},         // N
    kNoLetter,                                               // O
    kNoLetter,                                               // P
    kNoLetter,                                               // Q
    kNoLetter,                                               // R
    kNoLetter,                                               // S
    kNoLetter,                                               // T
    kNoLetter,                                               // U
    kNoLetter,                                               // V
    kNoLetter,                                               // W
    piece(JEWEL_FRUIT_12),                                   // X
    piece(JEWEL_FRUIT_13),                                   // Y
    kNoLetter,                                               // Z
};
static_assert(JEWEL_STONE_5 - JEWEL_STONE_1 == 4, "the stones A to E are consecutive kinds");

const SymbolLetter& symbolLetter(const std::string& s) {
    if (s.size() == 1 && s[0] >= 'A' && s[0] <= 'Z') {
        return kSymbolLetters[s[0] - 'A'];
    }
    // A longer code that sorts between "A" and "E" has always read as its first letter's stone.
    if (s > "A" && s < "E") {
        // The comparison above admits only first letters A to D, so the index stays between 0 and
        // 3. "AB" gives the stone of A, while "EX" sorts after "E" and gives nothing.
        return kSymbolLetters[s[0] - 'A'];
    }
    return kNoLetter;
}

// What a level's tool code puts on the piece of its cell, indexed by the code; codes 3, 6 and from
// 10 on place nothing (kept for bonus pieces no level file places yet).
enum class ToolMark : uint8_t { Nothing, Special, FiveSeconds, FiveMoves };
struct ToolCode {
    ToolMark mark;
    int32_t nForm; // the special form, for ToolMark::Special
};
// The position in the table is the code itself, so rows must not be removed or reordered. initTool
// takes its upper limit from the table's size, which means that a row added at the end makes the
// next code valid.
constexpr ToolCode kToolCodes[] = {
    {ToolMark::Nothing, SPECIAL_NONE},     // 0
    {ToolMark::Special, SPECIAL_ROW},      // 1
    {ToolMark::Special, SPECIAL_COL},      // 2
    {ToolMark::Nothing, SPECIAL_NONE},     // 3
    {ToolMark::Special, SPECIAL_BOMB},     // 4
    {ToolMark::Special, SPECIAL_SAME},     // 5
    {ToolMark::Nothing, SPECIAL_NONE},     // 6
    {ToolMark::Special, SPECIAL_WHEEL},    // 7
    {ToolMark::FiveSeconds, SPECIAL_NONE}, // 8
    {ToolMark::FiveMoves, SPECIAL_NONE},   // 9
};

} // namespace

// The scan goes from low rows and columns to high ones, so a G or M, which stands on the lower
// left cell of its square, is handled before the other three cells. A "*" or numeric cell then
// gets no piece if getSpecailIFrame reports a frame there.
void GameBoard::initSymbol() {
    for (int32_t row = 0; row < real_row_cnt; ++row) {
        for (int32_t col = 0; col < real_col_cnt; ++col) {
            const std::string& s = m_levelInfo.screen.symbol[col][row];
            int32_t cell = cellIndex(col, row);
            if (s == "*") {
                if (!getSpecailIFrame(cell)) {
                    createCandy(getCandyRandom(), cell, false);
                }
                continue;
            }
            if (isNumericSymbol(s)) {
                const int32_t kind = levelAtoi(s);
                // isNumericSymbol also lets through texts such as "12", so the parsed number is
                // checked before it is used as a kind.
                if (!isSymbolPieceKind(kind)) {
                    zb::logWarning("level symbol \"" + s + "\" at column " + std::to_string(col) + ", row " +
                                   std::to_string(row) + " names no piece; the cell is left empty");
                } else if (!getSpecailIFrame(cell)) {
                    createCandy(kind, cell, false);
                }
                continue;
            }
            const SymbolLetter& letter = symbolLetter(s);
            switch (letter.make) {
            case SymbolMake::Nothing:
                break;
            case SymbolMake::Piece:
                createCandy(letter.nKind, cell, false);
                break;
            case SymbolMake::CakeFrame:
                createSpecialG(letter.nKind, cell);
                break;
            case SymbolMake::PieFrame:
                createSpecialM(letter.nKind, cell);
                break;
            }
            // The flags are merged with "or", so one matching letter sets them for the whole level
            // and later cells cannot clear them.
            m_bHasChocolate = m_bHasChocolate || letter.bChocolate;
            m_bHasMonster = m_bHasMonster || letter.bMonster;
        }
    }
}

void GameBoard::initTool() {
    for (int32_t row = 0; row < real_row_cnt; ++row) {
        for (int32_t col = 0; col < real_col_cnt; ++col) {
            int32_t t = m_levelInfo.tool[col][row];
            // A cell with a timer entry gets no tool mark, so a countdown and a tool are not both
            // put on one piece.
            if (t == 0 || m_levelInfo.timer[col][row] != 0 || !isHaveSysmbol(col, row)) {
                continue;
            }
            CandyBlock* piece = getCandy(col, row);
            // Checked before the table is indexed: a negative code or one of 10 and above would
            // read outside it.
            if (!piece || t < 0 || t >= static_cast<int32_t>(std::size(kToolCodes))) {
                continue;
            }
            const ToolCode& code = kToolCodes[t];
            switch (code.mark) {
            case ToolMark::Nothing:
                break;
            case ToolMark::Special:
                piece->runCandyAction(code.nForm);
                break;
            case ToolMark::FiveSeconds:
                piece->addFiveSecond();
                break;
            case ToolMark::FiveMoves:
                piece->addFiveMove();
                break;
            }
        }
    }
}

namespace {

// Where the countdown sits on each colour's overlay, as shares of the overlay's size.
constexpr float kTimeLabelAt[6][2] = {{0.47f, 0.32f}, {0.47f, 0.32f}, {0.5f, 0.325f},
                                      {0.47f, 0.33f}, {0.45f, 0.34f}, {0.47f, 0.33f}};

} // namespace

// Can be called again on the same piece: the old overlay is found by its name and removed first,
// so overlays do not pile up. A kind outside the six colours uses the picture and label position
// of colour 0.
void CandyBlock::setTimeCount(int32_t nMoves) {
    m_bTimeBomb = true;
    m_nTimeCount = nMoves;
    if (zb::Node* old = getChildByName(kTimeOverlay)) {
        old->removeFromParent();
    }
    const int32_t colour = m_nType >= JEWEL_COLOR_0 && m_nType <= JEWEL_COLOR_5 ? m_nType : 0;
    zb::Sprite* overlay = addChildSprite("bomb_timer_frame_" + std::to_string(colour) + ".png", 1);
    overlay->setName(kTimeOverlay);
    zb::Ptr<zb::Label> label = zb::Label::createWithBMFont(kTimeFont, std::to_string(nMoves));
    label->setName(kTimeLabel);
    label->setAnchorPoint(zb::Vec2(0.5f, 0.5f));
    const zb::Size& size = overlay->getContentSize();
    // The position is a share of the overlay's size. For colour 2 on an overlay of 100 by 100, the
    // label is centred at 50, 32.5.
    label->setPosition(size.width * kTimeLabelAt[colour][0], size.height * kTimeLabelAt[colour][1]);
    overlay->addChild(label);
    // The overlay shows the piece: its own picture goes, without taking the overlay with it.
    setOpacity(0);
    setCascadeOpacityEnabled(false);
}

void GameBoard::initTimer() {
    for (int32_t row = 0; row < real_row_cnt; ++row) {
        for (int32_t col = 0; col < real_col_cnt; ++col) {
            int32_t n = m_levelInfo.timer[col][row];
            const std::string& s = m_levelInfo.screen.symbol[col][row];
            // Only cells whose symbol is "*" or numeric can carry a countdown; a stone or other
            // letter piece is passed over even if the timer grid has a value there.
            if (n <= 0 || !(s == "*" || isNumericSymbol(s))) {
                continue;
            }
            if (CandyBlock* piece = getCandy(col, row)) {
                // Set only when a piece was found, so timer entries on empty cells do not mark the
                // level as having time bombs.
                m_bHasTimeBomb = true;
                piece->setTimeCount(n);
            }
        }
    }
}

// A lock needs a level above 0 and a cell that passes isHaveSysmbol. This pass and initIce read
// separate grids and do not look at each other's, so one cell can get both masks.
void GameBoard::initLock() {
    for (int32_t row = 0; row < real_row_cnt; ++row) {
        for (int32_t col = 0; col < real_col_cnt; ++col) {
            int32_t v = m_levelInfo.lock[col][row];
            if (v > 0 && isHaveSysmbol(col, row)) {
                createMaskLock(v, cellIndex(col, row));
            }
        }
    }
}

void GameBoard::initIce() {
    for (int32_t row = 0; row < real_row_cnt; ++row) {
        for (int32_t col = 0; col < real_col_cnt; ++col) {
            int32_t v = m_levelInfo.oil[col][row];
            if (v > 0 && isHaveSysmbol(col, row)) {
                createMaskIce(v, cellIndex(col, row));
            }
        }
    }
}

// Does one re-roll: it finds the piece with the highest lineScore, gives a random member of its
// line a new random colour, and returns true. False means that no piece scored, so the board has
// no ready line. The new colour can equal the old one or form another line, which is why fillBoard
// calls this repeatedly.
bool GameBoard::isInitCanDeleteCandy() {
    int32_t cells = real_row_cnt * real_col_cnt;
    CandyBlock* best = nullptr;
    int32_t bestScore = 0;
    for (int32_t i = 0; i < cells; ++i) {
        CandyBlock* piece = getCandy(i);
        int32_t score = lineScore(piece);
        // The strict comparison keeps the first of equal scores, so ties go to the lowest cell
        // index.
        if (score > bestScore) {
            bestScore = score;
            best = piece;
        }
    }
    if (bestScore == 0) {
        return false;
    }
    getCanBeBrokenCandys(best);
    CandyBlock* pick = g_pDeletedCandys->at(static_cast<size_t>(zb::zlrand48()) % g_pDeletedCandys->size());
    g_pDeletedCandys->clear();
    // Removing the children also removes the pictures of a special form, a countdown or a moves
    // bonus, so the branches below put the matching one back. The countdown is read from the
    // record again, as no move has been made during loading.
    pick->removeAllChildren();
    pick->initWithIndex(getCandyRandom(), pick->getIndex());
    pick->setVisible(true);
    if (pick->m_nSpecial > 0) {
        pick->runCandyAction(pick->m_nSpecial);
    } else if (pick->m_bTimeBomb) {
        pick->setTimeCount(m_levelInfo.timer[cellCol(pick->getIndex())][cellRow(pick->getIndex())]);
    } else if (pick->m_bAddMoves) {
        pick->addFiveMove();
    }
    return true;
}

// During play it runs one step and returns that step's result. During loading it repeats the step
// and the re-roll, and returns 0 whatever happened.
int32_t GameBoard::fillBoard(bool bInit) {
    if (!bInit) {
        return fillBoardStep();
    }
    // The re-rolls are bounded: with one colour, or a layout where every re-roll makes a new line,
    // they would never end. After the bound, each remaining line gets a piece re-coloured to a
    // colour that joins no line, where the level's colours allow one.
    int rolls = 0;
    do {
        fillBoardStep();
        // Reached with rolls at 200 only after 200 re-rolls, and after one more fillBoardStep, so
        // the fallback works on a filled board.
        if (rolls >= kMaxDelineRolls) {
            if (!breakLinesByChoice()) {
                zb::logWarning("the board keeps a ready line: no colour of the level breaks it");
            }
            break;
        }
        ++rolls;
    } while (isInitCanDeleteCandy());
    return 0;
}

// Returns true once a full scan finds no line, and false when no colour works for any piece of a
// line or the passes run out. The search uses g_pDeletedCandys as scratch space and empties it
// after each use, so it must not hold anything the caller needs.
bool GameBoard::breakLinesByChoice() {
    int32_t cells = real_row_cnt * real_col_cnt;
    // Each pass re-colours one piece of some line; lines fewer than cells, so the loop ends.
    for (int guard = 0; guard <= cells; ++guard) {
        CandyBlock* lined = nullptr;
        for (int32_t i = 0; i < cells && !lined; ++i) {
            CandyBlock* piece = getCandy(i);
            if (getCanBeBrokenCandys(piece) != 0) {
                lined = piece;
            }
        }
        g_pDeletedCandys->clear();
        if (!lined) {
            return true;
        }
        // Try every piece of the line and every colour until one leaves that piece in no line
        // and makes none through its neighbours.
        getCanBeBrokenCandys(lined);
        // A copy is needed because anyLineAround empties g_pDeletedCandys while the group is still
        // being walked.
        std::vector<CandyBlock*> group = g_pDeletedCandys->snapshot();
        g_pDeletedCandys->clear();
        bool fixed = false;
        for (CandyBlock* p : group) {
            int32_t oldKind = p->m_nType;
            for (size_t colour = 0; colour < m_vColorWeights.size() && !fixed; ++colour) {
                if (static_cast<int32_t>(colour) == jewelColour(oldKind)) {
                    continue;
                }
                // The trial changes only the kind, which is enough for the line test and leaves
                // the picture alone. A refused colour is undone after the loop; an accepted one is
                // applied by initWithIndex after the old kind has been put back.
                p->m_nType = static_cast<int32_t>(colour);
                fixed = !anyLineAround(p->getIndex());
            }
            if (fixed) {
                int32_t kind = p->m_nType;
                p->m_nType = oldKind;
                p->removeAllChildren();
                p->initWithIndex(kind, p->getIndex());
                if (p->m_nSpecial > 0) {
                    p->runCandyAction(p->m_nSpecial);
                }
                break;
            }
            p->m_nType = oldKind;
        }
        if (!fixed) {
            return false;
        }
    }
    return false;
}

// Tests the nine cells of a cross reaching two steps each way, the furthest that a line of three
// through nCell can extend. For column 4, row 4 these are columns 2 to 6 of row 4 and rows 2 to 6
// of column 4. A line through one of those neighbours counts even if nCell is not part of it.
bool GameBoard::anyLineAround(int32_t nCell) {
    int32_t col = cellCol(nCell);
    int32_t row = cellRow(nCell);
    bool found = false;
    for (int32_t dc = -2; dc <= 2 && !found; ++dc) {
        for (int32_t dr = -2; dr <= 2 && !found; ++dr) {
            if (dc != 0 && dr != 0) {
                continue;
            }
            found = getCanBeBrokenCandys(getCandy(col + dc, row + dr)) != 0;
        }
    }
    // The line tests leave pieces in the shared list, so it is emptied before returning.
    g_pDeletedCandys->clear();
    return found;
}
