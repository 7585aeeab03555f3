// The world map.
#include "ui/LevelLayer.h"

#include "platform/core/Actions.h"
#include "platform/core/Director.h"
#include "platform/core/Label.h"
#include "platform/core/Log.h"
#include "platform/core/Rand48.h"
#include "platform/core/Sprite.h"
#include "platform/core/TmxMap.h"
#include "services/SDKUtil.h"
#include "ui/ShopLayer.h"
#include "ui/SignLayer.h"
#include "ui/UiCommon.h"
#include "ui/UiEffects.h"

#include <cstdio>

LevelLayer* LevelLayer::g_levellayer = nullptr;

namespace {

// Decoration of each template: the skeletal animation and the particle effects on the content.
struct ParticlePlace {
    const char* file;
    float x, y;
};
struct TemplateDecoration {
    const char* animation;
    ParticlePlace particles[4];
    int particleCount;
};
constexpr TemplateDecoration kDecorations[kMapTemplateCount + 1] = {
    {nullptr, {}, 0},
    {"main_dh3", {{"particle/texiaoku_6_1.plist", 54.784f, 1240.96f}}, 1},
    {"main_dh2",
     {{"particle/sha2.plist", 256.0f, 455.4f},
      {"particle/chongzi.plist", 128.0f, 1480.05f},
      {"particle/chongzi.plist", 486.4f, 1662.21f},
      {"particle/chongzi.plist", 204.8f, 2049.3f}},
     4},
    {"main_dh",
     {{"particle/sha2.plist", 256.0f, 2231.46f},
      {"particle/chongzi.plist", 486.4f, 1229.58f},
      {"particle/chongzi.plist", 25.6f, 478.17f}},
     3},
};

constexpr int kCloudRounds = 30;
// What the player reads when a map file is missing or damaged.
constexpr const char* kMapMessageLines[3] = {
    "This part of the map cannot be read.",
    "The game's files are damaged or incomplete:", "please reinstall the game."};
constexpr int kPassAboveCloudDepth = 11; // the cloud cover is at 10

std::string starName(int32_t L, int j) {
    return "star_" + std::to_string(L) + "_" + std::to_string(j);
}

} // namespace

zb::Ptr<zb::Scene> LevelLayer::scene() {
    auto scene = zb::Scene::create();
    scene->setName("MapScene");
    scene->addChild(create());
    return scene;
}

zb::Ptr<LevelLayer> LevelLayer::create() {
    auto layer = zb::make<LevelLayer>();
    layer->init();
    return layer;
}

LevelLayer::~LevelLayer() {
    if (g_levellayer == this) g_levellayer = nullptr;
}

int32_t LevelLayer::getMapIndex() {
    return mapScreenOfLevel(g_nAvailableLevelIndex);
}

int32_t LevelLayer::getPlayIndex() {
    return mapScreenOfLevel(g_nLevelIndex);
}

void LevelLayer::init() {
    g_levellayer = this;
    m_nCloudCount = 0;
    load_map_index = chooseMapScreen(init_flag, g_nLevelIndex, g_nAvailableLevelIndex, load_map_index);
    if (load_map_index < 1 || load_map_index > kMapScreenCount) {
        zb::logError("world map: no screen holds level " + std::to_string(g_nAvailableLevelIndex) +
                     "; screen 1 is shown");
        load_map_index = 1;
    }
    loadMapInfo(load_map_index);
    forgetStarsOfClosedLevels();
    loadMap(load_map_index);
    addTopBar();
    addClouds();
    m_bBusy = false;
    uiMusic(BGM_MAIN, true);

    auto keys = zb::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](zb::KeyCode key, zb::Event*) {
        if (key == zb::KeyCode::Back) onBack();
    };
    addEventListener(keys);
}

zb::Node* LevelLayer::content() const {
    return m_pScrollView ? m_pScrollView->getContainer() : nullptr;
}

void LevelLayer::loadMapInfo(int32_t m) {
    if (m_pScrollView) {
        m_pScrollView->removeFromParent();
        m_pScrollView.reset();
    }
    m_pLevelMenu = nullptr;
    m_pPassUp = m_pPassDown = nullptr;
    m_pScrollView = zb::ScrollView::create(zb::Size(kMapViewWidth, kMapViewHeight));
    m_pScrollView->setAnchorPoint(zb::Vec2(0.0f, 0.0f));
    m_pScrollView->setPosition(0.0f, 0.0f);
    m_pScrollView->setInnerContainerSize(zb::Size(kMapViewWidth, kMapContentHeight));
    addChild(m_pScrollView);

    auto marker = makeSkeleton("girl_dh", 0, true);
    marker->setVisible(false);
    m_pMarker = marker.get();
    content()->addChild(marker, 10);

    m_vLevelNodes.clear();
    zb::TmxMap map;
    MapScreenInfo info;
    if (map.loadFromFile(mapFileName(m))) info = readMapScreen(map);
    m_vLevelNodes = info.levels;
    showMapMessage(m_vLevelNodes.empty() ? mapFileName(m) : std::string());

    if (info.bHasPassUp && load_map_index <= kMapScreenCount - 1) addPass(info.passUp, 1, m <= getMapIndex());
    if (info.bHasPassDown && m != 1) {
        addPass(info.passDown, 0, true);
    } else {
        auto welcome = makePicture("map/map_welcome.png");
        welcome->setPosition(112.64f, 100.0f);
        welcome->setName("map/map_welcome.png");
        content()->addChild(welcome, 10);
    }
}

