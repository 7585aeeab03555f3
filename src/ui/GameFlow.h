// Joins the game: loading screen, world map, level screens with their dialogs, saving, host answers.
#pragma once

#include "app/LoadScene.h"
#include "platform/core/Scene.h"
#include "play/GameLayer.h"
#include "ui/LevelDialogs.h"

#include <cstdint>
#include <functional>
#include <string>

class GameApp;
class DesktopHost;
class BuyBooster;
class HelpLayer;

// Depths on the level screen.
constexpr int kGoalDialogDepth = 1100;
constexpr int kBuyBoosterDepth = 1100;

// Every dialog of a level screen: the map's dialogs, and the level screen's own goal dialog,
// help overlay and booster purchase.
class FlowDialogs final : public LevelDialogs {
public:
    using LevelDialogs::LevelDialogs;

    void showGoalDialog(GameLayer& layer) override;
    bool showHelpOverlay(GameLayer& layer) override;
    void showBuyBooster(GameLayer& layer, int32_t nBooster) override;
    void useBooster(int32_t nNumber) override;

    HelpLayer* helpLayer() const { return m_pHelp.get(); }
    // Called every frame by the level scene: a booster purchase dialog that has gone lets the level go on.
    void watch(GameLayer& layer);

private:
    zb::Ptr<HelpLayer> m_pHelp;
    zb::Ptr<BuyBooster> m_pBuyBooster;
};

// The scene of one level screen: it owns the level screen and its dialogs, in that order of going.
class GameScene final : public zb::Scene {
public:
    GameScene();
    ~GameScene() override;
    // A scene for level g_nLevelIndex; null (logged) when the level file cannot be played.
    static zb::Ptr<GameScene> createForLevel(GameLayer::SoundSink fnSound = {});
    // The same for a level file's text (g_nLevelIndex 0); strName names it in the log.
    static zb::Ptr<GameScene> createForLevelText(const std::string& strText, const std::string& strName,
                                                 GameLayer::SoundSink fnSound = {});

    GameLayer* layer() const { return m_pLayer.get(); }
    FlowDialogs& dialogs() { return m_dialogs; }
    void update(float dt) override;

private:
    // Builds the level screen with build(layer); null (logged as strWhat) when it cannot be played.
    static zb::Ptr<GameScene> createWith(GameLayer::SoundSink fnSound, const std::string& strWhat,
                                         const std::function<bool(GameLayer&)>& build);

    FlowDialogs m_dialogs;
    zb::Ptr<GameLayer> m_pLayer;
};

struct GameFlowOptions {
    // The desktop host is updated every frame (it delivers its answers there).
    DesktopHost* pDesktopHost = nullptr;
    // A window back end loads atlas and skeleton pictures ahead; empty without a window.
    LoadScene::BackgroundLoader loadPicture;
    LoadScene::BackgroundLoader loadAnimation;
    // Also told each sound the level screen plays, by name (the simulator lists them).
    GameLayer::SoundSink fnLevelSound;
};

// Call once before app.applicationDidFinishLaunching(): sets the loading screen's hooks, the level
// scene maker, the level-screen hooks, the save handler and the per-frame pump of host answers.
void installGameFlow(GameApp& app, GameFlowOptions options = {});
// Undoes installGameFlow (before the application object goes).
void removeGameFlow();
