// The booster purchase dialog.
#include "ui/BuyBooster.h"

#include "board/GameFlags.h"
#include "platform/core/Actions.h"
#include "services/SDKUtil.h"
#include "ui/ShopLayer.h"
#include "ui/UiCommon.h"
#include "ui/UiEffects.h"

namespace {
const char* const kAdPoll = "booster_ad_poll";
const char* const kCoinRoll = "booster_coin_roll";
} // namespace

zb::Ptr<BuyBooster> BuyBooster::create(int32_t nBooster) {
    auto dialog = zb::make<BuyBooster>(nBooster);
    dialog->init();
    return dialog;
}

BuyBooster::BuyBooster(int32_t nBooster)
    : m_nBooster(nBooster < 0 || nBooster >= kBoosterKinds ? 0 : nBooster),
      m_roll(static_cast<float>(g_nCoin)) {
    m_nAmount = bt_cnt[m_nBooster];
    m_nPrice = by_price[m_nBooster];
}

void BuyBooster::init() {
    loadLayout("propsLayer.csb");
    m_pClose = bindButton(m_pPanel, "Button_close", [this](zb::Node* s) { onClose(s); });
    m_pShop = bindButton(m_pPanel, "Button_shop", [this](zb::Node* s) { onAddCoin(s); });
    m_pBuy = bindButton(m_pPanel, "Button_buy", [this](zb::Node* s) { onGetBooster(s); });
    m_pAd = bindButton(m_pPanel, "Button_ad", [this](zb::Node* s) { showAd(s); });
    m_pAd->setEnabled(false);
    // The video pays coins, as many as its reward says.
    setLabelText(m_pLayout->need(m_pAd, "Bfl_video"), "+" + numberText(kBoosterVideoCoins));
    m_pCoinLabel = m_pLayout->need(m_pPanel, "Bfl_coin");
    setLabelText(m_pCoinLabel, numberText(g_nCoin));
    setLabelText(m_pLayout->need(m_pPanel, "Bfl_price"), numberText(m_nPrice));
    m_pTool = m_pLayout->need(m_pPanel, "Tool_" + std::to_string(m_nBooster + 1));
    m_pTool->setVisible(true);
    m_pCoin = m_pLayout->need(m_pPanel, "Sprite_coin");
    zb::Node* amount = m_pLayout->need(m_pPanel, "Sprite_x" + std::to_string(m_nBooster + 1));
    amount->setVisible(true);
    setLabelText(m_pLayout->find(amount, "Bfl_amount"), "x" + numberText(m_nAmount));
    m_pLayout->playTimeline(1.0f);
    if (sdk().isNETWork())
        schedule([this](float) { sdk().hasVideo(this, &BuyBooster::hasAdReturn, Video_Tool); }, 0.1f,
                 zb::kRepeatForever, 0.1f, kAdPoll);
}

bool BuyBooster::hasAdReturn(int32_t code) {
    if (code != 1) return false;
    m_pAd->setEnabled(true);
    unschedule(kAdPoll);
    return true;
}

void BuyBooster::onGetBooster(zb::Node* sender) {
    if (g_nCoin - m_nPrice < 0) {
        onAddCoin(sender);
        return;
    }
    if (buyBoosterWithCoins(m_nBooster) != BoosterBuy::Bought) return;
    if (isLevelScreenRunning() && levelScreenHooks().refreshBoosters) levelScreenHooks().refreshBoosters();
    uiEffect(EFFECT_GET_PROPS);
    auto effect = zb::LayoutNode::create("effect_magic/csbeffect_magic_buy_above.csb");
    effect->setPosition(m_pTool->getPosition());
    m_pPanel->addChild(effect, 10);
    effect->playTimeline(1.0f);
    effect->runAction(zb::Sequence::create(zb::DelayTime::create(2.0f), zb::RemoveSelf::create()));
    startCoinRoll();
    sdk().setBuyBooster(m_nBooster + 1);
}

void BuyBooster::onAddCoin(zb::Node*) {
    uiEffect(EFFECT_BUTTON_CLICK);
    addChild(ShopLayer::create(SHOP_FROM_BOOSTER), 10);
}

void BuyBooster::showAd(zb::Node*) {
    uiEffect(EFFECT_BUTTON_CLICK);
    m_pAd->setEnabled(false);
    // The video pays coins, as many as its reward says.
    setLabelText(m_pLayout->need(m_pAd, "Bfl_video"), "+" + numberText(kBoosterVideoCoins));
    sdk().playVideo(this, &BuyBooster::showadResult, Video_Back);
}

void BuyBooster::showadResult(int32_t code) {
    if (code != 1) return;
    addCoins(kBoosterVideoCoins);
    saveProgress();
    startCoinRoll();
    sdk().setAdForTool();
    runAction(zb::Sequence::create(
        zb::DelayTime::create(0.2f), zb::CallFunc::create([this] {
            uiEffect(EFFECT_GET_COINS);
            for (const char* file : {"particle/coin_dh.plist", "particle/coin_dh_0_1.plist"}) {
                auto particles = makeParticles(file);
                particles->setPosition(m_pCoin->getPosition());
                m_pPanel->addChild(particles, 10);
            }
        })));
}

void BuyBooster::setCoinCnt() {
    startCoinRoll();
}

void BuyBooster::startCoinRoll() {
    m_roll.rollTo(g_nCoin);
    if (!m_roll.isRolling()) {
        setLabelText(m_pCoinLabel, numberText(g_nCoin));
        return;
    }
    schedule(
        [this](float) {
            bool more = m_roll.tick();
            setLabelText(m_pCoinLabel, numberText(m_roll.shownInt()));
            if (!more) unschedule(kCoinRoll);
        },
        0.05f, kCoinRoll);
}

void BuyBooster::onClose(zb::Node*) {
    if (m_bClosing) return;
    m_bClosing = true;
    m_pClose->setEnabled(false);
    uiEffect(EFFECT_BUTTON_CLOSE);
    if (isLevelScreenRunning()) setGamePause(false);
    dropPanelByAndRemove(m_pPanel, this, zb::Vec2(0.0f, -455.5f));
}
