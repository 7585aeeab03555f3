// The rate dialog: 300 coins for going to rate the game, offered at the milestone levels.
#pragma once

#include "ui/DialogLayer.h"

class RateLayer final : public DialogLayer {
public:
    static zb::Ptr<RateLayer> create();

    void onRate(zb::Node* sender);
    void onClose(zb::Node* sender);
    void closeDlg();

    zb::Button* rateButton() const { return m_pRate; }
    zb::Button* closeButton() const { return m_pClose; }

private:
    void init();

    zb::Button* m_pRate = nullptr;
    zb::Button* m_pClose = nullptr;
    bool m_bClosing = false;
};