void LevelLayer::showMapMessage(const std::string& brokenFile) {
    if (m_pMessage) {
        m_pMessage->removeFromParent();
        m_pMessage = nullptr;
    }
    if (brokenFile.empty()) return;
    // A missing or damaged map file would show a screen without a single level to choose.
    zb::logError("world map: \"" + brokenFile + "\" is missing or damaged; the player is told");
    auto panel = zb::LayerColor::create(zb::Color3B{20, 24, 48}, 235);
    panel->setContentSize(zb::Size(464.0f, 140.0f));
    panel->setPosition(24.0f, 385.0f);
    panel->setName("map_message");
    for (int i = 0; i < 3; ++i) {
        auto line = zb::Text::create(kMapMessageLines[i], "", i == 0 ? 22.0f : 18.0f);
        line->setAnchorPoint(zb::Vec2(0.5f, 0.5f));
        // A plain text has no size of its own; the line's room gives it one, centred as before.
        line->setContentSize(zb::Size(440.0f, 30.0f));
        line->setPosition(232.0f, 102.0f - 34.0f * static_cast<float>(i));
        line->setName("map_message_line");
        panel->addChild(line);
    }
    m_pMessage = panel.get();
    addChild(panel, 900);
}

void LevelLayer::addPass(const MapPoint& at, int32_t nDirection, bool bVisible) {
    auto menu = zb::Node::create();
    content()->addChild(menu, 2);
    auto button = zb::Button::create("map/main_pass.png", "map/main_pass.png", "map/main_pass.png");
    button->setName(nDirection > 0 ? "pass_up" : "pass_down");
    button->setPosition(at.x, at.y);
    button->setScale(0.85f);
    button->addClickEventListener([this, nDirection](zb::Node* sender) { OnLoadMap(sender, nDirection); });
    menu->addChild(button);
    const zb::Size size = button->getContentSize();
    auto turn = makePicture("map/main_turn.png");
    turn->setPosition(size.width / 2.0f, size.height / 2.0f);
    turn->setScale(0.85f);
    // The arrow points the way the pass leads.
    turn->setFlippedY(nDirection == 0);
    button->addChild(turn, 10);
    auto particles = makeParticles("particle/chansongmen.plist");
    particles->setPosition(size.width / 2.0f, size.height / 2.0f);
    particles->setScale(0.85f);
    button->addChild(particles, 5);
    button->setVisible(bVisible);
    (nDirection > 0 ? m_pPassUp : m_pPassDown) = button.get();
}

