// The level screen: the board, the goal slots, moves and clock, the win and loss, the bonus phase.
#pragma once

#include "board/BoardHost.h"
#include "board/GameBoard.h"
#include "level/LevelInfo.h"
#include "level/LevelReport.h"
#include "platform/core/Scene.h"
#include "platform/core/SkeletonAnimation.h"
#include "platform/core/Sprite.h"
#include "play/AnimationManager.h"
#include "play/PlayDialogs.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct HudView;

class GameLayer final : public zb::Layer, public BoardHost {
public:
    static GameLayer* g_this;
    static GameLayer* getInstance() { return g_this; }

    // Told the enumerator name of every sound and music the level screen plays (its own, its
    // board's, its effects'); it only listens: the sound itself plays through the application object.
    using SoundSink = std::function<void(const std::string&)>;

    GameLayer(PlayDialogs* pDialogs, SoundSink fnSound);
    ~GameLayer() override;
    static zb::Ptr<GameLayer> create(PlayDialogs* pDialogs, SoundSink fnSound) {
        return zb::make<GameLayer>(pDialogs, std::move(fnSound));
    }
    // A scene holding a new level screen (not yet built: call create() or createFromText on it).
    static zb::Ptr<zb::Scene> createScene(const zb::Ptr<GameLayer>& layer);

    // Builds the level screen for level g_nLevelIndex (or for a level text): false, with the
    // report kept, when the level file cannot be played; nothing is built then.
    bool create();
    bool createFromText(const std::string& strText, const std::string& strName);
    const LevelReport& levelReport() const { return m_report; }
    // Asked before create() by runs that nothing draws: the effect player builds no effects, it
    // only plays their sounds (AnimationManager::setShown); the board builds no score numbers, the
    // level screen no praise words and no flying stars (their sounds and delays stay), and the HUD
    // shows its values only when the screen is read (readyForReading).
    void setEffectsShown(bool bShown) { m_bEffectsShown = bShown; }

    // Runs a delayed call on the level screen: after fSeconds, fn.
    void runAfter(float fSeconds, std::function<void()> fn);

    // --- goals (game_layer.cpp) ---
    void collectEleInfo();
    int32_t isTargetNotComplete(int32_t nKind) const;
    void afterTagertMoveBack(int32_t nGift);
    void onResume();
    void showHelp();
    void OnPause();
    void updateGameInfos();
    // A goal met whose tick has not shown yet (updateGameInfos shows it).
    bool isGoalTickDue() const;
    // The HUD: moves or time left, the shown score and its star bar.
    void showHud();
    // Brings what is only seen up to date before the screen is read (a draw list, a listing of the
    // scene): a run that nothing draws shows the HUD's values only then; a run that draws shows
    // them every frame, and this changes nothing.
    void readyForReading();

    // --- budget and ending (level_end.cpp) ---
    void startTimer();
    void isUpateTime();
    void failed(int32_t nType, float fDelay);
    void ShowFailed(int32_t nType);
    void failureBack();
    void setGameOverTimeBombAndMonster(float fDelay) override;
    void showLose();
    void ShowLevelComplete();
    void showCompleteArm();
    void explodeRowCols();
    void processGetCoins();
    void shootStar();
    void ShowWin();
    void recordResult();

    // --- boosters (boosters.cpp) ---
    // The booster bar's buttons and the shade, at level start.
    void addBoosterTool();
    // A booster button was pressed; pButton is null when the call comes from applying a booster.
    void OnToolSelect(zb::Node* pButton, int32_t nIndex);
    // Touches of the level screen, in screen units: they apply the picked booster to a cell.
    bool onBoosterTouchBegan(const zb::Vec2& point);
    void onBoosterTouchEnded(const zb::Vec2& point);
    void hammerEnded(int32_t nCell);
    void pengpengLine(int32_t nCol, int32_t nRow);
    void pengpengEnded(int32_t nCol, int32_t nRow);
    void setFlagBtCandy();
    void updateBooster();
    // Places the level-start gift 0 to 4 (row, column, bomb, colour clearer, wheel) on a plain piece.
    void changeCandyBfTool(int32_t nGift);
    // The booster purchase dialog has closed.
    void onBuyBoosterClosed();
    // A booster's button: its icon on the booster bar.
    zb::Node* boosterButton(int32_t nIndex) const;
    bool isBoosterEnabled(int32_t nIndex) const { return m_bBoosterEnabled[nIndex]; }
    // The booster's selection effect shows: it is picked.
    bool isBoosterPicked(int32_t nIndex) const;
    bool isBoosterShadeShown() const { return m_bBoosterShade; }
    // The stock its badge shows.
    int32_t boosterBadge(int32_t nIndex) const { return m_nBoosterBadge[nIndex]; }

