// The desktop game put together: window, application object, game flow, host, drawing and loop.
#include "DesktopGame.h"

#include "AdvertOverlay.h"
#include "BoardPainter.h"
#include "CrashNote.h"
#include "DesktopPlatform.h"
#include "LoadedApp.h"
#include "SessionReport.h"
#include "StandInLooks.h"

#include "app/GameApp.h"
#include "app/LoadScene.h"
#include "app/PreloadLists.h"
#include "app/Progress.h"
#include "platform/core/Audio.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/FileUtils.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/core/SkeletonAnimation.h"
#include "platform/core/SpriteFrameCache.h"
#include "platform/core/WallClock.h"
#include "platform/sdl/AssetRoot.h"
#include "platform/sdl/DesktopLoop.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/PictureBook.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/ScreenTextures.h"
#include "platform/sdl/TextureCache.h"
#include "play/GameLayer.h"
#include "script/GameScript.h"
#include "script/HostRelay.h"
#include "script/LevelDump.h"
#include "script/Recorder.h"
#include "services/DesktopHost.h"
#include "services/SDKUtil.h"
#include "services/ServiceBridge.h"
#include "sound/SoundIds.h"
#include "ui/GameFlow.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace {

// The atlases the loading screen warms, loaded before any scene so the first one finds its frames.
void loadAtlasLists() {
    zb::FileUtils& files = zb::FileUtils::getInstance();
    for (const char* atlas : reloadPlists) {
        const std::string list = std::string(atlas) + "plist";
        if (files.isFileExist(list)) {
            zb::SpriteFrameCache::getInstance().addSpriteFramesWithFile(list, std::string(atlas) + "png");
        } else {
            zb::logInfo("no atlas " + list + " yet: its pictures are drawn as stand-ins");
        }
    }
}

// Sounds are preloaded by full path, as the loading screen does; a missing file stays silent.
std::string soundPath(const char* file) {
    const std::string path = zb::FileUtils::getInstance().fullPathForFilename(file);
    return path.empty() ? std::string(file) : path;
}

// What the loading screen warms besides the atlases: a level opened without it needs the same
// skeletons (the board's effects play them) and sounds.
void warmLikeTheLoadingScreen(zb::AudioEngine& audio) {
    zb::FileUtils& files = zb::FileUtils::getInstance();
    for (const char* animation : kPreloadAnimations) {
        if (files.isFileExist(animation)) {
            zb::SkeletonDataCache::getInstance().addFile(animation);
        }
    }
    for (const char* music : kBGMFiles) {
        audio.preloadBackgroundMusic(soundPath(music));
    }
    for (const char* effect : kPreloadEffects) {
        audio.preloadEffect(soundPath(effect));
    }
}

// The first scene: the loading screen, or the level named on the command line.
// A level opens with the game flow's own level scene, as the map's maker builds it.
zb::Ptr<zb::Scene> firstScene(const zb::LaunchOptions& options, const GameLayer::SoundSink& fnSound,
                              std::string& error) {
    if (!options.levelFile.empty()) {
        std::string text;
        if (!zb::FileUtils::readWholeFile(options.levelFile, text)) {
            error = "cannot read the level file " + options.levelFile;
            return nullptr;
        }
        zb::Ptr<zb::Scene> scene = GameScene::createForLevelText(text, options.levelFile, fnSound);
        if (!scene) {
            error = "the level cannot be opened (see the log above)";
        }
        return scene;
    }
    if (options.level > 0) {
        g_nLevelIndex = options.level;
        zb::Ptr<zb::Scene> scene = GameScene::createForLevel(fnSound);
        if (!scene) {
            error = "the level cannot be opened (see the log above)";
        }
        return scene;
    }
    return LoadScene::createScene();
}