void LevelLayer::loadMap(int32_t m) {
    zb::Node* container = content();
    const int32_t tmpl = mapTemplate(m);
    const TemplateDecoration& decoration = kDecorations[tmpl];
    auto animation = makeSkeleton(decoration.animation, 0, true);
    animation->setPosition(256.0f, 1138.5f);
    container->addChild(animation, 1);
    for (int i = 0; i < decoration.particleCount; ++i) {
        auto particles = makeParticles(decoration.particles[i].file);
        particles->setPosition(decoration.particles[i].x, decoration.particles[i].y);
        container->addChild(particles, 5);
    }

    const int32_t h = levelsBeforeScreen(m);
    const int32_t newest = getMapIndex();
    float offset = 0.0f;
    switch (mapViewOf(m, newest)) {
    case MapView::Newest: {
        int32_t n = g_nAvailableLevelIndex - h - 1;
        if (n >= 0 && n < levelCount()) {
            const MapPoint& node = m_vLevelNodes[n];
            offset = centredOffset(node.y);
            MapPoint at = markerPosition(node);
            m_pMarker->setPosition(at.x, at.y);
            m_pMarker->setVisible(true);
        } else {
            zb::logError(mapFileName(m) + ": no node for level " + std::to_string(g_nAvailableLevelIndex));
        }
        break;
    }
    case MapView::Beyond: {
        auto cover = makePicture("map/main_cloud.png");
        cover->setName("map/main_cloud.png");
        cover->setAnchorPoint(zb::Vec2(0.0f, 1.0f));
        cover->setPosition(0.0f, kMapContentHeight);
        container->addChild(cover, 10);
        // The way back down is the only way out of a screen not yet reached: it stays above the
        // clouds, seen and tapped.
        if (m_pPassDown && m_pPassDown->getParent())
            m_pPassDown->getParent()->setLocalZOrder(kPassAboveCloudDepth);
        offset = 0.0f;
        break;
    }
    case MapView::Below:
        offset = rememberedOffset(g_nLevelLayerPos);
        break;
    }
    m_pScrollView->setContentOffset(zb::Vec2(0.0f, offset));

    char background[32];
    std::snprintf(background, sizeof background, "map/main_map%d.jpg", tmpl);
    auto back = makePicture(background);
    back->setName(background);
    back->setAnchorPoint(zb::Vec2(0.0f, 0.0f));
    container->addChild(back);

    const bool lastScreen = m == kMapScreenCount;
    auto top = makePicture(lastScreen ? "map/level_list_map_6.png" : "map/main_rol.png");
    top->setName(lastScreen ? "map/level_list_map_6.png" : "map/main_rol.png");
    top->setAnchorPoint(zb::Vec2(0.0f, lastScreen ? 0.4f : 0.27f));
    top->setPosition(0.0f, kMapContentHeight);
    container->addChild(top, 10);
    auto bottom = makePicture("map/main_rol.png");
    bottom->setName("bottom_rol");
    bottom->setAnchorPoint(zb::Vec2(0.0f, 0.27f));
    bottom->setFlippedY(true);
    container->addChild(bottom, 10);

    auto menu = zb::Node::create();
    m_pLevelMenu = menu.get();
    container->addChild(menu, 3);
    for (int32_t k = 0; k < levelCount(); ++k) {
        const int32_t L = h + k + 1;
        const MapPoint& node = m_vLevelNodes[k];
        LevelButtonPictures pictures = levelButtonPictures(L, g_nAvailableLevelIndex);
        auto button = zb::Button::create(pictures.normal, pictures.pressed, pictures.disabled);
        button->setTag(L - 1);
        button->setAnchorPoint(zb::Vec2(0.5f, 0.5f));
        button->setPosition(node.x, node.y);
        button->addClickEventListener([this](zb::Node* sender) { OnLoadLevel(sender); });
        menu->addChild(button);
        const bool open = isLevelOpen(L, g_nAvailableLevelIndex);
        button->setEnabled(open);
        const zb::Size size = button->getContentSize();
        if (open) {
            int32_t stars = L - 1 < kLevelCount ? g_nLevelStars[L - 1] : 0;
            for (int j = 0; j < 3; ++j) {
                auto star = makePicture(levelStarPicture(j, stars));
                MapPoint at = levelStarPosition(node, size.width, size.height, j);
                star->setPosition(at.x, at.y);
                star->setName(starName(L, j));
                container->addChild(star, 3);
            }
        }
        auto number =
            zb::Label::createWithBMFont("map/main_num.fnt", numberText(L), zb::TextHAlignment::CENTER);
        number->setName("number");
        number->setAnchorPoint(zb::Vec2(0.5f, 0.5f));
        number->setPosition(size.width / 2.0f, size.height / 2.0f);
        number->setScale(0.7f);
        number->setVisible(open);
        button->addChild(number);
    }
}

zb::Button* LevelLayer::levelButton(int32_t L) const {
    return m_pLevelMenu ? m_pLevelMenu->getChildByTag<zb::Button>(L - 1) : nullptr;
}

zb::Node* LevelLayer::levelNumber(int32_t L) const {
    zb::Button* button = levelButton(L);
    return button ? button->getChildByName("number") : nullptr;
}

std::vector<zb::Node*> LevelLayer::levelStars(int32_t L) const {
    std::vector<zb::Node*> stars;
    if (zb::Node* container = content())
        for (int j = 0; j < 3; ++j)
            if (zb::Node* star = container->getChildByName(starName(L, j))) stars.push_back(star);
    return stars;
}

