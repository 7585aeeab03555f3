// The dialogs and service reports the level screen opens; their screens are built elsewhere.
#pragma once

#include <cstdint>

class GameLayer;

// The level screen asks through this; the dialogs answer by calling the level screen back
// (afterTagertMoveBack, failureBack, showLose). The simulator stands in for the player here.
class PlayDialogs {
public:
    virtual ~PlayDialogs() = default;
    // The level-start goal dialog; when it has closed, call afterTagertMoveBack(gift).
    virtual void showGoalDialog(GameLayer& layer) = 0;
    // The help overlay of a level played for the first time; returns whether it is shown.
    virtual bool showHelpOverlay(GameLayer& layer) = 0;
    // Moves (FAIL_TYPE_MOVES) or time (FAIL_TYPE_TIME) ran out: continue (failureBack) or give up (showLose).
    virtual void showContinueOffer(GameLayer& layer, int32_t nFailType) = 0;
    virtual void showLevelLost(GameLayer& layer) = 0;
    // Opens with the stars earned; the result has been recorded just before.
    virtual void showLevelComplete(GameLayer& layer, int32_t nStars) = 0;
    virtual void showPause(GameLayer& layer) = 0;
    // The booster purchase dialog for a booster without stock; when it has closed, call
    // onBuyBoosterClosed (the level stays paused until then).
    virtual void showBuyBooster(GameLayer& layer, int32_t nBooster) {
        (void)layer;
        (void)nBooster;
    }
    // A booster was used: tracking number 1 hammer, 2 bomb, 3 colour.
    virtual void useBooster(int32_t nNumber) { (void)nNumber; }
    // The host's banner advert shows while the level screen is on show.
    virtual void showBanner(bool bShown) { (void)bShown; }
    // Reports to the service facade.
    virtual void levelBegin(int32_t nLevel) = 0;
    virtual void levelSucceeded(int32_t nLevel) = 0;
};
