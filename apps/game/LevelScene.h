// The plain level scene of the desktop game: the level screen's board, drawn and played with the mouse.
#pragma once

#include "BoardPainter.h"

#include "platform/sdl/DesktopLoop.h"
#include "play/GameLayer.h"
#include "play/PlayDialogs.h"

#include <memory>
#include <string>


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

// The level screen in the running scene of the director, with its board decorated for drawing.
class LevelScene final {
public:
    explicit LevelScene(BoardPainter& painter) : m_boardPainter(painter) {}
    ~LevelScene();

    // Builds the level screen for level n, or from a level file, and runs it as the director's
    // scene; false (logged) when the level cannot be played.
    bool openLevel(int32_t nLevel);
    bool openLevelFile(const std::string& path);

    GameLayer* layer() const { return m_pLayer.get(); }
    // The board's cells as the simulator's dump writes them ("cells":[...]).
    std::string dumpCells() const;

    // Touches reach the board in its own space.
    void onInput(const zb::InputEvent& event);

private:
    bool start(bool bFromText, const std::string& strText, const std::string& strWhat);

    BoardPainter& m_boardPainter;
    StandInDialogs m_dialogs;
    zb::Ptr<GameLayer> m_pLayer;
    bool m_bTouching = false;
};

// Pictures the board asks for and no loaded atlas has get frames of their size without a page,
// so pieces can be touched (and are drawn as stand-ins) before the art exists.
void addStandInPieceFrames();

// The level screen names its sounds by their enumerator names; this plays them through the
// application object.
void playSoundByName(const std::string& strName);