// --drag is a shorthand of the script language: each drag, in the order of its frames, is a
// `step` to its frame and a `drag` over six frames.
std::string scriptOfDrags(std::vector<zb::ScriptedDrag> drags) {
    std::stable_sort(drags.begin(), drags.end(),
                     [](const zb::ScriptedDrag& a, const zb::ScriptedDrag& b) { return a.frame < b.frame; });
    std::ostringstream out;
    long frame = 0;
    for (const zb::ScriptedDrag& d : drags) {
        if (d.frame > frame) {
            out << "step " << d.frame - frame << "\n";
            frame = d.frame;
        }
        out << "drag " << d.x0 << " " << d.y0 << " " << d.x1 << " " << d.y1 << " "
            << zb::ScriptedInput::kDragFrames << "\n";
        frame += zb::ScriptedInput::kDragFrames + 1;
    }
    return out.str();
}

bool isStillTree(const zb::Node* node) {
    if (!node) {
        return true;
    }
    if (node->isRunning() && !node->isPaused() && node->hasFrameWork()) {
        return false;
    }
    for (const auto& child : node->getChildren()) {
        if (!isStillTree(child.get())) {
            return false;
        }
    }
    return true;
}

// Lifecycle goes to the application object, touches and the back key to the engine's dispatch
// (dialogs on top take them first); each frame steps the director and draws its scene.
class GameClient final : public zb::LoopClient {
public:
    GameClient(GameApp& app, zb::Painter& painter, zb::SceneRenderer& renderer, zb::View& view,
               DesktopHost& host, BoardPainter& boardPainter, zb::TextureCache& textures)
        : m_app(app), m_painter(painter), m_renderer(renderer), m_view(view), m_host(host),
          m_boardPainter(boardPainter), m_screenTextures(textures) {}
    void onInput(const zb::InputEvent& event) override {
        zb::EventDispatcher& input = zb::Director::getInstance().getEventDispatcher();
        const zb::Vec2 at(event.x, event.y);
        switch (event.kind) {
        case zb::InputEvent::Kind::BackKey:
            input.dispatchKeyPressed(zb::KeyCode::Back);
            input.dispatchKeyReleased(zb::KeyCode::Back);
            break;
        case zb::InputEvent::Kind::TouchBegan:
            input.dispatchTouchBegan(at);
            break;
        case zb::InputEvent::Kind::TouchMoved:
            input.dispatchTouchMoved(at);
            break;
        case zb::InputEvent::Kind::TouchEnded:
            input.dispatchTouchEnded(at);
            break;
        case zb::InputEvent::Kind::TouchCancelled:
            input.dispatchTouchCancelled();
            break;
        default:
            break;
        }
    }
    void onBackground() override {
        if (m_pRecorder) {
            m_pRecorder->lifecycle(true);
        }
        m_app.applicationDidEnterBackground();
    }
    void onForeground() override {
        if (m_pRecorder) {
            m_pRecorder->lifecycle(false);
        }
        m_app.applicationWillEnterForeground();
    }
    void step(double dt) override {
        m_report.beginFrame();
        if (m_pRecorder) {
            m_pRecorder->frameStart();
        }
        // The game's flow pumps the host's answers among the frame's timers.
        zb::Director::getInstance().step(dt);
        ++m_nFrames;
        if (m_pRecorder) {
            m_pRecorder->frameDone();
        }
    }
    void setRecorder(script::Recorder* pRecorder) { m_pRecorder = pRecorder; }
    void draw() override {
        // Level screens come and go with the game's flow: the board drawn with its tiles and frame
        // is the one of the level screen on show.
        GameLayer* level = GameLayer::getInstance();
        GameBoard* board = level ? level->board() : nullptr;
        if (board != m_pDecoratedBoard) {
            m_pDecoratedBoard = board;
            m_boardPainter.setBoard(board);
        }
        m_screenTextures.beforeFrame(zb::Director::getInstance().getRunningScene());
        if (m_bRecording) {
            m_draws.clear();
            m_renderer.recordInto(&m_draws);
        }
        m_painter.begin(m_view.pixelFit());
        // The backdrop where no picture covers the design area.
        m_painter.drawRect(zb::QuadTransform(), 0, 0, zb::DesignFit::kDesignWidth,
                           zb::DesignFit::kDesignHeight, zb::QuadColor{0.10f, 0.12f, 0.22f, 1.0f});
        m_renderer.drawDirector(zb::Director::getInstance());
        zb::Node* overlay = m_advert.update(m_host);
        m_bAdvertShown = overlay != nullptr;
        if (overlay) {
            m_renderer.drawTree(overlay);
        }
        m_painter.end();
        m_renderer.endFrame();
        m_renderer.recordInto(nullptr);
        m_screenTextures.afterFrame();
        m_report.endFrame(SessionReport::currentScreen());
    }
    // What each frame drew is kept as a draw list (the last frame's) while recording is on.
    void setRecording(bool on) { m_bRecording = on; }
    const zb::DrawList& lastDraws() const { return m_draws; }
    // Nothing on show moves or waits on time: no node of the scene has actions, timers or an
    // update (animations and effects have one), no scene change is on its way, no advert shows.
    bool isStill() const override {
        zb::Director& director = zb::Director::getInstance();
        return !director.hasPendingSceneChange() && !m_bAdvertShown &&
               isStillTree(director.getRunningScene());
    }
    long frames() const { return m_nFrames; }
    const SessionReport& report() const { return m_report; }
    GameBoard* board() const { return m_pDecoratedBoard; }
    void forgetBoard() {
        m_pDecoratedBoard = nullptr;
        m_boardPainter.setBoard(nullptr);
    }

private:
    GameApp& m_app;
    zb::Painter& m_painter;
    zb::SceneRenderer& m_renderer;
    zb::View& m_view;
    DesktopHost& m_host;
    BoardPainter& m_boardPainter;
    GameBoard* m_pDecoratedBoard = nullptr;
    AdvertOverlay m_advert;
    bool m_bAdvertShown = false;
    zb::ScreenTextures m_screenTextures;
    SessionReport m_report;
    zb::DrawList m_draws;
    bool m_bRecording = false;
    long m_nFrames = 0;
    script::Recorder* m_pRecorder = nullptr;
};

