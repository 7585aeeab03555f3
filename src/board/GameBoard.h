// The board of one level: its construction, lookups, gravity, swaps, matching, elimination and turn cycle.
#pragma once

#include "board/BoardEffects.h"
#include "board/BoardHost.h"
#include "board/BoardModel.h"
#include "board/CandyBlock.h"
#include "board/JewelType.h"
#include "board/TurnState.h"
#include "level/LevelInfo.h"
#include "platform/core/ClippingNode.h"
#include "platform/core/Node.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The four cells of a 2 x 2 pie or cake: the anchor (lower left), above it, right of it, above right.
struct SpelGInfo {
    int32_t m_nAnchor = 0;
    int32_t m_nUp = 0;
    int32_t m_nRight = 0;
    int32_t m_nUpRight = 0;

    int32_t cell(int i) const { return i == 0 ? m_nAnchor : i == 1 ? m_nUp : i == 2 ? m_nRight : m_nUpRight; }
    bool has(int32_t nCell) const {
        return nCell == m_nAnchor || nCell == m_nUp || nCell == m_nRight || nCell == m_nUpRight;
    }
};

// One step of a fall route: a cell, whether it is a spawn point that supplies a new piece, and how
// many of the three upward directions have been tried from it.
struct FallDownDetectStep {
    int32_t cell = 0;
    bool fromSpawn = false;
    int32_t nextDir = 0;
};

struct BoardPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// Board-space drawing layers, in their fixed order.
enum BoardLayer : int {
    LAYER_TILES = 0,
    LAYER_BORDER,
    LAYER_ROADS,
    LAYER_BARS,
    LAYER_COVERS,
    LAYER_FRAMES,
    LAYER_PIECES,
    LAYER_LOCKS,
    LAYER_OIL,
    LAYER_CHANNELS,
    kBoardLayerCount
};

class GameBoard final : public zb::Node, public BoardModel, private TurnState {
public:
    explicit GameBoard(BoardHost* pHost);
    ~GameBoard() override;
    static zb::Ptr<GameBoard> create(BoardHost* pHost) { return zb::make<GameBoard>(pHost); }

    // --- construction (construction.cpp) ---
    void loadLevel(const LevelInfo& info);
    void setCenterPos(BoardPoint point);
    int32_t getCandyRandom();
    CandyBlock* createCandy(int32_t nKind, int32_t nCell, bool bForce);
    CandyBlock* createCover(int32_t nLevel, int32_t nCell);
    CandyBlock* createMaskLock(int32_t nLevel, int32_t nCell);
    CandyBlock* createMaskIce(int32_t nLevel, int32_t nCell);
    void createSpecialM(int32_t nKind, int32_t nCell);
    void createSpecialG(int32_t nKind, int32_t nCell);
    void createBlocks(int32_t nCell);
    bool isInitCanDeleteCandy();
    // With bInit, the load-time form: fill, then remove ready-made lines, until none is left.
    int32_t fillBoard(bool bInit);
    const LevelInfo& levelInfo() const { return m_levelInfo; }
    int32_t jellyCount() const { return m_nJellyCount; }

