// The turn state of a board: what its rules keep from one tick to the next.
#pragma once

#include "board/CandyBlock.h"

#include <cstdint>
#include <vector>

// A wheel waiting to roll: the run kind (107 short run, 108 line run, 109 bomb run) and its
// direction (1 up, 2 down, 3 left, 4 right).
struct WheelInfo {
    CandyPtr pWheel;
    int32_t nKind = 107;
    int32_t nDir = 1;
};

// The board owns it privately and changes it only in its rules; the level screen, the simulator and
// the tests read it through GameBoard::state().
struct TurnState {
    // The two hinted pieces while a hint shows: the one that moves and its neighbour.
    CandyPtr m_pTipCandy1;
    CandyPtr m_pTipCandy2;
    bool m_bDelaying = true;
    bool m_bOver = false;
    float m_fDelayTime = 0.0f;
    float m_fTickTime = 0.0f;
    float m_fIdleTime = 0.0f;
    bool m_bPlayerMoved = false;
    bool m_bBuffCombine = false;
    bool m_bBuffCombineWheel = false;
    bool m_bWheelDeleting = false;
    bool m_bBuffWheel = false;
    bool m_bChainDelay = false;
    int32_t m_nChainCount = 0;
    bool m_bDropped = false;
    bool m_bFiveBatch = false;
    bool m_bDelayedDelete = false;
    bool m_bDropDeleted = false;
    bool m_bFruitSpawned = false;
    int32_t m_nCascadeCount = 0;
    int32_t m_nComboCount = 0;
    bool m_bHasChocolate = false;
    bool m_bHasBelts = false;
    bool m_bHasMonster = false;
    bool m_bHasTimeBomb = false;
    bool m_bChocolateHit = false;
    bool m_bTimeBombOnBoard = false;
    bool m_bTipsShown = false;
    int32_t m_nMaxFruitsOnBoard = 1;
    int32_t m_nFruit12Left = 0;
    int32_t m_nFruit13Left = 0;
    // What the last tick did: something fell, or a match pass removed something.
    bool m_bLastTickFilled = false;
    bool m_bLastTickMatched = false;
    // The last tick looked at the board and found it at rest: not waiting, nothing to fill, no
    // line, nothing moving. A tick that returns early has not looked: a delay that runs out or a
    // piece that lands later in the same frame leaves its fill or its line for the next tick.
    bool m_bLastTickAtRest = false;
    std::vector<WheelInfo> m_vWheels;
    // Special pieces and combinations.
    bool m_bShaking = false;
    int32_t m_nCombineType = 0;
    // The level screen's all-goals-complete flag as the last tick stored it: blasts then set off
    // no other specials.
    bool m_bGoalsComplete = false;
};
