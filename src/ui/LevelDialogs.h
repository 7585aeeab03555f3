// Opens the map's dialogs over a level screen: continue offer, level lost, level complete, pause.
#pragma once

#include "play/PlayDialogs.h"

namespace zb {
class Node;
}

// The level screen's scene derives its dialog opener from this and adds the goal dialog and the
// help overlay, which belong to the level screen.
class LevelDialogs : public PlayDialogs {
public:
    explicit LevelDialogs(zb::Node* pHost = nullptr) : m_pHost(pHost) {}
    // The node the dialogs are added to (the level screen's layer).
    void setHost(zb::Node* pHost) { m_pHost = pHost; }
    zb::Node* host() const { return m_pHost; }

    void showContinueOffer(GameLayer& layer, int32_t nFailType) override;
    void showLevelLost(GameLayer& layer) override;
    void showLevelComplete(GameLayer& layer, int32_t nStars) override;
    void showPause(GameLayer& layer) override;
    void showBanner(bool bShown) override;
    void levelBegin(int32_t nLevel) override;
    // The level-complete dialog reports the finished level itself when it opens.
    void levelSucceeded(int32_t nLevel) override;

private:
    zb::Node* m_pHost = nullptr;
};
