// The level-lost dialog: back to the map or play again.
#pragma once

#include "ui/DialogLayer.h"

class LoseLayer final : public DialogLayer {
public:
    static zb::Ptr<LoseLayer> create();

    void onHome(zb::Node* sender);
    void onReplay(zb::Node* sender);
    void showPartical();
    void showChatDelay();
    void hideChatDelay();
    void showInterstitial();

    zb::Button* homeButton() const { return m_pHome; }
    zb::Button* replayButton() const { return m_pReplay; }

private:
    void init();
    void leave();

    zb::Button* m_pHome = nullptr;
    zb::Button* m_pReplay = nullptr;
};