// The script's frames in the window: each is one pass of the window's loop (events, a step of
// exactly 1/60 s, the picture), and `draw` reports what the back end drew in it.
class WindowStage final : public script::ScriptStage {
public:
    explicit WindowStage(bool bPaced) : m_bPaced(bPaced) {}
    void attach(zb::DesktopLoop* loop, GameClient* client) {
        m_pLoop = loop;
        m_pClient = client;
    }
    void frame() override {
        if (!m_pLoop || m_bEnded) {
            return;
        }
        const Uint64 start = SDL_GetPerformanceCounter();
        m_bEnded = !m_pLoop->runOnce();
        if (m_bEnded && m_pScript) {
            m_pScript->stop(); // the window closed or its frames ran out
        }
        // Watched by a person, the frames come at their own pace rather than as fast as they can.
        if (m_bPaced) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                                 static_cast<double>(SDL_GetPerformanceFrequency());
            const double wait = 1.0 / 60.0 - spent;
            if (wait > 0.0) {
                SDL_Delay(static_cast<Uint32>(wait * 1000.0));
            }
        }
    }
    long frames() const override { return m_pClient ? m_pClient->frames() : 0; }
    zb::DrawList drawList() override { return m_pClient ? m_pClient->lastDraws() : zb::DrawList(); }
    void setScript(script::GameScript* pScript) { m_pScript = pScript; }
    bool ended() const { return m_bEnded; }

private:
    zb::DesktopLoop* m_pLoop = nullptr;
    GameClient* m_pClient = nullptr;
    script::GameScript* m_pScript = nullptr;
    bool m_bPaced;
    bool m_bEnded = false;
};

} // namespace

