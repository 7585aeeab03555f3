// zembrilo, the desktop game: the window, the application object and, for now, the plain level scene.
#include "AdvertOverlay.h"
#include "DesktopPlatform.h"
#include "LevelScene.h"
#include "LoadedApp.h"
#include "SessionReport.h"

#include "app/GameApp.h"
#include "app/LoadScene.h"
#include "app/Progress.h"
#include "platform/core/Audio.h"
#include "platform/core/Director.h"
#include "platform/core/SpriteFrameCache.h"
#include "platform/core/FileUtils.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/core/WallClock.h"
#include "platform/sdl/AssetRoot.h"
#include "platform/sdl/DesktopLoop.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/PictureBook.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/ScreenTextures.h"
#include "platform/sdl/SdlAudioEngine.h"
#include "platform/sdl/TextureCache.h"
#include "services/DesktopHost.h"
#include "services/SDKUtil.h"
#include "services/ServiceBridge.h"
#include "ui/GameFlow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

namespace {

// The atlases the preloading scene warms, loaded here while that scene does not exist yet.
constexpr const char* kAtlasLists[] = {"plist/tex_symbol.plist", "game/game.plist", "plist/tex_map.plist",
                                       "plist/block.plist",      "effect.plist",    "loading/loading.plist"};

void loadAtlasLists()
{
    zb::FileUtils& files = zb::FileUtils::getInstance();
    for (const char* list : kAtlasLists) {
        if (files.isFileExist(list)) {
            zb::SpriteFrameCache::getInstance().addSpriteFramesWithFile(list);
        } else {
            zb::logInfo(std::string("no atlas ") + list + " yet: its pictures are drawn as stand-ins");
        }
    }
}

// Lifecycle goes to the application object; input to the engine's dispatcher and the board;
// each frame steps the director and draws its scene.
class GameClient final : public zb::LoopClient {
public:
    // pumpHost: the client updates the host itself (a single level opened from the command line);
    // in the whole game the game's flow does it.
    GameClient(GameApp& app, LevelScene& scene, zb::Painter& painter, zb::SceneRenderer& renderer, zb::View& view,
               DesktopHost& host, BoardPainter& boardPainter, bool pumpHost, zb::TextureCache& textures)
        : m_app(app), m_scene(scene), m_painter(painter), m_renderer(renderer), m_view(view), m_host(host),
          m_boardPainter(boardPainter), m_bPumpHost(pumpHost), m_screenTextures(textures)
    {
    }
    void onInput(const zb::InputEvent& event) override
    {
        zb::EventDispatcher& input = zb::Director::getInstance().getEventDispatcher();
        const zb::Vec2 at(event.x, event.y);
        switch (event.kind) {
        case zb::InputEvent::Kind::BackKey:
            input.dispatchKeyPressed(zb::KeyCode::Back);
            input.dispatchKeyReleased(zb::KeyCode::Back);
            return;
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
        m_scene.onInput(event);
    }
    void onBackground() override { m_app.applicationDidEnterBackground(); }
    void onForeground() override { m_app.applicationWillEnterForeground(); }
    void step(double dt) override
    {
        m_report.beginFrame();
        // The host's answers come in on the game's thread, before the frame's rules run.
        if (m_bPumpHost) {
            m_host.update(static_cast<float>(dt));
            ServiceBridge::pumpAnswers();
        }
        zb::Director::getInstance().step(dt);
        ++m_nFrames;
    }
    void draw() override
    {
        // In the whole game the level screens come and go with the game's flow: the board drawn
        // with its tiles and frame is the one of the level screen on show.
        if (!m_bPumpHost) {
            GameLayer* level = GameLayer::getInstance();
            GameBoard* board = level ? level->board() : nullptr;
            if (board != m_pDecoratedBoard) {
                m_pDecoratedBoard = board;
                m_boardPainter.setBoard(board);
            }
        }
        m_screenTextures.beforeFrame(zb::Director::getInstance().getRunningScene());
        m_painter.begin(m_view.pixelFit());
        // The level screen's backdrop until its pictures exist.
        m_painter.drawRect(zb::QuadTransform(), 0, 0, zb::DesignFit::kDesignWidth, zb::DesignFit::kDesignHeight,
                           zb::QuadColor{0.10f, 0.12f, 0.22f, 1.0f});
        m_renderer.drawDirector(zb::Director::getInstance());
        if (zb::Node* overlay = m_advert.update(m_host)) {
            m_renderer.drawTree(overlay);
        }
        m_painter.end();
        m_renderer.endFrame();
        m_screenTextures.afterFrame();
        m_report.endFrame(SessionReport::currentScreen());
    }
    long frames() const { return m_nFrames; }
    const SessionReport& report() const { return m_report; }

private:
    GameApp& m_app;
    LevelScene& m_scene;
    zb::Painter& m_painter;
    zb::SceneRenderer& m_renderer;
    zb::View& m_view;
    DesktopHost& m_host;
    BoardPainter& m_boardPainter;
    GameBoard* m_pDecoratedBoard = nullptr;
    bool m_bPumpHost;
    AdvertOverlay m_advert;
    zb::ScreenTextures m_screenTextures;
    SessionReport m_report;
    long m_nFrames = 0;
};

int run(const zb::LaunchOptions& options)
{
    // An installed game finds its assets beside itself; the build tree's game in the build's asset root.
    const std::string assetRoot = zb::chooseAssetRoot(
        {options.assetRoot, zb::executableFolder(), ZEMBRILO_INSTALLED_ASSETS, ZEMBRILO_ASSET_ROOT});
    zb::logInfo("assets from " + assetRoot);
    zb::FileUtils::getInstance().setAssetRoot(assetRoot);
    if (!options.store.empty()) {
        zb::KeyValueStore::getInstance().open(options.store);
    }
    auto audio = std::make_shared<zb::SdlAudioEngine>();
    zb::AudioEngine::setInstance(audio);

    // A given seed makes the run repeatable: the clock reads the seed plus the frames played.
    GameClient* client = nullptr;
    if (options.seed >= 0) {
        zb::setWallClockMillisSource([&client, seed = options.seed]() {
            return static_cast<int64_t>(seed) + (client ? client->frames() : 0) * 1000 / 60;
        });
    }

    // Loaded as a library (Android), the load hook has made the application object and installed
    // the phone's services already. Otherwise the desktop stands in for them: test purchases,
    // short pretend adverts.
    LoadedApp* loaded = LoadedApp::instance();
    DesktopHost host(DesktopHostSettings::fromEnvironment());
    if (!loaded) {
        ServiceBridge::setTransport(&host);
    }
    SDKUtil::getInstance();

    DesktopPlatform platform(options);
    std::optional<GameApp> ownApp;
    GameApp& app = loaded ? loaded->app() : ownApp.emplace(platform);
    const LoadedApp::Run loadedRun(loaded, platform);
    // Without a level named on the command line the whole game runs: loading screen, map, levels.
    const bool wholeGame = options.level <= 0 && options.levelFile.empty();
    if (wholeGame) {
        GameFlowOptions flow;
        flow.pDesktopHost = loaded ? nullptr : &host;
        installGameFlow(app, flow);
    }
    app.applicationDidFinishLaunching();
    zb::View* view = platform.view();
    if (!view) {
        std::cerr << "zembrilo: no window could be opened (is there a display? try scripts/play --xvfb)\n";
        return 1;
    }

    zb::TextureCache textures(view->renderer(), [](const std::string& name) {
        return zb::FileUtils::getInstance().fullPathForFilename(name);
    });
    loadAtlasLists();
    zb::PictureBook pictures(textures, zb::PictureBook::findInFrameCache);
    zb::Painter painter(view->renderer());
    zb::SceneRenderer renderer(painter, textures, pictures);
    BoardPainter boardPainter(pictures);
    renderer.setDecorator(&boardPainter);
    addStandInPieceFrames();
    LevelScene scene(boardPainter);
    bool opened = true;
    if (wholeGame) {
        zb::Director::getInstance().runWithScene(LoadScene::createScene());
    } else if (!options.levelFile.empty()) {
        opened = scene.openLevelFile(options.levelFile);
    } else {
        opened = scene.openLevel(options.level);
    }
    if (!opened) {
        std::cerr << "zembrilo: the level cannot be opened (see the log above)\n";
        return 1;
    }

    GameClient game(app, scene, painter, renderer, *view, host, boardPainter, !wholeGame, textures);
    client = &game;
    zb::DesktopLoop loop(*view, game);
    // The back key on the map asks the host to quit the game: on the desktop the window closes.
    host.setExitHandler([&loop] { loop.quit(); });
    platform.setLoop(&loop);
    if (options.fixedClock()) {
        loop.setFixedFrames(options.frames);
    }
    loop.setScript(zb::ScriptedInput(options.drags));
    loop.setScreenshot(options.screenshot);
    int code = loop.run();
    host.setExitHandler(nullptr);
    if (wholeGame) {
        // The window has closed: the host asks for the save, as a phone's host does when the game leaves.
        host.sendSaveRequest();
    }
    if (!options.memoryReport.empty() && !game.report().write(options.memoryReport, textures)) {
        code = 1;
    }

    if (!options.boardDump.empty()) {
        std::ofstream out(options.boardDump);
        out << "{" << scene.dumpCells() << "}\n";
        if (!out) {
            std::cerr << "zembrilo: cannot write " << options.boardDump << "\n";
            code = 1;
        }
    }
    platform.setLoop(nullptr);
    if (wholeGame) {
        removeGameFlow();
    }
    if (!loaded) {
        ServiceBridge::setTransport(nullptr);
    }
    zb::Director::getInstance().reset();
    zb::setWallClockMillisSource(nullptr);
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    zb::LaunchOptions options;
    std::string error;
    if (!zb::parseLaunchOptions(argc, argv, options, error)) {
        std::cerr << "zembrilo: " << error << "\n" << zb::launchUsage();
        return 2;
    }
    if (options.help) {
        std::cout << zb::launchUsage();
        return 0;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "zembrilo: cannot start SDL: " << SDL_GetError() << "\n";
        return 1;
    }
    const int code = run(options);
    zb::AudioEngine::setInstance(nullptr);
    SDL_Quit();
    return code;
}
