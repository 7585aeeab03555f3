// The pause dialog.
#include "ui/PauseLayer.h"

#include "app/GameApp.h"
#include "board/GameFlags.h"
#include "platform/core/Actions.h"
#include "platform/core/Director.h"
#include "services/SDKUtil.h"
#include "ui/LevelLayer.h"
#include "ui/Loading.h"
#include "ui/UiCommon.h"

namespace {
zb::Ptr<zb::FiniteTimeAction> growAfter(float delay) {
    return zb::Sequence::create(zb::DelayTime::create(delay), zb::ScaleTo::create(0.3f, 1.0f));
}
zb::Ptr<zb::FiniteTimeAction> shrinkAfter(float delay) {
    return zb::Sequence::create(zb::DelayTime::create(delay), zb::ScaleTo::create(0.2f, 0.0f));
}
} // namespace

zb::Ptr<PauseLayer> PauseLayer::create() {
    auto dialog = zb::make<PauseLayer>();
    dialog->init();
    return dialog;
}

PauseLayer::~PauseLayer() = default;

bool PauseLayer::init() {
    auto dim = zb::LayerColor::create(zb::Color3B::BLACK, 150);
    dim->setScale(100.0f);
    addChild(dim);

    auto outside = zb::Button::create("game/game_empty.png", "game/game_empty.png", "game/game_empty.png");
    outside->setFixedSize(zb::Size(512.0f, 911.0f));
    outside->setPosition(256.0f, 455.5f);
    outside->addClickEventListener([this](zb::Node* s) { onClose(s); });
    m_pOutside = outside.get();
    addChild(outside);

    auto panel = zb::ImageView::create("pause_bj.png");
    panel->setAnchorPoint(zb::Vec2(0.0f, 0.5f));
    panel->setPosition(31.232f, 116.608f);
    panel->setScale(0.0f);
    m_pPanel = panel.get();
    addChild(panel, 1);

    auto close = zb::Button::create("pause_8.png", "pause_8.png");
    close->setPosition(51.2f, 109.32f);
    close->addClickEventListener([this](zb::Node* s) { onClose(s); });
    m_pClose = close.get();
    addChild(close, 2);

    const zb::Size size = panel->getContentSize();
    auto onPanel = [&](const char* picture, float widthShare, std::function<void(zb::Node*)> handler) {
        auto button = zb::Button::create(picture, picture);
        button->setPosition(size.width * widthShare, size.height * 0.39f);
        button->setScale(0.0f);
        button->addClickEventListener(std::move(handler));
        panel->addChild(button);
        return button.get();
    };
    m_pMusicOn = onPanel("pause_1.png", 0.27f, [this](zb::Node* s) { onMusic(s); });
    m_pMusicOff = onPanel("pause_2.png", 0.27f, [this](zb::Node* s) { onMusic(s); });
    m_pSoundOn = onPanel("pause_3.png", 0.49f, [this](zb::Node* s) { onSound(s); });
    m_pSoundOff = onPanel("pause_4.png", 0.49f, [this](zb::Node* s) { onSound(s); });
    m_pHome = onPanel("pause_5.png", 0.71f, [this](zb::Node* s) { onHome(s); });
    m_pReplay = onPanel("pause_7.png", 0.93f, [this](zb::Node* s) { onReplay(s); });

    panel->runAction(zb::EaseBounceOut::create(zb::ScaleTo::create(0.6f, 1.0f)));
    for (zb::Button* button : {m_pMusicOn, m_pMusicOff})
        button->runAction(growAfter(0.2f));
    for (zb::Button* button : {m_pSoundOn, m_pSoundOff})
        button->runAction(growAfter(0.3f));
    m_pHome->runAction(growAfter(0.35f));
    m_pReplay->runAction(growAfter(0.4f));

    onMusic(nullptr);
    onSound(nullptr);
    m_bMusicTurnedOn = false;

    if (sdk().pauseOpened())
        runAction(zb::Sequence::create(zb::DelayTime::create(0.5f),
                                       zb::CallFunc::create([this] { showInterstitial(); })));
    m_pPanel->runAction(
        zb::Sequence::create(zb::DelayTime::create(0.1f), zb::CallFunc::create([this] { showChatDelay(); })));
    sdk().hideBannerEvent();
    return true;
}

