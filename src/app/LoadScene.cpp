// The first scene: builds the logo and the bar, warms the caches a step a frame, prepares the adverts, then
// shows the world map.
#include "app/LoadScene.h"

#include "app/PreloadLists.h"
#include "platform/core/Audio.h"
#include "platform/core/Director.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Log.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/ProgressBar.h"
#include "platform/core/SkeletonAnimation.h"
#include "platform/core/Sprite.h"
#include "platform/core/SpriteFrameCache.h"
#include "sound/SoundIds.h"

namespace {

constexpr float kProgressStep = 0.5f; // percent a frame
constexpr float kMapDelay = 0.1f;     // seconds between the full bar and the change
constexpr float kMapFadeSeconds = 0.3f;
constexpr const char* kLogoSkeleton = "logo_dh";
constexpr const char* kLogoSkeletonFile = "animations/logo_dh/logo_dh.ExportJson";
constexpr const char* kShowMapKey = "show_world_map";

LoadScene::Hooks& hookStore() {
    static LoadScene::Hooks s_hooks;
    return s_hooks;
}

// Without a back end that loads pictures ahead, a load is over in the next frame.
void finishNextFrame(const std::string& file, std::function<void()> done) {
    static int s_nToken = 0;
    static unsigned s_nCount = 0;
    zb::Director::getInstance().getScheduler().scheduleOnce(
        [done = std::move(done)](float) { done(); }, &s_nToken, 0.0f,
        "preload " + std::to_string(++s_nCount) + " " + file);
}

// Sounds are preloaded by full path; a file no asset has is passed by name and stays silent.
std::string soundPath(const std::string& file) {
    std::string path = zb::FileUtils::getInstance().fullPathForFilename(file);
    return path.empty() ? file : path;
}

} // namespace

void LoadScene::setHooks(Hooks hooks) {
    hookStore() = std::move(hooks);
}

const LoadScene::Hooks& LoadScene::hooks() {
    return hookStore();
}

LoadScene::LoadScene() : m_pAlive(std::make_shared<bool>(true)) {
    build();
}

LoadScene::~LoadScene() {
    *m_pAlive = false;
}

zb::Ptr<zb::Scene> LoadScene::createScene() {
    zb::Ptr<zb::Scene> scene = zb::Scene::create();
    scene->addChild(create());
    return scene;
}

void LoadScene::build() {
    const zb::Size visible = zb::Director::getInstance().getVisibleSize();

    auto logo = zb::Sprite::create("pic_logo/logo.jpg");
    logo->setPosition(256.0f, 455.5f);
    addChild(logo);
    auto frame = zb::Sprite::create("pic_logo/loading3.png");
    frame->setPosition(0.512f * visible.width, 0.11f * visible.height);
    addChild(frame);

    // The logo animation is needed at once, so it is not left to the background loads.
    zb::SkeletonDataCache::getInstance().addFile(kLogoSkeletonFile);
    auto logoAnimation = zb::SkeletonAnimation::create(kLogoSkeleton);
    logoAnimation->setName(kLogoSkeleton);
    logoAnimation->setPosition(256.0f, 455.5f);
    addChild(logoAnimation, 10);
    logoAnimation->playWithIndex(0, 1);

    auto bar = zb::ProgressBar::create(zb::Sprite::create("pic_logo/loading_bar.png"));
    bar->setDirection(zb::ProgressBar::Direction::LeftToRight);
    bar->setPosition(0.517f * visible.width, 0.113f * visible.height);
    bar->setPercentage(0.0f);
    m_pProgressBar = bar.get();
    addChild(bar, 2);
    auto particle = zb::ParticleSystem::create("particle/loading3.plist");
    particle->setPosition(bar->getPosition());
    m_pLoadingParticle = particle.get();
    addChild(particle, 5);
    auto cover = zb::Sprite::create("pic_logo/loading2.png");
    cover->setPosition(0.517f * visible.width, 0.11f * visible.height);
    addChild(cover, 3);

    m_fProgress = 0.0f;
    m_nAtlasIndex = m_nAnimationIndex = m_nMusicIndex = m_nEffectIndex = m_nNativeIndex = 0;
    m_bAtlasReady = m_bAnimationReady = m_bMusicPending = m_bEffectsPending = true;
    m_vAnimations.assign(std::begin(kPreloadAnimations), std::end(kPreloadAnimations));
    m_vMusic.assign(std::begin(kBGMFiles), std::end(kBGMFiles));
    m_vEffects.assign(std::begin(kPreloadEffects), std::end(kPreloadEffects));
    m_pAudioEngine = zb::AudioEngine::sharedInstance();
    scheduleUpdate();
}

