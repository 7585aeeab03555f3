// The level screen's head-up display: the nodes the play changes and the values they show.
#pragma once

#include "app/Progress.h"
#include "platform/core/Label.h"
#include "platform/core/Node.h"
#include "platform/core/ProgressBar.h"
#include "platform/core/SkeletonAnimation.h"
#include "platform/core/Sprite.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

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
