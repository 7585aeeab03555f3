// A whole game recorded as it is played (map, sign-in, the shop, a level won, a level lost) and
// replayed by the simulator: every `expect` of the recording holds, the replay's own recording is
// the same file line for line, a recording cut short (a killed game) replays up to its end, and a
// state that differs stops the replay with exit 4 at the frame where it differs.
#include "WholeGamePlay.h"

#include <cstdlib>
#include <sys/wait.h>

namespace {

std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

void writeLines(const std::string& path, const std::vector<std::string>& lines, size_t n) {
    std::ofstream out(path);
    for (size_t i = 0; i < n && i < lines.size(); ++i)
        out << lines[i] << "\n";
}

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the simulator's whole game on a script from a fresh store (no file, no previous generation);
// the exit code.
int replay(const std::string& folder, const std::string& script, const std::string& extra = std::string()) {
    std::error_code failed;
    std::filesystem::remove_all(folder + "/store", failed);
    std::filesystem::create_directory(folder + "/store");
    const std::string command = "'" ZEMBRILO_SIM_EXE "' --game --store '" + folder + "/store/replay.store' " +
                                extra + " '" + script + "' > '" + folder + "/replay.out' 2> '" + folder +
                                "/replay.log'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class RecordedWholeGame : public wholegame::WholeGame {
protected:
    void SetUp() override {
        char name[] = "/tmp/zembrilo-replay-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        m_strFolder = name;
        m_strRecord = m_strFolder + "/game.zscript";
        WholeGame::SetUp();
    }
    void TearDown() override {
        WholeGame::TearDown();
        std::error_code failed;
        if (!std::getenv("ZEMBRILO_KEEP_REPLAY")) std::filesystem::remove_all(m_strFolder, failed);
    }
    std::string m_strFolder;
};

TEST_F(RecordedWholeGame, ReplaysHeadlessToTheSameStateAtEveryRecordedFrame) {
    playTheWholeGame(true);
    if (HasFatalFailure()) return;
    const std::vector<std::string> flushed = linesOf(m_strRecord);
    m_pSession.reset(); // the game ends: the last checksum is written
    const std::vector<std::string> recorded = linesOf(m_strRecord);
    ASSERT_GT(recorded.size(), flushed.size()) << "the end adds its checksum";
    EXPECT_TRUE(std::equal(flushed.begin(), flushed.end(), recorded.begin()))
        << "every line was on disk while the game ran";

    long expects = 0, touches = 0, clocks = 0, answers = 0;
    for (const std::string& l : recorded) {
        answers += l.rfind("host-post ", 0) == 0;
        expects += l.rfind("expect ", 0) == 0;
        touches += l.rfind("finger-down ", 0) == 0;
        clocks += l.rfind("clock ", 0) == 0 || l.rfind("day ", 0) == 0;
    }
    EXPECT_GT(touches, 10) << "the taps and swaps of the game";
    EXPECT_GT(expects, touches) << "a checksum before every touch and at the end";
    EXPECT_GT(clocks, 1) << "the day of the sign-in and the level seeds";
    EXPECT_GE(answers, 1) << "the host's answer to the continue offer's video query";
    EXPECT_EQ(recorded[1], "recorded-host") << "the replay's host leaves the answers to the recording";
    EXPECT_EQ(recorded.back().rfind("expect ", 0), 0u);

    // The replay checks every expect and records itself: the same file.
    const std::string again = m_strFolder + "/again.zscript";
    ASSERT_EQ(replay(m_strFolder, m_strRecord, "--record '" + again + "'"), 0)
        << readAll(m_strFolder + "/replay.log");
    EXPECT_EQ(linesOf(again), recorded);

    // A game killed half way leaves a recording that replays to its last line.
    const std::string cut = m_strFolder + "/cut.zscript";
    writeLines(cut, recorded, recorded.size() / 2);
    EXPECT_EQ(replay(m_strFolder, cut), 0) << readAll(m_strFolder + "/replay.log");

    // A checksum that does not match: exit 4 on that line, naming the frame.
    std::vector<std::string> wrong = recorded;
    size_t at = 0;
    for (size_t i = wrong.size() / 3; i < wrong.size(); ++i)
        if (wrong[i].rfind("expect ", 0) == 0) {
            at = i;
            break;
        }
    ASSERT_GT(at, 0u);
    wrong[at] = "expect 0123456789abcdef";
    const std::string bad = m_strFolder + "/bad.zscript";
    writeLines(bad, wrong, wrong.size());
    EXPECT_EQ(replay(m_strFolder, bad), 4);
    const std::string log = readAll(m_strFolder + "/replay.log");
    EXPECT_NE(log.find("line " + std::to_string(at + 1) + ": the state differs from the recording at frame "),
              std::string::npos)
        << log;
}

} // namespace