void LoadScene::update(float /*dt*/) {
    if (m_fProgress >= 100.0f) {
        unscheduleUpdate();
        m_pProgressBar->setPercentage(m_fProgress);
        scheduleOnce([this](float) { showWorldMap(); }, kMapDelay, kShowMapKey);
        return;
    }
    m_pProgressBar->setPercentage(m_fProgress);
    m_fProgress += kProgressStep;

    if (m_bAtlasReady && m_nAtlasIndex < static_cast<int32_t>(kPreloadAtlasCount)) {
        loadNextAtlas();
    }
    if (m_bAnimationReady && m_nAnimationIndex < static_cast<int32_t>(m_vAnimations.size())) {
        loadNextAnimation();
    }
    preloadSounds();
    prepareNativeAdverts();
}

void LoadScene::onExit() {
    // The scene is never shown again: loads that finish later only fill the caches.
    *m_pAlive = false;
    zb::Layer::onExit();
}

void LoadScene::showWorldMap() {
    const Hooks& h = hooks();
    zb::Ptr<zb::Scene> map = h.makeWorldMap ? h.makeWorldMap() : zb::Ptr<zb::Scene>();
    if (!map) {
        zb::logError("preloading: no world map scene was made; staying on the loading screen");
        return;
    }
    zb::Director::getInstance().replaceScene(map, kMapFadeSeconds);
}

void LoadScene::loadNextAtlas() {
    m_bAtlasReady = false;
    const std::string entry = reloadPlists[m_nAtlasIndex];
    auto done = [this, alive = m_pAlive, entry]() {
        // The frames go into the cache even when the scene has gone; the world map uses them.
        zb::SpriteFrameCache::getInstance().addSpriteFramesWithFile(entry + "plist", entry + "png");
        if (!*alive) {
            return;
        }
        ++m_nAtlasIndex;
        m_bAtlasReady = true;
    };
    const BackgroundLoader& loader = hooks().loadPicture;
    if (loader) {
        loader(entry + "png", done);
    } else {
        finishNextFrame(entry + "png", done);
    }
}

void LoadScene::loadNextAnimation() {
    m_bAnimationReady = false;
    const std::string file = m_vAnimations[m_nAnimationIndex];
    auto done = [this, alive = m_pAlive, file]() {
        zb::SkeletonDataCache::getInstance().addFile(file);
        if (!*alive) {
            return;
        }
        ++m_nAnimationIndex;
        m_bAnimationReady = true;
    };
    const BackgroundLoader& loader = hooks().loadAnimation;
    if (loader) {
        loader(file, done);
    } else {
        finishNextFrame(file, done);
    }
}

void LoadScene::preloadSounds() {
    // One track and one sound file a frame.
    if (m_bMusicPending) {
        if (m_nMusicIndex < static_cast<int32_t>(m_vMusic.size())) {
            m_pAudioEngine->preloadBackgroundMusic(soundPath(m_vMusic[m_nMusicIndex]));
            ++m_nMusicIndex;
        } else {
            m_bMusicPending = false;
        }
    }
    if (m_bEffectsPending) {
        if (m_nEffectIndex < static_cast<int32_t>(m_vEffects.size())) {
            m_pAudioEngine->preloadEffect(soundPath(m_vEffects[m_nEffectIndex]));
            ++m_nEffectIndex;
        } else {
            m_bEffectsPending = false;
        }
    }
}

void LoadScene::prepareNativeAdverts() {
    // The bar moves in half steps, so it meets each value exactly.
    if (m_nNativeIndex >= kNativePlacementCount || m_fProgress != native_index[m_nNativeIndex]) {
        return;
    }
    const Hooks& h = hooks();
    if (h.prepareNativeAdvert) {
        h.prepareNativeAdvert(m_nNativeIndex);
    } else {
        zb::logWarning("preloading: nobody prepares native advert " + std::to_string(m_nNativeIndex));
    }
    ++m_nNativeIndex;
}