    // --- lookups (lookups.cpp) ---
    CandyBlock* getCandy(int32_t nCell) const;
    CandyBlock* getCandy(int32_t nCol, int32_t nRow) const;
    CandyBlock* getCover(int32_t nCell) const;
    CandyBlock* getCover(int32_t nCol, int32_t nRow) const;
    CandyBlock* getMaskLock(int32_t nCell) const;
    CandyBlock* getMaskLock(int32_t nCol, int32_t nRow) const;
    CandyBlock* getMaskIce(int32_t nCell) const;
    CandyBlock* getMaskIce(int32_t nCol, int32_t nRow) const;
    CandyBlock* getSpecailIFrame(int32_t nCell) const;
    CandyBlock* getSpecailIFrame(int32_t nCol, int32_t nRow) const;
    CandyBlock* getMask(int32_t nCell) const;
    CandyBlock* getMask(int32_t nCol, int32_t nRow) const;
    CandyBlock* getCandyFall(int32_t nCell) const;
    // getCandyFall of a cell without a piece: the frame part standing there, when a frame is.
    CandyBlock* frameFallingOn(int32_t nCell) const;
    CandyBlock* getCandyFall(int32_t nCol, int32_t nRow) const;
    void addCandyBack(CandyBlock* pCandy);
    bool isHaveSysmbol(int32_t nCol, int32_t nRow) const;
    bool isCanNotMoveCandy(const CandyBlock* pCandy) const;
    int32_t getPos(int32_t nCell, int32_t nDir) const;
    // A cell of the board whose map value is above 0.
    bool isPlayable(int32_t nCol, int32_t nRow) const;
    bool isPlayable(int32_t nCell) const {
        return nCell >= 0 && nCell < CandyArray::kIndexedCells ? m_bPlayableCell[nCell]
                                                               : isPlayableFar(nCell);
    }
    int32_t mapValue(int32_t nCol, int32_t nRow) const;
    const std::vector<SpelGInfo>& specialG() const { return m_vSpecialG; }

    // --- gravity (gravity.cpp) ---
    int32_t findPassChannelUp(int32_t nCol, int32_t nRow) const;
    int32_t findPassChannelDown(int32_t nCol, int32_t nRow) const;
    bool isFallPoint(int32_t nCol, int32_t nRow) const;
    int32_t getNearTID(int32_t nCell, int32_t nDir) const;
    std::vector<FallDownDetectStep> fallDownRouteDetect(int32_t nTarget) const;
    bool findDownMoving(int32_t nCell) const;
    bool JudgeLeftOrRight(int32_t nCell, int32_t nTarget) const;
    CandyBlock* createNewCandy(int32_t nCol, int32_t nRow);
    int32_t spawnCount(int32_t nCol) const { return nCol >= 0 && nCol < 9 ? m_nSpawnCount[nCol] : 0; }

    // --- swap input (swap.cpp) ---
    // Touch handlers; points are in board space.
    bool onTouchBegan(BoardPoint point);
    void onTouchEnded(BoardPoint point);
    int32_t canSwapCandy(int32_t nCell, int32_t nDir, int32_t nUnused = 0);
    bool isHaveBarToSwap(float x, float y) const;
    void setRemoveTips();
    CandyBlock* selectedCandy() const { return m_pSelCandy; }
    CandyBlock* swapCandy() const { return m_pSwapCandy; }
    // canSwapCandy leaves the pieces its line test found listed for deletion until the next test;
    // a caller that tries many moves without making one empties the list afterwards.
    void clearDeletedCandys() { g_pDeletedCandys->clear(); }

    // --- matching (matching.cpp) ---
    bool canBeBroken(const CandyBlock* pCentre, const CandyBlock* pOther) const;
    int32_t getCanBeBrokenCandys(CandyBlock* pCandy);
    // Horizontal plus vertical partners counted by getCanBeBrokenCandys; leaves the group list alone.
    int32_t lineScore(const CandyBlock* pCandy) const;
    struct LineCentre;
    LineCentre lineCentre(const CandyBlock* pCentre) const;
    bool matchesCentre(const LineCentre& centre, const CandyBlock* pOther) const;
    float deleteEquals();
    // Whether a line stands anywhere (what deleteEquals would remove), for pieces at rest.
    bool hasLine() const;
    // The first cell of the highest line score and the score (-1 and 0 when no line stands), kept
    // while the board reads the same.
    int32_t scanLines(int32_t& nScore) const;
    bool isBreakable(CandyBlock* pCandy, CandyBlock* pSource);
    void addCombineANi(CandyBlock* pCandy);

