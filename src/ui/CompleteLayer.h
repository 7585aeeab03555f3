// The level-complete dialog: the stars one by one, the score counting up, next, replay and home.
#pragma once

#include "ui/DialogLayer.h"
#include "ui/ValueRoll.h"

#include <cstdint>

class CompleteLayer final : public DialogLayer {
public:
    // The level screen has recorded the result (stars, next level, coins) just before.
    static zb::Ptr<CompleteLayer> create(int32_t nStars);
    explicit CompleteLayer(int32_t nStars);

    static bool isRateLevel();
    void showRate();
    void starProc();
    void showOther();
    void startUpdate();
    void updateInfos(float dt);
    void setEnableTouch();
    void playSoundComp();
    void onNext(zb::Node* sender);
    void onReplay(zb::Node* sender);
    void onHome(zb::Node* sender);
    void showInterstitial();
    void showChatDelay();
    void hideChatDelay();

    bool isNativeForm() const { return m_bNativeForm; }
    int32_t starsShown() const { return m_nStarsShown; }
    zb::Button* nextButton() const { return m_pButtons[0]; }
    zb::Button* replayButton() const { return m_pButtons[1]; }
    zb::Button* closeButton() const { return m_pButtons[2]; }
    zb::Node* scoreLabel() const { return m_pScore; }

private:
    void init();
    void leave(bool bClose);

    bool m_bNativeForm = false;
    int32_t m_nStars = 0;
    int32_t m_nStarsShown = 0;
    ValueRoll m_score;
    zb::Button* m_pButtons[3] = {};
    zb::Node* m_pStarPlaces[3] = {};
    zb::Node* m_pScore = nullptr;
    zb::Ptr<zb::Node> m_pFireworks;
    bool m_bLeaving = false;
};
