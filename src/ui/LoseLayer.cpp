// The level-lost dialog.
#include "ui/LoseLayer.h"

#include "app/Progress.h"
#include "platform/core/Actions.h"
#include "platform/core/Director.h"
#include "platform/core/Sprite.h"
#include "services/SDKUtil.h"
#include "ui/EndRules.h"
#include "ui/LevelLayer.h"
#include "ui/Loading.h"
#include "ui/UiCommon.h"
#include "ui/UiEffects.h"

zb::Ptr<LoseLayer> LoseLayer::create() {
    auto dialog = zb::make<LoseLayer>();
    dialog->init();
    return dialog;
}

void LoseLayer::init() {
    auto background = makePicture("game/game_bj.jpg");
    background->setPosition(256.0f, 455.5f);
    addChild(background);
    auto waves = makeSkeleton("Seawaves_dh");
    waves->setPosition(256.0f, 115.5f);
    addChild(waves);

    loadLayout("loseLayer.csb");
    m_pHome = bindButton(m_pPanel, "Button_home", [this](zb::Node* s) { onHome(s); });
    m_pReplay = bindButton(m_pPanel, "Button_replay", [this](zb::Node* s) { onReplay(s); });
    m_pLayout->playTimeline(1.0f);

    runAction(
        zb::Sequence::create(zb::DelayTime::create(0.5f), zb::CallFunc::create([this] { showPartical(); })));
    uiMusic(BGM_LOSE, false);
    sdk().hideBannerEvent();
    m_pPanel->runAction(
        zb::Sequence::create(zb::DelayTime::create(0.1f), zb::CallFunc::create([this] { showChatDelay(); })));
    m_pPanel->setPositionY(sdk().isNativeLoad("fail") ? kLosePanelYNative : kLosePanelY);
    sdk().levelLost(g_nLevelIndex);
}

void LoseLayer::showPartical() {
    auto snow = makeParticles("particle/xiaxue.plist");
    snow->setPosition(256.0f, 546.6f);
    addChild(snow, 1);
}

void LoseLayer::showChatDelay() {
    SDKApi::addUserEvent("fail", "visible");
}

void LoseLayer::hideChatDelay() {
    SDKApi::addUserEvent("fail", "gone");
}

void LoseLayer::showInterstitial() {
    sdk().showFailInterstitial();
}

void LoseLayer::leave() {
    uiEffect(EFFECT_BUTTON_CLICK);
    hideChatDelay();
    showInterstitial();
    m_pHome->setTouchEnabled(false);
    m_pReplay->setTouchEnabled(false);
}

void LoseLayer::onHome(zb::Node*) {
    leave();
    zb::Director::getInstance().replaceScene(LevelLayer::scene(), 0.3f);
}

void LoseLayer::onReplay(zb::Node*) {
    leave();
    zb::Director::getInstance().replaceScene(Loading::scene(), 0.5f);
}