    // --- presentation (level_look.cpp) ---
    // The mascot: built at level start, it enters after the goal dialog, jumps (or dances after a
    // long cascade) when a goal piece arrives and celebrates when every goal is met.
    void createBear();
    void bearComeIN();
    void bearCheer();
    void bearCelebrate();
    void pulseGoalIcon(int32_t nSlot);
    void showGoalTick(int32_t nSlot);
    // The score bar moves to the share over 0.3 s (at most 100); a full bar stays full.
    void moveProgressBar(float fPercent);
    void showStarMarker(int32_t nStar);
    // The warning slides in by fSlide after 0.5 s (with the sound), stays 2 s and slides back.
    void showWarningSign(float fSlide, _EFFECT_ID nSound);
    void pulseMovesLabel();
    void showBonusTitle();
    void setPauseButtonShown(bool bShown);
    bool isPauseButtonShown() const;
    bool isPauseButtonEnabled() const { return m_bPauseEnabled; }
    // Every goal is met: the boosters and the pause button take no more taps; the mascot celebrates.
    void onGoalsComplete();
    // Shows a booster picked (its selection effect, the shade) or put back.
    void showBoosterPick(int32_t nIndex, bool bPicked);
    // Disabled buttons are drawn dimmed.
    void showButtonsEnabled();
    void onEnter() override;
    void onExit() override;

    // --- BoardHost ---
    int32_t goalCount() const override { return m_nGoalCount; }
    int32_t goalKind(int32_t s) const override { return m_nGoalKind[s]; }
    int32_t goalDone(int32_t s) const override { return m_nGoalDone[s]; }
    int32_t goalNeed(int32_t s) const override { return m_nGoalNeed[s]; }
    bool hasGoalIcon(int32_t s) const override { return s >= 0 && s < m_nGoalCount; }
    void setTargetCandyFly(int32_t nCell, int32_t nKind, int32_t nSlot) override;
    bool hasFlyingGoals() const override { return !m_vFlyingGoals.empty(); }
    bool isTargetCompleteCheck() override;
    void setGoalsComplete(bool b) override { m_bGoalsComplete = b; }
    void scoreRoll();
    // For the clock's jump over quiet frames: the roll steps that only move the shown score.
    uint64_t quietScoreRolls(uint64_t most) const;
    void replayScoreRolls(uint64_t rolls);
    void increaseMoves() override;
    void addMovesLeft(int32_t n) override { m_nMovesLeft += n; }
    // The five-seconds bonus mirrors the five-moves bonus, on timed levels only.
    void addSecondsLeft(int32_t n) override {
        if (m_nMode == 2) {
            m_nTimeLeft += n;
            play(EFFECT_GET_STEPS);
        }
    }
    bool detect_Win() override;
    void detect_Failed() override;
    bool isWinOrLossDue() const override { return isWinDue() || isLossDue(); }
    // All goals met and no goal piece flying; the moves or the time used up, no loss on its way.
    bool isWinDue() const;
    bool isLossDue() const;
    bool isBonusPhase() const override { return m_bBonusPhase; }
    int32_t selectedBooster() const override { return m_nSelectedBooster; }
    bool isBoosterInUse() const override { return m_bBoosterInUse; }
    bool isHelpVisible() const override { return m_bHelpVisible; }
    void hideHelp() override { m_bHelpVisible = false; }
    bool isStarReached(int32_t s) const override { return m_bStarReached[s]; }
    void markStarReached(int32_t s) override { m_bStarReached[s] = true; }
    void setStarAni(int32_t nStar) override;
    void startUpdate() override;
    void showMsg(int32_t nLevel) override;                           // praise.cpp
    void showFlyingStar(int32_t nStar, float fX, float fY) override; // praise.cpp
    void playEffect(_EFFECT_ID nEffect) override;
    void playBoardEffect(int32_t nId, float fX, float fY, int32_t nParam, bool bSound) override;
    bool areEffectsShown() const override { return m_bEffectsShown; }
    BoardEffects* effectPlayer() override { return m_pAnimManager.get(); }
    // The effect player laid over the board.
    AnimationManager* animManager() const { return m_pAnimManager.get(); }

