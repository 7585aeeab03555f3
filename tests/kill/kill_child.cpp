// The kill test's child: starts the game on a store, then plays steps until it is killed, telling
// the test on its standard output what it is about to do and what it has shown as done.
#include "kill_play.h"

#include "app/DirectorPlatform.h"
#include "app/GameApp.h"
#include "app/Progress.h"
#include "platform/core/Director.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/WallClock.h"
#include "services/SDKUtil.h"

#include <cstdlib>
#include <random>
#include <string>

#include <unistd.h>

namespace {

// One whole line with one write, so a kill never leaves half a line.
void tell(const std::string& line) {
    const std::string text = line + "\n";
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, p, left);
        if (written <= 0) std::_Exit(3);
        p += written;
        left -= static_cast<size_t>(written);
    }
}

} // namespace

// zembrilo-kill-child STORE SEED DAY [STEPS]
int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const std::string store = argv[1];
    const unsigned seed = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    const int day = std::atoi(argv[3]);
    const long steps = argc > 4 ? std::atol(argv[4]) : 100000;

    zb::setLogSink([](zb::LogLevel, const std::string&) {});
    zb::setLocalDayOfMonthSource([day] { return day; });
    zb::KeyValueStore::getInstance().open(store);
    SDKUtil::getInstance();
    DirectorPlatform platform([] { return zb::Scene::create(); });
    GameApp app(platform);
    app.applicationDidFinishLaunching();
    tell("ready " + killtest::describe(killtest::stateInMemory()));

    std::mt19937 random(seed);
    for (long i = 0; i < steps; ++i) {
        const killtest::Step step = killtest::nextStep(random);
        tell("begin " + killtest::describe(step));
        killtest::playStep(step);
        // The step has returned: the player is shown its result.
        tell("done " + killtest::describe(killtest::stateInMemory()));
        zb::Director::getInstance().step(1.0f / 60.0f);
    }
    return 0;
}