    // --- elimination (elimination.cpp) ---
    void deleteCandy(CandyBlock* pCandy, float fUnused = 0.0f);
    void setDeleyTodeleteCandy(CandyBlock* pCandy);
    void isChangeGEle(CandyBlock* pCandy);
    // A pie or cake whose parts are all done (pPie: it is a pie); isCanDeleteGORMEle collects it.
    bool isSpecialGFinished(const SpelGInfo& g, bool* pPie = nullptr) const;
    bool isCanDeleteGORMEle();
    bool isOnExit(const CandyBlock* pCandy) const;

    // --- scoring (scoring.cpp) ---
    void showScoreToGame(int32_t nCell, int32_t nPoints);
    // The number of the points over the cell; gives where it starts (board units).
    zb::Vec2 showScoreNumber(int32_t nCell, int32_t nPoints);
    void detect_Msg();
    // A booster's hit starts a new chain: its cascades count from zero.
    void resetComboCount() { m_nComboCount = 0; }

    // --- special pieces (specials.cpp) ---
    // Sets off the form of a piece that a hit has just taken (a bomb's first hit leaves it standing).
    void startSpecialEffect(CandyBlock* pCandy);
    bool isCanDeleteByBuff(const CandyBlock* pCandy) const;
    // One target inside a blast: at once, or one chain step later when it is a special.
    void deleteByBuff(CandyBlock* pTarget);
    void setBombSecondBomb();
    void bomb(CandyBlock* pBomb);
    void processFiveCandyAction(CandyBlock* pClearer, int32_t nKind);
    void processFiveCandyChange(const std::vector<CandyPtr>& vList, int32_t nKind);
    void addFiveCandyBackColor(CandyBlock* pCandy);
    void playAniWithWheel();
    void setCandyToChange(int32_t nCell, int32_t nForm);
    int32_t findFlagWheelRandom(const CandyBlock* pWheel);
    // Queues a wheel to roll (once); it leaves the pieces and spins until its roll starts.
    void queueWheel(CandyBlock* pWheel, int32_t nKind, int32_t nDir);
    void playColAndRowWithAni5(int32_t nKind);
    void DeleteWithAni5AndBuff();
    void DeleteWithAniWheelAndBuff(float dt);
    void setBuffCombineFlag();
    void setBuffCombineFlagWheel();
    void setBuffWheelFlag();
    void setDisplayContinue();
    void shakeOver();
    bool isHaveFiveCandy(const CandyBlock* pCandy) const;
    bool isHaveWheelsCandy(const CandyBlock* pCandy) const;
    void shake(zb::Node* pNode);
    void addBuffMoveAni(int32_t nCell, int32_t nRadius, int32_t nInner);

    // --- special-pair combinations (combinations.cpp) ---
    void processSpecialJewel(CandyBlock* pSel, CandyBlock* pSwap, int32_t nDir);
    void isBuffAndBuffTarget(int32_t nGoalKind, int32_t nCell);
    void deleteThreeRowAndCol(int32_t nCell, int32_t nMode);
    void deleteFiveAndFive();

    // --- between-turn obstacles (between_turn.cpp) ---
    bool isSpecialActionTodelay();
    void setSpecialCandyAction();
    void makeChocolate();
    void makeTimeBoom();
    void makeMonsterMove();
    // Monsters that escaped over the top; they stay drawn.
    const std::vector<CandyPtr>& escapedMonsters() const { return m_vMonsters; }

    // --- conveyor roads (conveyors.cpp) ---
    // One road point's picture: straight or corner, turned by an angle, mirrored or not.
    struct BeltPicture {
        int32_t m_nCell = 0;
        const char* m_strPicture = "";
        int32_t m_nAngle = 0;
        bool m_bMirrored = false;
    };
    bool isRoadPoint(int32_t nCol, int32_t nRow) const;
    bool isCanNotMoveBelt(int32_t nRoad) const;
    bool isOpenRoad(int32_t nRoad) const;
    void makeBeltMove();
    void goBeltMove(CandyBlock* pCandy, int32_t nCell);
    void setOutHideToBelt(CandyBlock* pCandy, int32_t nCell);
    void setMappotToBelt(CandyBlock* pCandy, int32_t nCell);
    std::string createBeltSpriteForPos(int32_t nRoad, int32_t nPoint, bool bOpen) const;
    const std::vector<BeltPicture>& beltPictures() const { return m_vBeltPictures; }

