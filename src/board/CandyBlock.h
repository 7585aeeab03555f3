// One element of the board: a piece, a jelly cover, a lock or oil mask, or a part of a pie or cake.
#pragma once

#include "board/BoardModel.h"
#include "platform/core/Sprite.h"

#include <cstdint>
#include <string>
#include <vector>

class CandyArray;

// A time bomb's overlay picture and its countdown label, by their node names.
inline constexpr const char* kTimeOverlay = "bomb_timer_frame";
inline constexpr const char* kTimeLabel = "time_label";
inline constexpr const char* kTimeFont = "fonts/time_bomb.fnt";
// The blinking copy of a bomb waiting for its second blast.
inline constexpr const char* kBombBlink = "bomb_blink";

// A sprite showing the picture of its kind, placed on its cell in one of the board's layers. It is
// held by the element array it stands in and by its layer; the last holder to let go deletes it.
class CandyBlock final : public zb::Sprite {
public:
    CandyBlock() = default;
    static zb::Ptr<CandyBlock> create();

    // Sets kind and cell, resets the points and shows the kind's picture. Other fields stay.
    void initWithIndex(int32_t nKind, int32_t nCell);

    int32_t getIndex() const { return m_nIndex; }
    // Moves the element to another cell; the lookup index of its array follows.
    void setIndex(int32_t nCell);

    void setMark(int32_t nMark) { m_nMark = nMark; }
    // Places the element at scale 1 on the centre of its cell.
    void setRealPosition();

    // The drawing: which board layer shows it (-1: none). Being drawn holds the element.
    void addToLayer(int nLayer);
    void removeFromDrawing();
    bool isDrawn() const { return getParent() != nullptr; }

    // Child drawings, each named after what it shows: badges, glow, merge effect, countdown, blink copy.
    // A sprite of an atlas frame centred in the element (44, 44), over it at depth nZ.
    zb::Sprite* addChildSprite(const std::string& strFrame, int nZ = 1);
    // The glow of a new special ("play_effect_particle_daoju_star.plist"); none where nothing is drawn.
    void addGlow();
    bool hasChildDrawing(const std::string& strName) const { return getChildByName(strName) != nullptr; }
    // The countdown number of a time bomb, on its overlay (nullptr when it has none).
    zb::Node* timeLabel() const;

    // The drawn box (the frame's size at the element's scale, around its position) holds the point.
    bool boxContains(float x, float y) const;

    // The lookup array holding it, to compare with (only the board changes its arrays).
    const CandyArray* home() const { return m_pHome; }

    // The cell numbering of the board in play (GameBoard::g_this); without one, a board of no cells.
    static const BoardModel& cells() { return *s_pCells; }
    static int32_t cellCol(int32_t nCell) { return cells().cellCol(nCell); }
    static int32_t cellRow(int32_t nCell) { return cells().cellRow(nCell); }
    static float cellCentreX(int32_t nCell) { return cells().cellCentreX(nCell); }
    static float cellCentreY(int32_t nCell) { return cells().cellCentreY(nCell); }

    // Rules of the element itself, defined with the rule they belong to.
    void runCandyAction(int32_t nForm);                                           // matching.cpp
    void addFiveMove();                                                           // elimination.cpp
    void addFiveSecond();                                                         // elimination.cpp
    void setTimeCount(int32_t nMoves);                                            // construction.cpp
    void fall(int32_t nTarget, bool bAnimated, const std::vector<int32_t>& path); // gravity.cpp
    void createChannelPass(int32_t nCell, float fDelay);                          // pass_channels.cpp
    void goAndSwap(int32_t nTarget, float fDuration, bool bKeepCell);             // swap.cpp
    void swap(CandyBlock* pOther, bool bKeepCell);                                // swap.cpp
    void goResult();                                                              // swap.cpp
    void destroy();                                                               // elimination.cpp
    int32_t getMarkForType() const;                                               // scoring.cpp
    bool updateTimeCount();                                                       // between_turn.cpp
    void monsterJumpStarted();                                                    // between_turn.cpp
    void monsterJumpEnded();                                                      // between_turn.cpp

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

private:
    friend class CandyArray;
    friend class GameBoard; // sets the board in play

    static const BoardModel s_noCells;
    static const BoardModel* s_pCells; // the board in play, else s_noCells

    // The monster's idle and jump animations (kind 58 only), made with its picture.
    void addMonsterAnimations();

    int32_t m_nIndex = 0;
    uint64_t m_nSeq = 0;           // insertion number in its lookup array
    CandyArray* m_pHome = nullptr; // the lookup array holding it
};

using CandyPtr = zb::Ptr<CandyBlock>;
