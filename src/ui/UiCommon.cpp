// Shared helpers of the map and the dialogs.
#include "ui/UiCommon.h"

#include "app/GameApp.h"
#include "platform/core/Actions.h"
#include "platform/core/Label.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Widget.h"
#include "play/GameLayer.h"
#include "services/SDKUtil.h"

#include <cstdio>

void uiEffect(_EFFECT_ID id) {
    if (g_App) g_App->playEffect(id, false, 1.0f, 0.0f, 1.0f, 0.0f);
}

void uiMusic(_BGM_ID id, bool loop) {
    if (g_App) g_App->playBGM(id, loop, 1.0f);
}

SDKUtil& sdk() {
    return *SDKUtil::getInstance();
}

zb::Ptr<zb::ImageView> makePicture(const std::string& name) {
    return zb::ImageView::create(name);
}

std::string numberText(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

void setLabelText(zb::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<zb::Label*>(node)) label->setString(text);
}

const std::string& labelText(zb::Node* node) {
    static const std::string none;
    auto* label = dynamic_cast<zb::Label*>(node);
    return label ? label->getString() : none;
}

namespace {
void dropAndRemove(zb::Node* panel, zb::Node* dialog, zb::Ptr<zb::FiniteTimeAction> move,
                   std::function<void()> then) {
    zb::Ptr<zb::Node> keep(dialog);
    auto finish = zb::CallFunc::create([keep, then] {
        keep->removeFromParent();
        if (then) then();
    });
    if (!panel) {
        dialog->runAction(finish);
        return;
    }
    panel->runAction(zb::Sequence::create(zb::EaseElasticIn::create(move, 1.0f), finish));
}
} // namespace

void dropPanelAndRemove(zb::Node* panel, zb::Node* dialog, const zb::Vec2& to, std::function<void()> then) {
    dropAndRemove(panel, dialog, zb::MoveTo::create(0.5f, to), std::move(then));
}

void dropPanelByAndRemove(zb::Node* panel, zb::Node* dialog, const zb::Vec2& by, std::function<void()> then) {
    dropAndRemove(panel, dialog, zb::MoveBy::create(0.5f, by), std::move(then));
}

namespace {
SceneMaker& sceneMaker() {
    static SceneMaker maker;
    return maker;
}
} // namespace

void setLevelSceneMaker(SceneMaker maker) {
    sceneMaker() = std::move(maker);
}

zb::Ptr<zb::Scene> newLevelScene() {
    if (sceneMaker()) return sceneMaker()();
    zb::logWarning("no level screen is built in: an empty scene stands in");
    auto scene = zb::Scene::create();
    scene->setName("GameScene");
    return scene;
}

LevelScreenHooks& levelScreenHooks() {
    static LevelScreenHooks hooks;
    return hooks;
}

bool isLevelScreenRunning() {
    return GameLayer::getInstance() != nullptr;
}