    // --- drop items and exits (drop_items.cpp) ---
    // Exit markers, drawn at load; the bars are read (and drawn) by initBars.
    void initDropDown();

    // --- pass channels drawn (pass_channels.cpp) ---
    // The pieces layer inside its clipping node, whose stencil hides the cells above the spawn
    // points and the two mouths of every channel.
    void initClips();
    // The two "cake2" markers of every channel.
    void initFromPass();
    // The cells the clipping hides, as cell column and row pairs, in stencil order.
    const std::vector<std::pair<int32_t, int32_t>>& clippedCells() const { return m_vClippedCells; }
    bool checkCakeSuccess(const CandyBlock* pCandy) const;
    // A drop item standing on an exit, which makeDropDelete takes out.
    bool isDropLeaving(const CandyBlock* pCandy) const;
    int32_t makeDropDelete();
    // The level screen has counted the drop item that left.
    void dropItemCounted() { m_bDropDeleted = false; }

    // --- hints (hints.cpp) ---
    void addTips();
    // Whether addTips could act after fIdle seconds of quiet.
    bool isTipDue(float fIdle) const;

    // --- reshuffle of a board without moves (reshuffle.cpp) ---
    bool isNoMatch();
    void processNoMatch();

    // --- turn cycle and timing (turn_cycle.cpp) ---
    // The board tick, every frame once the board has been resumed.
    void update(float dt) override;
    bool beginTick();
    // The busy countdown, every frame while the board is busy.
    void delayCountdown(float dt);
    // The countdown's answer for the jump over quiet frames: the frames before it ends.
    uint64_t quietDelayFrames(uint64_t most, float dt) const;
    void skipDelayFrames(uint64_t frames, float dt);
    void delayToRun(float fSeconds);
    bool isCantouch();
    void onResume();
    void setOver() { m_bOver = true; }
    bool getRuning() const { return m_bDelaying; }
    void setCanMove() { m_bPlayerMoved = false; }
    bool isTicking() const { return m_bScheduled; }
    // Runs a delayed call on the board: after fSeconds, fn.
    void runAfter(float fSeconds, std::function<void()> fn);
    // The drawing layer of that number (BoardLayer).
    zb::Node* layer(int nLayer) const { return m_pLayers[nLayer].get(); }
    // Nothing moving, nothing to fill or match, no work left, not locked: the player may move.
    bool isReadyForMove() const;

    // --- the clock's jump over quiet frames (quiet_frames.cpp) ---
    // How many of the next frames the board tick would only wait through (busy, pieces moving, or
    // quiet with nothing due), and doing what those ticks do to the board's timers.
    uint64_t quietUpdateFrames(uint64_t most, float dt) override;
    void skipUpdateFrames(uint64_t frames, float dt) override;

    BoardHost* host() const { return m_pHost; }
    // The turn state, read-only: what the rules keep between ticks (TurnState.h).
    const TurnState& state() const { return *this; }

