// The continue offer.
#include "ui/FailureLayer.h"

#include "board/GameFlags.h"
#include "play/GameLayer.h"
#include "services/SDKUtil.h"
#include "ui/LoseLayer.h"
#include "ui/ShopLayer.h"
#include "ui/UiCommon.h"

namespace {
const char* const kAdPoll = "continue_ad_poll";
}

zb::Ptr<FailureLayer> FailureLayer::create(int32_t nType) {
    auto dialog = zb::make<FailureLayer>(nType);
    dialog->init();
    return dialog;
}

FailureLayer::FailureLayer(int32_t nType) : m_nFailType(nType == 1 ? 1 : 0) {}

void FailureLayer::init() {
    loadLayout("failureLayer.csb");
    zb::Node* titles[2] = {m_pLayout->need(m_pPanel, "Title_1"), m_pLayout->need(m_pPanel, "Title_2")};
    zb::Node* icons[2] = {m_pLayout->need(m_pPanel, "Icon_1"), m_pLayout->need(m_pPanel, "Icon_2")};
    zb::Node* texts[2] = {m_pLayout->need(m_pPanel, "Des1"), m_pLayout->need(m_pPanel, "Des2")};
    bindButton(m_pPanel, "Button_close", [this](zb::Node* s) { showFaildLayer(s); });
    m_pCoinButton = bindButton(m_pPanel, "Button_coin", [this](zb::Node* s) { GameContineByCoin(s); });
    bindButton(m_pPanel, "Button_add", [this](zb::Node* s) { onAddCoin(s); });
    m_pAd = bindButton(m_pPanel, "Button_ad", [this](zb::Node* s) { OnShowAd(s); });
    // Greyed out and deaf until a video can be played.
    m_pAd->setTouchEnabled(false);
    m_pAd->setEnabled(false);
    setLabelText(m_pLayout->need(m_pCoinButton, "Bfl_price"), numberText(m_nPrice));
    m_pCoinLabel = m_pLayout->need(m_pPanel, "Bfl_coin");
    setLabelText(m_pCoinLabel, numberText(g_nCoin));
    // What a continue gives, as the rule pays it.
    setLabelText(m_pLayout->find(icons[0], "Bfl_gain"), "+" + numberText(kContinueMovesGained));
    setLabelText(m_pLayout->find(icons[1], "Bfl_gain"), "+" + numberText(kContinueSecondsGained));
    if (m_nFailType == 1) {
        for (zb::Node** pair : {titles, icons, texts}) {
            pair[0]->setVisible(false);
            pair[1]->setVisible(true);
        }
    }
    if (sdk().isNETWork()) schedule([this](float dt) { UpdateAd(dt); }, 0.3f, kAdPoll);
    m_pLayout->playTimeline(1.0f);
    m_bVideoKnown = false;
    uiEffect(EFFECT_LEVEL_FAIL);
}

void FailureLayer::UpdateAd(float) {
    sdk().hasVideo(this, &FailureLayer::hasAdReturn, Video_Back);
}

bool FailureLayer::hasAdReturn(int32_t available) {
    if (available != 1 || m_bVideoKnown) return false;
    m_pAd->setTouchEnabled(true);
    m_pAd->setEnabled(true);
    stopPolling();
    return true;
}

void FailureLayer::stopPolling() {
    unschedule(kAdPoll);
    m_bVideoKnown = true;
}

void FailureLayer::continueLevel() {
    if (m_nFailType == 1)
        no_times_flag = false;
    else
        no_moves_flag = false;
    GameLayer* level = GameLayer::getInstance();
    if (level) {
        if (m_nFailType == 1) {
            level->m_nTimeLeft += kContinueSeconds;
        } else {
            level->m_nMovesLeft += kContinueMoves;
            level->increaseMoves();
        }
        level->failureBack();
    }
}

void FailureLayer::GameContineByCoin(zb::Node*) {
    if (m_bDone) return;
    if (m_nFailType == 1)
        no_times_flag = false;
    else
        no_moves_flag = false;
    stopPolling();
    if (!spendCoins(m_nPrice)) {
        onAddCoin(nullptr);
        return;
    }
    saveProgress();
    zb::Ptr<zb::Node> keep(this);
    m_bDone = true;
    continueLevel();
    unscheduleAllCallbacks();
    removeFromParent();
}

void FailureLayer::OnShowAd(zb::Node*) {
    // One video per offer: the button goes grey while it plays, and stays so if it fails.
    m_pAd->setTouchEnabled(false);
    m_pAd->setEnabled(false);
    uiEffect(EFFECT_BUTTON_CLICK);
    sdk().playVideo(this, &FailureLayer::showadResult, Video_Back);
}

void FailureLayer::showadResult(int32_t watched) {
    if (watched == 1) GameContineByAD();
}

void FailureLayer::GameContineByAD() {
    if (m_bDone) return;
    zb::Ptr<zb::Node> keep(this);
    m_bDone = true;
    continueLevel();
    sdk().setAdForRelive();
    unscheduleAllCallbacks();
    removeFromParent();
}

void FailureLayer::onAddCoin(zb::Node*) {
    uiEffect(EFFECT_BUTTON_CLICK);
    addChild(ShopLayer::create(SHOP_FROM_CONTINUE), 1020);
}

void FailureLayer::setCoinCnt() {
    setLabelText(m_pCoinLabel, numberText(g_nCoin));
}

void FailureLayer::showFaildLayer(zb::Node*) {
    if (m_bDone) return;
    m_bDone = true;
    uiEffect(EFFECT_BUTTON_CLOSE);
    unschedule(kAdPoll);
    m_pLayout->setVisible(false);
    addChild(LoseLayer::create());
}
