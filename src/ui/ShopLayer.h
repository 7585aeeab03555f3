// The coin shop: four coin packs and one gift pack on offer, bought through the host's store.
#pragma once

#include "services/SDKReceiver.h"
#include "ui/DialogLayer.h"
#include "ui/ShopRules.h"

#include <cstdint>

class ShopLayer final : public DialogLayer, public SDKReceiver {
public:
    // nOpener: SHOP_FROM_MAP, SHOP_FROM_BOOSTER or SHOP_FROM_CONTINUE; the caller adds the shop on
    // top of itself.
    static zb::Ptr<ShopLayer> create(int32_t nOpener);
    explicit ShopLayer(int32_t nOpener);

    void onBuy(zb::Node* sender, int32_t item);
    // The store's answer for a successful purchase.
    bool BuyProductResult(int32_t item, int32_t ok);
    void onClose(zb::Node* sender);
    void closeDlg();

    int32_t opener() const { return m_nOpener; }
    zb::Button* packButton(int32_t item) const { return m_pPackButtons[item]; }
    zb::Button* closeButton() const { return m_pClose; }
    zb::Node* giftFrame(int32_t k) const { return m_pGiftFrames[k]; }

private:
    void init();
    void showPackContents();
    void disablePacks();

    int32_t m_nOpener = SHOP_FROM_MAP;
    zb::Button* m_pClose = nullptr;
    zb::Button* m_pPackButtons[kShopItemCount] = {};
    zb::Node* m_pGiftFrames[kGiftPackCount] = {};
    bool m_bClosing = false;
};
