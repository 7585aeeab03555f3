// Kills a child playing wins, purchases, sign-ins and booster uses at random moments, and checks
// after each kill that the store loads and holds everything the child had shown the player.
#include "kill_play.h"

#include "app/Progress.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/core/WallClock.h"
#include "services/SDKUtil.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;
using killtest::PlayerState;
using killtest::Step;

namespace {

constexpr int kKills = 200;
// The longest wait between the child's start of play and its kill.
constexpr int kMostDelayMicros = 6000;

using Clock = std::chrono::steady_clock;

// The child's standard output, read without ever letting it block on a full pipe.
class ChildOutput {
public:
    explicit ChildOutput(int fd) : m_fd(fd) {}
    // Reads until the deadline; false once the child closed its end.
    bool readUntil(Clock::time_point deadline) {
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
            if (left.count() <= 0) return true;
            struct pollfd poller {
                m_fd, POLLIN, 0
            };
            const struct timespec wait {
                static_cast<time_t>(left.count() / 1000000), static_cast<long>(left.count() % 1000000) * 1000
            };
            const int ready = ::ppoll(&poller, 1, &wait, nullptr);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return true;
            if (!readSome()) return false;
        }
    }
    // Reads what is there until the child closed its end.
    void readToEnd() {
        while (readSome()) {
        }
    }
    bool hasLine(const std::string& start) const { return m_text.find(start) != std::string::npos; }
    // Whole lines only: a line without its end was never told.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::istringstream in(
            m_text.substr(0, m_text.rfind('\n') == std::string::npos ? 0 : m_text.rfind('\n') + 1));
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }

private:
    bool readSome() {
        char buffer[65536];
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) return true;
        if (got <= 0) return false;
        m_text.append(buffer, static_cast<size_t>(got));
        return true;
    }
    int m_fd;
    std::string m_text;
};

struct Figures {
    int kills = 0;
    int insideStep = 0;    // killed between a step's start and the player being shown its result
    int insideWrite = 0;   // the store's new file was being written (its temporary file was left)
    int savedNotShown = 0; // the new snapshot was on disk, the player not yet shown it
    int nothingLost = 0;
};

class KillTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("zb-kill-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_strStore = (m_dir / "progress.store").string();
        zb::setLogSink([this](zb::LogLevel level, const std::string& text) {
            if (level == zb::LogLevel::Error) m_vErrors.push_back(text);
        });
    }
    void TearDown() override {
        zb::setLogSink(nullptr);
        zb::setLocalDayOfMonthSource(nullptr);
        zb::KeyValueStore::getInstance().clear();
        resetProgressGlobals();
        setProgressLoaded(false);
        fs::remove_all(m_dir);
    }

    // What the store holds after the step, replayed here on the state before it.
    PlayerState replay(const PlayerState& before, const Step& step, int day) {
        zb::setLocalDayOfMonthSource([day] { return day; });
        zb::KeyValueStore& scratch = zb::KeyValueStore::getInstance();
        scratch.open((m_dir / "replay.store").string());
        scratch.clear();
        SDKUtil::getInstance()->clearRegistrations();
        setProgressLoaded(true);
        killtest::setMemory(before);
        killtest::playStep(step);
        return killtest::stateInMemory();
    }

    fs::path m_dir;
    std::string m_strStore;
    std::vector<std::string> m_vErrors;
};

