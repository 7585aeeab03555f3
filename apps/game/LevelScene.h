// The plain level scene of the desktop game: the level screen's board, drawn and played with the mouse.
#pragma once

#include "BoardPainter.h"

#include "platform/sdl/DesktopLoop.h"
#include "play/GameLayer.h"
#include "play/PlayDialogs.h"

#include <memory>
#include <string>

namespace zb {
class Painter;
class View;
}

// Until the dialogs have screens, they answer at once: the goal dialog closes, a lost level is
// given up, and each request is logged.
class StandInDialogs final : public PlayDialogs {
public:
    void showGoalDialog(GameLayer& layer) override;
    bool showHelpOverlay(GameLayer& layer) override;
    void showContinueOffer(GameLayer& layer, int32_t nFailType) override;
    void showLevelLost(GameLayer& layer) override;
    void showLevelComplete(GameLayer& layer, int32_t nStars) override;
    void showPause(GameLayer& layer) override;
    void levelBegin(int32_t nLevel) override;
    void levelSucceeded(int32_t nLevel) override;
};

class LevelScene final : public zb::LoopClient {
public:
    LevelScene(zb::View& view, zb::Painter& painter, zb::PictureBook& pictures);
    ~LevelScene() override;

    // Builds the level screen for level n, or from a level file; false (logged) when the level
    // cannot be played.
    bool openLevel(int32_t nLevel);
    bool openLevelFile(const std::string& path);

    GameLayer* layer() const { return m_pLayer.get(); }
    // The board's cells as the simulator's dump writes them ("cells":[...]).
    std::string dumpCells() const;

    void onInput(const zb::InputEvent& event) override;
    void onBackground() override {}
    void onForeground() override {}
    void step(double dt) override;
    // Queues the board on the painter; the caller begins and ends the painter's frame.
    void draw() override;

private:
    bool opened(bool bOk, const std::string& strWhat);

    zb::View& m_view;
    zb::Painter& m_painter;
    BoardPainter m_boardPainter;
    StandInDialogs m_dialogs;
    std::unique_ptr<GameLayer> m_pLayer;
    bool m_bTouching = false;
};

// The level screen names its sounds by their enumerator names; this plays them through the
// application object.
void playSoundByName(const std::string& strName);