// Declared in the order they are made; the destructor takes them down in the reverse order.
struct DesktopGame::Parts {
    // Loaded as a library (Android), the load hook has made the application object and installed
    // the phone's services already; the run lends it this window's platform.
    Parts(const zb::LaunchOptions& options, LoadedApp* pLoaded)
        : host(DesktopHostSettings::fromEnvironment()), platform(options), pLoaded(pLoaded),
          app(pLoaded ? pLoaded->app() : ownApp.emplace(platform)), loadedRun(pLoaded, platform) {}
    DesktopHost host;
    DesktopPlatform platform;
    LoadedApp* pLoaded;
    std::optional<GameApp> ownApp;
    GameApp& app;
    const LoadedApp::Run loadedRun;
    std::unique_ptr<zb::TextureCache> pTextures;
    std::unique_ptr<zb::PictureBook> pPictures;
    std::unique_ptr<zb::Painter> pPainter;
    std::unique_ptr<zb::SceneRenderer> pRenderer;
    std::unique_ptr<BoardPainter> pBoardPainter;
    std::unique_ptr<GameClient> pClient;
    std::unique_ptr<zb::DesktopLoop> pLoop;
    // A script's runner, its frames and the host channel that notes the requests for its dumps.
    std::unique_ptr<script::HostRelay> pRelay;
    std::unique_ptr<WindowStage> pStage;
    std::unique_ptr<script::GameScript> pScript;
    std::string strScript; // the script's text
    bool bFlowInstalled = false;
};

DesktopGame::DesktopGame(const zb::LaunchOptions& options, std::shared_ptr<zb::AudioEngine> audio)
    : m_options(options), m_pAudio(std::move(audio)) {}

DesktopGame::~DesktopGame() {
    if (m_pRecorder) {
        // The last checksum while the game still holds its state.
        m_pRecorder->close();
        installCrashNote(std::string());
    }
    if (!m_pParts) {
        return;
    }
    m_pParts->host.setExitHandler(nullptr);
    m_pParts->platform.setLoop(nullptr);
    if (m_pParts->pClient) {
        m_pParts->pClient->forgetBoard();
    }
    if (m_pParts->bFlowInstalled) {
        removeGameFlow();
    }
    if (!m_pParts->pLoaded) {
        ServiceBridge::setTransport(nullptr);
    }
    zb::Director::getInstance().reset();
    // The application object saves the progress as it goes.
    m_pParts.reset();
    zb::setWallClockMillisSource(nullptr);
    zb::setLocalDayOfMonthSource(nullptr);
}

