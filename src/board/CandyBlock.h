// One element of the board: a piece, a jelly cover, a lock or oil mask, or a part of a pie or cake.
#pragma once

#include "board/Timeline.h"

#include <cstdint>
#include <string>
#include <vector>

class CandyArray;

// Elements come from a process-wide pool and are counted by their holders (the element arrays and
// the drawing); an element nobody holds any more goes back to the pool at the end of the frame.
// Its generation changes every time it is reused, so a timed step aimed at an element that has
// since left the board can tell.
class CandyBlock final : public BoardNode {
public:
    static CandyBlock* create();
    // Gives every unheld element back to the pool; the frame driver calls it at the end of a frame.
    static void purge();
    // Forgets the whole pool (tests, board destruction after every holder let go).
    static size_t liveCount();

    void retain() { ++m_nRefs; }
    void release();

    // Sets kind and cell, resets the points and shows the kind's picture. Other fields stay.
    void initWithIndex(int32_t nKind, int32_t nCell);

    int32_t getIndex() const { return m_nIndex; }
    // Moves the element to another cell; the lookup index of its array follows.
    void setIndex(int32_t nCell);

    void setMark(int32_t nMark) { m_nMark = nMark; }
    // Places the element at scale 1 on the centre of its cell.
    void setRealPosition();

    // The drawing: which board layer shows it (-1: not drawn). Being drawn holds the element.
    void addToLayer(int nLayer);
    void removeFromDrawing();
    bool isDrawn() const { return m_nLayer >= 0; }
    int layer() const { return m_nLayer; }

    // Child drawings: badges, glow, countdown label, blink copy (by name).
    void addChildDrawing(const std::string& strName) { m_vChildren.push_back(strName); }
    void removeAllChildren() { m_vChildren.clear(); }
    void removeChildDrawing(const std::string& strName);
    bool hasChildDrawing(const std::string& strName) const;
    const std::vector<std::string>& childDrawings() const { return m_vChildren; }

    // The drawn box: the frame's size at the element's scale, centred on its position.
    bool boxContains(float x, float y) const;

    uint32_t generation() const { return m_nGeneration; }
    CandyArray* home() const { return m_pHome; }

    Timeline& actions() { return m_actions; }

    // Rules of the element itself, defined with the rule they belong to.
    void runCandyAction(int32_t nForm);                         // matching.cpp: becomes a special
    void addFiveMove();                                          // elimination.cpp: carries +5 moves
    void addFiveSecond();                                        // elimination.cpp: carries +5 seconds
    void setTimeCount(int32_t nMoves);                           // construction.cpp: a time-bomb countdown
    void fall(int32_t nTarget, bool bAnimated, const std::vector<int32_t>& path); // gravity.cpp
    void goAndSwap(int32_t nTarget, float fDuration, bool bKeepCell); // swap.cpp
    void swap(CandyBlock* pOther, bool bKeepCell);               // swap.cpp
    void goResult();                                             // swap.cpp
    void destroy();                                              // elimination.cpp
    int32_t getMarkForType() const;                              // scoring.cpp
    bool updateTimeCount();                                      // between_turn.cpp: false when it went off
    void monsterJumpStarted();                                   // between_turn.cpp
    void monsterJumpEnded();                                     // between_turn.cpp

    // Element state.
    bool m_bMoving = false;
    int32_t m_nType = 0;
    int32_t m_nSpecial = 0;
    int32_t m_nMark = 0;
    bool m_bCanSecondBomb = true;
    bool m_bTimeBomb = false;
    int32_t m_nTimeCount = 0;
    bool m_bMerged = false;
    bool m_bWaitSecondBomb = false;
    bool m_bFiveChanged = false;
    bool m_bSkipTimeCount = false;
    bool m_bAddMoves = false;
    bool m_bAddSeconds = false;
    bool m_bBuffMoving = false;
    bool m_bMatchHit = false;
    bool m_bGone = false; // destroyed: a later hit aimed at it does nothing
    int32_t m_nTag = 0;
    const char* m_strPicture = "";

private:
    friend class CandyArray;
    CandyBlock() : m_actions(this) {}
    void reset();

    int32_t m_nIndex = 0;
    int m_nRefs = 0;
    int m_nLayer = -1;
    uint32_t m_nGeneration = 0;
    uint64_t m_nSeq = 0;         // insertion number in its lookup array
    CandyArray* m_pHome = nullptr; // the lookup array holding it
    bool m_bFree = false;
    std::vector<std::string> m_vChildren;
    Timeline m_actions;
};

// A reference to an element that knows when the element has left and been reused.
struct CandyHandle {
    CandyBlock* m_pCandy = nullptr;
    uint32_t m_nGeneration = 0;

    CandyHandle() = default;
    explicit CandyHandle(CandyBlock* p) : m_pCandy(p), m_nGeneration(p ? p->generation() : 0) {}
    CandyBlock* get() const { return m_pCandy && m_pCandy->generation() == m_nGeneration ? m_pCandy : nullptr; }
};