    // --- effects (effects.cpp) ---
    // A point of the board (board units) in the board's parent space, where the effects play.
    zb::Vec2 toEffectSpace(float fX, float fY) const;
    void playEffectAt(int32_t nId, float fX, float fY, int32_t nParam, bool bSound = false);
    // At the element's drawn place (its cell's centre once it has left the drawing).
    void playEffectOn(int32_t nId, const CandyBlock* pCandy, int32_t nParam, bool bSound = false);
    // That place, in the effect player's space.
    zb::Vec2 effectPointOf(const CandyBlock* pCandy) const;

private:
    // construction
    void resetState();
    void initBelts();
    void initBars();
    void initCover();
    void initSymbol();
    void initTool();
    void initTimer();
    void initLock();
    void initIce();
    bool isHole(int32_t nCell) const;
    bool isNumericSymbol(const std::string& s) const;
    void markPlayableCells();
    int32_t fillBoardStep();
    bool isFillDue() const;
    // The parts of a board tick the jump asks about, changing nothing.
    bool isBlocked() const;
    bool isPieceMoving() const;
    bool isTurnStepDue() const;
    uint64_t quietTicks(uint64_t most, float dt, bool bSkip);
    bool breakLinesByChoice();
    bool anyLineAround(int32_t nCell);
    // elimination
    void damageNeighbours(CandyBlock* pCandy);
    void reportGoal(CandyBlock* pCandy);

    // The board in play: the last one made, until it goes. Its elements' own rules reach it here.
    static GameBoard* g_this;

    friend class CandyBlock;
    // Tests that set up a case play cannot reach quickly (tests/board/BoardTestSeam.h).
    friend struct BoardTestSeam;

    BoardHost* m_pHost = nullptr;
    // The level screen's effect player, taken when a level is loaded; without one nothing plays.
    BoardEffects* m_pAnimManager = nullptr;
    LevelInfo m_levelInfo;
    zb::Ptr<zb::Node> m_pLayers[kBoardLayerCount];
    zb::Ptr<zb::ClippingNode> m_pPiecesClip;
    std::vector<std::pair<int32_t, int32_t>> m_vClippedCells;
    std::vector<int32_t> m_vColorWeights;
    int32_t m_nSpawnCount[9] = {};
    int32_t m_nBeltCell[81] = {};
    std::vector<BoardPoint> m_vBarPoints;
    std::vector<SpelGInfo> m_vSpecialG;
    std::vector<BeltPicture> m_vBeltPictures;
    std::vector<CandyPtr> m_vTimeBombs;
    std::vector<CandyPtr> m_vMonsters;
    int32_t m_nJellyCount = 0;
    BoardPoint m_ptTouchBegin;
    CandyBlock* m_pSelCandy = nullptr;
    CandyBlock* m_pSwapCandy = nullptr;
    // Playable cells by cell index, filled at load: the rules ask this for every cell every frame.
    bool m_bPlayableCell[CandyArray::kIndexedCells] = {};
    // The same as bits, in the words of CandyArray::occupiedCells: the fill finds empty cells by them.
    uint64_t m_nPlayableCells[CandyArray::kCellWords] = {};
    // isPlayable(nCell) for a cell outside the table (negative: none).
    bool isPlayableFar(int32_t nCell) const;
    // The spawn points and pass channels of the level by cell index, filled at load with what
    // isFallPoint and findPassChannelUp/Down find there: the fill asks them for every cell it tries.
    bool m_bFallPointCell[CandyArray::kIndexedCells] = {};
    int32_t m_nChannelUpCell[CandyArray::kIndexedCells] = {};
    int32_t m_nChannelDownCell[CandyArray::kIndexedCells] = {};
    // Whether (nCol, nRow) is a cell of those tables: its index is unique and below their size.
    bool inCellTables(int32_t nCol, int32_t nRow) const {
        return nCol >= 0 && nCol < real_col_cnt && nRow >= 0 &&
               cellIndex(nCol, nRow) < CandyArray::kIndexedCells;
    }
    // The lookups the tables are filled from, reading the level's lists.
    bool scanFallPoint(int32_t nCol, int32_t nRow) const;
    // The cell next to each cell in each direction (-1: off the board), made at load with the cell
    // tables: the fill asks it for every cell it tries.
    int16_t m_nNearCell[CandyArray::kIndexedCells][8] = {};
    // getNearTID, and the search of fallDownRouteDetect into a list kept from cell to cell.
    int32_t nearCell(int32_t nCell, int32_t nDir) const;
    int32_t nearCellFar(int32_t nCell, int32_t nDir) const;
    bool findDownMovingNear(const int32_t (&nBelow)[3]) const;
    void detectFallRoute(int32_t nTarget, std::vector<FallDownDetectStep>& vRoute) const;
    // isFallPoint of a cell of the board by its index.
    bool isFallPointCell(int32_t nCell) const;
    // How many cells the board has (cellIndex of every cell is below it).
    int32_t boardCells() const;
    // The first cell from nCell on (below nCells) that is playable with nothing standing on it
    // (no getCandyFall), else nCells: the cells the fill tries.
    int32_t nextOpenCell(int32_t nCell, int32_t nCells) const;
    int32_t nextOpenCellFar(int32_t nCell, int32_t nCells) const;
    // Of those, the first from nCell on that no piece is already falling into and that a piece or a
    // new one could reach (its route in vRoute), else nCells: the cells a fill pass acts on.
    int32_t nextFallCell(int32_t nCell, int32_t nCells, std::vector<FallDownDetectStep>& vRoute) const;
    int32_t scanPassChannelUp(int32_t nCol, int32_t nRow) const;
    int32_t scanPassChannelDown(int32_t nCol, int32_t nRow) const;
    // What the line scan reads of each cell (piece, kind, bomb flags, what holds it), as it stood
    // at the last scan since the board was set up, and what that scan found (the first cell of the
    // highest score, and the score: 0 when no line stood): while the board reads the same, the answer
    // stands. Empty when none is known.
    mutable std::vector<uint64_t> m_vNoLineCells;
    mutable int32_t m_nScanBest = -1;
    mutable int32_t m_nScanScore = 0;
    void lineInputs(std::vector<uint64_t>& vOut) const;
    // Brings vKept to what lineInputs reads now; whether any cell changed.
    bool updateLineInputs(std::vector<uint64_t>& vKept) const;
    int32_t bestLineCell(const std::vector<uint64_t>& vCells, bool bAny, int32_t& nScore) const;
    int32_t walkLineScores(const std::vector<uint64_t>& vCells, bool bAny, int32_t& nScore) const;
    bool runLineScores(const std::vector<uint64_t>& vCells, bool bAny, int32_t& nScore, int32_t& nBest) const;
    bool m_bScheduled = false;
    bool m_bTickedSinceResume = false; // the board has ticked since it was last resumed
    bool m_bCountingDown = false;
};

