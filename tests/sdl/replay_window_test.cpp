// A whole game recorded headless (map, sign-in, the shop, a level won, a level lost) and replayed
// in the window under a virtual display: every `expect` of the recording holds in the window, and
// the window's own recording of the replay is the same file line for line.
#include "SdlTestEnv.h"

#include "../support/VirtualDisplay.h"
#include "WholeGamePlay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#if defined(ZEMBRILO_GAME_EXE) && defined(ZEMBRILO_SIM_EXE)

namespace {

std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) {
        out.push_back(l);
    }
    return out;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class RecordedGameInTheWindow : public wholegame::WholeGame {
protected:
    void SetUp() override {
        m_strRecord = m_dir.file("game.zscript");
        WholeGame::SetUp();
    }
    zbtest::TempDir m_dir;
};

TEST_F(RecordedGameInTheWindow, ReplaysToTheSameStateAtEveryRecordedFrame) {
    ASSERT_EQ(std::system("command -v xvfb-run >/dev/null 2>&1"), 0)
        << "xvfb-run is missing (scripts/test installs it)";
    playTheWholeGame(true);
    if (HasFatalFailure()) {
        return;
    }
    m_pSession.reset();
    const std::vector<std::string> recorded = linesOf(m_strRecord);
    ASSERT_GT(recorded.size(), 50u);
    {
        std::ofstream script(m_dir.file("replay.zscript"));
        for (const std::string& l : recorded) {
            script << l << "\n";
        }
        script << "quit\n";
    }
    // A small window: the state does not depend on the pixels, and the software renderer draws the
    // game's thousands of frames in seconds. Under the sanitizers, the leaks of the X and D-Bus
    // libraries behind the window are not the game's.
    const std::string command =
        zbtest::virtualDisplayCommand() +
        "env SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 "
        "LSAN_OPTIONS=suppressions='" ZEMBRILO_LSAN_SUPPRESSIONS "':print_suppressions=0 "
        "'" ZEMBRILO_GAME_EXE "' --software --hidden --size 64x114 --frames 100000 --store '" +
        m_dir.file("window.store") + "' --script '" + m_dir.file("replay.zscript") + "' --record '" +
        m_dir.file("window.zscript") + "' > '" + m_dir.file("game.log") + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << readAll(m_dir.file("game.log"));
    EXPECT_EQ(WEXITSTATUS(status), 0) << readAll(m_dir.file("game.log"));
    EXPECT_EQ(linesOf(m_dir.file("window.zscript")), recorded);
}

} // namespace

#endif
