// The game's composition: which scene follows which, and what every frame pumps.
#include "ui/GameFlow.h"

#include "app/GameApp.h"
#include "app/Progress.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "play/GoalDialog.h"
#include "play/HelpLayer.h"
#include "services/DesktopHost.h"
#include "services/SDKApi.h"
#include "services/SDKUtil.h"
#include "services/ServiceBridge.h"
#include "ui/BuyBooster.h"
#include "ui/LevelLayer.h"
#include "ui/UiCommon.h"

#include <string>

namespace {

// The owner of the per-frame pump among the director's timers.
const char kFlowTimer[] = "game_flow";
int s_nFlowOwner = 0;

} // namespace

void FlowDialogs::showGoalDialog(GameLayer& layer) {
    layer.addChild(GameTagert::create(layer), kGoalDialogDepth);
}

bool FlowDialogs::showHelpOverlay(GameLayer& layer) {
    // One overlay per level screen: once it has gone, the lesson is over.
    if (m_pHelp || !layer.board()) return false;
    m_pHelp = HelpLayer::create(layer);
    layer.addChild(m_pHelp, kHelpDepth);
    m_pHelp->configure_layers();
    return true;
}

void FlowDialogs::showBuyBooster(GameLayer& layer, int32_t nBooster) {
    if (m_pBuyBooster) {
        return;
    }
    m_pBuyBooster = BuyBooster::create(nBooster);
    layer.addChild(m_pBuyBooster, kBuyBoosterDepth);
}

void FlowDialogs::useBooster(int32_t nNumber) {
    sdk().setUseBooster(nNumber);
}

void FlowDialogs::watch(GameLayer& layer) {
    if (m_pBuyBooster && !m_pBuyBooster->getParent()) {
        m_pBuyBooster.reset();
        layer.onBuyBoosterClosed();
    }
}

GameScene::GameScene() {
    setName("GameScene");
}

GameScene::~GameScene() {
    // The level screen goes before the dialog opener it points to.
    removeAllChildren();
    m_pLayer.reset();
}

zb::Ptr<GameScene> GameScene::createWith(GameLayer::SoundSink fnSound, const std::string& strWhat,
                                         const std::function<bool(GameLayer&)>& build) {
    auto scene = zb::make<GameScene>();
    scene->m_pLayer = GameLayer::create(&scene->m_dialogs, std::move(fnSound));
    scene->m_dialogs.setHost(scene->m_pLayer.get());
    scene->addChild(scene->m_pLayer);
    if (!build(*scene->m_pLayer)) {
        zb::logError(strWhat + " cannot be played:\n" + scene->m_pLayer->levelReport().fullText());
        return nullptr;
    }
    scene->scheduleUpdate();
    return scene;
}

zb::Ptr<GameScene> GameScene::createForLevel(GameLayer::SoundSink fnSound) {
    return createWith(std::move(fnSound), "level " + std::to_string(g_nLevelIndex),
                      [](GameLayer& layer) { return layer.create(); });
}

zb::Ptr<GameScene> GameScene::createForLevelText(const std::string& strText, const std::string& strName,
                                                 GameLayer::SoundSink fnSound) {
    g_nLevelIndex = 0;
    return createWith(std::move(fnSound), strName, [&strText, &strName](GameLayer& layer) {
        return layer.createFromText(strText, strName);
    });
}

void GameScene::update(float) {
    if (m_pLayer) m_dialogs.watch(*m_pLayer);
}

void installGameFlow(GameApp& app, GameFlowOptions options) {
    LoadScene::Hooks hooks;
    hooks.makeWorldMap = [] { return LevelLayer::scene(); };
    hooks.prepareNativeAdvert = [](int32_t i) {
        SDKUtil::getInstance()->addNativeEvent(static_cast<NativeADType>(i));
    };
    hooks.loadPicture = options.loadPicture;
    hooks.loadAnimation = options.loadAnimation;
    LoadScene::setHooks(std::move(hooks));

    setLevelSceneMaker([fnSound = options.fnLevelSound]() -> zb::Ptr<zb::Scene> {
        if (auto scene = GameScene::createForLevel(fnSound)) return scene;
        // A level that cannot be played sends the player back to the map rather than to a blank screen.
        return LevelLayer::scene();
    });

    LevelScreenHooks& screen = levelScreenHooks();
    screen.refreshBoosters = [] {
        if (GameLayer* level = GameLayer::getInstance()) level->updateBooster();
    };
    screen.setPauseButtonShown = [](bool bShown) {
        if (GameLayer* level = GameLayer::getInstance()) level->setPauseButtonShown(bShown);
    };

    // A save asked for before the progress was loaded would overwrite it with the defaults.
    GameApp* pApp = &app;
    SDKApi::setSaveSettingHandler([pApp] {
        if (g_App == pApp)
            pApp->saveSetting();
        else
            zb::logWarning("save request before the game has started: nothing saved");
    });

    DesktopHost* pHost = options.pDesktopHost;
    zb::Director::getInstance().getScheduler().schedule(
        [pHost](float dt) {
            if (pHost) pHost->update(dt);
            ServiceBridge::pumpAnswers();
        },
        &s_nFlowOwner, 0.0f, false, kFlowTimer);
}

void removeGameFlow() {
    zb::Director::getInstance().getScheduler().unschedule(kFlowTimer, &s_nFlowOwner);
    SDKApi::setSaveSettingHandler(nullptr);
    levelScreenHooks() = LevelScreenHooks();
    setLevelSceneMaker(nullptr);
    LoadScene::setHooks(LoadScene::Hooks());
}