void LevelLayer::addTopBar() {
    auto bar = zb::Layer::create();
    m_pTopBar = bar.get();
    addChild(bar, 1000);
    auto top = makePicture("map/main_top.png");
    top->setAnchorPoint(zb::Vec2(0.5f, 1.0f));
    top->setPosition(256.0f, kMapViewHeight);
    bar->addChild(top);
    const zb::Size size = top->getContentSize();
    // The coin box lies on the top picture, under the coin number; its place is given on the screen.
    auto coinBack = makePicture("map/main_coin_bg.png");
    coinBack->setAnchorPoint(zb::Vec2(0.0f, 1.0f));
    coinBack->setPosition(12.8f - (256.0f - 0.5f * size.width), 901.89f - (kMapViewHeight - size.height));
    top->addChild(coinBack, 1);
    auto coins =
        zb::Label::createWithBMFont("map/coin_num.fnt", numberText(g_nCoin), zb::TextHAlignment::CENTER);
    coins->setAnchorPoint(zb::Vec2(0.5f, 0.5f));
    coins->setPosition(0.27f * size.width, 0.953f * size.height);
    m_pCoinLabel = coins.get();
    top->addChild(coins, 2);
    auto shop = zb::Button::create("map/main_add.png");
    shop->setPosition(0.44f * size.width, 0.953f * size.height);
    shop->addClickEventListener([this](zb::Node* sender) { onAddCoin(sender); });
    m_pShopButton = shop.get();
    top->addChild(shop, 2);
    auto sign = zb::Button::create("map/main_day.png");
    sign->setPosition(0.9f * size.width, 0.06f * size.height);
    sign->addClickEventListener([this](zb::Node* sender) { onSign(sender); });
    m_pSignButton = sign.get();
    top->addChild(sign, 2);
}

void LevelLayer::setCoinValue() {
    setLabelText(m_pCoinLabel, numberText(g_nCoin));
}

void LevelLayer::addClouds() {
    auto layer = zb::Node::create();
    m_pCloudLayer = layer.get();
    addChild(layer, 1);
    zb::ActionList steps;
    for (int i = 0; i < 4; ++i) {
        steps.push_back(zb::CallFunc::create([this] { addCloud(); }));
        steps.push_back(zb::DelayTime::create(0.05f));
    }
    const float pause = 10.0f + static_cast<float>(zb::zlrand48() % 5);
    steps.push_back(zb::Repeat::create(zb::Sequence::create(zb::DelayTime::create(0.5f),
                                                            zb::CallFunc::create([this] { addCloud(); }),
                                                            zb::DelayTime::create(pause)),
                                       kCloudRounds));
    layer->runAction(zb::Sequence::create(std::move(steps)));
}

void LevelLayer::addCloud() {
    const int c = m_nCloudCount++;
    char name[24];
    std::snprintf(name, sizeof name, "map/main_r%d.png", static_cast<int>(zb::zlrand48() % 5) + 1);
    auto cloud = makePicture(name);
    cloud->setAnchorPoint(zb::Vec2(0.5f, 0.0f));
    const zb::Size size = cloud->getContentSize();
    const float y = c <= 3 ? (2.0f * static_cast<float>(c) / 10.0f) * kMapViewHeight : kMapViewHeight;
    const bool even = c % 2 == 0;
    cloud->setPosition(even ? size.width / 2.0f : kMapViewWidth - size.width / 2.0f, y);
    cloud->setFlippedX(!even);
    m_pCloudLayer->addChild(cloud);
    const float seconds = 45.0f + static_cast<float>(zb::zlrand48() % 5);
    cloud->runAction(zb::Sequence::create(
        zb::MoveTo::create(seconds, zb::Vec2(even ? 0.0f : kMapViewWidth, -1.1f * size.height)),
        zb::RemoveSelf::create()));
}

void LevelLayer::OnLoadLevel(zb::Node* sender) {
    if (m_bBusy || !sender) return;
    m_bBusy = true;
    uiEffect(EFFECT_BUTTON_CLICK);
    g_nLevelIndex = sender->getTag() + 1;
    zb::Director::getInstance().replaceScene(newLevelScene());
}

void LevelLayer::OnLoadMap(zb::Node*, int32_t nDirection) {
    uiEffect(EFFECT_BUTTON_CLICK);
    const int32_t next = load_map_index + (nDirection > 0 ? 1 : -1);
    if (next < 1 || next > kMapScreenCount) return;
    load_map_index = next;
    g_nLevelLayerPos = 0;
    loadMapInfo(load_map_index);
    loadMap(load_map_index);
}

void LevelLayer::onAddCoin(zb::Node*) {
    if (m_bBusy) return;
    uiEffect(EFFECT_BUTTON_CLICK);
    addChild(ShopLayer::create(SHOP_FROM_MAP), 1000);
}

void LevelLayer::onSign(zb::Node*) {
    if (m_bBusy) return;
    uiEffect(EFFECT_BUTTON_CLICK);
    addChild(SignLayer::create(), 1000);
}

void LevelLayer::onBack() {
    SDKUtil::getInstance()->exitGame();
}

void LevelLayer::onEnter() {
    zb::Layer::onEnter();
    if (init_flag) {
        if (!sign_flag) scheduleOnce([this](float) { onSign(nullptr); }, 0.5f, "first_sign");
        init_flag = false;
    }
}

void LevelLayer::onExit() {
    if (m_pScrollView) g_nLevelLayerPos = static_cast<int32_t>(-m_pScrollView->getContentOffset().y);
    if (g_levellayer == this) g_levellayer = nullptr;
    zb::Layer::onExit();
    removeAllChildren();
    m_pScrollView.reset();
}