bool DesktopGame::start(std::string& error) {
    // An installed game finds its assets beside itself; the build tree's game in the build's asset root.
    const std::string assetRoot = zb::chooseAssetRoot(
        {m_options.assetRoot, zb::executableFolder(), ZEMBRILO_INSTALLED_ASSETS, ZEMBRILO_ASSET_ROOT});
    zb::logInfo("assets from " + assetRoot);
    zb::FileUtils::getInstance().setAssetRoot(assetRoot);
    if (!m_options.store.empty()) {
        zb::KeyValueStore::getInstance().open(m_options.store);
    }
    zb::AudioEngine::setInstance(m_pAudio);

    // A given seed makes the run repeatable: the clock reads the seed plus the frames played.
    if (m_options.seed >= 0) {
        zb::setWallClockMillisSource(
            [this, seed = m_options.seed]() { return static_cast<int64_t>(seed) + frames() * 1000 / 60; });
    }

    std::string scriptText;
    if (!readScript(scriptText, error)) {
        return false;
    }
    // A recording's day of the month is in place before the game starts and reads it.
    int day = 0;
    if (script::leadingDay(scriptText, day)) {
        zb::setLocalDayOfMonthSource([day] { return day; });
    }
    if (!openRecording(error)) {
        return false;
    }

    LoadedApp* loaded = LoadedApp::instance();
    m_pParts = std::make_unique<Parts>(m_options, loaded);
    Parts& p = *m_pParts;
    p.strScript = std::move(scriptText);
    const bool scripted = !m_options.script.empty() || !m_options.drags.empty();
    if (scripted) {
        p.pRelay = std::make_unique<script::HostRelay>(p.host);
        p.pStage = std::make_unique<WindowStage>(!m_options.fixedClock());
        p.pScript = std::make_unique<script::GameScript>(*p.pStage, p.app);
        p.pStage->setScript(p.pScript.get());
        script::HostRelay* relay = p.pRelay.get();
        p.pScript->setHostRequests([relay] { return relay->take(); });
        p.pScript->setRecorder(m_pRecorder.get());
        DesktopHost* host = &p.host;
        p.pScript->setHostQuieter([host] { host->setAnswering(false); });
        m_fnLevelSound = p.pScript->soundSink();
    }
    // Otherwise the desktop stands in for the phone's services: test purchases, short pretend adverts.
    if (!loaded) {
        ServiceBridge::setTransport(p.pRelay ? static_cast<HostTransport*>(p.pRelay.get()) : &p.host);
    }
    SDKUtil::getInstance();
    GameFlowOptions flow;
    flow.pDesktopHost = loaded ? nullptr : &p.host;
    flow.fnLevelSound = m_fnLevelSound;
    installGameFlow(p.app, flow);
    p.bFlowInstalled = true;
    p.app.applicationDidFinishLaunching();
    zb::View* view = p.platform.view();
    if (!view) {
        error = "no window could be opened (is there a display? try scripts/play --xvfb)";
        return false;
    }

    p.pTextures = std::make_unique<zb::TextureCache>(view->renderer(), [](const std::string& name) {
        return zb::FileUtils::getInstance().fullPathForFilename(name);
    });
    loadAtlasLists();
    const bool levelFirst = m_options.level > 0 || !m_options.levelFile.empty();
    if (levelFirst && m_pAudio) {
        warmLikeTheLoadingScreen(*m_pAudio);
    }
    p.pPictures = std::make_unique<zb::PictureBook>(*p.pTextures, zb::PictureBook::findInFrameCache);
    p.pPainter = std::make_unique<zb::Painter>(view->renderer());
    p.pRenderer = std::make_unique<zb::SceneRenderer>(*p.pPainter, *p.pTextures, *p.pPictures);
    p.pBoardPainter = std::make_unique<BoardPainter>(*p.pPictures);
    p.pRenderer->setDecorator(p.pBoardPainter.get());
    addStandInPieceFrames();

    zb::Ptr<zb::Scene> scene = firstScene(m_options, m_fnLevelSound, error);
    if (!scene) {
        return false;
    }
    zb::Director::getInstance().runWithScene(scene);

    p.pClient = std::make_unique<GameClient>(p.app, *p.pPainter, *p.pRenderer, *view, p.host,
                                             *p.pBoardPainter, *p.pTextures);
    p.pClient->setRecording(scripted || !m_options.drawDump.empty());
    p.pClient->setRecorder(m_pRecorder.get());
    p.pLoop = std::make_unique<zb::DesktopLoop>(*view, *p.pClient);
    if (p.pStage) {
        p.pStage->attach(p.pLoop.get(), p.pClient.get());
        // A script's frames are exactly 1/60 s, however long the machine takes to draw them.
        p.pLoop->setFixedStep(true);
    }
    p.platform.setLoop(p.pLoop.get());
    // The back key on the map asks the host to quit the game: on the desktop the window closes.
    zb::DesktopLoop* loop = p.pLoop.get();
    script::GameScript* pScript = p.pScript.get();
    p.host.setExitHandler([loop, pScript] {
        loop->quit();
        if (pScript) {
            pScript->stop();
        }
    });
    if (m_options.fixedClock()) {
        p.pLoop->setFixedFrames(m_options.frames);
    }
    // A recorded session replays frame by frame: each of its frames is 1/60 s of the game.
    p.pLoop->setSteadyStep(m_pRecorder != nullptr);
    p.pLoop->setScreenshot(m_options.screenshot);
    return true;
}

bool DesktopGame::runOnce() {
    return m_pParts && m_pParts->pLoop && m_pParts->pLoop->runOnce();
}

