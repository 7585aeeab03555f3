// The coin shop.
#include "ui/ShopLayer.h"

#include "platform/core/Actions.h"
#include "services/SDKUtil.h"
#include "ui/BuyBooster.h"
#include "ui/FailureLayer.h"
#include "ui/LevelLayer.h"
#include "ui/UiCommon.h"

zb::Ptr<ShopLayer> ShopLayer::create(int32_t nOpener) {
    auto shop = zb::make<ShopLayer>(nOpener);
    shop->init();
    return shop;
}

namespace {
// The labels of a gift frame that show its boosters, in booster order.
const char* const kGiftBoosterLabels[kBoosterKinds] = {"Bfl_hammer", "Bfl_bomb", "Bfl_same"};
} // namespace

ShopLayer::ShopLayer(int32_t nOpener) : m_nOpener(nOpener) {}

void ShopLayer::init() {
    loadLayout("shopLayer.csb");
    m_pClose = bindButton(m_pPanel, "Button_close", [this](zb::Node* sender) { onClose(sender); });
    for (int32_t i = 0; i < kCoinPackCount; ++i)
        m_pPackButtons[i] = bindButton(m_pPanel, "Button_coin" + std::to_string(i + 1),
                                       [this, i](zb::Node* sender) { onBuy(sender, i); });
    for (int32_t k = 0; k < kGiftPackCount; ++k)
        m_pGiftFrames[k] = m_pLayout->need(m_pPanel, "Lb_frame" + std::to_string(k + 1));
    zb::Node* giftButtons = m_pLayout->need(m_pPanel, "Panel_lb_btn");
    for (int32_t k = 0; k < kGiftPackCount; ++k) {
        int32_t item = kCoinPackCount + k;
        m_pPackButtons[item] = bindButton(giftButtons, "Button_lb_" + std::to_string(k),
                                          [this, item](zb::Node* sender) { onBuy(sender, item); });
    }
    showPackContents();
    m_pLayout->playTimeline(1.0f);
    // Exactly one gift pack is offered: its frame and its button show, the others are hidden
    // whatever the layout says.
    const int32_t offered = offeredGiftPack();
    for (int32_t k = 0; k < kGiftPackCount; ++k) {
        m_pGiftFrames[k]->setVisible(k == offered);
        m_pPackButtons[kCoinPackCount + k]->setVisible(k == offered);
    }
}

void ShopLayer::showPackContents() {
    // What each pack gives is written from the tables a purchase pays from.
    for (int32_t i = 0; i < kCoinPackCount; ++i)
        if (zb::Node* row = m_pLayout->find(m_pPanel, "Coin_frame" + std::to_string(i + 1)))
            setLabelText(m_pLayout->find(row, "Bfl_amount"), numberText(coin_cnt[i]));
    for (int32_t k = 0; k < kGiftPackCount; ++k) {
        const int32_t* pack = lb_info[k];
        for (int32_t b = 0; b < kBoosterKinds; ++b)
            setLabelText(m_pLayout->find(m_pGiftFrames[k], kGiftBoosterLabels[b]), "x" + numberText(pack[b]));
        setLabelText(m_pLayout->find(m_pGiftFrames[k], "Bfl_coin"), numberText(pack[kBoosterKinds]));
    }
}

void ShopLayer::disablePacks() {
    for (zb::Button* button : m_pPackButtons)
        button->setEnabled(false);
}

void ShopLayer::onBuy(zb::Node*, int32_t item) {
    // Only the gift pack on offer is for sale: the others are not even shown.
    if (!isItemOffered(item)) return;
    uiEffect(EFFECT_BUTTON_CLICK);
    if (sdk().isNETWork()) sdk().buyCoin(this, &ShopLayer::BuyProductResult, shopProductOf(item));
    // A refused purchase or a missing network leaves only the close button usable.
    disablePacks();
}

bool ShopLayer::BuyProductResult(int32_t item, int32_t ok) {
    if (ok != 1 || !applyShopPurchase(item)) return false;
    uiEffect(EFFECT_BUY_ITEM);
    m_pClose->setEnabled(false);
    disablePacks();
    if (isLevelScreenRunning() && levelScreenHooks().refreshBoosters) levelScreenHooks().refreshBoosters();
    if (LevelLayer::g_levellayer) {
        LevelLayer::g_levellayer->setCoinValue();
    }
    sdk().setBuyShopCoin(shopProductOf(item));
    runAction(zb::Sequence::create(zb::DelayTime::create(0.2f),
                                   zb::CallFunc::create([this] { onClose(nullptr); })));
    return true;
}

void ShopLayer::onClose(zb::Node*) {
    if (m_bClosing) return;
    m_bClosing = true;
    m_pClose->setEnabled(false);
    uiEffect(EFFECT_BUTTON_CLOSE);
    if (isLevelScreenRunning() && (m_nOpener == SHOP_FROM_BOOSTER || m_nOpener == SHOP_FROM_CONTINUE)) {
        if (auto* booster = dynamic_cast<BuyBooster*>(getParent()))
            booster->setCoinCnt();
        else if (auto* failure = dynamic_cast<FailureLayer*>(getParent()))
            failure->setCoinCnt();
    }
    dropPanelAndRemove(m_pPanel, this, zb::Vec2(kDropX, kDropY));
}

void ShopLayer::closeDlg() {
    removeFromParent();
}
