// Starting the whole game headless and stepping it one frame at a time.
#include "GameSession.h"

#include "app/LoadScene.h"
#include "app/Progress.h"
#include "platform/core/Director.h"
#include "platform/core/FileUtils.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/core/WallClock.h"
#include "services/SDKUtil.h"
#include "services/ServiceBridge.h"
#include "ui/GameFlow.h"

#include <cstdio>
#include <unistd.h>

GameSession::GameSession(Options options)
    : m_options(std::move(options)), m_host(DesktopHostSettings::fromEnvironment()), m_relay(m_host),
      m_platform(LoadScene::createScene) {
    zb::FileUtils::getInstance().setAssetRoot(m_options.m_strAssets.empty() ? std::string(ZEMBRILO_ASSET_ROOT)
                                                                            : m_options.m_strAssets);
    std::string store = m_options.m_strStore;
    if (store.empty()) {
        m_pTempStore = std::make_unique<TempStore>();
        store = m_pTempStore->path();
    }
    // The store made here goes when the run ends: its saves need not wait for the disk.
    zb::KeyValueStore::getInstance().open(store, m_pTempStore ? zb::StoreDurability::Throwaway
                                                              : zb::StoreDurability::Durable);
    zb::Director::getInstance().reset();
    // Recorded from before the launch: the launch reads the day of the month.
    if (!m_options.m_strRecord.empty() && !m_recorder.open(m_options.m_strRecord, m_strRecordError))
        zb::logError(m_strRecordError);
    ServiceBridge::setTransport(&m_relay);
    SDKUtil::getInstance(); // the facade registers the game's answer handlers
    resetProgressGlobals();
    m_pApp = std::make_unique<GameApp>(m_platform);
    m_pScript = std::make_unique<script::GameScript>(*this, *m_pApp);
    m_pScript->setHostRequests([this] { return m_relay.take(); });
    m_pScript->setRecorder(&m_recorder);
    m_pScript->setHostQuieter([this] { m_host.setAnswering(false); });
    // The game's own way out (the back key on the map) ends the script, as it closes the window.
    m_host.setExitHandler([this] { m_pScript->stop(); });
    GameFlowOptions flow;
    flow.pDesktopHost = &m_host;
    flow.fnLevelSound = m_pScript->soundSink();
    installGameFlow(*m_pApp, flow);
    m_pApp->applicationDidFinishLaunching();
}

GameSession::~GameSession() {
    m_recorder.close(); // the state at the end, while the game still holds it
    zb::Director::getInstance().reset();
    removeGameFlow();
    m_pScript.reset();
    m_pApp.reset(); // saves the progress
    zb::KeyValueStore::getInstance().flush();
    zb::setWallClockMillisSource(nullptr);
    zb::setLocalDayOfMonthSource(nullptr);
    if (ServiceBridge::transport() == &m_relay) ServiceBridge::setTransport(nullptr);
}

int GameSession::run(std::istream& in, std::ostream& out, std::ostream& err) {
    return m_pScript->run(in, out, err);
}

void GameSession::frame() {
    m_recorder.frameStart();
    zb::Director::getInstance().stepTicks(zb::kTicksPerFrame);
    ++m_nFrames;
    m_recorder.frameDone();
}

zb::DrawList GameSession::drawList() {
    return zb::collectDrawList(zb::Director::getInstance());
}