int DesktopGame::run() {
    if (!m_pParts || !m_pParts->pLoop) {
        return 1;
    }
    Parts& p = *m_pParts;
    int code = 0;
    bool quit = false;
    if (p.pScript) {
        // The script runs first; the window then goes on as the player's (or to its last frame).
        std::istringstream in(p.strScript);
        code = p.pScript->run(in, std::cout, std::cerr);
        quit = code != script::GameScript::kDone || p.pScript->quitRequested() || p.pStage->ended();
        p.pLoop->setFixedStep(m_options.fixedClock());
        if (quit && !p.pStage->ended() && !m_options.screenshot.empty()) {
            // The picture is taken at the end of a frame: one more frame after the script's end.
            p.pLoop->setFixedFrames(p.pLoop->frameCount() + 1);
            quit = false;
        }
    }
    if (!quit) {
        const int loopCode = p.pLoop->run();
        code = code != 0 ? code : loopCode;
    }
    // The session's frames are over: the recording ends with their state (the save on closing
    // comes after, as it comes after the last frame in the simulator too).
    if (m_pRecorder) {
        m_pRecorder->close();
    }
    if (!m_options.drawDump.empty()) {
        std::ofstream out(m_options.drawDump);
        out << zb::drawListJson(frames(), p.pClient->lastDraws()) << "\n";
        if (!out) {
            zb::logError("cannot write " + m_options.drawDump);
            code = code != 0 ? code : 1;
        }
    }
    if (!m_options.memoryReport.empty() &&
        !m_pParts->pClient->report().write(m_options.memoryReport, *m_pParts->pTextures)) {
        code = 1;
    }
    m_pParts->host.setExitHandler(nullptr);
    // The window has closed: the host asks for the save, as a phone's host does when the game leaves.
    m_pParts->host.sendSaveRequest();
    if (!m_options.boardDump.empty()) {
        GameLayer* level = GameLayer::getInstance();
        std::ofstream out(m_options.boardDump);
        out << "{" << script::boardCellsJson(level ? level->board() : nullptr) << "}\n";
        if (!out) {
            zb::logError("cannot write " + m_options.boardDump);
            code = code != 0 ? code : 1;
        }
    }
    return code;
}

bool DesktopGame::readScript(std::string& text, std::string& error) const {
    if (!m_options.drags.empty()) {
        text = scriptOfDrags(m_options.drags);
        return true;
    }
    if (m_options.script.empty()) {
        return true;
    }
    // A folder opens as a stream on some systems; it is no script.
    std::error_code failed;
    if (std::filesystem::is_directory(m_options.script, failed) ||
        !zb::FileUtils::readWholeFile(m_options.script, text)) {
        error = "cannot read the script " + m_options.script;
        return false;
    }
    return true;
}

void DesktopGame::input(const zb::InputEvent& event) {
    if (m_pParts && m_pParts->pClient) {
        m_pParts->pClient->onInput(event);
    }
}

std::string DesktopGame::recordingPath() const {
    return m_pRecorder ? m_pRecorder->path() : std::string();
}

bool DesktopGame::openRecording(std::string& error) {
    // The recording of the last session lives beside the saved progress.
    std::string path = m_options.record;
    if (path.empty()) {
        const std::string store = zb::KeyValueStore::getInstance().isOpen()
                                      ? zb::KeyValueStore::getInstance().path()
                                      : zb::KeyValueStore::defaultPath();
        const std::filesystem::path folder = std::filesystem::path(store).parent_path();
        std::error_code failed;
        if (!folder.empty()) {
            std::filesystem::create_directories(folder, failed);
        }
        path = (folder / "last-session.zscript").string();
    }
    m_pRecorder = std::make_unique<script::Recorder>([this] { return frames(); });
    std::string reason;
    if (!m_pRecorder->open(path, reason)) {
        m_pRecorder.reset();
        if (!m_options.record.empty()) {
            error = reason;
            return false;
        }
        // The game plays on unrecorded when its data folder takes no file.
        zb::logWarning(reason + "; this session is not recorded");
        return true;
    }
    installCrashNote(path);
    return true;
}

long DesktopGame::frames() const {
    return m_pParts && m_pParts->pClient ? m_pParts->pClient->frames() : 0;
}

zb::DesktopLoop* DesktopGame::loop() const {
    return m_pParts ? m_pParts->pLoop.get() : nullptr;
}
