// What the board asks of the level screen around it: goals, moves, the end tests, sounds, the score display.
#pragma once

#include "sound/SoundIds.h"

#include <cstdint>

class BoardEffects;

// The level screen implements this; the board never reaches above its own layer otherwise.
class BoardHost {
public:
    virtual ~BoardHost() = default;

    // Goal slots, in slot order.
    virtual int32_t goalCount() const = 0;
    virtual int32_t goalKind(int32_t nSlot) const = 0;
    virtual int32_t goalDone(int32_t nSlot) const = 0;
    virtual int32_t goalNeed(int32_t nSlot) const = 0;
    virtual bool hasGoalIcon(int32_t nSlot) const = 0;
    // One element of a goal was collected; its flying piece starts.
    virtual void setTargetCandyFly(int32_t nCell, int32_t nKind, int32_t nSlot) = 0;
    virtual bool hasFlyingGoals() const = 0;
    virtual bool isTargetCompleteCheck() = 0;
    virtual void setGoalsComplete(bool bComplete) = 0;

    // Moves: one spent by a taken move; a five-moves bonus adds six first.
    virtual void increaseMoves() = 0;
    virtual void addMovesLeft(int32_t nMoves) = 0;
    // A five-seconds bonus was destroyed: seconds for a timed level, nothing on a move level.
    virtual void addSecondsLeft(int32_t nSeconds) { (void)nSeconds; }

    // The end tests, run on quiet ticks.
    virtual bool detect_Win() = 0;
    virtual void detect_Failed() = 0;
    // Whether one of them would act now (for the clock's jump over quiet frames); a host that
    // cannot tell says yes.
    virtual bool isWinOrLossDue() const { return true; }
    // A time bomb went off or a monster escaped: the level is lost at once, its screen after the delay.
    virtual void setGameOverTimeBombAndMonster(float fDelay) = 0;

    // While the bonus phase runs, matches make no specials.
    virtual bool isBonusPhase() const = 0;
    // The booster chosen in the level screen, -1 for none.
    virtual int32_t selectedBooster() const = 0;
    // A booster is acting on the board.
    virtual bool isBoosterInUse() const = 0;
    // The help overlay: shown, its required swap and hiding it.
    virtual bool isHelpVisible() const = 0;
    virtual void hideHelp() = 0;

    // Stars and the score display.
    virtual bool isStarReached(int32_t nStar) const = 0;
    virtual void markStarReached(int32_t nStar) = 0;
    virtual void setStarAni(int32_t nStar) = 0;
    virtual void startUpdate() = 0;
    virtual void showMsg(int32_t nLevel) = 0;
    // The flying star from a score number (the level screen's point) to star icon nStar; it
    // arrives when the board calls setStarAni. Nothing is drawn by default.
    virtual void showFlyingStar(int32_t nStar, float fX, float fY) { (void)nStar, (void)fX, (void)fY; }

    // Whether anything draws the level: a run that nothing draws builds none of what is only seen
    // (the score numbers over cleared pieces, among others). Shown by default.
    virtual bool areEffectsShown() const { return true; }

    // The effect player laid over the board; the board takes it when a level is loaded. None by
    // default: then the board plays no effects.
    virtual BoardEffects* effectPlayer() { return nullptr; }
    // One numbered effect of the effect player at a point of the board (board units); the sound
    // flag is read by the line beams only.
    virtual void playBoardEffect(int32_t nId, float fX, float fY, int32_t nParam, bool bSound) {
        (void)nId, (void)fX, (void)fY, (void)nParam, (void)bSound;
    }

    // A sound effect.
    virtual void playEffect(_EFFECT_ID nEffect) = 0;
};
