// The loading interlude between a dialog of a level and the next level screen.
#pragma once

#include "ui/DialogLayer.h"

class Loading final : public DialogLayer {
public:
    static zb::Ptr<zb::Scene> scene();
    static zb::Ptr<Loading> create();

    void showChatDelay();
    void onClose();

    // The picture shown, 1..6.
    int iconShown() const { return m_nIcon; }

    static constexpr float kSeconds = 2.0f;

private:
    void init();

    int m_nIcon = 1;
    bool m_bClosed = false;
};