TEST_F(KillTest, AKilledGameKeepsEverythingItHadShownThePlayer) {
    std::mt19937 random(20261225);
    Figures figures;
    std::vector<std::string> failures;
    zb::KeyValueStore none;
    PlayerState onDisk = killtest::stateInStore(none); // a first start
    const auto started = Clock::now();

    for (int run = 0; figures.kills < kKills && run < 4 * kKills; ++run) {
        const int day = run % 28 + 1; // a new day each run: the sign-in is open again
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const std::string seed = std::to_string(run + 1), dayText = std::to_string(day);
        std::vector<char*> argv = {const_cast<char*>(ZEMBRILO_KILL_CHILD),
                                   const_cast<char*>(m_strStore.c_str()), const_cast<char*>(seed.c_str()),
                                   const_cast<char*>(dayText.c_str()), nullptr};
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, ZEMBRILO_KILL_CHILD, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);

        ChildOutput output(out[0]);
        const auto giveUp = Clock::now() + std::chrono::seconds(10);
        while (!output.hasLine("ready ") && Clock::now() < giveUp &&
               output.readUntil(Clock::now() + std::chrono::milliseconds(1))) {
        }
        const int delay = std::uniform_int_distribution<int>(0, kMostDelayMicros)(random);
        output.readUntil(Clock::now() + std::chrono::microseconds(delay));
        ::kill(child, SIGKILL);
        output.readToEnd();
        ::close(out[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself, status " << status;
        ++figures.kills;

        // What the child told: its state after the load, then each step and its result.
        PlayerState loaded, shown;
        bool haveLoaded = false, changed = false, pending = false;
        Step step;
        for (const std::string& line : output.lines()) {
            if (line.rfind("ready ", 0) == 0) {
                ASSERT_TRUE(killtest::parseState(line.substr(6), loaded)) << line;
                haveLoaded = true;
                shown = loaded;
            } else if (line.rfind("begin ", 0) == 0) {
                ASSERT_TRUE(killtest::parseStep(line.substr(6), step)) << line;
                pending = true;
            } else if (line.rfind("done ", 0) == 0) {
                PlayerState after;
                ASSERT_TRUE(killtest::parseState(line.substr(5), after)) << line;
                changed = changed || after != loaded;
                shown = after;
                pending = false;
            }
        }

        // The store must load as it is, without recovery.
        m_vErrors.clear();
        zb::KeyValueStore check;
        check.open(m_strStore);
        const PlayerState stored = killtest::stateInStore(check);
        const bool writeLeft = fs::exists(m_strStore + ".tmp");
        if (!m_vErrors.empty() || check.recoveredFromPrevious()) {
            failures.push_back("run " + std::to_string(run) + ": the store did not load: " +
                               (m_vErrors.empty() ? "recovered" : m_vErrors[0]));
            break;
        }

        if (haveLoaded) {
            // The load gives back what the store held; only the day's sign-in flag starts clear.
            PlayerState expected = onDisk;
            expected.bSignFlag = false;
            if (loaded != expected)
                failures.push_back("run " + std::to_string(run) + ": loaded " + killtest::describe(loaded) +
                                   "\n  stored " + killtest::describe(onDisk));
        }

        // Everything shown is on disk; a step under way may have saved its result already.
        std::vector<PlayerState> allowed;
        allowed.push_back(haveLoaded ? shown : onDisk);
        if (!changed) allowed.push_back(onDisk); // nothing saved yet, or only the new day's flag
        PlayerState ahead;
        if (pending && haveLoaded) {
            ahead = replay(shown, step, day);
            allowed.push_back(ahead);
        }
        bool kept = false;
        for (const PlayerState& candidate : allowed)
            kept = kept || stored == candidate;
        if (pending) ++figures.insideStep;
        if (writeLeft) ++figures.insideWrite;
        if (pending && stored == ahead && stored != allowed[0]) ++figures.savedNotShown;
        if (kept) {
            ++figures.nothingLost;
        } else if (failures.size() < 5) {
            failures.push_back("run " + std::to_string(run) +
                               (pending ? " (inside " + killtest::describe(step) + ")" : "") + ": stored " +
                               killtest::describe(stored) + "\n  shown  " + killtest::describe(allowed[0]));
        }
        onDisk = stored;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();

    std::ostringstream report;
    report << "kills " << figures.kills << ", inside a step " << figures.insideStep
           << ", inside the store's write " << figures.insideWrite << ", saved but not yet shown "
           << figures.savedNotShown << ", nothing lost " << figures.nothingLost << " (" << seconds
           << " s); last store: " << killtest::describe(onDisk);
    std::cout << report.str() << "\n";
    RecordProperty("figures", report.str());
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
    EXPECT_GE(figures.kills, kKills);
    EXPECT_EQ(figures.nothingLost, figures.kills);
    EXPECT_GT(figures.insideStep, 0) << "no kill came while a step was under way";
}

} // namespace
