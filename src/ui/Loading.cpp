// The loading interlude.
#include "ui/Loading.h"

#include "platform/core/Actions.h"
#include "platform/core/Director.h"
#include "platform/core/Rand48.h"
#include "services/SDKApi.h"
#include "ui/UiCommon.h"

zb::Ptr<zb::Scene> Loading::scene() {
    auto scene = zb::Scene::create();
    scene->setName("LoadingScene");
    scene->addChild(create());
    return scene;
}

zb::Ptr<Loading> Loading::create() {
    auto layer = zb::make<Loading>();
    layer->init();
    return layer;
}

void Loading::init() {
    loadLayout("loadingLayer.csb");
    m_nIcon = static_cast<int>(zb::zlrand48() % 6) + 1;
    m_pLayout->need(m_pPanel, "Sprite_icon" + std::to_string(m_nIcon))->setVisible(true);
    m_pLayout->playTimeline(1.0f);
    m_pPanel->runAction(
        zb::Sequence::create(zb::DelayTime::create(kSeconds), zb::CallFunc::create([this] { onClose(); })));
    runAction(
        zb::Sequence::create(zb::DelayTime::create(0.3f), zb::CallFunc::create([this] { showChatDelay(); })));
}

void Loading::showChatDelay() {
    SDKApi::addUserEvent("loading", "visible");
}

void Loading::onClose() {
    if (m_bClosed) return;
    m_bClosed = true;
    SDKApi::addUserEvent("loading", "gone");
    zb::Director::getInstance().replaceScene(newLevelScene(), 0.3f);
}
