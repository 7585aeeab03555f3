// The level screen's head-up display: the nodes the play changes and the values they show.
#pragma once

#include "app/Progress.h"
#include "board/JewelType.h"
#include "platform/core/Label.h"
#include "platform/core/Node.h"
#include "platform/core/ProgressBar.h"
#include "platform/core/SkeletonAnimation.h"
#include "platform/core/Sprite.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>

class GameLayer;

// The HUD's changing parts and the values they show, so a frame changes a label only when its
// value has changed (and makes no text otherwise).
struct HudView {
    static constexpr int64_t kNone = INT64_MIN;
    zb::Ptr<zb::Label> moves, score;
    zb::Ptr<zb::ProgressBar> bar;
    zb::Ptr<zb::Label> goals[4];
    zb::Ptr<zb::Node> goalIcons[4];
    zb::Ptr<zb::Sprite> stars[3];
    zb::Ptr<zb::Sprite> sign; // the twenty-seconds or five-moves warning
    zb::Ptr<zb::Node> boosterBar, pause, shade;
    zb::Ptr<zb::Node> icons[kBoosterKinds], badges[kBoosterKinds], adds[kBoosterKinds];
    zb::Ptr<zb::Label> stocks[kBoosterKinds];
    // The mascot: entering (inside its clip), resting, jumping, dancing.
    zb::Ptr<zb::SkeletonAnimation> bearEnter, bearRest, bearJump, bearDance;
    int64_t shownLeft = kNone, shownScore = kNone;
    int64_t shownGoals[4];
    int64_t shownStocks[kBoosterKinds];

    HudView() {
        std::fill(std::begin(shownGoals), std::end(shownGoals), kNone);
        std::fill(std::begin(shownStocks), std::end(shownStocks), kNone);
    }
};

// The score bar's picture (its height places the star markers).
constexpr const char* kScoreBarFrame = "game_loading_bar.png";

// Where the HUD puts what the rules place: the background's index, moves or time, the star markers
// and goal icons.
struct HudSetup {
    int32_t nBgIndex = 1;
    bool bTimed = false;
    // A run that nothing draws builds none of the HUD's ambience (the garland, the sparkles and
    // the fruit on the score bar).
    bool bAmbience = true;
    zb::Vec2 stars[3];
    zb::Vec2 goals[4];
};

// A goal icon's scale by its kind: the pie's is larger, obstacles' and specials' smaller.
inline float goalIconScale(int32_t nKind) {
    return nKind == JEWEL_TARGET_STONE_20 ? 0.8f : nKind > 5 ? 0.6f : 0.7f;
}

// Builds the HUD on the level screen; its booster bar hears the taps on the boosters and the pause.
std::shared_ptr<HudView> addHud(GameLayer& layer, const HudSetup& setup);
// Shows moves or time (nLeft), the score and the goal and stock counts, changing only what changed.
void refreshHud(GameLayer& layer, HudView& view, bool bTimed, int32_t nLeft, float fScore);
