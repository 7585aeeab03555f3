// The booster purchase dialog: a booster for coins, the coin shop, and a rewarded video for coins.
#pragma once

#include "services/SDKReceiver.h"
#include "ui/BoosterRules.h"
#include "ui/DialogLayer.h"
#include "ui/ValueRoll.h"

#include <cstdint>

class BuyBooster final : public DialogLayer, public SDKReceiver {
public:
    // The level screen pauses, plays the click and adds the dialog at depth 1100.
    static zb::Ptr<BuyBooster> create(int32_t nBooster);
    explicit BuyBooster(int32_t nBooster);

    void onGetBooster(zb::Node* sender);
    void onAddCoin(zb::Node* sender);
    void showAd(zb::Node* sender);
    void onClose(zb::Node* sender);
    bool hasAdReturn(int32_t code);
    void showadResult(int32_t code);
    // The coin shop closed: roll the shown balance to the new one.
    void setCoinCnt();

    zb::Button* buyButton() const { return m_pBuy; }
    zb::Button* adButton() const { return m_pAd; }
    zb::Node* coinLabel() const { return m_pCoinLabel; }
    int32_t shownCoins() const { return m_roll.shownInt(); }

private:
    void init();
    void startCoinRoll();

    int32_t m_nBooster = 0;
    int32_t m_nAmount = 0;
    int32_t m_nPrice = 0;
    ValueRoll m_roll;
    zb::Button* m_pClose = nullptr;
    zb::Button* m_pShop = nullptr;
    zb::Button* m_pBuy = nullptr;
    zb::Button* m_pAd = nullptr;
    zb::Node* m_pCoinLabel = nullptr;
    zb::Node* m_pTool = nullptr;
    zb::Node* m_pCoin = nullptr;
    bool m_bClosing = false;
};