// The lookups every rule asks many times a frame, inline.
inline CandyBlock* GameBoard::getCandy(int32_t nCell) const {
    return g_pCandys->first(nCell);
}
inline CandyBlock* GameBoard::getCover(int32_t nCell) const {
    return g_pCovers->first(nCell);
}
inline CandyBlock* GameBoard::getMaskLock(int32_t nCell) const {
    return g_pMasks_Lock->first(nCell);
}
inline CandyBlock* GameBoard::getMaskIce(int32_t nCell) const {
    return g_pMasks_Ice->first(nCell);
}
inline CandyBlock* GameBoard::getSpecailIFrame(int32_t nCell) const {
    return g_pSpecialCandyGAndM->first(nCell);
}
inline CandyBlock* GameBoard::getMask(int32_t nCell) const {
    CandyBlock* lock = g_pMasks_Lock->first(nCell);
    return lock ? lock : g_pMasks_Ice->first(nCell);
}

inline bool GameBoard::isCanNotMoveCandy(const CandyBlock* pCandy) const {
    if (!pCandy) {
        return false;
    }
    int32_t cell = pCandy->getIndex();
    if (getSpecailIFrame(cell) || getMaskLock(cell) || getMaskIce(cell)) {
        return true;
    }
    return jewelImmovable(pCandy->m_nType);
}

inline CandyBlock* GameBoard::getCandyFall(int32_t nCell) const {
    if (CandyBlock* piece = g_pCandys->first(nCell)) {
        return piece;
    }
    return m_vSpecialG.empty() ? nullptr : frameFallingOn(nCell);
}