    GameBoard* board() const { return m_pBoard.get(); }
    const LevelInfo& levelInfo() const { return m_levelInfo; }

    // State (names of the level screen).
    int32_t m_nGoalCount = 0;
    int32_t m_nGoalKind[4] = {};
    int32_t m_nGoalDone[4] = {};
    int32_t m_nGoalNeed[4] = {};
    int32_t m_nMovesLeft = 0;
    int32_t m_nTimeLeft = 0;
    int32_t m_nMode = 0;
    bool m_bStarReached[3] = {};
    int32_t m_nStars = 0;
    float m_fStarPos[3] = {};
    float m_fShownScore = 0.0f;
    float m_fScoreStep = 0.0f;
    bool m_bScoreRolling = false;
    bool m_bGoalsComplete = false;
    int32_t m_nBgIndex = 1;
    int32_t m_nBonusCount = 0;
    bool m_bBonusPhase = false;
    bool m_bFailPending = false;
    bool m_bFiveMovesWarned = false;
    int32_t m_nSelectedBooster = -1;
    bool m_bBoosterInUse = false;
    bool m_bHelpVisible = false;
    bool m_bTimerRunning = false;
    bool m_bLevelDecided = false; // the level-complete or level-lost dialog was opened
    long m_nSeed = 0;
    int32_t m_nBonusShown = -1; // what the moves label shows in the bonus phase, or -1

private:
    // A goal piece on its way to its goal icon.
    struct FlyingGoal {
        zb::Ptr<zb::Sprite> m_pSprite;
        int32_t m_nKind = 0;
        int32_t m_nSlot = 0;
    };

    bool build();
    void initInfo();
    void addGameBoard();
    // Where a goal slot's icon and a star marker stand on the level screen.
    zb::Vec2 goalIconPos(int32_t nSlot) const;
    zb::Vec2 starMarkerPos(int32_t nStar) const;
    void destroyCandy(zb::Sprite* pPiece);
    void play(_EFFECT_ID nEffect, float fGain = 1.0f);
    void playMusic(_BGM_ID nMusic);
    void showMoves();
    // The score bar sets off towards the score's share of the third star.
    void showScoreShare();
    void showBear(zb::SkeletonAnimation* pBear, const char* strAnimation);
    zb::Ptr<zb::Node> makeBoosterShade();

    PlayDialogs* m_pDialogs = nullptr;
    SoundSink m_fnSound;
    LevelInfo m_levelInfo;
    LevelReport m_report;
    zb::Ptr<GameBoard> m_pBoard;
    zb::Ptr<AnimationManager> m_pAnimManager;
    bool m_bEffectsShown = true;
    std::shared_ptr<HudView> m_pHud; // the HUD's changing labels and what they show
    std::vector<FlyingGoal> m_vFlyingGoals;
    int m_nTickShown = 0; // goal slots whose completion tick has shown (bits)
    // Boosters.
    zb::Vec2 m_ptBoosterTouch;
    zb::Ptr<zb::Node> m_pBoosterSelected[3];
    bool m_bBoosterEnabled[3] = {true, true, true};
    bool m_bBoosterShade = false;
    int32_t m_nBoosterBadge[3] = {};
    bool m_bPauseEnabled = true;
    bool m_bBearEntered = false;
    bool m_bBearCelebrating = false;
    float m_fGoalIconScale[4] = {};
    float m_fBarTarget = -1.0f;
};
