// Test environment of the board: a level fixture, a recording level-screen stand-in, the frame clock.
#pragma once

#include "BoardTestSeam.h"
#include "board/BoardHost.h"
#include "board/GameBoard.h"
#include "sound/SoundNames.h"
#include "support/TestEnv.h"

#include <memory>
#include <string>
#include <vector>

// Records what the board asks of the level screen; goals are set by the test.
class RecordingBoardHost final : public BoardHost {
public:
    struct Goal {
        int32_t kind, done, need;
    };
    std::vector<Goal> m_vGoals;
    std::vector<std::string> m_vSounds;
    std::vector<std::string> m_vFlights; // "cell kind slot"
    int32_t m_nMovesSpent = 0;
    int32_t m_nMovesAdded = 0;
    int32_t m_nWinTests = 0;
    int32_t m_nFailTests = 0;
    bool m_bBonus = false;
    bool m_bHelp = false;
    bool m_bStars[3] = {};
    int32_t m_nBooster = -1;
    bool m_bBoosterInUse = false;
    std::vector<float> m_vInstantLosses; // delays of setGameOverTimeBombAndMonster

    int32_t goalCount() const override { return static_cast<int32_t>(m_vGoals.size()); }
    int32_t goalKind(int32_t s) const override { return m_vGoals[s].kind; }
    int32_t goalDone(int32_t s) const override { return m_vGoals[s].done; }
    int32_t goalNeed(int32_t s) const override { return m_vGoals[s].need; }
    bool hasGoalIcon(int32_t) const override { return true; }
    void setTargetCandyFly(int32_t cell, int32_t kind, int32_t slot) override;
    bool hasFlyingGoals() const override { return false; }
    bool m_bAllGoalsDone = false; // what the all-goals test answers
    bool isTargetCompleteCheck() override { return m_bAllGoalsDone; }
    void setGoalsComplete(bool) override {}
    void increaseMoves() override { ++m_nMovesSpent; }
    void addMovesLeft(int32_t n) override { m_nMovesAdded += n; }
    int32_t m_nSecondsAdded = 0;
    void addSecondsLeft(int32_t n) override { m_nSecondsAdded += n; }
    bool detect_Win() override {
        ++m_nWinTests;
        return false;
    }
    void detect_Failed() override { ++m_nFailTests; }
    void setGameOverTimeBombAndMonster(float fDelay) override;
    bool isBonusPhase() const override { return m_bBonus; }
    int32_t selectedBooster() const override { return m_nBooster; }
    bool isBoosterInUse() const override { return m_bBoosterInUse; }
    bool isHelpVisible() const override { return m_bHelp; }
    void hideHelp() override { m_bHelp = false; }
    bool isStarReached(int32_t s) const override { return m_bStars[s]; }
    void markStarReached(int32_t s) override { m_bStars[s] = true; }
    void setStarAni(int32_t s) override { m_vSounds.push_back("star " + std::to_string(s)); }
    void startUpdate() override {}
    void showMsg(int32_t level) override { m_vSounds.push_back("praise " + std::to_string(level)); }
    void playEffect(_EFFECT_ID nEffect) override { m_vSounds.push_back(effectName(nEffect)); }
    // Effects of the effect player: "id col row param sound".
    std::vector<std::string> m_vEffects;
    void playBoardEffect(int32_t nId, float fX, float fY, int32_t nParam, bool bSound) override {
        m_vEffects.push_back(std::to_string(nId) + " " + std::to_string(static_cast<int>(fX / kCellSize)) +
                             " " + std::to_string(static_cast<int>(fY / kCellSize)) + " " +
                             std::to_string(nParam) + " " + (bSound ? "1" : "0"));
    }
    bool played(const std::string& name) const;
};

// One board on one level fixture, stepped at 1/60 s.
class BoardEnv {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Reads tests/fixtures/board/<name>; fails the test when the file does not read.
    explicit BoardEnv(const std::string& fixture, long seed = 7, bool bResume = true);
    ~BoardEnv();

    GameBoard& board() { return *m_pBoard; }
    RecordingBoardHost& host() { return m_host; }

    void step(int frames = 1);
    void run(float seconds);
    // Until the board is ready for a move (at most 60 s); false when it never was.
    bool settle();
    // A drag from the centre of (col, row) by 40 units in a direction: "up", "down", "left", "right".
    void swap(int col, int row, const std::string& dir);
    void touch(float x1, float y1, float x2, float y2);

    // The board as text, top row first: digits for plain colours, r c b for specials, A-E stones, s the
    // colour clearer, H I chocolate, N monster, X Y drop items, ? other; # a hole, . empty.
    std::string picture();
    int frames() const { return m_nFrames; }

private:
    zbtest::TestEnv m_env; // first: resets the engine before the board is built
    RecordingBoardHost m_host;
    zb::Ptr<GameBoard> m_pBoard;
    int m_nFrames = 0;
};

// A level text of the given grid lines around a fragment of other keys.
LevelInfo readBoardFixture(const std::string& name);