void PauseLayer::onMusic(zb::Node* sender) {
    if (sender && g_App) {
        uiEffect(EFFECT_BUTTON_CLICK);
        g_App->setBGMEnable(!g_App->getBGMEnable());
        if (g_App->getBGMEnable()) m_bMusicTurnedOn = true;
    }
    bool on = g_App ? g_App->getBGMEnable() : true;
    m_pMusicOn->setVisible(on);
    m_pMusicOn->setEnabled(on);
    m_pMusicOff->setVisible(!on);
    m_pMusicOff->setEnabled(!on);
}

void PauseLayer::onSound(zb::Node* sender) {
    if (sender && g_App) {
        uiEffect(EFFECT_BUTTON_CLICK);
        g_App->setEffEnable(!g_App->getEffEnable());
    }
    bool on = g_App ? g_App->getEffEnable() : true;
    m_pSoundOn->setVisible(on);
    m_pSoundOn->setEnabled(on);
    m_pSoundOff->setVisible(!on);
    m_pSoundOff->setEnabled(!on);
}

void PauseLayer::onClose(zb::Node*) {
    if (m_bClosing) return;
    m_bClosing = true;
    uiEffect(EFFECT_BUTTON_CLOSE);
    for (zb::Button* button :
         {m_pMusicOn, m_pMusicOff, m_pSoundOn, m_pSoundOff, m_pHome, m_pReplay, m_pClose})
        button->setEnabled(false);
    m_pOutside->setEnabled(false);
    for (zb::Button* button : {m_pMusicOn, m_pMusicOff})
        button->runAction(shrinkAfter(0.05f));
    for (zb::Button* button : {m_pSoundOn, m_pSoundOff})
        button->runAction(shrinkAfter(0.15f));
    m_pHome->runAction(shrinkAfter(0.2f));
    m_pReplay->runAction(shrinkAfter(0.25f));
    m_pPanel->runAction(zb::Sequence::create(zb::ScaleTo::create(0.3f, 0.2f, 0.8f),
                                             zb::CallFunc::create([this] { closeDlg(); })));
}

void PauseLayer::closeDlg() {
    zb::Ptr<zb::Node> keep(this);
    hideChatDelay();
    setGamePause(false);
    if (levelScreenHooks().setPauseButtonShown) levelScreenHooks().setPauseButtonShown(true);
    if (m_bMusicTurnedOn) uiMusic(BGM_MAIN, true);
    sdk().addBannerEvent();
    removeFromParent();
}

void PauseLayer::leave() {
    m_bClosing = true;
    hideChatDelay();
    uiEffect(EFFECT_BUTTON_CLICK);
    for (zb::Button* button : {m_pReplay, m_pHome, m_pClose})
        button->setEnabled(false);
    m_pOutside->setEnabled(false);
}

void PauseLayer::onReplay(zb::Node*) {
    if (m_bClosing) return;
    leave();
    zb::Director::getInstance().replaceScene(Loading::scene(), 0.5f);
}

void PauseLayer::onHome(zb::Node*) {
    if (m_bClosing) return;
    leave();
    zb::Director::getInstance().replaceScene(LevelLayer::scene(), 0.3f);
}

void PauseLayer::showChatDelay() {
    SDKApi::addUserEvent("pause", "visible");
}

void PauseLayer::hideChatDelay() {
    SDKApi::addUserEvent("pause", "gone");
}

void PauseLayer::showInterstitial() {
    sdk().showPauseInterstitial();
}
