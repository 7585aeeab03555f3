// The director side of starting the game and of going to the background.
#include "app/DirectorPlatform.h"

#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

DirectorPlatform::DirectorPlatform(SceneFactory firstScene) : m_firstScene(std::move(firstScene)) {}

void DirectorPlatform::createView(const std::string& title, float /*x*/, float /*y*/, float /*width*/,
                                  float /*height*/, float /*zoom*/) {
    m_strViewTitle = title;
    m_bHasView = true;
}

void DirectorPlatform::setDesignResolution(float width, float height, ResolutionPolicy policy) {
    m_policy = policy;
    zb::Director::getInstance().setDesignResolutionSize(zb::Size(width, height));
}

void DirectorPlatform::setTextureArchiveKey(const std::array<uint32_t, 4>& key) {
    m_key = key;
    m_bHasKey = true;
}

void DirectorPlatform::runFirstScene() {
    zb::Ptr<zb::Scene> scene = m_firstScene ? m_firstScene() : zb::Ptr<zb::Scene>();
    if (!scene) {
        // The frame loop still needs something to run.
        zb::logError("start: no first scene was made; running an empty scene");
        scene = zb::Scene::create();
    }
    zb::Director::getInstance().runWithScene(scene);
}

void DirectorPlatform::stopAnimation() {
    zb::Director::getInstance().pause();
}

void DirectorPlatform::startAnimation() {
    zb::Director::getInstance().resume();
}
