// The continue offer: 5 more moves or 20 more seconds for 300 coins or a rewarded video.
#pragma once

#include "services/SDKReceiver.h"
#include "ui/DialogLayer.h"
#include "ui/EndRules.h"

#include <cstdint>

class FailureLayer final : public DialogLayer, public SDKReceiver {
public:
    // nType: 0 out of moves, 1 out of time. The level screen adds it at depth 1001.
    static zb::Ptr<FailureLayer> create(int32_t nType);
    explicit FailureLayer(int32_t nType);

    void GameContineByCoin(zb::Node* sender);
    void OnShowAd(zb::Node* sender);
    void onAddCoin(zb::Node* sender);
    void showFaildLayer(zb::Node* sender);
    void UpdateAd(float dt);
    bool hasAdReturn(int32_t available);
    void showadResult(int32_t watched);
    void GameContineByAD();
    // The coin shop closed: show the new balance.
    void setCoinCnt();

    zb::Button* coinButton() const { return m_pCoinButton; }
    zb::Button* adButton() const { return m_pAd; }
    zb::Node* coinLabel() const { return m_pCoinLabel; }
    bool isVideoKnown() const { return m_bVideoKnown; }

private:
    void init();
    void stopPolling();
    void continueLevel();

    int32_t m_nFailType = 0;
    int32_t m_nPrice = kContinuePrice;
    bool m_bVideoKnown = false;
    bool m_bDone = false;
    zb::Button* m_pAd = nullptr;
    zb::Button* m_pCoinButton = nullptr;
    zb::Node* m_pCoinLabel = nullptr;
};
