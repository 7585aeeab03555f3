// The rate dialog.
#include "ui/RateLayer.h"

#include "platform/core/Actions.h"
#include "services/SDKUtil.h"
#include "ui/EndRules.h"
#include "ui/UiCommon.h"
#include "ui/UiEffects.h"

zb::Ptr<RateLayer> RateLayer::create() {
    auto dialog = zb::make<RateLayer>();
    dialog->init();
    return dialog;
}

void RateLayer::init() {
    loadLayout("rateLayer.csb");
    m_pPanel->setVisible(true);
    m_pClose = bindButton(m_pPanel, "Button_close", [this](zb::Node* s) { onClose(s); });
    m_pRate = bindButton(m_pPanel, "Button_rate", [this](zb::Node* s) { onRate(s); });
    // The reward the tap pays.
    setLabelText(m_pLayout->need(m_pPanel, "Bfl_reward"), numberText(kRateRewardCoins));
    auto gift = makeSkeleton("Spree_dh", 2, true);
    const zb::Size& size = m_pPanel->getContentSize();
    gift->setPosition(0.5f * size.width, 0.52f * size.height);
    m_pPanel->addChild(gift);
    m_pLayout->playTimeline(1.0f);
}

void RateLayer::onRate(zb::Node*) {
    if (m_bClosing) return;
    uiEffect(EFFECT_BUTTON_CLICK);
    sdk().goodTalkVect(0);
    m_pRate->setEnabled(false);
    // Paid on the tap, whether or not the player rates.
    rewardRating();
    runAction(zb::Sequence::create(zb::DelayTime::create(0.2f),
                                   zb::CallFunc::create([this] { onClose(nullptr); })));
}

void RateLayer::onClose(zb::Node*) {
    if (m_bClosing) return;
    m_bClosing = true;
    m_pRate->setEnabled(false);
    m_pClose->setEnabled(false);
    uiEffect(EFFECT_BUTTON_CLOSE);
    dropPanelAndRemove(m_pPanel, this, zb::Vec2(kDropX, kDropY));
}

void RateLayer::closeDlg() {
    removeFromParent();
}
