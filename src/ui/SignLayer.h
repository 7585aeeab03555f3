// The daily sign-in dialog: a strip of seven days, one reward a calendar day.
#pragma once

#include "ui/DialogLayer.h"
#include "ui/SignRules.h"

class SignLayer final : public DialogLayer {
public:
    static zb::Ptr<SignLayer> create();

    void onGet(zb::Node* sender);
    void onClose(zb::Node* sender);

    zb::Button* signButton() const { return m_pSign; }
    zb::Button* tomorrowButton() const { return m_pTomorrow; }
    zb::Button* closeButton() const { return m_pClose; }
    zb::Node* dayPicture(int i) const { return m_pDays[i]; }

private:
    void init();

    zb::Button* m_pClose = nullptr;
    zb::Button* m_pSign = nullptr;
    zb::Button* m_pTomorrow = nullptr;
    zb::Node* m_pDays[kSignDays] = {};
    bool m_bClosing = false;
};
