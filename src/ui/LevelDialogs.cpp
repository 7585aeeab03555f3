// Opening the dialogs over the level screen.
#include "ui/LevelDialogs.h"

#include "platform/core/Node.h"
#include "services/SDKUtil.h"
#include "ui/CompleteLayer.h"
#include "ui/FailureLayer.h"
#include "ui/LoseLayer.h"
#include "ui/PauseLayer.h"
#include "ui/UiCommon.h"

namespace {
constexpr int kEndDialogDepth = 1001;
constexpr int kPauseDepth = 1000;
} // namespace

void LevelDialogs::showContinueOffer(GameLayer&, int32_t nFailType) {
    if (m_pHost) m_pHost->addChild(FailureLayer::create(nFailType), kEndDialogDepth);
}

void LevelDialogs::showLevelLost(GameLayer&) {
    if (m_pHost) m_pHost->addChild(LoseLayer::create(), kEndDialogDepth);
}

void LevelDialogs::showLevelComplete(GameLayer&, int32_t nStars) {
    if (m_pHost) m_pHost->addChild(CompleteLayer::create(nStars), kEndDialogDepth);
}

void LevelDialogs::showPause(GameLayer&) {
    if (!m_pHost) return;
    if (levelScreenHooks().setPauseButtonShown) levelScreenHooks().setPauseButtonShown(false);
    m_pHost->addChild(PauseLayer::create(), kPauseDepth);
}

void LevelDialogs::showBanner(bool bShown) {
    if (bShown)
        sdk().addBannerEvent();
    else
        sdk().hideBannerEvent();
}

void LevelDialogs::levelBegin(int32_t nLevel) {
    sdk().setLevelBegin(nLevel);
}

void LevelDialogs::levelSucceeded(int32_t) {}
