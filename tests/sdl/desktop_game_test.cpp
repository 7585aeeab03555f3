// The desktop game as its program puts it together, with a recording sound back end: every sound of a
// level plays once, and touches reach the board only through the engine's dispatch, so a dialog over
// the board takes them.
#include "DesktopGame.h"
#include "SdlTestEnv.h"

#include "board/GameBoard.h"
#include "board/GameFlags.h"
#include "platform/core/Audio.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Scene.h"
#include "platform/sdl/InputTranslator.h"
#include "play/GameLayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

const std::string kLevel = std::string(ZEMBRILO_SDL_LEVELS) + "/holes.xml";

class DesktopGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        zbtest::startSdlVideo();
        zb::LaunchOptions options;
        options.levelFile = kLevel;
        options.hidden = true;
        options.software = true;
        options.seed = 11;
        options.store = m_dir.file("store.dat");
        m_pAudio = std::make_shared<zb::RecordingAudioEngine>();
        m_pGame = std::make_unique<DesktopGame>(options, m_pAudio);
        std::string error;
        ASSERT_TRUE(m_pGame->start(error)) << error;
    }
    void TearDown() override {
        m_pGame.reset();
        zb::AudioEngine::setInstance(nullptr);
    }

    // Runs frames of the window's loop until the board takes a move (the goal dialog has gone).
    bool runUntilReady() {
        for (int i = 0; i < 1200; ++i) {
            GameLayer* level = GameLayer::getInstance();
            if (level && level->board() && level->board()->isReadyForMove() && !g_GamePause) {
                return true;
            }
            if (!m_pGame->runOnce()) {
                return false;
            }
        }
        return false;
    }
    // How often the effect file was played (paths are full paths under the asset root).
    int played(const std::string& file) const {
        int n = 0;
        for (const std::string& path : m_pAudio->paths("playEffect")) {
            n += path.size() >= file.size() &&
                 path.compare(path.size() - file.size(), file.size(), file) == 0 &&
                 (path.size() == file.size() || path[path.size() - file.size() - 1] == '/');
        }
        return n;
    }
    // The centre of the board's cell (col, row) in design points.
    static zb::Vec2 cellCentre(int col, int row) {
        GameBoard* board = GameLayer::getInstance()->board();
        return board->convertToWorldSpace(zb::Vec2((col + 0.5f) * kCellSize, (row + 0.5f) * kCellSize));
    }
    void tap(const zb::Vec2& at) {
        zb::InputEvent e;
        e.x = at.x;
        e.y = at.y;
        e.kind = zb::InputEvent::Kind::TouchBegan;
        m_pGame->input(e);
        e.kind = zb::InputEvent::Kind::TouchEnded;
        m_pGame->input(e);
    }

    zbtest::TempDir m_dir;
    std::shared_ptr<zb::RecordingAudioEngine> m_pAudio;
    std::unique_ptr<DesktopGame> m_pGame;
};

TEST_F(DesktopGameTest, EverySoundOfTheOpenedLevelPlaysOnce) {
    ASSERT_TRUE(runUntilReady());
    // The goal dialog's sounds and the level's music, each once.
    EXPECT_EQ(played("sound/target_popup.mp3"), 1);
    EXPECT_EQ(played("sound/target_back.mp3"), 1);
    EXPECT_EQ(m_pAudio->paths("playBackgroundMusic").size(), 1u);
    // A tap on a piece: the board's click, once.
    m_pAudio->clear();
    tap(cellCentre(3, 3));
    EXPECT_EQ(played("sound/fruit_click.mp3"), 1);
}

TEST_F(DesktopGameTest, ADialogOverTheBoardTakesItsTouches) {
    ASSERT_TRUE(runUntilReady());
    // A layer over the level screen that swallows every touch, as each dialog does.
    zb::Ptr<zb::Layer> cover = zb::Layer::create();
    zb::Ptr<zb::EventListenerTouchOneByOne> swallow = zb::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](zb::Touch*, zb::Event*) { return true; };
    cover->addEventListener(swallow);
    zb::Director::getInstance().getRunningScene()->addChild(cover, 5000);
    m_pGame->runOnce();
    m_pAudio->clear();
    tap(cellCentre(3, 3));
    EXPECT_EQ(played("sound/fruit_click.mp3"), 0) << "the board heard a touch the dialog took";

    cover->removeFromParent();
    m_pGame->runOnce();
    tap(cellCentre(3, 3));
    EXPECT_EQ(played("sound/fruit_click.mp3"), 1);
}

} // namespace
